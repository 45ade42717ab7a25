// The cut-out editor's mask outlines, crop frame, brush commands and flood fill, driven
// through the window's handlers as the preview's events reach them.
#include "images/B_GdiPlusCurveRegion.h"
#include "images/ClsFloodFill.h"
#include "images/Knockout.h"
#include "images/KnockoutPreviewBox.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "images/KnockoutWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }
QString Nul(const char* s) { return q(s).replace(u'|', QChar(u'\0')); }

quint32 Px(const QImage& img, int x, int y) { return reinterpret_cast<const quint32*>(img.constScanLine(y))[x]; }

using test::Probe;

using test::Plain;

class KnockoutEditingTest : public test::KnockoutMouseFixture {
protected:
    // A double-click at (x, y): its first click, then the double-click and its release.
    void DoubleClick(int x, int y) {
        Click(x, y);
        w->ImagePreview_DblClick();
        Release(x, y);
    }
    // An outline of corner points, committed by a double-click on the last.
    void Polygon(std::initializer_list<QPoint> corners) {
        const QPoint* last = corners.end() - 1;
        for (const QPoint* c = corners.begin(); c != last; ++c)
            Click(c->x(), c->y());
        DoubleClick(last->x(), last->y());
    }
    std::vector<OutlinePoint> Placed() const { return w->m.OutlinePoints; }
};

} // namespace

TEST_F(KnockoutEditingTest, OutlineClicksDragsAndTheCommit) {
    Open(Probe(60, 40));
    // The whole picture entered as a finished crop: CALC the picture, the mask shown.
    EXPECT_TRUE(w->ShowMask->isChecked());
    ASSERT_TRUE(w->m.RegionCalc);
    EXPECT_TRUE(w->m.RegionCalc->Contains(59, 39));
    EXPECT_EQ(Px(*w->m.BmpMask, 3, 3), kBrushCalcArgb);
    w->ChooseOption(KnockoutOption::MaskKeep);
    ASSERT_EQ(w->m.ToolState, 2);

    // Two clicks under 4 pixels apart give one point; a click makes it a corner.
    Click(10, 10);
    Click(12, 12);
    ASSERT_EQ(Placed().size(), 2u);
    EXPECT_EQ(Placed()[0], (OutlinePoint{q("P"), 10, 10}));
    // A drag adds a curve point where it ends; the move carries the last element.
    Press(20, 10);
    Move(25, 10);
    EXPECT_EQ(Placed().back(), (OutlinePoint{q("C"), 25, 10}));
    Move(30, 10);
    Release(30, 10);
    ASSERT_EQ(Placed().size(), 4u);
    EXPECT_EQ(Placed()[1], (OutlinePoint{q("C"), 20, 10}));
    EXPECT_EQ(Placed()[2], (OutlinePoint{q("C"), 30, 10}));
    // The double-click commits without the element following the mouse.
    DoubleClick(30, 30);
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(w->m.OutlineDrawing);
    ASSERT_EQ(w->m.MaskHistory.size(), 1);
    EXPECT_EQ(w->m.MaskHistory[0], Nul("KEEP+P,10,10|C,20,10|C,30,10|P,30,30"));
    EXPECT_TRUE(w->m.RegionKeep->Contains(25, 15));
    EXPECT_FALSE(w->m.RegionCalc->Contains(25, 15));
    EXPECT_FALSE(w->m.RegionKeep->Contains(15, 25));
    EXPECT_EQ(Px(*w->m.BmpMask, 25, 15), kBrushKeepArgb);
    EXPECT_EQ(Px(*w->m.BmpMask, 15, 25), kBrushCalcArgb);

    // Fewer than three elements commit nothing.
    Click(40, 20);
    w->ImagePreview_DblClick();
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(w->m.MaskHistory.size(), 1);

    // The preview's own mouse events reach the handlers.
    QTest::mouseClick(w->ImagePreview, Qt::LeftButton, Qt::NoModifier, At(40, 20).toPoint());
    ASSERT_EQ(Placed().size(), 2u);
    EXPECT_EQ(Placed()[0], (OutlinePoint{q("P"), 40, 20}));
    w->OutlineCancel();

    // Presses act only while the mask is shown; without a source nothing acts at all.
    w->ShowMask->click();
    Click(40, 20);
    EXPECT_TRUE(Placed().empty());
    w->ShowMask->click();
    w->m.SourcePath.clear();
    Click(40, 20);
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(w->m.MouseIsDown);
}

TEST_F(KnockoutEditingTest, OutlineUndoEscAndSubtraction) {
    Open(Probe(60, 40));
    w->ChooseOption(KnockoutOption::MaskKeep);
    // Ctrl+Z while drawing: three elements lose the last, two lose all, and the outline
    // is still being drawn.
    Click(10, 10);
    Click(30, 10);
    ASSERT_EQ(Placed().size(), 3u);
    w->OutlineUndo();
    EXPECT_EQ(Placed().size(), 2u);
    w->OutlineUndo();
    EXPECT_TRUE(Placed().empty());
    EXPECT_TRUE(w->m.OutlineDrawing);

    // Esc drops the outline and rebuilds from the history.
    Click(10, 10);
    Click(30, 10);
    w->OutlineCancel();
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(w->m.OutlineDrawing);
    EXPECT_TRUE(w->m.MaskHistory.isEmpty());
    EXPECT_TRUE(w->m.RegionCalc->Contains(20, 20));

    // Two outlines, then Ctrl+Z after the commit rebuilds from the text before.
    Polygon({{5, 5}, {25, 5}, {25, 25}, {5, 25}});
    Polygon({{35, 5}, {55, 5}, {55, 25}, {35, 25}});
    ASSERT_EQ(w->m.MaskHistory.size(), 2);
    EXPECT_TRUE(w->m.RegionKeep->Contains(45, 15));
    w->OutlineUndo();
    ASSERT_EQ(w->m.MaskHistory.size(), 1);
    EXPECT_TRUE(w->m.RegionKeep->Contains(15, 15));
    EXPECT_FALSE(w->m.RegionKeep->Contains(45, 15));
    EXPECT_TRUE(w->m.RegionCalc->Contains(45, 15));

    // Alt while the button is down: a subtracted entry.
    Press(10, 10);
    w->OutlineAltDown();
    Release(10, 10);
    EXPECT_TRUE(w->m.OutlineSubtract);
    Click(20, 10);
    DoubleClick(20, 20);
    ASSERT_EQ(w->m.MaskHistory.size(), 2);
    EXPECT_TRUE(w->m.MaskHistory[1].endsWith(Nul("||KEEP-P,10,10|P,20,10|P,20,20")));
    EXPECT_FALSE(w->m.OutlineSubtract);
    EXPECT_FALSE(w->m.RegionKeep->Contains(17, 12));
    EXPECT_TRUE(w->m.RegionKeep->Contains(12, 17));
    // Alt without a button down changes nothing; an Esc leaves no subtraction behind.
    w->OutlineAltDown();
    EXPECT_FALSE(w->m.OutlineSubtract);
    Press(10, 30);
    w->OutlineAltDown();
    w->OutlineCancel();
    EXPECT_FALSE(w->m.OutlineSubtract);
}

TEST_F(KnockoutEditingTest, DeltOutlinesDeleteAndExtract) {
    Open(Probe(60, 40));
    const QImage source = *w->m.BmpSrc;
    w->ChooseOption(KnockoutOption::MaskDelt);
    Polygon({{5, 5}, {25, 5}, {25, 25}, {5, 25}});
    EXPECT_EQ(Px(*w->m.BmpRst, 15, 15), kErasedPixel);
    EXPECT_EQ(Px(*w->m.BmpMask, 15, 15), kBrushDeltArgb);
    EXPECT_TRUE(w->m.GraphicsRst->CopyMode());
    // Undoing the DELT outline restores the areas and the overlay, not the pixels.
    w->OutlineUndo();
    EXPECT_FALSE(w->m.RegionDelt);
    EXPECT_EQ(Px(*w->m.BmpMask, 15, 15), kBrushCalcArgb);
    EXPECT_EQ(Px(*w->m.BmpRst, 15, 15), kErasedPixel);

    // "删" empties the history; erased pixels stay erased; CALC is the picture again.
    Polygon({{5, 5}, {25, 5}, {25, 25}, {5, 25}});
    w->ChooseOption(KnockoutOption::MaskKeep);
    Polygon({{35, 5}, {55, 5}, {55, 25}, {35, 25}});
    Click(40, 30); // an outline in the middle of drawing
    w->CommandDeleteArea->click();
    EXPECT_TRUE(w->m.MaskHistory.isEmpty());
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(w->m.RegionKeep);
    EXPECT_FALSE(w->m.RegionDelt);
    ASSERT_TRUE(w->m.RegionCalc);
    EXPECT_TRUE(w->m.RegionCalc->Contains(45, 15));
    EXPECT_TRUE(w->ShowMask->isChecked());
    EXPECT_EQ(Px(*w->m.BmpRst, 15, 15), kErasedPixel);
    EXPECT_EQ(Px(*w->m.BmpMask, 45, 15), kBrushCalcArgb);

    // "提取" needs KEEP: without it nothing; with it CALC goes and KEEP stays.
    w->CommandFillCalcArea->click();
    EXPECT_EQ(Px(*w->m.BmpRst, 45, 35), Px(source, 45, 35));
    Polygon({{35, 5}, {55, 5}, {55, 25}, {35, 25}});
    w->CommandFillCalcArea->click();
    EXPECT_EQ(Px(*w->m.BmpRst, 45, 35), kErasedPixel);
    EXPECT_EQ(Px(*w->m.BmpRst, 45, 15), Px(source, 45, 15));
}

TEST_F(KnockoutEditingTest, CropFrameDragAndFinish) {
    const QString file = pathOf(q("crop.png"));
    ASSERT_TRUE(Probe(60, 40).save(file));
    w->m.SourcePath = file;
    w->m.ResultPath = pathOf(q("Rstcrop.png"));
    w->Grid1->AddItem(pathOf(q("other.png")));
    w->Grid1->AddItem(file);
    w->m.ToolState = 8;
    w->ToolStateControl();
    ASSERT_TRUE(w->LoadImageForCrop(file));
    ASSERT_TRUE(w->m.BmpOri);
    const KnockoutCropBox picture = w->m.CropPicture;
    EXPECT_EQ(w->CropFrame(), picture);
    EXPECT_FALSE(w->CropArea->isHidden());
    EXPECT_EQ(w->CropArea->BorderColor, QColor(255, 0, 0));
    ASSERT_GT(picture.Width, 300);

    // The pointer follows the part under it; the drag's first move decides the part.
    const float midY = float(picture.Top + picture.Height / 2);
    w->ImagePreview_MouseMove(Qt::NoButton, Qt::NoModifier, float(picture.Right() - 5), midY);
    EXPECT_EQ(w->CurrentPointer(), KnockoutPointer::SizeWE);
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(picture.Right() - 5), midY);
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(picture.Right() - 7), midY);
    EXPECT_EQ(w->m.CropHandle, q("R"));
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(picture.Right() - 5 - picture.Width / 2), midY);
    w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(picture.Right() - 5 - picture.Width / 2), midY);
    EXPECT_TRUE(w->m.CropHandle.isEmpty());
    EXPECT_EQ(w->CropFrame().Width, picture.Width - picture.Width / 2);
    // Moving the whole frame stays inside the picture.
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 60), midY);
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 61), midY);
    EXPECT_EQ(w->m.CropHandle, q("C"));
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 60 + 5000), midY);
    w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 60 + 5000), midY);
    EXPECT_EQ(w->CropFrame().Right(), picture.Right());

    // The frame is the right half: the crop is the picture's right half.
    w->CommandCropPic->click();
    EXPECT_EQ(w->m.GDIpWidth, 30);
    EXPECT_EQ(w->m.GDIpHeight, 40);
    EXPECT_FALSE(w->m.BmpOri);
    for (const QImage* p : {w->m.BmpSrc.get(), w->m.BmpRst.get(), w->m.BmpUndo.get(), w->m.BmpMask.get()}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->size(), QSize(30, 40));
    }
    EXPECT_EQ(w->m.BmpSrc->pixel(0, 0), Probe(60, 40).pixel(30, 0));
    EXPECT_EQ(w->m.ToolState, 1);
    EXPECT_TRUE(w->CropArea->isHidden());
    ASSERT_TRUE(w->m.RegionCalc);
    EXPECT_EQ(w->m.RegionCalc->Bounds(), QRect(0, 0, 30, 40));
    EXPECT_TRUE(w->ShowMask->isChecked());
    EXPECT_EQ(w->Grid1->CellText(2, 2), w->m.ResultPath);
    EXPECT_TRUE(w->Grid1->CellText(1, 2).isEmpty());
}

// A frame left where it was keeps the whole picture, also where the zoomed-out preview's
// rounding would lose a column; Resize in state 8 resets the frame; a double-click ends
// the crop.
TEST_F(KnockoutEditingTest, UnmovedFrameKeepsTheWholePicture) {
    // A tall picture whose width does not come back from the preview by rounding.
    const KnockoutViewport probePort{w->ImageFrame->width(), w->ImageFrame->height(), 1, 1000};
    int width = 0;
    for (int candidate = 5; candidate < 200 && !width; ++candidate) {
        KnockoutView v;
        KnockoutViewport port = probePort;
        port.PictureWidth = candidate;
        FitView(v, port);
        UpdateViewScale(v, port.PreviewWidth);
        qint32 x1, y1, x2, y2;
        const KnockoutDrawnRect d = DrawnRectOf(v);
        GetRealXY(v, float(d.Left), float(d.Top), x1, y1, true);
        GetRealXY(v, float(d.Left + d.Width), float(d.Top + d.Height), x2, y2, true);
        if (x2 - x1 != candidate)
            width = candidate;
    }
    ASSERT_GT(width, 0);
    const QString file = pathOf(q("tall.png"));
    ASSERT_TRUE(Plain(width, 1000, qRgb(10, 20, 30)).save(file));
    w->m.SourcePath = file;
    w->m.ToolState = 8;
    w->ToolStateControl();
    ASSERT_TRUE(w->LoadImageForCrop(file));
    const KnockoutCropBox picture = w->CropFrame();
    w->ImagePreview_MouseDown(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 2), float(picture.Top + 2));
    w->ImagePreview_MouseMove(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 12), float(picture.Top + 32));
    w->ImagePreview_MouseUp(Qt::LeftButton, Qt::NoModifier, float(picture.Left + 12), float(picture.Top + 32));
    EXPECT_NE(w->CropFrame(), picture);
    w->Form_Resize();
    EXPECT_EQ(w->CropFrame(), picture);
    w->ImagePreview_DblClick();
    EXPECT_EQ(w->m.GDIpWidth, width);
    EXPECT_EQ(w->m.GDIpHeight, 1000);
    EXPECT_EQ(w->m.ToolState, 1);
    EXPECT_TRUE(w->m.RegionCalc && w->m.RegionCalc->Contains(width - 1, 999));

    // A file that cannot be read is refused and changes nothing.
    EXPECT_FALSE(w->LoadImageForCrop(pathOf(q("missing.png"))));
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(w->m.GDIpWidth, width);
    EXPECT_TRUE(w->m.BmpSrc);
}

TEST_F(KnockoutEditingTest, OneKeyPassesPixelUndoAndStartAgain) {
    QImage picture = Plain(40, 30, qRgb(255, 255, 255));
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgb(100, 100, 100));
    Open(picture);
    w->m.RefColorArgb = qint32(0xFFFFFFFFu);
    w->m.NearTolerance = 10;
    w->m.FarTolerance = 50;
    w->ChooseOption(KnockoutOption::Eraser);
    w->m.PenRadius = 3;

    // A stroke takes the undo copy; the pass after it takes none.
    w->TakePixelUndo();
    w->EraserBrush(30, 15);
    EXPECT_EQ(Px(*w->m.BmpRst, 30, 15), kErasedPixel);
    const QImage beforeStroke = *w->m.BmpUndo;
    w->ChooseOption(KnockoutOption::ColorDif);
    w->CommandOneKey->click();
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_TRUE(w->ProgressBar->isHidden());
    EXPECT_EQ(Px(*w->m.BmpRst, 5, 5), 0x00FFFFFFu);  // white goes
    EXPECT_EQ(Px(*w->m.BmpRst, 25, 5), 0xFF646464u); // grey stays
    EXPECT_EQ(Px(*w->m.BmpRst, 30, 15), 0x00FFFFFFu);
    // Ctrl+Z (states 7 and 9) goes back to before the stroke, not before the pass.
    w->PixelUndo();
    EXPECT_EQ(*w->m.BmpRst, beforeStroke);
    EXPECT_EQ(Px(*w->m.BmpRst, 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Px(*w->m.BmpRst, 30, 15), 0xFF646464u);

    // "重抠" puts the source back and takes it as the undo copy.
    w->EraserBrush(30, 15);
    w->ChooseOption(KnockoutOption::MaskKeep);
    w->CommandNewStart->click();
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_EQ(*w->m.BmpRst, *w->m.BmpSrc);
    EXPECT_EQ(*w->m.BmpUndo, *w->m.BmpSrc);

    // The mask-value pass on a picture one pixel wide runs to its end.
    Open(Plain(1, 5, qRgb(255, 255, 255)));
    w->ChooseOption(KnockoutOption::MaskCalc);
    w->CommandOneKey->click();
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(Px(*w->m.BmpRst, 0, y), 0x00FFFFFFu) << y;
}

TEST_F(KnockoutEditingTest, BrushToolsKeepKeepAndTheFillSeesTheCurrentCalc) {
    Open(Plain(40, 30, qRgb(120, 130, 140)));
    w->ChooseOption(KnockoutOption::MaskKeep);
    Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
    w->ChooseOption(KnockoutOption::Eraser);
    w->m.PenRadius = 8;
    w->BrushDisc(KnockoutOption::Eraser, 10, 10);
    EXPECT_EQ(Px(*w->m.BmpRst, 8, 8), 0xFF78828Cu); // KEEP
    EXPECT_EQ(Px(*w->m.BmpRst, 14, 14), kErasedPixel);

    // The magic eraser's fill from a KEEP pixel does nothing; after "删" CALC is the
    // picture and the same click erases the rest.
    w->ChooseOption(KnockoutOption::MagicEraser);
    ASSERT_TRUE(w->m.FloodFill);
    EXPECT_EQ(w->m.FloodFill->CF, 10.0f);
    w->MagicEraserClick(5, 5);
    EXPECT_EQ(Px(*w->m.BmpRst, 5, 5), 0xFF78828Cu);
    w->CommandDeleteArea->click();
    w->MagicEraserClick(5, 5);
    EXPECT_EQ(Px(*w->m.BmpRst, 5, 5), kErasedPixel);
    EXPECT_EQ(Px(*w->m.BmpRst, 30, 25), kErasedPixel);

    // The straight strokes.
    w->ChooseOption(KnockoutOption::Restore);
    w->RestoreLine(0, 20, 39, 20);
    EXPECT_EQ(Px(*w->m.BmpRst, 30, 25), 0xFF78828Cu);
    w->EraserFeather->setValue(0);
    w->EraserLine(0, 20, 39, 20);
    EXPECT_EQ(Px(*w->m.BmpRst, 30, 25), kErasedPixel);
}

// No tool changes KEEP: a stamp stroke dragged across a KEEP and a DELT area changes
// CALC pixels only.
TEST_F(KnockoutEditingTest, TheCloneStampLeavesKeepAndDeltAsTheyAre) {
    Open(Probe(60, 40));
    w->ChooseOption(KnockoutOption::MaskKeep);
    Polygon({{20, 5}, {38, 5}, {38, 30}, {20, 30}});
    w->ChooseOption(KnockoutOption::MaskDelt);
    Polygon({{44, 5}, {56, 5}, {56, 30}, {44, 30}});
    ASSERT_TRUE(w->m.RegionKeep && w->m.RegionDelt && w->m.RegionCalc);
    ASSERT_TRUE(w->m.RegionKeep->Contains(30, 15));
    ASSERT_TRUE(w->m.RegionDelt->Contains(50, 15));
    const QImage before = *w->m.BmpRst;

    w->ChooseOption(KnockoutOption::Stamp);
    w->PenWidthSlider->setValue(6);
    w->StampFeather->setValue(0);
    Key(Qt::Key_Alt, Qt::AltModifier);
    Press(5, 15, Qt::LeftButton, Qt::AltModifier);
    Release(5, 15);
    w->ImagePreview_KeyUp(Qt::Key_Alt, Qt::NoModifier);
    Press(15, 15);
    for (int x = 16; x <= 58; x += 2)
        Move(x, 15);
    Release(58, 15);

    int keepChanged = 0, deltChanged = 0, calcChanged = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            if (Px(*w->m.BmpRst, x, y) == Px(before, x, y))
                continue;
            if (w->m.RegionKeep->Contains(x, y))
                ++keepChanged;
            else if (w->m.RegionDelt->Contains(x, y))
                ++deltChanged;
            else
                ++calcChanged;
        }
    EXPECT_EQ(keepChanged, 0);
    EXPECT_EQ(deltChanged, 0);
    EXPECT_GT(calcChanged, 100) << "the stroke stamps where it may";
}

// Before any picture the mask, crop and brush commands find nothing to work on.
TEST_F(KnockoutEditingTest, CommandsBeforeAnyPicture) {
    w->ChooseOption(KnockoutOption::MaskKeep);
    w->OutlineCancel();
    w->OutlineUndo();
    w->CommandDeleteArea->click();
    w->CommandFillCalcArea->click();
    w->CommandNewStart->click();
    w->CommandCropPic->click();
    w->ChooseOption(KnockoutOption::ColorDif);
    w->CommandOneKey->click();
    w->PixelUndo();
    w->BrushDisc(KnockoutOption::Eraser, 3, 3);
    w->ChooseOption(KnockoutOption::MagicEraser);
    w->MagicEraserClick(3, 3);
    EXPECT_FALSE(w->m.BmpRst);
    EXPECT_TRUE(w->m.MaskHistory.isEmpty());
    EXPECT_TRUE(ui->messages().isEmpty());
}
