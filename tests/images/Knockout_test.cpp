/*
 * Tests the cut-out editor window Knockout through its handlers, its model m and its child
 * widgets. Each test gets a fresh window from KnockoutWindowFixture; KnockoutTest adds showing it
 * active, reading the preview canvas, and finding the preview point of an image pixel's centre.
 * The tests cover the start values, captions and layout, unloading and work-file removal, opening
 * by name, the ToolState each option, tab or state gives, loading a whole picture, what a redraw
 * paints, zooming, the hand, and smaller handlers. Most tests first open a picture with
 * UseWholePicture, which fits the view and leaves ToolState at 1.
 */
#include "images/Knockout.h"

#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "images/ClsFloodFill.h"
#include "images/KnockoutPreviewBox.h"
#include "images/Registration.h"
#include "platform/core/ProgramFolder.h"
#include "images/KnockoutWindowFixture.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace qv;

namespace {

// Reads the literal as UTF-8, so the Chinese captions and titles compare equal to the widgets'
// QString text.
QString q(const char* s) { return QString::fromUtf8(s); }

using test::Probe;

// Fixture for tests that need the window shown, or that probe the preview's painted pixels.
class KnockoutTest : public test::KnockoutWindowFixture {
protected:
    // The window shown and active, so that focus moves as for a user.
    void ShowActive() {
        w->show();
        w->activateWindow();
        // Fails the test if the window never becomes active; ToolStateTable's focus column relies
        // on an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The preview's colour at a point as ARGB.
    QRgb At(int x, int y) const { return w->ImagePreview->Canvas.pixel(x, y); }

    // The centre of image pixel (x, y) in the preview.
    QPoint CentreOf(int x, int y) const {
        const KnockoutView& v = w->m.View;
        // Maps through the view's own origin, truncating: with ViewLeft 0 and ViewScale 227.5,
        // pixel column 3 gives (3 + 0.5) × 227.5 = 796.25, so 796. A negative ViewTop, as when the
        // picture is centred with a margin above, moves the point down by that margin.
        return QPoint(int((x - v.ViewLeft + 0.5) * v.ViewScale), int((y - v.ViewTop + 0.5) * v.ViewScale));
    }
};

} // namespace

// Checks the state the constructor leaves, before any picture is opened.
TEST_F(KnockoutTest, LoadGivesEveryStartValue) {
    EXPECT_EQ(w->windowTitle(), q("抠图-Trelvan"));
    EXPECT_EQ(w->objectName(), q("Knockout"));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the window one fixed size.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());

    const KnockoutModel& m = w->m;
    EXPECT_EQ(m.CropGrab, 20);
    EXPECT_EQ(w->CropArea->BorderColor, QColor(255, 0, 0));
    EXPECT_TRUE(w->CropArea->Dotted);
    EXPECT_FALSE(w->ShowMask->isChecked());
    EXPECT_EQ(w->RealTimeAreaType->count(), 2);
    EXPECT_EQ(w->RealTimeAreaType->itemText(1), q("保留色"));
    EXPECT_EQ(w->RealTimeAreaType->currentText(), q("删除色"));
    EXPECT_EQ(w->LabelNear->text(), q("全删除容差"));
    EXPECT_EQ(w->LabelFar->text(), q("半透明容差"));
    EXPECT_EQ(w->ColorDiffSel->count(), 3);
    EXPECT_EQ(w->ColorDiffSel->itemText(1), q("亮度差"));
    EXPECT_EQ(w->ColorDiffSel->itemText(2), q("CIE94"));
    EXPECT_EQ(w->ColorDiffSel->currentText(), q("彩度差"));
    EXPECT_EQ(Knockout::SwatchColor(w->BackGroundColor), 0);
    // The background starts as opaque black: alpha 0xFF in the ARGB value, 0 as RGB.
    EXPECT_EQ(quint32(m.BackColorArgb), 0xFF000000u);
    EXPECT_EQ(m.BackColorRgb, 0);
    EXPECT_EQ(w->MinTrans->text(), q("0"));
    EXPECT_EQ(w->MaxTrans->text(), q("255"));

    EXPECT_EQ(w->PenWidthSlider->minimum(), 1);
    EXPECT_EQ(w->PenWidthSlider->maximum(), 100);
    // The pen radius is taken from the slider's starting value, whatever that is.
    EXPECT_EQ(m.PenRadius, w->PenWidthSlider->value());
    EXPECT_EQ(w->Grid1->Rows(), 1);
    EXPECT_EQ(w->Grid1->Cols(), 5);
    // Only column 1 is visible; it takes the grid's width less 15, and the other four columns have
    // zero width.
    EXPECT_EQ(w->Grid1->ColWidth(1), w->Grid1->width() - 15);
    for (int c : {0, 2, 3, 4})
        EXPECT_EQ(w->Grid1->ColWidth(c), 0) << c;
    for (QWidget* hidden : {static_cast<QWidget*>(w->CalcLine), static_cast<QWidget*>(w->FrameKnockout),
                            static_cast<QWidget*>(w->FrameCropPic), static_cast<QWidget*>(w->ProgressBar)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->StampFeather->maximum(), 100);
    EXPECT_EQ(w->StampFeather->value(), 50);
    EXPECT_EQ(w->EraserFeather->maximum(), 100);
    EXPECT_EQ(w->EraserFeather->value(), 0);
    EXPECT_EQ(m.NearTolerance, 0.0f);
    // The far tolerance starts just above zero, and the text box shows it as "0.001".
    EXPECT_EQ(m.FarTolerance, 0.001f);
    EXPECT_EQ(w->RealTimeCFN->text(), q("0"));
    EXPECT_EQ(w->RealTimeCFF->text(), q("0.001"));
    EXPECT_EQ(w->EraserTolerance->minimum(), 0);
    EXPECT_EQ(w->EraserTolerance->maximum(), 255);
    EXPECT_EQ(w->EraserTolerance->value(), 10);

    // The file list tab is the starting one, so the window starts in state 11 with the file panel
    // shown.
    EXPECT_TRUE(w->OptionMenu[1]->isChecked());
    EXPECT_FALSE(w->FrameFile->isHidden());
    EXPECT_EQ(m.ToolState, 11);
    EXPECT_EQ(m.PrevToolState, 0);
    EXPECT_EQ(Knockout::SwatchColor(w->MinTransAssign), 0xFFFFFF);
    EXPECT_EQ(Knockout::SwatchColor(w->MaxTransAssign), 0);
    EXPECT_EQ(w->MaskChannel->count(), 4);
    EXPECT_EQ(w->MaskChannel->itemText(0), q("R"));
    EXPECT_EQ(w->MaskChannel->currentText(), q("灰度"));
    for (QLabel* swatch : {w->RefColor, w->NearColor, w->FarColor})
        EXPECT_EQ(Knockout::SwatchColor(swatch), 0xFFFFFF);

    // Entered in the list of open windows as shown.
    const QStringList list = OpenFormList.split(QChar(0));
    // Entries are separated by NUL characters; SetUp emptied the list, so only this window's three
    // fields remain: its name, its handle and "1".
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], q("Knockout"));
    EXPECT_EQ(list[1].toInt(), FormHandle(w));
    EXPECT_EQ(list[2], q("1"));

    // The rest of the state starts empty.
    EXPECT_FALSE(m.HoldsGraphics());
    // With no picture open, the view equals a default-constructed one.
    EXPECT_EQ(m.View, KnockoutView{});
    EXPECT_EQ(m.GDIpWidth, 0);
    EXPECT_TRUE(m.OutlinePoints.empty());
    EXPECT_FALSE(m.OutlineDrawing || m.OutlineSubtract || m.MouseIsDown || m.BrushDragged || m.StraightLine ||
                 m.PickChain || m.PickRef || m.PickNear || m.PickFar || m.PickWhite || m.PickBlack ||
                 m.StampSetSource);
    EXPECT_EQ(m.PickStep, 0);
    EXPECT_EQ(m.RefColorArgb, 0);
    // The pen and value step sizes are 2 and 10.
    EXPECT_EQ(m.PenStep, 2);
    EXPECT_EQ(m.ValueStep, 10);
    EXPECT_TRUE(m.SourcePath.isEmpty());
    EXPECT_TRUE(m.ResultPath.isEmpty());
    EXPECT_TRUE(m.CropHandle.isEmpty());
    EXPECT_FALSE(m.FloodFill);
    EXPECT_EQ(w->ChosenOption(), KnockoutOption::None);
}

TEST_F(KnockoutTest, ControlsCarryTheirCaptions) {
    const std::pair<const char*, const char*> captions[] = {
        {"KORst", "显示结果"},
        {"ShowMask", "查看与编辑蒙版"},
        {"CommandNewStart", "重抠"},
        {"CommandDeleteArea", "删"},
        {"CommandFillCalcArea", "提取"},
        {"DrawState_MaskKeep", "全保留区(A)"},
        {"DrawState_MaskDelt", "全删除区(D)"},
        {"Label1", "笔刷：变小[  变大]"},
        {"CalcState_Restore", "复原笔(R)"},
        {"CalcState_Eraser", "橡皮擦(E)"},
        {"CalcState_Stamp", "仿制图章(F)"},
        {"CalcState_MagicEraser", "魔术擦(W)"},
        {"Label14", "透明度运算"},
        {"CalcState_ColorDif", "色差运算(T)"},
        {"CalcState_MaskCalc", "蒙版取值（M）"},
        {"CommandOneKey", "一键抠原图"},
        {"Label17", "色差公式"},
        {"Label9", "参考色(C)"},
        {"Label10", "通道选择："},
        {"Label15", "白场"},
        {"Label16", "黑场"},
        {"Label3", "限定透明度范围"},
        {"LabelMinTrans", "下限值"},
        {"LabelMaxTrans", "上限值"},
        {"LabelEraserFeather", "羽化"},
        {"LabelStampFeather", "羽化"},
        {"LabelEraserTolerance", "容差"},
        {"CommandCreatRstBMP", "保存PNG"},
        {"CommandNextFile", "下一个"},
        {"Label8", "    请自行调节四边裁切线的位置，结束后点击下方按钮，缩小图片幅面有利于快速抠图."},
        {"CommandCropPic", "裁剪图片"},
        {"LoadFromClipboard", "剪贴板载入"},
        {"LoadFromCDR", "CDR载入"},
        {"Label4", "绿色: 处理完"},
        {"Label11", "黄色: 正在处理"},
        {"Label12", "白色: 待处理"},
    };
    // Each control is found by object name; a missing name stops the test with ASSERT.
    for (const auto& [name, caption] : captions) {
        QWidget* c = w->findChild<QWidget*>(q(name));
        ASSERT_TRUE(c) << name;
        QString text;
        // Only buttons and labels carry text here; any other widget type leaves the text empty, so
        // the comparison fails for it.
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            text = l->text();
        EXPECT_EQ(text, q(caption)) << name;
    }
    EXPECT_EQ(w->OptionMenu[0]->text(), q("工具"));
    EXPECT_EQ(w->OptionMenu[1]->text(), q("文件列表"));
    EXPECT_EQ(w->OptionMenu[2]->text(), q("帮助"));
    // The panels share one place in the tool column; the calc panels one in the tools panel.
    EXPECT_EQ(w->FrameKnockout->geometry(), w->FrameFile->geometry());
    EXPECT_EQ(w->FrameCropPic->geometry(), w->FrameFile->geometry());
    EXPECT_EQ(w->FrameAlphaCalc->geometry(), w->FrameMaskCalc->geometry());
    EXPECT_EQ(w->ImagePreview->parentWidget(), w->ImageFrame);
    EXPECT_FALSE(w->ImageFrame->pixmap().isNull()); // the help sheet
    // The overlays are children of the preview, so their positions are preview coordinates, as
    // PenCircleFollow's in SmallHandlers.
    for (KnockoutOverlay* o : {w->PenCircle, w->CalcLine, w->CropArea, w->SelectRect})
        EXPECT_EQ(o->parentWidget(), w->ImagePreview);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(w->ToolKnockout[i]->pixmap().isNull()) << i;
    // Tool icons 1 to 3 start hidden but already hold their pictures.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(w->ToolIcon[i]->isHidden()) << i;
        EXPECT_FALSE(w->ToolIcon[i]->pixmap().isNull()) << i;
    }
    // The picture column leaves the tool column and the caption bar's height; the tool
    // column sits at the right edge.
    EXPECT_EQ(w->ImageFrame->width(), w->width() - w->ToolsFrame->width());
    // 30 is the height the caption bar takes from the picture column.
    EXPECT_EQ(w->ImageFrame->height(), w->height() - 30);
    EXPECT_EQ(w->ToolsFrame->geometry().right(), w->width() - 1);
}

TEST_F(KnockoutTest, UnloadReleasesEverythingAndDeletesOnlyItsOwnWorkFiles) {
    // Opens a picture and fills each kind of held state, so that HoldsGraphics is true and
    // unloading has something to release.
    ASSERT_TRUE(w->UseWholePicture(Probe(6, 4)));
    w->ChooseOption(KnockoutOption::MagicEraser);
    ASSERT_TRUE(w->m.FloodFill);
    // A CALC region over the whole 6 × 4 picture.
    w->m.RegionCalc = std::make_unique<KnockoutRegion>(KnockoutRegion::FromRect(QRect(0, 0, 6, 4), 6, 4));
    w->m.OutlinePoints.push_back({q("P"), 1, 1});
    w->m.MaskHistory << q("KEEP+P,1,1");
    ASSERT_TRUE(w->m.HoldsGraphics());

    const QString folder = platform::WorkFolderPath(q("KnockOut"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // True only when the file is created and its single byte written.
    const auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    const QString mine = folder + q("/20240101120000.jpg");
    // Two files in the same work folder; only the one listed in m.WorkFiles may be deleted.
    const QString others = folder + q("/20240101120001.png"); // the mask cut-out window's
    ASSERT_TRUE(touch(mine));
    ASSERT_TRUE(touch(others));
    w->m.WorkFiles << mine;

    // Unloading releases the graphics, the flood fill, the outline and the mask history, and
    // removes the window from OpenFormList.
    w->Form_Unload();
    EXPECT_FALSE(w->m.HoldsGraphics());
    EXPECT_FALSE(w->m.FloodFill);
    EXPECT_TRUE(w->m.OutlinePoints.empty());
    EXPECT_TRUE(w->m.MaskHistory.isEmpty());
    EXPECT_FALSE(OpenFormList.contains(q("Knockout")));
    EXPECT_FALSE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(others));

    w->Form_Unload(); // a second unload (the destructor's) changes nothing
    // The whole list is empty, not only free of this window's entry.
    EXPECT_TRUE(OpenFormList.isEmpty());
}

// Icon 12 opens the window by name; closing it unloads it and takes it out of the list.
TEST_F(KnockoutTest, OpensByNameAndLeavesTheListWhenClosed) {
    // The fixture's window is deleted so that OpenForm must create one; the QPointer then holds
    // null, and TearDown's delete of w.data() deletes nothing.
    delete w.data();
    ClearFormRegistry();
    // The registry is rebuilt from the images tools so that the "Knockout" factory is present.
    RegisterImagesTools();
    ASSERT_TRUE(HasFormFactory(q("Knockout")));
    QPointer<QWidget> opened = OpenForm(q("Knockout"));
    ASSERT_TRUE(qobject_cast<Knockout*>(opened));
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(OpenFormList.startsWith(q("Knockout")));
    // A second open by name returns the same widget instead of making another.
    EXPECT_EQ(OpenForm(q("Knockout")), opened.data()); // one instance
    opened->close();
    // The test expects closing to delete the window by a deferred delete; sending the posted
    // DeferredDelete events runs it, so the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
    EXPECT_TRUE(OpenFormList.isEmpty());
    // Leaves the registry empty for the tests that follow.
    ClearFormRegistry();
}

// Each door as the user uses it, and what the window then shows.
TEST_F(KnockoutTest, ToolStateTable) {
    // Shown and active, so that hasFocus answers as it would for a user.
    ShowActive();
    ASSERT_TRUE(w->UseWholePicture(Probe(6, 4)));
    // Clicking the tools tab from state 1 keeps state 1, the starting point of the table.
    w->OptionMenu[0]->click(); // state 1 keeps the tools panel
    ASSERT_EQ(w->m.ToolState, 1);

    // Bit flags, so that one door can expect several panels shown at once.
    enum Panel { Tools = 1, Crop = 2, Files = 4, Alpha = 8, Mask = 16 };
    struct Door {
        const char* what;
        std::function<void()> open;
        qint32 state;
        int panels;
        bool penCircle, showMask;
        KnockoutPointer pointer;
        bool focus;
    };
    // Builds each door's action now, to be run later in the loop.
    const auto click = [this](KnockoutOption o) { return [this, o] { w->OptionButton(o)->click(); }; };
    const auto tab = [this](int i) { return [this, i] { w->OptionMenu[i]->click(); }; };
    // For states no control reaches directly, the state is set by hand and ToolStateControl
    // applies it.
    const auto state = [this](qint32 s) {
        return [this, s] {
            w->m.ToolState = s;
            w->ToolStateControl();
        };
    };
    // The doors run in this order, each from the state the one before left. "工具 from 11" returns
    // to 7 only because "文件列表 from 7" remembered 7, and "ScaleRectCLK from 4" still expects 7 to
    // return to.
    const Door doors[] = {
        {"复原笔", click(KnockoutOption::Restore), 7, Tools, true, false, KnockoutPointer::Arrow, true},
        {"橡皮擦", click(KnockoutOption::Eraser), 7, Tools, true, false, KnockoutPointer::Arrow, true},
        {"魔术擦", click(KnockoutOption::MagicEraser), 7, Tools, true, false, KnockoutPointer::Cross, true},
        {"色差运算", click(KnockoutOption::ColorDif), 7, Tools | Alpha, true, false, KnockoutPointer::Arrow, true},
        {"蒙版取值", click(KnockoutOption::MaskCalc), 7, Tools | Mask, true, false, KnockoutPointer::Arrow, true},
        {"仿制图章", click(KnockoutOption::Stamp), 9, Tools, false, false, KnockoutPointer::Cross, true},
        {"全保留区", click(KnockoutOption::MaskKeep), 2, Tools, false, true, KnockoutPointer::Arrow, true},
        {"全删除区", click(KnockoutOption::MaskDelt), 2, Tools, false, true, KnockoutPointer::Arrow, true},
        {"蒙版取值 again", click(KnockoutOption::MaskCalc), 7, Tools | Mask, true, false, KnockoutPointer::Arrow,
         true},
        // The tabs from state 7: "文件列表" remembers 7, "工具" returns to it.
        {"文件列表 from 7", tab(1), 11, Files, false, false, KnockoutPointer::Arrow, false},
        {"工具 from 11", tab(0), 7, Tools | Mask, true, false, KnockoutPointer::Arrow, true},
        {"工具 from 7", tab(0), 7, Tools | Mask, true, false, KnockoutPointer::Arrow, true},
        // The zoom box from 7 and again from 4 (the state to return to stays 7).
        {"ScaleRectCLK from 7", [this] { w->ScaleRectCLK->click(); }, 4, Tools | Mask, false, false,
         KnockoutPointer::ZoomBox, true},
        {"ScaleRectCLK from 4", [this] { w->ScaleRectCLK->click(); }, 4, Tools | Mask, false, false,
         KnockoutPointer::ZoomBox, true},
        {"picking", state(5), 5, Tools | Alpha, false, false, KnockoutPointer::Pick, true},
        {"white point", state(6), 6, Tools | Mask, false, false, KnockoutPointer::Pick, true},
        {"crop", state(8), 8, Crop | Mask, false, false, KnockoutPointer::Arrow, true},
        {"saved", state(10), 10, Tools, false, false, KnockoutPointer::Arrow, true},
        {"hand", state(3), 3, Tools, false, false, KnockoutPointer::Hand, true},
        // State 1 and the tabs from it.
        {"picture ready", state(1), 1, Tools, false, false, KnockoutPointer::Arrow, false},
        {"文件列表 from 1", tab(1), 11, Files, false, false, KnockoutPointer::Arrow, false},
        {"文件列表 from 11", tab(1), 11, Files, false, false, KnockoutPointer::Arrow, false},
        {"工具 back to 1", tab(0), 1, Tools, false, false, KnockoutPointer::Arrow, false},
    };
    // Before each door the focus leaves the preview, as a click on a control takes it: the
    // preview's lost focus hides the brush circle, which only a brush state shows again.
    for (const Door& d : doors) {
        // Labels every failure in this pass with the door's name.
        SCOPED_TRACE(d.what);
        // Takes focus from the preview before each door, as a click on a control would.
        w->setFocus();
        d.open();
        EXPECT_EQ(w->m.ToolState, d.state);
        EXPECT_EQ(!w->FrameKnockout->isHidden(), bool(d.panels & Tools));
        EXPECT_EQ(!w->FrameCropPic->isHidden(), bool(d.panels & Crop));
        EXPECT_EQ(!w->FrameFile->isHidden(), bool(d.panels & Files));
        EXPECT_EQ(!w->FrameAlphaCalc->isHidden(), bool(d.panels & Alpha));
        EXPECT_EQ(!w->FrameMaskCalc->isHidden(), bool(d.panels & Mask));
        EXPECT_EQ(!w->PenCircle->isHidden(), d.penCircle);
        EXPECT_EQ(w->ShowMask->isChecked(), d.showMask);
        EXPECT_EQ(w->CurrentPointer(), d.pointer);
        EXPECT_EQ(w->ImagePreview->hasFocus(), d.focus);
        // The preview accepts dragging out only in state 10.
        EXPECT_EQ(w->ImagePreviewOleDrag, d.state == 10);
    }
    // The last state remembered is 1, from the file list tab opened in state 1.
    EXPECT_EQ(w->m.PrevToolState, 1);
    // Back in state 1 every brush option is cleared.
    EXPECT_FALSE(w->CalcState_MaskCalc->isChecked());
}

// Help hides the preview but keeps the state; the tools tab restores a remembered state only when
// leaving state 11.
TEST_F(KnockoutTest, HelpTabKeepsTheStateAndToolsReturnsOnlyFromTheFileList) {
    ASSERT_TRUE(w->UseWholePicture(Probe(6, 4)));
    w->ChooseOption(KnockoutOption::Eraser);
    ASSERT_EQ(w->m.ToolState, 7);
    w->OptionMenu[2]->click(); // "帮助"
    EXPECT_EQ(w->m.ToolState, 7);
    // The help tab hides the preview.
    EXPECT_TRUE(w->ImagePreview->isHidden());
    w->OptionMenu[0]->click(); // "工具": not from 11, the state stays
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_FALSE(w->ImagePreview->isHidden());

    w->OptionMenu[1]->click(); // "文件列表" remembers 7
    // Help opened from the file list leaves the state at 11, so the tools tab can still return to
    // 7.
    w->OptionMenu[2]->click(); // "帮助" keeps 11
    EXPECT_EQ(w->m.ToolState, 11);
    w->OptionMenu[0]->click();
    EXPECT_EQ(w->m.ToolState, 7);

    // Tool pictures choose their option and run its Click.
    QTest::mouseClick(w->ToolKnockout[4], Qt::LeftButton);
    EXPECT_TRUE(w->CalcState_ColorDif->isChecked());
    EXPECT_EQ(w->m.ToolState, 7);
    QTest::mouseClick(w->ToolKnockout[2], Qt::LeftButton);
    EXPECT_TRUE(w->CalcState_Stamp->isChecked());
    EXPECT_EQ(w->m.ToolState, 9);
}

TEST_F(KnockoutTest, WholePictureEntersAsAFinishedCrop) {
    const QImage picture = Probe(6, 4);
    ASSERT_TRUE(w->UseWholePicture(picture));
    const KnockoutModel& m = w->m;
    EXPECT_EQ(m.GDIpWidth, 6);
    EXPECT_EQ(m.GDIpHeight, 4);
    // Source, result and undo pictures each hold a copy of the picture, checked at its
    // bottom-right pixel (5, 3).
    for (const QImage* p : {m.BmpSrc.get(), m.BmpRst.get(), m.BmpUndo.get()}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->pixel(5, 3), picture.pixel(5, 3));
    }
    // As after "裁剪图片": CALC the whole picture, shown on the mask overlay.
    ASSERT_TRUE(m.RegionCalc);
    EXPECT_EQ(m.RegionCalc->Bounds(), QRect(0, 0, 6, 4));
    EXPECT_FALSE(m.RegionKeep || m.RegionDelt);
    EXPECT_TRUE(w->ShowMask->isChecked());
    // The mask shows CALC at every pixel, and the stamp layer starts erased.
    EXPECT_EQ(m.BmpMask->pixel(2, 2), kBrushCalcArgb);
    EXPECT_EQ(m.BmpStamp->pixel(2, 2), kErasedPixel);
    // A whole picture keeps no separate original, and BmpOri stays empty.
    EXPECT_FALSE(m.BmpOri);
    EXPECT_TRUE(m.BrushKeep && m.BrushCalc && m.BrushDelt && m.PenOutline);
    EXPECT_TRUE(m.GraphicsPreview && m.GraphicsPreview->Smoothing);
    EXPECT_EQ(m.ToolState, 1);
    EXPECT_TRUE(w->KORst->isChecked());
    EXPECT_EQ(m.View.SrcWidth, 6); // fitted: the whole picture drawn
    // The preview fills the whole picture frame.
    EXPECT_EQ(w->ImagePreview->geometry(), w->ImageFrame->rect());

    // A null picture is refused with a message; the open one stays.
    EXPECT_FALSE(w->UseWholePicture(QImage()));
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(w->m.GDIpWidth, 6);
    EXPECT_TRUE(w->m.BmpSrc);
}

// Redraw by pixel probes: what shows where, in which state.
TEST_F(KnockoutTest, RedrawShowsSourceResultMaskAndBackground) {
    // Pixel (3, 1) of the 4 × 2 probe is red 40 × 3 + 10 = 130, green 30 × 1 + 20 = 50, blue 99.
    ASSERT_TRUE(w->UseWholePicture(Probe(4, 2)));
    // Opening the picture turned the mask display on; this click turns it off.
    w->ShowMask->click(); // the mask the crop showed, off
    const KnockoutView& v = w->m.View;
    // A scale above 1 makes each image pixel span several preview pixels, so a probe at a pixel's
    // centre stays inside it.
    ASSERT_GT(v.ViewScale, 1.0);
    const KnockoutDrawnRect d = DrawnRectOf(v);
    // Leaves at least 10 preview rows below the drawn picture, so the probe 5 rows below it lands
    // on the background.
    ASSERT_LT(d.Top + d.Height + 10, w->ImagePreview->height());
    const QPoint outside(5, d.Top + d.Height + 5);
    const QPoint pixel = CentreOf(3, 1);

    // State 1: background (black) around the picture, the result over it.
    EXPECT_EQ(At(outside.x(), outside.y()), qRgb(0, 0, 0));
    EXPECT_EQ(At(pixel.x(), pixel.y()), qRgb(130, 50, 99));

    // "显示结果" switches between the result and the source.
    w->m.BmpRst->setPixel(3, 1, qRgb(255, 0, 0));
    w->RedrawPreview();
    EXPECT_EQ(At(pixel.x(), pixel.y()), qRgb(255, 0, 0));
    w->KORst->click();
    EXPECT_EQ(At(pixel.x(), pixel.y()), qRgb(130, 50, 99));
    w->KORst->click();
    EXPECT_EQ(At(pixel.x(), pixel.y()), qRgb(255, 0, 0));

    // "查看与编辑蒙版" lays the half-transparent green and red over the picture.
    w->m.BmpMask->setPixel(0, 0, kBrushKeepArgb);
    w->m.BmpMask->setPixel(1, 0, kBrushDeltArgb);
    w->m.BmpRst->setPixel(0, 0, qRgb(255, 255, 255));
    w->m.BmpRst->setPixel(1, 0, qRgb(255, 255, 255));
    w->ShowMask->click();
    const QPoint keep = CentreOf(0, 0), delt = CentreOf(1, 0);
    const auto near = [](QRgb c, int r, int g, int b) {
        return std::abs(qRed(c) - r) <= 1 && std::abs(qGreen(c) - g) <= 1 && std::abs(qBlue(c) - b) <= 1;
    };
    EXPECT_TRUE(near(At(keep.x(), keep.y()), 127, 255, 127)) << std::hex << At(keep.x(), keep.y());
    EXPECT_TRUE(near(At(delt.x(), delt.y()), 255, 127, 127)) << std::hex << At(delt.x(), delt.y());
    w->ShowMask->click();
    EXPECT_EQ(At(keep.x(), keep.y()), qRgb(255, 255, 255));

    // Picking (state 5) clears to opaque white; every other state to the background.
    w->m.ToolState = 5;
    w->RedrawPreview();
    EXPECT_EQ(At(outside.x(), outside.y()), qRgb(255, 255, 255));
    w->m.ToolState = 6;
    w->RedrawPreview();
    EXPECT_EQ(At(outside.x(), outside.y()), qRgb(0, 0, 0));

    // After one zoom out the picture's last column and row are not drawn: the preview
    // where they were shows the background.
    w->ScaleFitPreview();
    const QPoint lastColumn = CentreOf(3, 0);
    // At the fit, column 3 is drawn and differs from the black background.
    EXPECT_NE(At(lastColumn.x(), lastColumn.y()), qRgb(0, 0, 0));
    // One step out leaves SrcWidth 3 and SrcHeight 1, so column 3 and row 1 are no longer drawn.
    w->ScaleSmallPreview();
    EXPECT_EQ(v.SrcWidth, 3);
    EXPECT_EQ(v.SrcHeight, 1);
    const QPoint gone = CentreOf(3, 0), lastRow = CentreOf(0, 1), kept = CentreOf(1, 0);
    EXPECT_EQ(At(gone.x(), gone.y()), qRgb(0, 0, 0));
    EXPECT_EQ(At(lastRow.x(), lastRow.y()), qRgb(0, 0, 0));
    // Pixel (1, 0) of the result was set to white before the mask was shown.
    EXPECT_EQ(At(kept.x(), kept.y()), qRgb(255, 255, 255)); // made white above
}

TEST_F(KnockoutTest, ZoomRefusalsHandZoomBoxAndTheWheel) {
    // Message boxes are answered automatically, so the refusals below do not wait for a user.
    ui->autoOk = true;
    ASSERT_TRUE(w->UseWholePicture(Probe(60, 40)));
    // 40 rows: the fitted view is not more than 100 pixels high: zoom in is refused.
    const KnockoutView fit = w->m.View;
    w->ScaleLargePreview();
    EXPECT_EQ(ui->messages(), QStringList{q("不能再放大了！")});
    EXPECT_EQ(w->m.View, fit);
    // Zooms out until the second message arrives; the cap of 40 steps ends the loop even if no
    // refusal comes, and then the message check fails.
    for (int i = 0; i < 40 && ui->messages().size() == 1; ++i)
        w->ScaleSmallPreview();
    EXPECT_EQ(ui->messages().value(1), q("不能再缩小了！"));

    // The wheel does not zoom.
    w->ScaleFitPreview();
    const KnockoutView before = w->m.View;
    // A wheel event of one notch, 120 in the vertical angle delta.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->ImagePreview, &wheel);
    EXPECT_EQ(w->m.View, before);

    // The zoom box: back to the state before it, zoomed to the box.
    w->ChooseOption(KnockoutOption::Eraser);
    w->ScaleRectCLK_Click();
    const KnockoutDrawnRect d = DrawnRectOf(w->m.View);
    // Pressing starts a zoom box of 1 × 1 pixels at the press point.
    w->ZoomBoxPress(d.Left + 10, d.Top + 10);
    EXPECT_FALSE(w->SelectRect->isHidden());
    EXPECT_EQ(w->SelectRect->size(), QSize(1, 1));
    w->ZoomBoxMove(d.Left + 5, d.Top + 200);
    // The box runs from the smaller coordinates: left d.Left + 5, top d.Top + 10, 5 wide and 200 −
    // 10 = 190 high.
    EXPECT_EQ(w->SelectRect->geometry(), QRect(d.Left + 5, d.Top + 10, 5, 190));
    // Releasing hides the box, zooms to it and returns to state 7, the state before the box.
    w->ZoomBoxRelease(d.Left + d.Width / 2, d.Top + d.Height / 2);
    EXPECT_TRUE(w->SelectRect->isHidden());
    EXPECT_EQ(w->m.ToolState, 7);
    EXPECT_LT(w->m.View.ViewWidth, before.ViewWidth);

    // The hand moves the view by the drag and redraws.
    const KnockoutView zoomed = w->m.View;
    w->HandPress(300, 300);
    // A drag of 10 image pixels to the right, in preview pixels, moves the view 10 image pixels to
    // the left.
    w->HandMove(300 + qRound(10 * zoomed.ViewScale), 300);
    EXPECT_EQ(w->m.View.ViewLeft, zoomed.ViewLeft - 10);
    // The press point moves on to the last point, so the next move counts from it.
    EXPECT_EQ(w->m.PressX, 300 + qRound(10 * zoomed.ViewScale));
}

TEST_F(KnockoutTest, SmallHandlers) {
    // A 4 × 2 picture fitted to the preview gives ViewScale 227.5.
    ASSERT_TRUE(w->UseWholePicture(Probe(4, 2))); // ViewScale 227.5
    ASSERT_EQ(w->m.View.ViewScale, 227.5);

    // The brush circle: 2 × round(PenRadius × ViewScale), halves to even.
    w->PenWidthSlider->setValue(3);
    EXPECT_EQ(w->m.PenRadius, 3);
    // 3 × 227.5 = 682.5, which rounds to the even 682; twice that is 1364.
    EXPECT_EQ(w->PenCircle->size(), QSize(1364, 1364));

    // It follows the pointer in states 7 and 9, centred, its border flipping.
    w->PenWidthSlider->setValue(1);
    // In state 1 the circle does not follow the pointer.
    w->PenCircleFollow(500, 300); // state 1: it stays
    EXPECT_NE(w->PenCircle->pos(), QPoint(500 - 228, 300 - 228));
    w->ChooseOption(KnockoutOption::Restore);
    w->PenCircleFollow(500, 300);
    // Radius 1: 227.5 rounds to the even 228, so the circle is 456 wide with its top-left 228
    // above and left of the pointer.
    EXPECT_EQ(w->PenCircle->geometry(), QRect(500 - 228, 300 - 228, 456, 456));
    const QColor first = w->PenCircle->BorderColor;
    // The border colour alternates on each follow, so the second step brings back the first
    // colour.
    w->PenCircleFollow(501, 300);
    EXPECT_NE(w->PenCircle->BorderColor, first);
    w->PenCircleFollow(502, 300);
    EXPECT_EQ(w->PenCircle->BorderColor, first);
    EXPECT_TRUE(first == QColor(255, 255, 255) || first == QColor(0, 0, 0));

    // The tolerance slider reaches the flood fill once it exists.
    w->EraserTolerance->setValue(30);
    w->ChooseOption(KnockoutOption::MagicEraser);
    ASSERT_TRUE(w->m.FloodFill);
    EXPECT_EQ(w->m.FloodFill->CF, 30.0f);
    EXPECT_EQ(w->m.FloodFill->GDIpWidth, 4);
    // Once the flood fill exists, each slider change reaches it.
    w->EraserTolerance->setValue(77);
    EXPECT_EQ(w->m.FloodFill->CF, 77.0f);

    // The background swatch opens the colour dialog on the current colour.
    ui->answer(QColor(10, 20, 30));
    QTest::mouseClick(w->BackGroundColor, Qt::LeftButton);
    // RGB packs red + green × 256 + blue × 65536; the ARGB value has alpha 0xFF with 0x0A, 0x14
    // and 0x1E for 10, 20 and 30.
    EXPECT_EQ(w->m.BackColorRgb, 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(quint32(w->m.BackColorArgb), 0xFF0A141Eu);
    EXPECT_EQ(Knockout::SwatchColor(w->BackGroundColor), w->m.BackColorRgb);
    // The preview is repainted at once: a point near its bottom-left shows the new background
    // colour.
    EXPECT_EQ(w->ImagePreview->Canvas.pixel(3, w->ImagePreview->height() - 3), qRgb(10, 20, 30));
    // A cancelled dialog returns nothing, and the colour stays as it was.
    ui->answer(QVariant()); // cancelled: nothing changes
    QTest::mouseClick(w->BackGroundColor, Qt::LeftButton);
    EXPECT_EQ(w->m.BackColorRgb, 10 + 20 * 256 + 30 * 65536);
    ASSERT_EQ(ui->calls.size(), 2u);
    // The second dialog opened on the current colour, passed by its name.
    EXPECT_EQ(ui->calls[1].text, QColor(10, 20, 30).name());
    ui->expectDrained();

    // A colour whose alpha is not 0xFF is kept as given, and the RGB value is derived from it with
    // ArgbToRgb.
    w->SetBackgroundColor(qint32(0x80102030u), true);
    EXPECT_EQ(w->m.BackColorArgb, qint32(0x80102030u));
    EXPECT_EQ(w->m.BackColorRgb, ArgbToRgb(qint32(0x80102030u)));

    w->StampFeather->setValue(35);
    // The stamp feather label shows "羽化:" followed by the slider's value.
    w->ShowStampFeatherValue();
    EXPECT_EQ(w->LabelStampFeather->text(), q("羽化:35"));
}
