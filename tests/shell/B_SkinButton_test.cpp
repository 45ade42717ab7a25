// A skinned command button: its states, its pictures and the fade between them.
#include "shell/B_Skin.h"
#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinButton.h"
#include "shell/B_SkinState.h"
#include "shell/SkinTestSupport.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {

using namespace skintest;

// Each test gets a fresh 300×120 form holding one 75×23 push button, skinned through the form as a
// whole; the helpers below read the button's skin state through FindSkinState.
class SkinButton : public ::testing::Test {
protected:
    // The order matters: geometry, then the child button, then show and activate, and only then
    // SkinWindow, which must return 1 for the form. The pump lets the first paint fill Screen
    // before any test compares it.
    void SetUp() override {
        form->setGeometry(60, 60, 300, 120);
        button = new QPushButton(QStringLiteral("&Apply"), form.get());
        button->setGeometry(10, 10, 75, 23);
        ShowActive(form.get());
        ASSERT_EQ(SkinWindow(form.get()), 1);
        Pump(20); // the first paint
    }
    // Destroying the form, and with it the button it parents, must bring SkinnedWindowCount back
    // to zero, so a skin state outliving its widget fails the test that caused it.
    void TearDown() override {
        form.reset();
        EXPECT_EQ(SkinnedWindowCount, 0);
    }

    // Dereferences with no null check, so it relies on the button staying skinned for the whole
    // test.
    SkinState& State() { return *FindSkinState(button); }
    // Indexed by state value; the tests read indices 0 to 3.
    const QImage& Face(int i) { return State().faces[i]; }
    const QImage& Screen() { return State().screen; }
    // A fade counts as running exactly while its timer is active.
    bool Fading() { return State().fadeTimer->isActive(); }
    // Runs the fade to its end by hand; the number of blends.
    int FinishFade() {
        // The fade is stepped by calling FadeStep directly, not by waiting on the timer, so the
        // counts are exact. The cap of 1000 keeps a fade that never ends from hanging the test.
        // The result is 0 when no fade runs.
        int steps = 0;
        while (Fading() && steps < 1000) {
            FadeStep(button);
            ++steps;
        }
        return steps;
    }
    // A pixel whose colour differs between two state pictures.
    QPoint DifferingPixel(int a, int b) {
        // Scans inside a 3-pixel border, clear of the cut corners, and compares the red channel
        // only. A gap above 25 is needed so that a half-way blend can be told apart from both
        // ends. Returns (-1, -1) when no pixel qualifies, which callers assert against.
        for (int y = 3; y < button->height() - 3; ++y)
            for (int x = 3; x < button->width() - 3; ++x)
                if (qAbs(qRed(Face(a).pixel(x, y)) - qRed(Face(b).pixel(x, y))) > 25)
                    return {x, y};
        return {-1, -1};
    }

    // Created before SetUp runs; Qt parenting makes it own the button.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPushButton* button = nullptr;
};

// Each corner of the 75×23 mask loses its outermost pixel, while the pixels beside it and the
// centre stay in.
TEST_F(SkinButton, AttachGivesNormalStateRoundedCornersAndFourPictures) {
    EXPECT_EQ(State().oldState, SkinNormal);
    EXPECT_TRUE(State().ownerDrawn);
    EXPECT_FALSE(Fading());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Face(i).size(), button->size());
    EXPECT_EQ(Screen(), Face(SkinNormal)); // the first paint shows it whole
    const QRegion mask = button->mask();
    for (QPoint corner : {QPoint(0, 0), QPoint(74, 0), QPoint(0, 22), QPoint(74, 22)})
        EXPECT_FALSE(mask.contains(corner));
    for (QPoint inside : {QPoint(1, 0), QPoint(0, 1), QPoint(73, 22), QPoint(37, 11)})
        EXPECT_TRUE(mask.contains(inside));
}

// Entering switches the state to hot at once and resets alpha to 0, so the blend starts wholly
// from the normal picture.
TEST_F(SkinButton, EnteringFadesTheHotPictureInOverEightySixTicks) {
    const QPoint p = DifferingPixel(SkinNormal, SkinHot);
    ASSERT_NE(p.x(), -1);
    Enter(button, QPoint(5, 5));
    EXPECT_EQ(State().oldState, SkinHot);
    EXPECT_EQ(State().mouseFlag, 1);
    EXPECT_EQ(State().alphaLevel, 0);
    EXPECT_TRUE(Fading());
    EXPECT_EQ(StartFadeTimer(button), 0); // one runs already
    // Halfway the picture is a mix, on its way from normal to hot.
    for (int i = 0; i < 43; ++i)
        FadeStep(button);
    const int from = qRed(Face(SkinNormal).pixel(p)), to = qRed(Face(SkinHot).pixel(p));
    const int now = qRed(Screen().pixel(p));
    EXPECT_GT(qAbs(now - from), 0);
    EXPECT_GT(qAbs(to - from), qAbs(now - from));
    // The 43 steps already taken plus the rest must add up to the full 86 that a fade from alpha 0
    // needs.
    EXPECT_EQ(FinishFade() + 43, 86);
    EXPECT_EQ(Screen(), Face(SkinHot));
    // Alpha falls back to 0 once the fade has ended.
    EXPECT_EQ(State().alphaLevel, 0);
    // Moving on inside changes nothing.
    Move(button, QPoint(6, 6));
    EXPECT_FALSE(Fading());
}

// When the button is left before any hot blend, the screen shows hot laid over normal at 140/255.
// For example, normal red 200 and hot red 100 read 200 − 100×140/255 ≈ 145, within 2. A full
// 86-step fade to normal follows.
TEST_F(SkinButton, LeavingLaysTheHotPictureAt140ThenFadesNormalIn) {
    const QPoint p = DifferingPixel(SkinNormal, SkinHot);
    ASSERT_NE(p.x(), -1);
    Enter(button, QPoint(5, 5)); // the hot fade has not blended yet
    Leave(button);
    const double from = qRed(Face(SkinNormal).pixel(p)), to = qRed(Face(SkinHot).pixel(p));
    EXPECT_NEAR(qRed(Screen().pixel(p)), from + (to - from) * 140 / 255.0, 2.0);
    EXPECT_EQ(State().oldState, SkinNormal);
    EXPECT_EQ(State().mouseFlag, 0);
    EXPECT_EQ(State().alphaLevel, 0);
    EXPECT_EQ(FinishFade(), 86);
    EXPECT_EQ(Screen(), Face(SkinNormal));
}

// The press shows its picture with no fade. The release fades to normal starting from alpha 60,
// which takes 66 steps, 20 fewer than a fade from 0.
TEST_F(SkinButton, PressShowsThePressedPictureAtOnceAndReleaseFadesBackFromSixty) {
    Enter(button, QPoint(5, 5));
    Press(button, QPoint(5, 5));
    EXPECT_EQ(State().oldState, SkinPressed);
    EXPECT_FALSE(Fading());
    EXPECT_EQ(Screen(), Face(SkinPressed));
    EXPECT_EQ(State().alphaLevel, 0);
    Release(button, QPoint(5, 5));
    EXPECT_EQ(State().oldState, SkinNormal);
    EXPECT_EQ(State().mouseFlag, 0);
    EXPECT_EQ(State().alphaLevel, 60);
    EXPECT_TRUE(Fading());
    EXPECT_EQ(FinishFade(), 66);
    EXPECT_EQ(Screen(), Face(SkinNormal));
    // The next move makes it hot again.
    Move(button, QPoint(6, 6));
    EXPECT_EQ(State().oldState, SkinHot);
    EXPECT_TRUE(Fading());
}

// Each case first runs any leftover fade to its end, so Screen is steady before the key arrives.
TEST_F(SkinButton, SpaceBarPressesAndReleasesOtherKeysDoNothing) {
    struct Case {
        int key;
        bool presses;
    } cases[] = {{Qt::Key_Space, true}, {Qt::Key_A, false}, {Qt::Key_Return, false}};
    for (const Case& c : cases) {
        FinishFade();
        const QImage before = Screen();
        Key(button, QEvent::KeyPress, c.key);
        EXPECT_EQ(State().oldState, c.presses ? SkinPressed : SkinNormal) << c.key;
        EXPECT_EQ(Screen() == Face(SkinPressed), c.presses) << c.key;
        if (!c.presses) {
            EXPECT_EQ(Screen(), before);
        }
        Key(button, QEvent::KeyRelease, c.key, true); // a held key: Qt's repeat release
        // An auto-repeat release leaves the space bar's press in place; only the final, non-repeat
        // release ends it.
        EXPECT_EQ(State().oldState, c.presses ? SkinPressed : SkinNormal) << c.key;
        Key(button, QEvent::KeyRelease, c.key);
        EXPECT_EQ(State().oldState, SkinNormal);
        // Keys other than space leave the state normal throughout, so no fade starts.
        EXPECT_EQ(Fading(), c.presses) << c.key;
        if (c.presses) {
            EXPECT_EQ(FinishFade(), 86); // from 0, unlike the mouse
        }
    }
}

// A drag with the left button held, out to global point (5000, 5000), stops a fade that has run
// only 10 steps and shows the hot picture whole.
TEST_F(SkinButton, MovingOutWhileHeldShowsTheCurrentStateAtOnce) {
    Enter(button, QPoint(5, 5));
    for (int i = 0; i < 10; ++i)
        FadeStep(button);
    ASSERT_NE(Screen(), Face(SkinHot));
    Move(button, QPoint(300, 300), Qt::LeftButton, QPoint(5000, 5000));
    EXPECT_FALSE(Fading());
    EXPECT_EQ(Screen(), Face(SkinHot));
}

TEST_F(SkinButton, DisabledButtonShowsTheFourthPictureAndEnablingShowsNormalWhole) {
    button->clearFocus(); // no focus rectangle among the caption's pixels
    // The caption's darkest pixels carry its colour (the letters' edges are lighter).
    const auto darkest = [](const QImage& image) {
        QRgb best = qRgb(255, 255, 255);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(best))
                    best = image.pixel(x, y);
        return best;
    };
    const QRgb disabled = darkest(Face(SkinDisabled));
    // The disabled caption's darkest pixel must lie within 4 of each of these channel values.
    EXPECT_NEAR(qRed(disabled), 121, 4);
    EXPECT_NEAR(qGreen(disabled), 138, 4);
    EXPECT_NEAR(qBlue(disabled), 150, 4);
    EXPECT_LT(qGray(darkest(Face(SkinNormal))), 60); // black
    // Disabling switches the state at once, but Screen changes only after the repaint.
    button->setEnabled(false);
    EXPECT_EQ(State().oldState, SkinDisabled);
    button->repaint();
    EXPECT_EQ(Screen(), Face(SkinDisabled));
    // Even an entry cannot make a disabled button hot.
    Enter(button, QPoint(5, 5));
    FinishFade();
    EXPECT_EQ(State().oldState, SkinDisabled);
    EXPECT_EQ(Screen(), Face(SkinDisabled));
    // Leaving and finishing the fade here means no fade is running when the button is enabled
    // again.
    Leave(button);
    FinishFade();

    // Enabling returns the state to normal with no fade, and the repaint shows that picture whole.
    button->setEnabled(true);
    EXPECT_EQ(State().oldState, SkinNormal);
    button->repaint();
    EXPECT_EQ(Screen(), Face(SkinNormal));
    EXPECT_FALSE(Fading());
}

TEST_F(SkinButton, FocusRedrawsAllPicturesWithAFocusRectangle) {
    // The test starts unfocused with no fade running, so the copies below hold all four pictures
    // without a focus rectangle.
    button->clearFocus();
    Pump(10);
    FinishFade();
    std::array<QImage, 4> plain;
    for (int i = 0; i < 4; ++i)
        plain[i] = Face(i).copy();
    // Gaining focus redraws all four pictures and starts an 86-step fade from alpha 0 that ends on
    // the normal picture.
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(Face(i), plain[i]) << i;
    EXPECT_TRUE(Fading());
    EXPECT_EQ(State().alphaLevel, 0);
    EXPECT_EQ(FinishFade(), 86);
    EXPECT_EQ(Screen(), Face(SkinNormal));
    // Losing focus must give back pictures identical, pixel for pixel, to the unfocused ones.
    button->clearFocus();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Face(i), plain[i]) << i;
}

TEST_F(SkinButton, ResizingRedrawsThePicturesWithTheCornersKept) {
    button->clearFocus(); // the focus rectangle would cover a corner pixel
    button->resize(140, 40);
    // The pump lets the resize reach the skin, which rebuilds the pictures at 140×40.
    Pump(20);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Face(i).size(), QSize(140, 40));
        // ButtonFaces stacks four 7×21 faces, with face i starting at row 21i. The 3×3 corners
        // must be copied unscaled: the top-left from (0, 21i), and the bottom-right, at 137..139
        // by 37..39, from 4..6 by 21i+18..20.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(Face(i).pixel(x, y), ButtonFaces.pixel(x, 21 * i + y));
                EXPECT_EQ(Face(i).pixel(137 + x, 37 + y), ButtonFaces.pixel(4 + x, 21 * i + 18 + y));
            }
    }
    EXPECT_EQ(Screen(), Face(SkinNormal));
    // The mask still cuts only the outermost pixel at the new bottom-right corner.
    EXPECT_FALSE(button->mask().contains(QPoint(139, 39)));
    EXPECT_TRUE(button->mask().contains(QPoint(138, 39)));
}

TEST_F(SkinButton, ALongCaptionEndsInAnEllipsisAndANewCaptionIsDrawn) {
    const QImage shortCaption = Face(SkinNormal).copy();
    button->setText(QStringLiteral("A caption far too long for so small a button"));
    // The repaint makes the skin see the new text; faceCaption holds the text the pictures were
    // last drawn with.
    button->repaint();
    EXPECT_EQ(State().faceCaption, button->text());
    EXPECT_NE(Face(SkinNormal), shortCaption);
    EXPECT_EQ(Screen(), Face(SkinNormal));
    // Cut to fit: the text stays inside its two-pixel inset on both sides.
    for (int y = 0; y < button->height(); ++y)
        for (int x : {0, 1, button->width() - 2, button->width() - 1})
            EXPECT_EQ(Face(SkinNormal).pixel(x, y), shortCaption.pixel(x, y)) << x << "," << y;
}

// A checkable button and a group box are skinned as not owner-drawn: they keep their own look, but
// still get the cut corner, the hot state and the fade timer.
TEST_F(SkinButton, ButtonsThatPaintThemselvesKeepTheirLookButGetTheRest) {
    auto* toggle = new QPushButton(QStringLiteral("Toggle"), form.get());
    toggle->setCheckable(true);
    toggle->setGeometry(100, 10, 75, 23);
    auto* group = new QGroupBox(QStringLiteral("Group"), form.get());
    group->setGeometry(10, 40, 150, 60);
    for (QWidget* w : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(group)}) {
        w->show();
        Pump(10);
        // The look is grabbed before skinning. After an entry and a leave, only the outermost
        // one-pixel ring may differ from it.
        const QImage own = Grab(w);
        ASSERT_EQ(SkinWindow(w), 1);
        SkinState& s = *FindSkinState(w);
        EXPECT_FALSE(s.ownerDrawn);
        EXPECT_FALSE(w->mask().contains(QPoint(0, 0)));
        Enter(w, QPoint(5, 5));
        EXPECT_TRUE(s.fadeTimer->isActive());
        EXPECT_EQ(s.oldState, SkinHot);
        Leave(w);
        const QImage skinned = Grab(w);
        for (int y = 1; y < own.height() - 1; ++y)
            for (int x = 1; x < own.width() - 1; ++x)
                ASSERT_EQ(skinned.pixel(x, y), own.pixel(x, y)) << x << "," << y;
        // Unskinning returns 1 and removes the mask that skinning had set.
        EXPECT_EQ(UnskinWindow(w), 1);
        EXPECT_TRUE(w->mask().isEmpty());
    }
}

TEST_F(SkinButton, TheFadeTimerRunsTheFadeToItsEnd) {
    EXPECT_EQ(FadeIntervalMs, 15);
    QElapsedTimer clock;
    clock.start();
    Enter(button, QPoint(5, 5));
    // Waits up to 5000 ms for the fade to end, driven by the real event loop.
    ASSERT_TRUE(WaitUntil([&] { return !Fading(); }, 5000));
    // 86 ticks of 15 ms; timers may fire a little early, never much.
    EXPECT_GE(clock.elapsed(), 1150);
    EXPECT_EQ(Screen(), Face(SkinHot));
    EXPECT_EQ(State().alphaLevel, 0);
}

} // namespace
} // namespace qv
