// The cut-out editor's mouse in the brush, hand, stamp and saved states, and its key
// table, driven through the preview's handlers and events.
#include "images/C_KnockoutFunctions.h"
#include "images/Knockout.h"
#include "images/KnockoutPreviewBox.h"
#include "images/KnockoutWindowFixture.h"

#include <QCheckBox>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QUrl>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

quint32 Px(const QImage& img, int x, int y) { return reinterpret_cast<const quint32*>(img.constScanLine(y))[x]; }

using test::Plain;

class KnockoutStrokesTest : public test::KnockoutMouseFixture {
protected:
    int Erased(const QImage& img) const {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += Px(img, x, y) == kErasedPixel;
        return n;
    }
};

} // namespace

TEST_F(KnockoutStrokesTest, MagicEraserClickFillsAndADragPaintsDiscs) {
    Open(Plain(60, 40, qRgb(90, 120, 150)));
    w->ChooseOption(KnockoutOption::MagicEraser);
    w->PenWidthSlider->setValue(3);

    // A drag: a disc where each move reports the pointer, nothing between, no fill.
    Press(10, 10);
    EXPECT_EQ(Erased(*w->m.BmpRst), 0); // the magic eraser waits at the press
    Move(20, 10);
    Move(40, 10);
    Release(40, 10);
    EXPECT_TRUE(w->m.BrushDragged);
    EXPECT_EQ(Px(*w->m.BmpRst, 20, 10), kErasedPixel);
    EXPECT_EQ(Px(*w->m.BmpRst, 40, 10), kErasedPixel);
    EXPECT_NE(Px(*w->m.BmpRst, 30, 10), kErasedPixel); // the gap stays
    EXPECT_NE(Px(*w->m.BmpRst, 10, 10), kErasedPixel);
    EXPECT_NE(Px(*w->m.BmpRst, 50, 30), kErasedPixel);
    // The press took the undo copy: Ctrl+Z goes back to before the drag.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Erased(*w->m.BmpRst), 0);

    // A click fills.
    Click(50, 30);
    EXPECT_FALSE(w->m.BrushDragged);
    EXPECT_EQ(Px(*w->m.BmpRst, 5, 35), kErasedPixel);
    EXPECT_GT(Erased(*w->m.BmpRst), 60 * 40 / 2);
}

TEST_F(KnockoutStrokesTest, ShiftClickErasesAStraightStrokeFromTheLastPress) {
    Open(Plain(80, 40, qRgb(90, 120, 150)));
    w->ChooseOption(KnockoutOption::Eraser);
    w->PenWidthSlider->setValue(4);
    w->EraserFeather->setValue(50);

    // A plain click paints one disc and is where the next straight stroke starts.
    Click(10, 20);
    EXPECT_EQ(Px(*w->m.BmpRst, 10, 20), kErasedPixel);
    EXPECT_EQ(w->m.LastX, 10);
    const QImage before = *w->m.BmpRst;

    Key(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(w->m.StraightLine);
    Move(40, 25, Qt::NoButton);
    EXPECT_FALSE(w->CalcLine->isHidden());
    Press(60, 20, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(*w->m.BmpRst, before); // the press paints nothing
    Release(60, 20);
    // Exactly the stroke the engine draws with the eraser's feather.
    QImage expected = before;
    LineBrush(*w->m.BmpSrc, expected, w->m.RegionCalc.get(), 10, 20, 60, 20, 4, 80, 40, q("完全删除"), 50);
    EXPECT_EQ(*w->m.BmpRst, expected);
    EXPECT_EQ(Px(*w->m.BmpRst, 35, 20), kErasedPixel);
    EXPECT_FALSE(w->m.StraightLine);
    EXPECT_TRUE(w->CalcLine->isHidden());
    EXPECT_EQ(w->m.LastX, 60);
    w->ImagePreview_KeyUp(Qt::Key_Shift, Qt::NoModifier);

    // The restore brush's straight stroke puts the source back.
    w->ChooseOption(KnockoutOption::Restore);
    Key(Qt::Key_Shift, Qt::ShiftModifier);
    Click(10, 20);
    EXPECT_EQ(Px(*w->m.BmpRst, 35, 20), Px(*w->m.BmpSrc, 35, 20));
    // Shift released before the click: an ordinary disc.
    Key(Qt::Key_Shift, Qt::ShiftModifier);
    w->ImagePreview_KeyUp(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(w->m.StraightLine);
}

TEST_F(KnockoutStrokesTest, HandReleaseAndTheHeldSpace) {
    ui->autoOk = true;
    Open(Plain(400, 300, qRgb(1, 2, 3)));
    w->ChooseOption(KnockoutOption::Eraser);
    w->ScaleLargePreview();
    Key(Qt::Key_Space);
    EXPECT_EQ(w->m.ToolState, 3);
    EXPECT_EQ(w->m.PrevToolState, 7);
    EXPECT_EQ(w->CurrentPointer(), KnockoutPointer::Hand);
    const qint32 left = w->m.View.ViewLeft;
    const QPointF from = At(100, 100), to = At(80, 100);
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(from.x()), float(from.y()));
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(to.x()), float(to.y()));
    EXPECT_EQ(w->m.View.ViewLeft, left + 20);
    w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(to.x()), float(to.y()));
    // Back to the state before, not applied: the pointer is the arrow.
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_EQ(w->CurrentPointer(), KnockoutPointer::Arrow);
    // The held key's repeat enters the hand again; its release leaves it.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, q(" "), true);
    QCoreApplication::sendEvent(w->ImagePreview, &repeat);
    EXPECT_EQ(w->m.ToolState, 3);
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, q(" "), true);
    QCoreApplication::sendEvent(w->ImagePreview, &repeatedRelease);
    EXPECT_EQ(w->m.ToolState, 3);
    QTest::keyRelease(w->ImagePreview, Qt::Key_Space);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_EQ(w->CurrentPointer(), KnockoutPointer::Arrow);
    // The zoom box by F2 returns to the brushes.
    Key(Qt::Key_F2);
    EXPECT_EQ(w->m.ToolState, 4);
    Press(100, 100);
    Move(200, 180);
    EXPECT_FALSE(w->SelectRect->isHidden());
    const qint32 width = w->m.View.ViewWidth;
    Release(200, 180);
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_LT(w->m.View.ViewWidth, width);
}

TEST_F(KnockoutStrokesTest, SliderKeys) {
    Open(Plain(400, 300, qRgb(1, 2, 3)));
    w->ChooseOption(KnockoutOption::Eraser);
    const struct {
        int from;
        int key;
        Qt::KeyboardModifiers mods;
        int to;
    } eraser[] = {
        {0, Qt::Key_Left, Qt::NoModifier, 1},   {15, Qt::Key_Left, Qt::NoModifier, 14},
        {30, Qt::Key_Left, Qt::NoModifier, 20}, {1, Qt::Key_Down, Qt::NoModifier, 1},
        {19, Qt::Key_Minus, Qt::KeypadModifier, 18}, {40, Qt::Key_Minus, Qt::NoModifier, 30},
        {10, Qt::Key_Plus, Qt::KeypadModifier, 20}, {95, Qt::Key_Up, Qt::NoModifier, 100},
        {50, Qt::Key_Equal, Qt::NoModifier, 60}, {50, Qt::Key_Right, Qt::NoModifier, 60},
        // Not the named modifier: nothing.
        {50, Qt::Key_Right, Qt::ShiftModifier, 50}, {50, Qt::Key_Left, Qt::AltModifier, 50},
    };
    for (const auto& c : eraser) {
        w->EraserFeather->setValue(c.from);
        Key(c.key, c.mods);
        EXPECT_EQ(w->EraserFeather->value(), c.to) << c.from << " " << c.key;
    }
    // The magic eraser steps its tolerance; the stamp its feather (state 9).
    w->ChooseOption(KnockoutOption::MagicEraser);
    w->EraserTolerance->setValue(250);
    Key(Qt::Key_Up);
    EXPECT_EQ(w->EraserTolerance->value(), 255);
    w->ChooseOption(KnockoutOption::Stamp);
    w->StampFeather->setValue(95);
    Key(Qt::Key_Up);
    EXPECT_EQ(w->StampFeather->value(), 100);
    w->StampFeather->setValue(15);
    Key(Qt::Key_Left);
    EXPECT_EQ(w->StampFeather->value(), 14);
    // The restore brush steps nothing.
    w->ChooseOption(KnockoutOption::Restore);
    w->EraserFeather->setValue(50);
    Key(Qt::Key_Up);
    EXPECT_EQ(w->EraserFeather->value(), 50);

    // "[" and "]" by PenStep, with the same rules, up to the slider's maximum.
    ASSERT_EQ(w->PenWidthSlider->maximum(), 100); // opened whole: the load's slider
    w->m.PenStep = 5;
    w->PenWidthSlider->setValue(30);
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(w->PenWidthSlider->value(), 25);
    EXPECT_EQ(w->m.PenRadius, 25);
    w->PenWidthSlider->setValue(8);
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(w->PenWidthSlider->value(), 7);
    w->PenWidthSlider->setValue(98);
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(w->PenWidthSlider->value(), 100);
}

TEST_F(KnockoutStrokesTest, ViewKeysAndToolLetters) {
    ui->autoOk = true;
    Open(Plain(400, 300, qRgb(1, 2, 3)));
    const KnockoutView fit = w->m.View;
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_LT(w->m.View.ViewWidth, fit.ViewWidth);
    Key(Qt::Key_Equal, Qt::ControlModifier);
    const qint32 zoomed = w->m.View.ViewWidth;
    Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_GT(w->m.View.ViewWidth, zoomed);
    Key(Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(w->m.View, fit);
    Key(Qt::Key_F3);
    EXPECT_GT(w->m.View.ViewWidth, fit.ViewWidth);
    Key(Qt::Key_F4);
    EXPECT_EQ(w->m.View, fit);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(w->m.View, fit);
    EXPECT_TRUE(ui->messages().isEmpty());

    const struct {
        int key;
        KnockoutOption option;
        qint32 state;
    } letters[] = {
        {Qt::Key_E, KnockoutOption::Eraser, 7},      {Qt::Key_F, KnockoutOption::Stamp, 9},
        {Qt::Key_M, KnockoutOption::MaskCalc, 7},    {Qt::Key_R, KnockoutOption::Restore, 7},
        {Qt::Key_T, KnockoutOption::ColorDif, 7},    {Qt::Key_W, KnockoutOption::MagicEraser, 7},
        {Qt::Key_A, KnockoutOption::MaskKeep, 2},    {Qt::Key_D, KnockoutOption::MaskDelt, 2},
    };
    for (const auto& c : letters) {
        QTest::keyClick(w->ImagePreview, Qt::Key(c.key));
        EXPECT_EQ(w->ChosenOption(), c.option) << c.key;
        EXPECT_EQ(w->m.ToolState, c.state) << c.key;
    }
    // With Ctrl or Shift a letter chooses nothing.
    QTest::keyClick(w->ImagePreview, Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(w->ChosenOption(), KnockoutOption::MaskDelt);
    // Letters arrive as keys while an input method would compose them.
    EXPECT_FALSE(w->ImagePreview->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(KnockoutStrokesTest, CloneStampTakesItsSourceWithAltAndKeepsAlpha) {
    // Left half red, right half half-transparent blue.
    QImage picture = Plain(80, 40, qRgb(255, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 80; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 255, 100));
    Open(picture);
    w->ChooseOption(KnockoutOption::Stamp);
    w->PenWidthSlider->setValue(5);
    w->StampFeather->setValue(0);
    ASSERT_EQ(w->m.ToolState, 9);

    // A press without a source stamps nothing.
    const QImage start = *w->m.BmpRst;
    Press(60, 20);
    Move(70, 20);
    Release(70, 20);
    EXPECT_EQ(*w->m.BmpRst, start);

    // Alt and a press: the source and its brush.
    Key(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(w->m.StampSetSource);
    EXPECT_FALSE(w->PenCircle->isHidden());
    Press(10, 20, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(w->m.StampSrcX, 10);
    EXPECT_EQ(w->m.StampSrcY, 20);
    ASSERT_TRUE(w->m.BmpStampBrush);
    EXPECT_EQ(w->m.BmpStampBrush->size(), QSize(10, 10));
    EXPECT_FALSE(w->m.StampSetSource);
    Release(10, 20);
    w->ImagePreview_KeyUp(Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(w->PenCircle->isHidden());

    // With the button up the brush rides with the pointer on the stamp overlay.
    Move(60, 20, Qt::NoButton);
    EXPECT_EQ(qAlpha(w->m.BmpStamp->pixel(60, 20)), 255);
    EXPECT_EQ(w->m.BmpStamp->pixel(30, 20), kErasedPixel);

    // A press alone stamps nothing; a move within a tenth of the radius neither.
    Press(60, 20);
    EXPECT_EQ(*w->m.BmpRst, start);
    Move(60, 20);
    EXPECT_EQ(*w->m.BmpRst, start);
    Move(62, 20);
    // The source's red lands at the stroke's offset; the target keeps its alpha.
    EXPECT_EQ(w->m.BmpRst->pixel(62, 20), qRgba(255, 0, 0, 100));
    EXPECT_EQ(w->m.BmpRst->pixel(75, 20), start.pixel(75, 20));
    Release(62, 20);
    EXPECT_TRUE(w->PenCircle->isHidden());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(qAlpha(w->m.BmpRst->pixel(x, y)), qAlpha(start.pixel(x, y))) << x << "," << y;
    // Ctrl+Z takes the stroke back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*w->m.BmpRst, start);

    // The Alt key's press with or without its own flag; with another modifier it is not
    // the named one.
    Key(Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(w->m.StampSetSource);
    w->ImagePreview_KeyUp(Qt::Key_Alt, Qt::NoModifier);
    EXPECT_FALSE(w->m.StampSetSource);
    Key(Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_FALSE(w->m.StampSetSource);
}

TEST_F(KnockoutStrokesTest, SavedStateWritesTheHintAndDragsTheResult) {
    Open(Plain(60, 40, qRgb(255, 255, 255)));
    w->m.ResultPath = pathOf(q("Rstsource.png"));
    w->m.ToolState = 10;
    w->ToolStateControl();
    ASSERT_TRUE(w->ImagePreviewOleDrag);

    // Each move writes the hint at the pointer.
    const QPointF p = At(10, 10, true);
    w->ImagePreview_MouseMove(Qt::NoButton, Qt::NoModifier, float(p.x()), float(p.y()));
    int black = 0;
    for (int y = int(p.y()); y < int(p.y()) + 24; ++y)
        for (int x = int(p.x()); x < int(p.x()) + 120; ++x)
            black += w->ImagePreview->PointColor(x, y) == 0;
    EXPECT_GT(black, 20);

    // The data a drag carries: the result as a local file, for copying.
    std::unique_ptr<QMimeData> data(w->ResultDragData());
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(w->m.ResultPath)});
    // A press moved past the drag distance starts the drag with that data.
    QList<QUrl> dragged;
    Qt::DropActions actions;
    w->DragStarter = [&](QMimeData* d, Qt::DropActions a) {
        dragged = d->urls();
        actions = a;
        delete d;
    };
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(p.x()), float(p.y()));
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(p.x() + 1), float(p.y()));
    EXPECT_TRUE(dragged.isEmpty());
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(p.x() + 40), float(p.y()));
    EXPECT_EQ(dragged, QList<QUrl>{QUrl::fromLocalFile(w->m.ResultPath)});
    EXPECT_EQ(actions, Qt::DropActions(Qt::CopyAction));
    // Any other state drags nothing.
    dragged.clear();
    w->ChooseOption(KnockoutOption::Eraser);
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(p.x()), float(p.y()));
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(p.x() + 40), float(p.y()));
    w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(p.x() + 40), float(p.y()));
    EXPECT_TRUE(dragged.isEmpty());
}

// Before any picture the mouse does nothing; the keys still choose tools and states.
TEST_F(KnockoutStrokesTest, BeforeAnyPictureOnlyKeysAct) {
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, 50, 50);
    EXPECT_FALSE(w->m.MouseIsDown);
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, 60, 50);
    w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, 60, 50);
    QTest::keyClick(w->ImagePreview, Qt::Key_E);
    EXPECT_TRUE(w->CalcState_Eraser->isChecked());
    EXPECT_EQ(w->m.ToolState, 7);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    Key(Qt::Key_Alt, Qt::AltModifier);
    Key(Qt::Key_F4);
    QTest::keyClick(w->ImagePreview, Qt::Key_F);
    EXPECT_EQ(w->m.ToolState, 9);
    EXPECT_FALSE(w->m.BmpRst);
    EXPECT_TRUE(ui->messages().isEmpty());
}
