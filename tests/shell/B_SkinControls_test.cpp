// Skinned combo boxes, check boxes and option buttons: the parts drawn over the controls and
// the states they follow.
#include "shell/B_Skin.h"
#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinControls.h"
#include "shell/B_SkinDraw.h"
#include "shell/B_SkinState.h"
#include "shell/SkinTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {

using namespace skintest;

// A form holding a group box with one check box and two option buttons, plus a list-only and an
// editable combo box, all skinned through the form.
class SkinControls : public ::testing::Test {
protected:
    void SetUp() override {
        form->setGeometry(70, 70, 360, 200);
        auto* group = new QGroupBox(QStringLiteral("Group"), form.get());
        group->setGeometry(10, 10, 180, 120);
        check = new QCheckBox(QStringLiteral("Check"), group);
        check->setGeometry(10, 20, 150, 20);
        option1 = new QRadioButton(QStringLiteral("One"), group);
        option1->setGeometry(10, 50, 150, 20);
        option2 = new QRadioButton(QStringLiteral("Two"), group);
        option2->setGeometry(10, 80, 150, 20);
        list = new QComboBox(form.get());
        list->addItems({QStringLiteral("first"), QStringLiteral("second")});
        list->setGeometry(200, 10, 120, 22);
        editable = new QComboBox(form.get());
        editable->setEditable(true);
        editable->setGeometry(200, 50, 120, 22);
        ShowActive(form.get());
        ASSERT_EQ(SkinWindow(form.get()), 1);
        Pump(20);
        // Glyph boxes of the style's indicator size, at the left edge, centred vertically.
        cx = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check);
        top = Nearest((20 - cx) / 2.0);
    }
    // Destroying the form, and every control it parents, must leave SkinnedWindowCount at zero.
    void TearDown() override {
        form.reset();
        EXPECT_EQ(SkinnedWindowCount, 0);
    }
    // Dereferences with no null check, so the widget must still be skinned.
    int State(QWidget* w) { return FindSkinState(w)->oldState; }

    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    // Set in SetUp and owned by the form through Qt parenting.
    QCheckBox* check;
    QRadioButton* option1;
    QRadioButton* option2;
    QComboBox* list;
    QComboBox* editable;
    // Taken from the check box's style and reused for the option buttons, which share the 20-pixel
    // height.
    int cx = 0, top = 0;
};

// The cases run in order, each acting on the state the one before it left. The Up step also checks
// the box, which is why the inside probe avoids the tick.
TEST_F(SkinControls, CheckBoxGlyphFollowsPointerButtonAndSpaceBar) {
    enum Step { Start, In, Down, Up, Out, SpaceDown, SpaceUp };
    struct Case {
        Step step;
        int state;
        QRgb outline;
        bool whiteInside;
    } cases[] = {
        {Start, SkinNormal, SkinOutline, true},  {In, SkinHot, SkinOutline, false},
        {Down, SkinPressed, SkinOutlinePressed, false}, {Up, SkinNormal, SkinOutline, true},
        {In, SkinHot, SkinOutline, false},       {Out, SkinNormal, SkinOutline, true},
        {SpaceDown, SkinPressed, SkinOutlinePressed, false}, {SpaceUp, SkinNormal, SkinOutline, true},
    };
    for (const Case& c : cases) {
        switch (c.step) {
        case Start:
            break;
        case In:
            Enter(check, QPoint(5, 5));
            break;
        case Down:
            Press(check, QPoint(5, 5));
            break;
        case Up:
            Release(check, QPoint(5, 5));
            break;
        case Out:
            Leave(check);
            break;
        case SpaceDown:
            Key(check, QEvent::KeyPress, Qt::Key_Space);
            break;
        case SpaceUp:
            Key(check, QEvent::KeyRelease, Qt::Key_Space);
            break;
        }
        // The outline is probed at the glyph box's top-left and bottom-right pixels: the pressed
        // state draws SkinOutlinePressed, every other listed state SkinOutline.
        EXPECT_EQ(State(check), c.state) << c.step;
        const QImage look = Grab(check);
        EXPECT_EQ(look.pixel(0, top), c.outline) << c.step;
        // The inside corner is white only in the normal state.
        EXPECT_EQ(look.pixel(cx - 1, top + cx - 1), c.outline) << c.step;
        // A corner of the inside, clear of the tick the click put there.
        EXPECT_EQ(look.pixel(1, top + 1) == qRgb(255, 255, 255), c.whiteInside) << c.step;
    }
}

// The tick is 9×8 and the square 7×7, each centred in the glyph box. For example, cx 13 puts the
// tick at x Nearest(2) = 2, y top + Nearest(2.5) = top + 2, and the square at 3 across and top + 3
// down.
TEST_F(SkinControls, CheckGlyphsShowTickSquareAndDisabledForms) {
    const int tickX = Nearest((cx - 9) / 2.0), tickY = top + Nearest((cx - 8) / 2.0);
    const int squareX = Nearest((cx - 7) / 2.0), squareY = top + Nearest((cx - 7) / 2.0);
    struct Case {
        Qt::CheckState check;
        bool enabled;
        bool hot;
        QPoint at;         // in the control
        QPoint glyphPixel; // in CheckGlyphs
        QRgb outline;
    } cases[] = {
        {Qt::Checked, true, false, {tickX + 8, tickY}, {8, 0}, SkinOutline},
        {Qt::Checked, false, false, {tickX + 8, tickY}, {17, 0}, SkinOutlineDisabled},
        {Qt::PartiallyChecked, true, false, {squareX, squareY}, {1, 9}, SkinOutline},
        {Qt::PartiallyChecked, true, true, {squareX + 6, squareY + 6}, {7, 15}, SkinOutline},
        {Qt::PartiallyChecked, false, false, {squareX, squareY}, {10, 9}, SkinOutlineDisabled},
    };
    // Without tristate, PartiallyChecked could not be set.
    check->setTristate(true);
    for (const Case& c : cases) {
        check->setCheckState(c.check);
        check->setEnabled(c.enabled);
        // Only the hot case enters, and it leaves after the grab, so the next case starts from
        // normal.
        if (c.hot)
            Enter(check, QPoint(5, 5));
        const QImage look = Grab(check);
        EXPECT_EQ(look.pixel(c.at), CheckGlyphs.pixel(c.glyphPixel)) << c.check << c.enabled;
        EXPECT_EQ(look.pixel(0, top), c.outline) << c.check << c.enabled;
        if (c.hot)
            Leave(check);
    }
}

TEST_F(SkinControls, ReleasingOneOptionRepaintsTheWholeGroupNormal) {
    Enter(option2, QPoint(5, 5));
    // A move with the left button held puts the check box into pressed, though no press event ever
    // reached it.
    Move(check, QPoint(5, 5), Qt::LeftButton);
    ASSERT_EQ(State(option2), SkinHot);
    ASSERT_EQ(State(check), SkinPressed);
    Press(option1, QPoint(5, 5));
    EXPECT_EQ(State(option1), SkinPressed);
    // Releasing option1 checks it and returns all three controls of the group to normal, even the
    // pressed check box and the hot option2.
    Release(option1, QPoint(5, 5));
    EXPECT_TRUE(option1->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(option1), static_cast<QWidget*>(option2),
                       static_cast<QWidget*>(check)})
        EXPECT_EQ(State(w), SkinNormal) << w->metaObject()->className();
    // Only the chosen option shows the dot.
    const int d = Nearest((20 - cx) / 2.0);
    // The dot is a 5×5 glyph centred in the indicator box; +2, +2 samples its middle, which
    // matches CheckGlyphs (4, 20), the centre of the dot whose box starts at (2, 18). With cx 13:
    // d = 4, so the sampled pixel is (6, 10).
    const QPoint dot(Nearest((cx - 5) / 2.0) + 2, Nearest(d + (cx - 5) / 2.0) + 2);
    EXPECT_EQ(Grab(option1).pixel(dot), CheckGlyphs.pixel(2 + 2, 18 + 2));
    // The unchecked option shows no dot there.
    EXPECT_NE(Grab(option2).pixel(dot), CheckGlyphs.pixel(2 + 2, 18 + 2));
}

// PaintOptionButton is called directly with a given state. The circle's top-middle rim pixel must
// take that state's colour, with hot sharing normal's. The box's left corner, key colour in the
// picture, must show what lies beneath instead.
TEST_F(SkinControls, OptionCircleTakesTheStateAndItsCornersStayTheControls) {
    struct Case {
        int state;
        bool enabled;
        QRgb rim;
    } cases[] = {{SkinNormal, true, qRgb(131, 166, 210)},
                 {SkinHot, true, qRgb(131, 166, 210)},
                 {SkinPressed, true, qRgb(100, 137, 193)},
                 {SkinNormal, false, qRgb(193, 210, 232)}};
    // d is the circle's top row, centred in the 20-pixel height.
    const int d = Nearest((20 - cx) / 2.0);
    for (const Case& c : cases) {
        option2->setEnabled(c.enabled);
        PaintOptionButton(option2, c.state, true);
        const QImage look = Grab(option2);
        EXPECT_EQ(look.pixel(cx / 2, d), c.rim) << c.state << c.enabled;
        EXPECT_NE(look.pixel(0, d), SkinKeyColour);
    }
    // Focus changes repaint an option normal.
    PaintOptionButton(option2, SkinHot, true);
    option2->setEnabled(true);
    option2->setFocus();
    EXPECT_EQ(State(option2), SkinNormal);
}

TEST_F(SkinControls, EditableComboTurnsHotOnlyOverItsButtonStrip) {
    const int w = editable->width();
    // The strip width is the style's scroll-bar extent. The cases put the hot area's left edge at
    // w − strip − 2, and leave row 1 outside it.
    const int strip = editable->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, editable);
    struct Case {
        QPoint pos;
        Qt::MouseButtons buttons;
        int state;
    } cases[] = {
        {{40, 10}, Qt::NoButton, SkinNormal},        {{w - 5, 10}, Qt::NoButton, SkinHot},
        {{w - 5, 10}, Qt::LeftButton, SkinPressed},  {{w - strip - 2, 10}, Qt::NoButton, SkinHot},
        {{w - strip - 3, 10}, Qt::NoButton, SkinNormal}, {{w - 5, 1}, Qt::NoButton, SkinNormal},
    };
    // Moves run in order, each with the button state its case lists.
    for (const Case& c : cases) {
        Move(editable, c.pos, c.buttons);
        EXPECT_EQ(State(editable), c.state) << c.pos.x() << "," << c.pos.y();
    }
    // Moving onto the strip and then leaving must return the state to normal.
    Move(editable, QPoint(w - 5, 10));
    Leave(editable);
    EXPECT_EQ(State(editable), SkinNormal);
    // A list-only combo box is hot all over.
    Move(list, QPoint(5, 10));
    EXPECT_EQ(State(list), SkinHot);
}

TEST_F(SkinControls, ComboButtonStaysPressedWhileTheListIsDown) {
    // While the list is dropped down, the state stays pressed, even across moves.
    list->showPopup();
    ASSERT_TRUE(IsComboDroppedDown(list));
    list->repaint();
    EXPECT_EQ(State(list), SkinPressed);
    Move(list, QPoint(5, 10));
    EXPECT_EQ(State(list), SkinPressed);
    // The popup is hidden and the events pumped first, so the releases are judged by position
    // alone: over the control a release gives hot, and at the far global point it gives normal.
    list->hidePopup();
    Pump(10);
    Release(list, QPoint(5, 10));
    EXPECT_EQ(State(list), SkinHot); // released over the control
    Release(list, QPoint(5, 10), QPoint(5000, 5000));
    EXPECT_EQ(State(list), SkinNormal);
}

TEST_F(SkinControls, ComboFrameButtonAndArrowFollowStateAndEnabling) {
    // bw is the scroll-bar extent plus 1. The arrow is centred in the strip: an extent of 16 gives
    // bw 17 and arrowX = w − 18 + Nearest(10 − 5) = w − 13, and h 22 gives arrowY = 1 + 8 = 9.
    const int w = list->width(), h = list->height();
    const int bw = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 1;
    const int arrowX = w - bw - 1 + Nearest((bw - 7) - (bw - 7) / 2.0);
    const int arrowY = 1 + Nearest((h - 6) / 2.0);
    QImage look = Grab(list);
    EXPECT_EQ(look.pixel(0, 0), SkinOutline);
    EXPECT_EQ(look.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(look.pixel(w - bw, 2), qRgb(255, 255, 255)); // the normal strip is white
    EXPECT_EQ(look.pixel(arrowX, arrowY), qRgb(25, 85, 95));
    EXPECT_EQ(look.pixel(arrowX + 3, arrowY + 3), qRgb(25, 85, 95));
    // The apex and the right end of the arrow's bottom row are drawn, but the left end of that row
    // is not, so the shape narrows downward.
    EXPECT_NE(look.pixel(arrowX, arrowY + 3), qRgb(25, 85, 95)); // a triangle
    Move(list, QPoint(5, 10));
    look = Grab(list);
    // Row 5 of the control matches row 4 of the hot face, so the face sits one pixel down, inside
    // the outline.
    EXPECT_EQ(look.pixel(w - bw - 1, 5), ComboButtonFaces.pixel(0, 4)); // the hot face's line
    Leave(list);
    // Disabling changes both the outline colour and the arrow colour.
    list->setEnabled(false);
    look = Grab(list);
    EXPECT_EQ(look.pixel(0, 0), SkinOutlineDisabled);
    EXPECT_EQ(look.pixel(arrowX, arrowY), qRgb(132, 165, 172));
    // The editable combo box is the skin's own: white inside its outline.
    look = Grab(editable);
    EXPECT_EQ(look.pixel(0, 0), SkinOutline);
    EXPECT_EQ(look.pixel(1, 1), qRgb(255, 255, 255));
}

} // namespace
} // namespace qv
