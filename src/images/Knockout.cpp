#include "images/Knockout.h"

#include "common/A_user32.h"
#include "common/B_ColorFunctions.h"
#include "common/BoxRule.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "images/ClsFloodFill.h"
#include "images/KnockoutArtwork.h"
#include "images/KnockoutPreviewBox.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace qv {

Knockout::Knockout(QWidget* parent) : QWidget(parent) {
    // A tool window: out of the task bar, a fixed frame with a close box only, not kept
    // on top.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(QStringLiteral("抠图-Trelvan"));
    CreateControls();

    // Load, step by step.
    m.CropGrab = 20;
    CropArea->BorderColor = QColor(255, 0, 0);
    CropArea->Dotted = true;
    ShowMask->setChecked(false);

    RealTimeAreaType->addItems({QStringLiteral("删除色"), QStringLiteral("保留色")});
    RealTimeAreaType->setCurrentIndex(0);
    LabelNear->setText(QStringLiteral("全删除容差"));
    LabelFar->setText(QStringLiteral("半透明容差"));
    ColorDiffSel->addItems({QStringLiteral("彩度差"), QStringLiteral("亮度差"), QStringLiteral("CIE94")});
    ColorDiffSel->setCurrentIndex(0);

    SetSwatchColor(BackGroundColor, 0);
    SetBackgroundColor(0, false);
    MinTrans->setText(QStringLiteral("0"));
    MaxTrans->setText(QStringLiteral("255"));

    ImagePreview->BindCanvas();

    PenWidthSlider->setRange(1, 100);
    m.PenRadius = PenWidthSlider->value();
    m.PenStep = std::max(PenWidthSlider->maximum() / 50, 1);
    m.ValueStep = 10;
    Grid1->SetRows(1);
    Grid1->SetCols(5);
    for (int c = 0; c < 5; ++c)
        Grid1->SetColWidth(c, c == 1 ? Grid1->width() - 15 : 0);
    Grid1->show();

    CalcLine->hide();
    FrameKnockout->hide();
    FrameCropPic->hide();
    ProgressBar->hide();
    StampFeather->setRange(0, 100);
    StampFeather->setValue(50);
    EraserFeather->setRange(0, 100);
    EraserFeather->setValue(0);

    m.NearTolerance = 0;
    m.FarTolerance = 0.001f;
    RealTimeCFN->setText(QStringLiteral("0"));
    RealTimeCFF->setText(QStringLiteral("0.001"));
    EraserTolerance->setRange(0, 255);
    EraserTolerance->setValue(10);

    // Handlers, before the first tab is chosen so that its Click runs as the user's would.
    for (int i = 0; i < 3; ++i)
        connect(OptionMenu[i], &QRadioButton::clicked, this, [this, i] { OptionMenu_Click(i); });
    const std::pair<QRadioButton*, KnockoutOption> options[] = {
        {DrawState_MaskKeep, KnockoutOption::MaskKeep},   {DrawState_MaskDelt, KnockoutOption::MaskDelt},
        {CalcState_Restore, KnockoutOption::Restore},     {CalcState_Eraser, KnockoutOption::Eraser},
        {CalcState_Stamp, KnockoutOption::Stamp},         {CalcState_MagicEraser, KnockoutOption::MagicEraser},
        {CalcState_ColorDif, KnockoutOption::ColorDif},   {CalcState_MaskCalc, KnockoutOption::MaskCalc},
    };
    for (const auto& [button, option] : options)
        connect(button, &QRadioButton::clicked, this, [this, option = option] { Option_Click(option); });
    connect(ScaleLarge, &QToolButton::clicked, this, &Knockout::ScaleLargePreview);
    connect(ScaleSmall, &QToolButton::clicked, this, &Knockout::ScaleSmallPreview);
    connect(ScaleFit, &QToolButton::clicked, this, &Knockout::ScaleFitPreview);
    connect(ScaleRectCLK, &QToolButton::clicked, this, &Knockout::ScaleRectCLK_Click);
    connect(KORst, &QCheckBox::toggled, this, &Knockout::KORst_Click);
    connect(ShowMask, &QCheckBox::toggled, this, &Knockout::ShowMask_Click);
    connect(PenWidthSlider, &QSlider::valueChanged, this, &Knockout::PenWidthSlider_Change);
    connect(EraserTolerance, &QSlider::valueChanged, this, &Knockout::EraserTolerance_Change);
    connect(ImagePreview, &KnockoutPreviewBox::LostFocus, this, [this] { PenCircle->hide(); });
    connect(ImagePreview, &KnockoutPreviewBox::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
                platform::RunDoor(QStringLiteral("抠图"), [&] { ImagePreview_MouseDown(button, shift, x, y); });
            });
    connect(ImagePreview, &KnockoutPreviewBox::MouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y) {
                platform::RunDoor(QStringLiteral("抠图"), [&] { ImagePreview_MouseMove(buttons, shift, x, y); });
            });
    connect(ImagePreview, &KnockoutPreviewBox::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
                platform::RunDoor(QStringLiteral("抠图"), [&] { ImagePreview_MouseUp(button, shift, x, y); });
            });
    connect(ImagePreview, &KnockoutPreviewBox::DblClick, this,
            [this] { platform::RunDoor(QStringLiteral("抠图"), [&] { ImagePreview_DblClick(); }); });
    connect(CommandCropPic, &QPushButton::clicked, this, &Knockout::CommandCropPic_Click);
    connect(CommandDeleteArea, &QPushButton::clicked, this, &Knockout::CommandDeleteArea_Click);
    connect(CommandFillCalcArea, &QPushButton::clicked, this, &Knockout::CommandFillCalcArea_Click);
    connect(CommandNewStart, &QPushButton::clicked, this, &Knockout::CommandNewStart_Click);
    connect(CommandOneKey, &QPushButton::clicked, this, &Knockout::CommandOneKey_Click);
    // The doors of this part of the editor: a failure becomes a message, never the end
    // of the window.
    const auto door = [this](const char* name, auto handler) {
        return [this, name, handler] { platform::RunDoor(QString::fromUtf8(name), [&] { (this->*handler)(); }); };
    };
    for (int i = 0; i < 5; ++i)
        connect(PickColor[i], &QPushButton::clicked, this, [this, i] { PickColor_Click(i); });
    SetBoxRule(RealTimeCFN, Quietly([this] { RealTimeCFN_Change(); }));
    SetBoxRule(RealTimeCFF, Quietly([this] { RealTimeCFF_Change(); }));
    SetBoxRule(MinTrans, Quietly([this] { MinTrans_Change(); }));
    SetBoxRule(MaxTrans, Quietly([this] { MaxTrans_Change(); }));
    connect(RealTimeAreaType, &QComboBox::currentIndexChanged, this, &Knockout::RealTimeAreaType_Click);
    connect(ColorDiffSel, &QComboBox::currentIndexChanged, this, &Knockout::ColorDiffSel_Click);
    connect(LoadFromCDR, &QPushButton::clicked, this, door("CDR载入", &Knockout::LoadFromCDR_Click));
    connect(LoadFromClipboard, &QPushButton::clicked, this, door("剪贴板载入", &Knockout::LoadFromClipboard_Click));
    connect(CommandNextFile, &QPushButton::clicked, this, door("下一个", &Knockout::CommandNextFile_Click));
    connect(CommandCreatRstBMP, &QPushButton::clicked, this, door("保存PNG", &Knockout::CommandCreatRstBMP_Click));
    connect(Grid1, &FlexGrid::cellClicked, this, [this](int row, int col) {
        platform::RunDoor(QStringLiteral("文件列表"), [&] { Grid1_Click(row, col); });
    });
    connect(ImagePreview, &KnockoutPreviewBox::KeyDown, this, [this](int key, Qt::KeyboardModifiers shift, bool) {
        platform::RunDoor(QStringLiteral("抠图"), [&] { ImagePreview_KeyDown(key, shift); });
    });
    connect(ImagePreview, &KnockoutPreviewBox::KeyUp, this, &Knockout::ImagePreview_KeyUp);
    connect(ImagePreview, &KnockoutPreviewBox::Dropped, this, &Knockout::DropLater);
    // The list takes drops of files and picture addresses like the preview.
    Grid1->setAcceptDrops(true);
    Grid1->viewport()->setAcceptDrops(true);
    Grid1->viewport()->installEventFilter(this);
    DragStarter = [this](QMimeData* data, Qt::DropActions actions) {
        auto* drag = new QDrag(ImagePreview);
        drag->setMimeData(data);
        drag->exec(actions, Qt::CopyAction);
    };
    for (QWidget* w : {static_cast<QWidget*>(BackGroundColor), static_cast<QWidget*>(FrameKnockout),
                       static_cast<QWidget*>(FrameCropPic), static_cast<QWidget*>(FrameFile),
                       static_cast<QWidget*>(ToolsFrame)})
        w->installEventFilter(this);
    for (QLabel* picture : ToolKnockout)
        picture->installEventFilter(this);

    OptionMenu[1]->setChecked(true);
    OptionMenu_Click(1);
    m.ToolState = 11;
    m.PrevToolState = 0;

    SetSwatchColor(MinTransAssign, 0xFFFFFF);
    SetSwatchColor(MaxTransAssign, 0);
    MaskChannel->addItems({QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("灰度")});
    MaskChannel->setCurrentIndex(3);

    m_handle = FormHandle(this);
    UpdateOpenFormList(QString::fromUtf16(FormName), m_handle, QStringLiteral("1"));
    Form_Resize();
}

Knockout::~Knockout() {
    Form_Unload();
}

void Knockout::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m.FloodFill.reset();
    DisposeAll();
    // Only this window's own files: the mask cut-out window works in the same folder.
    const QString folder = QDir(platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::KnockOut)))
                               .canonicalPath();
    for (const QString& path : std::as_const(m.WorkFiles)) {
        const QFileInfo file(path);
        if (!folder.isEmpty() && file.isFile() && file.absoluteDir().canonicalPath() == folder)
            QFile::remove(file.absoluteFilePath());
    }
    m.WorkFiles.clear();
    UpdateOpenFormList(QString::fromUtf16(FormName), m_handle, QStringLiteral("-1"));
}

void Knockout::DisposeAll() {
    m.DisposeAll();
}

// ---- Tool states ----

void Knockout::ToolStateControl() {
    const KnockoutStateLook look = LookOfToolState(m.ToolState, ChosenOption());
    if (look.ShowMask)
        ShowMask->setChecked(*look.ShowMask);
    if (look.KORst)
        KORst->setChecked(*look.KORst);
    if (look.PenCircle)
        PenCircle->setVisible(*look.PenCircle);
    const std::pair<const std::optional<bool>&, QWidget*> panels[] = {
        {look.FrameKnockout, FrameKnockout}, {look.FrameCropPic, FrameCropPic}, {look.FrameFile, FrameFile},
        {look.FrameAlphaCalc, FrameAlphaCalc}, {look.FrameMaskCalc, FrameMaskCalc},
    };
    for (const auto& [shown, panel] : panels)
        if (shown)
            panel->setVisible(*shown);
    if (look.Pointer)
        SetPreviewPointer(*look.Pointer);
    if (look.OleDrag)
        ImagePreviewOleDrag = *look.OleDrag;
    if (look.ClearBrushOptions) {
        m_options->setExclusive(false);
        for (QRadioButton* o : {CalcState_Restore, CalcState_Eraser, CalcState_Stamp, CalcState_MagicEraser,
                                CalcState_ColorDif, CalcState_MaskCalc})
            o->setChecked(false);
        m_options->setExclusive(true);
    }
    if (look.FocusPreview)
        FocusPreview();
    update();
}

void Knockout::SetPreviewPointer(KnockoutPointer pointer) {
    m_pointer = pointer;
    switch (pointer) {
    case KnockoutPointer::Arrow:
        ImagePreview->setCursor(Qt::ArrowCursor);
        break;
    case KnockoutPointer::Cross:
        ImagePreview->setCursor(Qt::CrossCursor);
        break;
    case KnockoutPointer::Pick:
        ImagePreview->setCursor(KnockoutPointerCursor(1));
        break;
    case KnockoutPointer::ZoomBox:
        ImagePreview->setCursor(KnockoutPointerCursor(2));
        break;
    case KnockoutPointer::Hand:
        ImagePreview->setCursor(KnockoutPointerCursor(3));
        break;
    case KnockoutPointer::SizeAll:
        ImagePreview->setCursor(Qt::SizeAllCursor);
        break;
    case KnockoutPointer::SizeNS:
        ImagePreview->setCursor(Qt::SizeVerCursor);
        break;
    case KnockoutPointer::SizeWE:
        ImagePreview->setCursor(Qt::SizeHorCursor);
        break;
    case KnockoutPointer::SizeNWSE:
        ImagePreview->setCursor(Qt::SizeFDiagCursor);
        break;
    case KnockoutPointer::SizeNESW:
        ImagePreview->setCursor(Qt::SizeBDiagCursor);
        break;
    }
}

QRadioButton* Knockout::OptionButton(KnockoutOption option) const {
    switch (option) {
    case KnockoutOption::Restore:
        return CalcState_Restore;
    case KnockoutOption::Eraser:
        return CalcState_Eraser;
    case KnockoutOption::Stamp:
        return CalcState_Stamp;
    case KnockoutOption::MagicEraser:
        return CalcState_MagicEraser;
    case KnockoutOption::ColorDif:
        return CalcState_ColorDif;
    case KnockoutOption::MaskCalc:
        return CalcState_MaskCalc;
    case KnockoutOption::MaskKeep:
        return DrawState_MaskKeep;
    case KnockoutOption::MaskDelt:
        return DrawState_MaskDelt;
    case KnockoutOption::None:
        break;
    }
    return nullptr;
}

KnockoutOption Knockout::ChosenOption() const {
    for (KnockoutOption o : {KnockoutOption::Restore, KnockoutOption::Eraser, KnockoutOption::Stamp,
                             KnockoutOption::MagicEraser, KnockoutOption::ColorDif, KnockoutOption::MaskCalc,
                             KnockoutOption::MaskKeep, KnockoutOption::MaskDelt})
        if (OptionButton(o)->isChecked())
            return o;
    return KnockoutOption::None;
}

void Knockout::ChooseOption(KnockoutOption option) {
    if (QRadioButton* button = OptionButton(option)) {
        button->setChecked(true);
        Option_Click(option);
    }
}

void Knockout::Option_Click(KnockoutOption option) {
    QRadioButton* button = OptionButton(option);
    if (!button)
        return;
    if (option == KnockoutOption::MaskKeep || option == KnockoutOption::MaskDelt) {
        if (button->isChecked()) {
            m.ToolState = 2;
            ToolStateControl();
            RedrawPreview();
        }
        ImagePreview->update();
        FocusPreview();
        return;
    }
    if (option == KnockoutOption::MagicEraser) {
        m.FloodFill = std::make_unique<ClsFloodFill>(m);
        m.FloodFill->CF = static_cast<float>(EraserTolerance->value());
        m.FloodFill->GDIpHeight = m.GDIpHeight;
        m.FloodFill->GDIpWidth = m.GDIpWidth;
    }
    m.ToolState = option == KnockoutOption::Stamp ? 9 : 7;
    ToolStateControl();
    if (m.BmpSrc)
        RedrawPreview();
    ImagePreview->update();
}

void Knockout::OptionMenu_Click(int Index) {
    switch (Index) {
    case 0:
        ImagePreview->show();
        if (m.ToolState == 11)
            m.ToolState = m.PrevToolState;
        ToolStateControl();
        break;
    case 1:
        ImagePreview->show();
        if (m.ToolState != 11) {
            m.PrevToolState = m.ToolState;
            m.ToolState = 11;
        }
        ToolStateControl();
        break;
    case 2:
        // The help sheet of the picture column shows where the preview was.
        ImagePreview->hide();
        break;
    default:
        break;
    }
}

void Knockout::ToolKnockout_Click(int Index) {
    static constexpr KnockoutOption byPicture[] = {
        KnockoutOption::Restore,  KnockoutOption::Eraser,   KnockoutOption::Stamp,    KnockoutOption::MagicEraser,
        KnockoutOption::ColorDif, KnockoutOption::MaskKeep, KnockoutOption::MaskDelt, KnockoutOption::MaskCalc,
    };
    if (Index >= 0 && Index < 8)
        ChooseOption(byPicture[Index]);
}

void Knockout::ScaleRectCLK_Click() {
    if (m.ToolState != 4)
        m.PrevToolState = m.ToolState;
    m.ToolState = 4;
    ToolStateControl();
}

// ---- Small handlers ----

void Knockout::KORst_Click() {
    if (m.BmpSrc) {
        RedrawPreview();
        ImagePreview->update();
    }
}

void Knockout::ShowMask_Click() {
    KORst_Click();
}

void Knockout::SetBackgroundColor(qint32 Colour, bool IsArgb) {
    if (IsArgb) {
        m.BackColorArgb = Colour;
        m.BackColorRgb = ArgbToRgb(Colour);
    } else {
        m.BackColorArgb = RgbToArgb(Colour, 255);
        m.BackColorRgb = Colour;
    }
}

void Knockout::BackGroundColor_Click() {
    qint32 r, g, b;
    SplitRgb(m.BackColorRgb, r, g, b);
    const std::optional<QColor> chosen = platform::ui().ChooseColor(QColor(r, g, b));
    if (!chosen)
        return;
    const qint32 rgb = chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
    SetBackgroundColor(rgb, false);
    SetSwatchColor(BackGroundColor, rgb);
    RedrawPreview();
    ImagePreview->update();
}

void Knockout::PenWidthSlider_Change() {
    m.PenRadius = PenWidthSlider->value();
    if (m.View.ViewWidth > 0)
        SizePenCircle();
    FocusPreview();
}

void Knockout::EraserTolerance_Change() {
    if (m.FloodFill)
        m.FloodFill->CF = static_cast<float>(EraserTolerance->value());
}

void Knockout::ShowStampFeatherValue() {
    LabelStampFeather->setText(QStringLiteral("羽化:") + QString::number(StampFeather->value()));
}

void Knockout::FocusPreview() {
    if (ImagePreview->isVisible())
        ImagePreview->setFocus(Qt::OtherFocusReason);
}

qint32 Knockout::SwatchColor(const QLabel* swatch) {
    const QColor c = swatch->palette().color(QPalette::Window);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void Knockout::SetSwatchColor(QLabel* swatch, qint32 Rgb) {
    qint32 r, g, b;
    SplitRgb(Rgb, r, g, b);
    swatch->setAutoFillBackground(true);
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, QColor(r, g, b));
    swatch->setPalette(pal);
}

// ---- Window events ----

void Knockout::Form_Resize() {
    const int tools = ToolsFrame->width();
    const int left = std::max(width() - tools, 50);
    const int height = std::max(this->height() - GetFormTitleHeight(this), 50);
    ImageFrame->setGeometry(0, 0, left, height);
    ToolsFrame->setGeometry(left, 0, tools, height);
    if (isMinimized())
        return;
    if (m.ToolState == 8)
        ShowImageForCrop();
    else
        ScaleFitPreview();
}

void Knockout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Knockout::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FocusPreview();
}

void Knockout::DropLater(const KnockoutDrop& Drop) {
    // After the drop has returned: a download waits for its server, which the dragging
    // program should not have to.
    QMetaObject::invokeMethod(
        this, [this, Drop] { platform::RunDoor(QStringLiteral("拖入图片"), [&] { DropPictures(Drop); }); },
        Qt::QueuedConnection);
}

bool Knockout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (ReadKnockoutDrop(drag->mimeData()).What != KnockoutDrop::Kind::None) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const KnockoutDrop what = ReadKnockoutDrop(drop->mimeData());
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            DropLater(what);
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == BackGroundColor) {
            BackGroundColor_Click();
            return true;
        }
        for (int i = 0; i < 8; ++i)
            if (watched == ToolKnockout[i]) {
                ToolKnockout_Click(i);
                return true;
            }
        if (watched == FrameKnockout || watched == FrameCropPic || watched == FrameFile || watched == ToolsFrame)
            FocusPreview();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
