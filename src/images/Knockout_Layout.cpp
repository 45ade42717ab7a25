// The cut-out editor's controls, their captions and their places. Places are pixels
// inside each control's container; the picture column and the tool column themselves
// are placed by Form_Resize.
#include "images/Knockout.h"

#include "common/FlexGrid.h"
#include "images/KnockoutArtwork.h"
#include "images/KnockoutPreviewBox.h"
#include "platform/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace qv {

namespace {

// The window's client area and the tool column's width, pixels. 700 high keeps the
// window, frame and title bar included, on a 768-pixel screen; the panels' lowest
// control ends 656 down.
constexpr int kClientWidth = 1180;
constexpr int kClientHeight = 700;
constexpr int kToolsWidth = 270;
// The panels start 4 pixels into the tool column. 4 + 262 = 266 leaves 4 pixels spare on the right
// of the 270-wide column.
constexpr int kPanelWidth = 262;

// Builds any widget from its constructor arguments with the parent appended last, so Qt's parent
// ownership deletes it along with its container. Several controls share one object name, such as
// OptionMenu, ToolIcon, PickColor and ToolKnockout, and are told apart by their Index property.
template <typename T, typename... Args>
T* Make(QWidget* parent, const char* name, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The Make helpers only create and place controls; no signal is connected in this file.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* l = Make<QLabel>(parent, name, caption);
    l->setGeometry(place);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* b = Make<QPushButton>(parent, name, caption);
    b->setGeometry(place);
    return b;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* o = Make<QRadioButton>(parent, name, caption);
    o->setGeometry(place);
    return o;
}

QSlider* MakeSlider(QWidget* parent, const char* name, QRect place) {
    auto* s = Make<QSlider>(parent, name, Qt::Horizontal);
    s->setGeometry(place);
    return s;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect place) {
    auto* f = Make<QFrame>(parent, name);
    f->setFrameShape(QFrame::NoFrame);
    f->setGeometry(place);
    return f;
}

// A colour swatch: a label whose background is the colour.
QLabel* MakeSwatch(QWidget* parent, const char* name, QRect place, qint32 rgb) {
    auto* s = Make<QLabel>(parent, name);
    s->setFrameShape(QFrame::Box);
    s->setGeometry(place);
    // Swatches are coloured through Knockout's static SetSwatchColor. The calls below pass 0 or
    // 0xFFFFFF.
    Knockout::SetSwatchColor(s, rgb);
    return s;
}

QLabel* MakeBackedLabel(QWidget* parent, const char* name, const QString& caption, QRect place, QColor back) {
    QLabel* l = MakeLabel(parent, name, caption, place);
    // A QLabel paints its palette's Window colour only when autoFillBackground is on; without it,
    // the parent's background shows through.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    l->setPalette(pal);
    return l;
}

} // namespace

void Knockout::CreateControls() {
    // The window has a fixed size, so every place below is a fixed pixel rectangle computed from
    // these constants.
    setFixedSize(kClientWidth, kClientHeight);

    ImageFrame = Make<QLabel>(this, "ImageFrame");
    ImageFrame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture column is 1180 − 270 = 910 wide and 700 high. The help sheet is drawn after the
    // geometry is set, so it is made at 910 by 700.
    ImageFrame->setGeometry(0, 0, kClientWidth - kToolsWidth, kClientHeight);
    ImageFrame->setPixmap(KnockoutHelpSheet(ImageFrame->size()));

    // The preview is a child of ImageFrame with the same rectangle, so their coordinates agree.
    // The four overlays are children of the preview, so CropArea's geometry, which CropFrame
    // reads, is in preview pixels.
    ImagePreview = new KnockoutPreviewBox(ImageFrame);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setGeometry(ImageFrame->rect());

    PenCircle = new KnockoutOverlay(KnockoutOverlay::Figure::Circle, ImagePreview);
    PenCircle->setObjectName(QStringLiteral("PenCircle"));
    CalcLine = new KnockoutOverlay(KnockoutOverlay::Figure::Line, ImagePreview);
    CalcLine->setObjectName(QStringLiteral("CalcLine"));
    CropArea = new KnockoutOverlay(KnockoutOverlay::Figure::Rectangle, ImagePreview);
    CropArea->setObjectName(QStringLiteral("CropArea"));
    SelectRect = new KnockoutOverlay(KnockoutOverlay::Figure::Rectangle, ImagePreview);
    SelectRect->setObjectName(QStringLiteral("SelectRect"));
    // Among the four overlays, Inverted is set on SelectRect alone.
    SelectRect->Inverted = true;

    ToolsFrame = MakePanel(this, "ToolsFrame", QRect(kClientWidth - kToolsWidth, 0, kToolsWidth, kClientHeight));
    const QString tabs[] = {QStringLiteral("工具"), QStringLiteral("文件列表"), QStringLiteral("帮助")};
    auto* tabGroup = new QButtonGroup(this);
    // The three tabs sit at x 8, 94 and 180, each 84 wide. The group ids and the Index property
    // carry the same number 0 to 2, and Grid1_Click checks OptionMenu[0].
    for (int i = 0; i < 3; ++i) {
        OptionMenu[i] = MakeOption(ToolsFrame, "OptionMenu", tabs[i], QRect(8 + i * 86, 4, 84, 24));
        OptionMenu[i]->setProperty("Index", i);
        tabGroup->addButton(OptionMenu[i], i);
    }
    // All three panels share one rectangle, 262 by 660 at (4, 34), ending at y 694. Which one
    // shows is switched elsewhere; Grid1_Click, for example, hides FrameKnockout and shows
    // FrameCropPic.
    const QRect panel(4, 34, kPanelWidth, kClientHeight - 40);
    FrameKnockout = MakePanel(ToolsFrame, "FrameKnockout", panel);
    FrameCropPic = MakePanel(ToolsFrame, "FrameCropPic", panel);
    FrameFile = MakePanel(ToolsFrame, "FrameFile", panel);

    // These calls must follow the panels. They create children inside FrameKnockout, FrameCropPic
    // and FrameFile, and CreateCropAndFilePanels sizes Grid1 from FrameFile's height.
    CreateKnockoutPanel();
    CreateCalcPanels();
    CreateCropAndFilePanels();

    // ToolIcon is filled for indexes 1 to 3. The icons are children of the window itself rather
    // than of a panel, and they start hidden.
    for (int i = 1; i <= 3; ++i) {
        ToolIcon[i] = Make<QLabel>(this, "ToolIcon");
        ToolIcon[i]->setProperty("Index", i);
        ToolIcon[i]->setPixmap(KnockoutPointerPicture(i));
        ToolIcon[i]->hide();
    }
}

void Knockout::CreateKnockoutPanel() {
    QWidget* p = FrameKnockout;
    const struct {
        QToolButton** button;
        const char* name;
        const char* tip;
    } zooms[] = {
        {&ScaleLarge, "ScaleLarge", "放大"},
        {&ScaleSmall, "ScaleSmall", "缩小"},
        {&ScaleRectCLK, "ScaleRectCLK", "框选放大"},
        {&ScaleFit, "ScaleFit", "适合窗口"},
    };
    // The four zoom buttons are 28 pixels square at x 4, 36, 68 and 100. Each name also serves as
    // the key for KnockoutZoomPicture, and each tip is read as UTF-8.
    int x = 4;
    for (const auto& z : zooms) {
        *z.button = Make<QToolButton>(p, z.name);
        (*z.button)->setIcon(QIcon(KnockoutZoomPicture(QString::fromLatin1(z.name))));
        (*z.button)->setToolTip(QString::fromUtf8(z.tip));
        (*z.button)->setAutoRaise(true);
        (*z.button)->setGeometry(x, 4, 28, 28);
        x += 32;
    }
    // The background swatch ends at 220 + 36 = 256, the right edge that the wide rows below also
    // reach.
    BackGroundColor = MakeSwatch(p, "BackGroundColor", QRect(220, 7, 36, 22), 0);
    BackGroundColor->setToolTip(QStringLiteral("背景色"));

    KORst = Make<QCheckBox>(p, "KORst", QStringLiteral("显示结果"));
    KORst->setGeometry(4, 38, 108, 24);
    ShowMask = Make<QCheckBox>(p, "ShowMask", QStringLiteral("查看与编辑蒙版"));
    ShowMask->setGeometry(116, 38, 140, 24);

    CommandNewStart = MakeButton(p, "CommandNewStart", QStringLiteral("重抠"), QRect(4, 66, 80, 26));
    CommandDeleteArea = MakeButton(p, "CommandDeleteArea", QStringLiteral("删"), QRect(88, 66, 80, 26));
    CommandFillCalcArea = MakeButton(p, "CommandFillCalcArea", QStringLiteral("提取"), QRect(172, 66, 84, 26));

    // Each option with its tool picture on its left.
    const auto option = [&](QRadioButton*& o, const char* name, const QString& caption, int picture, int left,
                            int top, int width) {
        // The picture numbers passed in below are 5, 6, 0, 1, 2, 3, 4 and 7, so each ToolKnockout
        // index from 0 to 7 is filled once. The icon sits 1 pixel lower than its option, which
        // starts 26 pixels to the right.
        ToolKnockout[picture] = Make<QLabel>(p, "ToolKnockout");
        ToolKnockout[picture]->setProperty("Index", picture);
        ToolKnockout[picture]->setPixmap(KnockoutToolPicture(picture));
        ToolKnockout[picture]->setGeometry(left, top + 1, 24, 24);
        o = MakeOption(p, name, caption, QRect(left + 26, top, width, 26));
    };
    option(DrawState_MaskKeep, "DrawState_MaskKeep", QStringLiteral("全保留区(A)"), 5, 4, 100, 100);
    option(DrawState_MaskDelt, "DrawState_MaskDelt", QStringLiteral("全删除区(D)"), 6, 132, 100, 100);

    Label1 = MakeLabel(p, "Label1", QStringLiteral("笔刷：变小[  变大]"), QRect(4, 132, 124, 22));
    PenWidthSlider = MakeSlider(p, "PenWidthSlider", QRect(128, 132, 128, 22));

    option(CalcState_Restore, "CalcState_Restore", QStringLiteral("复原笔(R)"), 0, 4, 160, 110);
    option(CalcState_Eraser, "CalcState_Eraser", QStringLiteral("橡皮擦(E)"), 1, 4, 188, 110);
    LabelEraserFeather = MakeLabel(p, "LabelEraserFeather", QStringLiteral("羽化"), QRect(142, 190, 34, 22));
    EraserFeather = MakeSlider(p, "EraserFeather", QRect(176, 190, 80, 22));
    option(CalcState_Stamp, "CalcState_Stamp", QStringLiteral("仿制图章(F)"), 2, 4, 216, 110);
    LabelStampFeather = MakeLabel(p, "LabelStampFeather", QStringLiteral("羽化"), QRect(142, 218, 34, 22));
    StampFeather = MakeSlider(p, "StampFeather", QRect(176, 218, 80, 22));
    option(CalcState_MagicEraser, "CalcState_MagicEraser", QStringLiteral("魔术擦(W)"), 3, 4, 244, 110);
    LabelEraserTolerance = MakeLabel(p, "LabelEraserTolerance", QStringLiteral("容差"), QRect(142, 246, 34, 22));
    EraserTolerance = MakeSlider(p, "EraserTolerance", QRect(176, 246, 80, 22));

    Label14 = MakeLabel(p, "Label14", QStringLiteral("透明度运算"), QRect(4, 276, 90, 24));
    RealTimeAreaType = Make<QComboBox>(p, "RealTimeAreaType");
    RealTimeAreaType->setGeometry(100, 276, 156, 24);

    option(CalcState_ColorDif, "CalcState_ColorDif", QStringLiteral("色差运算(T)"), 4, 4, 306, 100);
    option(CalcState_MaskCalc, "CalcState_MaskCalc", QStringLiteral("蒙版取值（M）"), 7, 132, 306, 100);

    // m_options holds all eight tool options, across both the drawing and the calculation rows, as
    // one exclusive set.
    m_options = new QButtonGroup(this);
    for (QRadioButton* o : {DrawState_MaskKeep, DrawState_MaskDelt, CalcState_Restore, CalcState_Eraser, CalcState_Stamp,
                            CalcState_MagicEraser, CalcState_ColorDif, CalcState_MaskCalc})
        m_options->addButton(o);

    // The transparency range starts at 474, below the calculation panels, which occupy 336 to 468.
    Label3 = MakeLabel(p, "Label3", QStringLiteral("限定透明度范围"), QRect(4, 474, 200, 22));
    LabelMinTrans = MakeLabel(p, "LabelMinTrans", QStringLiteral("下限值"), QRect(4, 500, 50, 24));
    MinTrans = Make<QLineEdit>(p, "MinTrans");
    MinTrans->setGeometry(56, 500, 64, 24);
    LabelMaxTrans = MakeLabel(p, "LabelMaxTrans", QStringLiteral("上限值"), QRect(132, 500, 50, 24));
    MaxTrans = Make<QLineEdit>(p, "MaxTrans");
    MaxTrans->setGeometry(184, 500, 64, 24);

    CommandOneKey = MakeButton(p, "CommandOneKey", QStringLiteral("一键抠原图"), QRect(4, 534, 252, 30));
    CommandCreatRstBMP = MakeButton(p, "CommandCreatRstBMP", QStringLiteral("保存PNG"), QRect(4, 572, 124, 32));
    CommandNextFile = MakeButton(p, "CommandNextFile", QStringLiteral("下一个"), QRect(132, 572, 124, 32));
    // The progress bar's full width is given in twips (ProgressFullWidth) and converted to pixels;
    // the label itself is the bar, filled light green.
    ProgressBar = MakeBackedLabel(p, "ProgressBar", QString(), QRect(4, 612, platform::TwipsToPixels(ProgressFullWidth), 10),
                                  QColor(192, 255, 192));
}

void Knockout::CreateCalcPanels() {
    // Both calculation panels take this same place inside FrameKnockout and both start hidden, so
    // at most one is shown at a time, by code outside this function.
    const QRect place(4, 336, 254, 132);
    const QIcon picker(KnockoutPointerPicture(1));
    // PickColor indexes 0 to 4 are filled by this helper. All of them share one icon,
    // KnockoutPointerPicture(1), the same picture as ToolIcon[1].
    const auto pickButton = [&](QWidget* parent, int index, QRect where) {
        PickColor[index] = Make<QPushButton>(parent, "PickColor");
        PickColor[index]->setProperty("Index", index);
        PickColor[index]->setIcon(picker);
        PickColor[index]->setToolTip(QStringLiteral("从图片取色"));
        PickColor[index]->setGeometry(where);
    };

    FrameAlphaCalc = MakePanel(FrameKnockout, "FrameAlphaCalc", place);
    QWidget* a = FrameAlphaCalc;
    Label17 = MakeLabel(a, "Label17", QStringLiteral("色差公式"), QRect(4, 6, 72, 24));
    ColorDiffSel = Make<QComboBox>(a, "ColorDiffSel");
    ColorDiffSel->setGeometry(80, 6, 170, 24);
    Label9 = MakeLabel(a, "Label9", QStringLiteral("参考色(C)"), QRect(4, 38, 72, 24));
    RefColor = MakeSwatch(a, "RefColor", QRect(80, 39, 40, 22), 0xFFFFFF);
    pickButton(a, 0, QRect(126, 37, 36, 26));
    // The near and the far tolerance: swatch, label, picker and value in one row each.
    const auto toleranceRow = [&](QLabel*& swatch, const char* swatchName, QLabel*& label, const char* labelName,
                                  int picker, QLineEdit*& value, const char* valueName, int top) {
        swatch = MakeSwatch(a, swatchName, QRect(4, top + 1, 22, 22), 0xFFFFFF);
        // The near and far labels start without a caption.
        label = MakeLabel(a, labelName, QString(), QRect(30, top, 90, 24));
        pickButton(a, picker, QRect(126, top - 1, 36, 26));
        value = Make<QLineEdit>(a, valueName);
        value->setGeometry(168, top, 82, 24);
    };
    toleranceRow(NearColor, "NearColor", LabelNear, "LabelNear", 1, RealTimeCFN, "RealTimeCFN", 70);
    toleranceRow(FarColor, "FarColor", LabelFar, "LabelFar", 2, RealTimeCFF, "RealTimeCFF", 102);

    FrameMaskCalc = MakePanel(FrameKnockout, "FrameMaskCalc", place);
    QWidget* k = FrameMaskCalc;
    Label10 = MakeLabel(k, "Label10", QStringLiteral("通道选择："), QRect(4, 6, 80, 24));
    MaskChannel = Make<QComboBox>(k, "MaskChannel");
    MaskChannel->setGeometry(88, 6, 110, 24);
    Label15 = MakeLabel(k, "Label15", QStringLiteral("白场"), QRect(4, 42, 40, 24));
    MinTransAssign = MakeSwatch(k, "MinTransAssign", QRect(48, 41, 40, 24), 0xFFFFFF);
    pickButton(k, 3, QRect(94, 40, 36, 26));
    Label16 = MakeLabel(k, "Label16", QStringLiteral("黑场"), QRect(4, 80, 40, 24));
    MaxTransAssign = MakeSwatch(k, "MaxTransAssign", QRect(48, 79, 40, 24), 0);
    pickButton(k, 4, QRect(94, 78, 36, 26));
    FrameAlphaCalc->hide();
    FrameMaskCalc->hide();
}

void Knockout::CreateCropAndFilePanels() {
    // The crop panel holds only its instructions and the crop button, which ends at 132 within its
    // 660-high panel.
    Label8 = MakeLabel(FrameCropPic, "Label8",
                       QStringLiteral("    请自行调节四边裁切线的位置，结束后点击下方按钮，缩小图片幅面有利于快速抠图."),
                       QRect(4, 4, 254, 90));
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CommandCropPic = MakeButton(FrameCropPic, "CommandCropPic", QStringLiteral("裁剪图片"), QRect(4, 100, 254, 32));

    QWidget* f = FrameFile;
    LoadFromClipboard = MakeButton(f, "LoadFromClipboard", QStringLiteral("剪贴板载入"), QRect(4, 4, 124, 30));
    LoadFromCDR = MakeButton(f, "LoadFromCDR", QStringLiteral("CDR载入"), QRect(132, 4, 124, 30));
    Label4 = MakeBackedLabel(f, "Label4", QStringLiteral("绿色: 处理完"), QRect(4, 42, 80, 20), QColor(0, 255, 0));
    Label11 = MakeBackedLabel(f, "Label11", QStringLiteral("黄色: 正在处理"), QRect(88, 42, 92, 20),
                              QColor(255, 255, 0));
    Label12 = MakeBackedLabel(f, "Label12", QStringLiteral("白色: 待处理"), QRect(184, 42, 72, 20),
                              QColor(255, 255, 255));
    Grid1 = Make<FlexGrid>(f, "Grid1");
    // Grid1 is 660 − 76 = 584 high and ends at 654 inside the panel. This relies on FrameFile's
    // rectangle having been set in CreateControls before this call.
    Grid1->setGeometry(4, 70, 254, f->height() - 76);
}

} // namespace qv
