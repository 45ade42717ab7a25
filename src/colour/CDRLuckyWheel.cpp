// The chart window: its controls, defaults and the handlers of the preview and options.
#include "colour/CDRLuckyWheel.h"

#include "colour/ChartPreview.h"
#include "common/A_GDIPlus.h"
#include "common/B_ADODB.h"
#include "common/B_ColorFunctions.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/ShellOpen.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "platform/core/ProgramFolder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

namespace {

template <class W> W *named(W *w, const QString &name) {
    w->setObjectName(name);
    return w;
}

// The preview's side: the picture box's width in twips, made square.
constexpr int kPreviewTwips = 3345;
constexpr int kGridHeightTwips = 2295;

} // namespace

CDRLuckyWheel::CDRLuckyWheel(QWidget *parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("饼图大转盘"));
    CreateControls();
    ConnectHandlers();

    // Load: the window's own changes below are not handled as the user's.
    DiameterGuard = true;
    Busy = true;
    OptionRadios->setChecked(true);
    FrameSaveas->setVisible(false);
    OptionPieChart->setChecked(true);
    ChartKind = PieChartKind;
    ChartPic->SetDraggable(false);
    PictureMode = false;
    SavePic->setText(QStringLiteral("生成可拖拽图片"));
    ExchangeSector->setChecked(true);
    for (QLineEdit *total : {SectorNums, SumAngle, MaxAngle})
        total->setEnabled(false);
    PieChartWidth->setText(QStringLiteral("80"));
    SectorNums->setText(QStringLiteral("1"));
    CheckCDRRefresh->setChecked(true);
    RefreshSectorInfo();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Centred by its final size: the fixed-size layout settles only when asked.
    adjustSize();
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
    DiameterGuard = false;
    Busy = false;
}

CDRLuckyWheel::~CDRLuckyWheel() {
    // Unload: the list and the chart string go with the window.
    Sectors.reset();
    ChartStr.clear();
}

void CDRLuckyWheel::CreateControls() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    FrameKind = named(new QGroupBox(this), QStringLiteral("FrameKind"));
    auto *kind = new QHBoxLayout(FrameKind);
    kind->setContentsMargins(6, 2, 6, 2);
    OptionPieChart =
        named(new QRadioButton(QStringLiteral("饼图"), FrameKind), QStringLiteral("OptionPieChart"));
    OptionCoxComb =
        named(new QRadioButton(QStringLiteral("南丁格尔玫瑰图"), FrameKind), QStringLiteral("OptionCoxComb"));
    kind->addWidget(OptionPieChart);
    kind->addWidget(OptionCoxComb);
    kind->addStretch(1);
    root->addWidget(FrameKind);

    FrameSectors = named(new QGroupBox(QStringLiteral("各个扇区数据"), this), QStringLiteral("FrameSectors"));
    auto *sectors = new QVBoxLayout(FrameSectors);
    sectors->setContentsMargins(6, 4, 6, 6);
    auto *buttons = new QHBoxLayout();
    LoadSectorString = named(new QPushButton(QStringLiteral("从CDR文本加载"), FrameSectors),
                             QStringLiteral("LoadSectorString"));
    LoadFromCDR =
        named(new QPushButton(QStringLiteral("从CDR饼图加载"), FrameSectors), QStringLiteral("LoadFromCDR"));
    DelSector = named(new QPushButton(QStringLiteral("-"), FrameSectors), QStringLiteral("DelSector"));
    AddSector = named(new QPushButton(QStringLiteral("+"), FrameSectors), QStringLiteral("AddSector"));
    for (QPushButton *small : {DelSector, AddSector})
        small->setFixedWidth(small->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 22);
    for (QPushButton *b : {LoadSectorString, LoadFromCDR, DelSector, AddSector})
        buttons->addWidget(b);
    sectors->addLayout(buttons);
    auto *totals = new QGridLayout();
    totals->setVerticalSpacing(1);
    const char16_t *totalCaptions[3] = {u"总扇区数", u"总度数", u"最大权重/度数"};
    QLineEdit **totalBoxes[3] = {&SectorNums, &SumAngle, &MaxAngle};
    const char16_t *totalNames[3] = {u"SectorNums", u"SumAngle", u"MaxAngle"};
    for (int i = 0; i < 3; ++i) {
        totals->addWidget(new QLabel(QString::fromUtf16(totalCaptions[i]), FrameSectors), 0, i);
        *totalBoxes[i] = named(new QLineEdit(FrameSectors), QString::fromUtf16(totalNames[i]));
        (*totalBoxes[i])
            ->setMinimumWidth((*totalBoxes[i])->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        totals->addWidget(*totalBoxes[i], 1, i);
    }
    sectors->addLayout(totals);

    UserPieChartData = named(new FlexGrid(FrameSectors), QStringLiteral("UserPieChartData"));
    UserPieChartData->SetCols(4);
    UserPieChartData->SetRows(1);
    UserPieChartData->SetCellText(0, ColText, QStringLiteral("扇区文字"));
    UserPieChartData->SetCellText(0, ColWeight, QStringLiteral("度数/权重"));
    UserPieChartData->SetCellText(0, ColColor, QStringLiteral("编号"));
    const int weightWidth =
        UserPieChartData->fontMetrics().horizontalAdvance(QStringLiteral("度数/权重")) + 24;
    UserPieChartData->SetColWidth(ColId, 0);
    UserPieChartData->SetColWidth(ColText, 2 * weightWidth);
    UserPieChartData->SetColWidth(ColWeight, weightWidth);
    UserPieChartData->SetColWidth(ColColor, 0);
    UserPieChartData->setMinimumWidth(3 * weightWidth + 24);
    UserPieChartData->setFixedHeight(platform::TwipsToPixels(kGridHeightTwips));
    sectors->addWidget(UserPieChartData);
    root->addWidget(FrameSectors);

    // The preview, and beside it (where the window has room, so that it fits a small
    // screen) the sort frame over the picture type and its button.
    auto *middle = new QHBoxLayout();
    ChartPic =
        named(new ChartPreview(platform::TwipsToPixels(kPreviewTwips), this), QStringLiteral("ChartPic"));
    middle->addWidget(ChartPic, 0, Qt::AlignTop);
    auto *side = new QVBoxLayout();
    FrameSort = named(new QGroupBox(QStringLiteral("点击扇区调整"), this), QStringLiteral("FrameSort"));
    auto *sort = new QGridLayout(FrameSort);
    sort->setContentsMargins(6, 4, 6, 6);
    sort->setVerticalSpacing(2);
    ExchangeSector =
        named(new QRadioButton(QStringLiteral("交换"), FrameSort), QStringLiteral("ExchangeSector"));
    InsertSector = named(new QRadioButton(QStringLiteral("插入"), FrameSort), QStringLiteral("InsertSector"));
    CheckCDRRefresh =
        named(new QCheckBox(QStringLiteral("CDR同步更新"), FrameSort), QStringLiteral("CheckCDRRefresh"));
    CommandRandomColor =
        named(new QPushButton(QStringLiteral("随机颜色"), FrameSort), QStringLiteral("CommandRandomColor"));
    CommandRandomPosition = named(new QPushButton(QStringLiteral("随机顺序"), FrameSort),
                                  QStringLiteral("CommandRandomPosition"));
    StartWheelSort = named(new QPushButton(QStringLiteral("开启CDR对象扇区调序"), FrameSort),
                           QStringLiteral("StartWheelSort"));
    sort->addWidget(ExchangeSector, 0, 0);
    sort->addWidget(InsertSector, 0, 1);
    sort->addWidget(CheckCDRRefresh, 1, 0, 1, 2);
    sort->addWidget(CommandRandomColor, 2, 0);
    sort->addWidget(CommandRandomPosition, 2, 1);
    sort->addWidget(StartWheelSort, 3, 0, 1, 2);
    side->addWidget(FrameSort);

    auto *pictureRow = new QHBoxLayout();
    FrameSaveas = named(new QGroupBox(this), QStringLiteral("FrameSaveas"));
    auto *saveas = new QVBoxLayout(FrameSaveas);
    saveas->setContentsMargins(6, 2, 6, 2);
    OptionEMF = named(new QRadioButton(QStringLiteral("EMF"), FrameSaveas), QStringLiteral("OptionEMF"));
    OptionJPG = named(new QRadioButton(QStringLiteral("JPG"), FrameSaveas), QStringLiteral("OptionJPG"));
    saveas->addWidget(OptionEMF);
    saveas->addWidget(OptionJPG);
    pictureRow->addWidget(FrameSaveas);
    SavePic = named(new QPushButton(QStringLiteral("生成可拖拽图片"), this), QStringLiteral("SavePic"));
    // Room for the longer of its two captions.
    SavePic->setMinimumWidth(
        std::max(SavePic->fontMetrics().horizontalAdvance(QStringLiteral("生成可拖拽图片")),
                 SavePic->fontMetrics().horizontalAdvance(QStringLiteral("返回饼图排序"))) +
        24);
    pictureRow->addWidget(SavePic, 0, Qt::AlignBottom);
    side->addLayout(pictureRow);
    side->addStretch(1);
    middle->addLayout(side);
    root->addLayout(middle);

    FrameLayout = named(new QGroupBox(QStringLiteral("文字排版"), this), QStringLiteral("FrameLayout"));
    auto *textLayout = new QGridLayout(FrameLayout);
    textLayout->setContentsMargins(6, 4, 6, 6);
    textLayout->setVerticalSpacing(2);
    OptionRadios =
        named(new QRadioButton(QStringLiteral("辐射状"), FrameLayout), QStringLiteral("OptionRadios"));
    OptionHorizon =
        named(new QRadioButton(QStringLiteral("水平"), FrameLayout), QStringLiteral("OptionHorizon"));
    PieChartWidth = named(new QLineEdit(FrameLayout), QStringLiteral("PieChartWidth"));
    PieChartWidth->setMaximumWidth(PieChartWidth->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                                   12);
    CreateWheel =
        named(new QPushButton(QStringLiteral("在CDR中创建"), FrameLayout), QStringLiteral("CreateWheel"));
    textLayout->addWidget(OptionRadios, 0, 0);
    textLayout->addWidget(OptionHorizon, 0, 1);
    textLayout->addWidget(new QLabel(QStringLiteral("直径(mm)"), FrameLayout), 1, 0);
    textLayout->addWidget(PieChartWidth, 1, 1);
    textLayout->addWidget(CreateWheel, 0, 2);
    textLayout->addWidget(new QLabel(QStringLiteral("后续可读取和修改"), FrameLayout), 1, 2);
    root->addWidget(FrameLayout);
}

void CDRLuckyWheel::ConnectHandlers() {
    auto door = [this](QAbstractButton *b, void (CDRLuckyWheel::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, b, handler] {
            platform::RunDoor(b->text(), [this, handler] { (this->*handler)(); });
        });
    };
    door(OptionPieChart, &CDRLuckyWheel::OptionPieChart_Click);
    door(OptionCoxComb, &CDRLuckyWheel::OptionCoxComb_Click);
    door(AddSector, &CDRLuckyWheel::AddSector_Click);
    door(DelSector, &CDRLuckyWheel::DelSector_Click);
    door(CommandRandomColor, &CDRLuckyWheel::CommandRandomColor_Click);
    door(CommandRandomPosition, &CDRLuckyWheel::CommandRandomPosition_Click);
    door(SavePic, &CDRLuckyWheel::SavePic_Click);
    // The wheel is drawn at the diameter the box's rule leaves.
    connect(CreateWheel, &QAbstractButton::clicked, this, [this] {
        if (ApplyBoxRules({PieChartWidth}))
            platform::RunDoor(CreateWheel->text(), [this] { CreateWheel_Click(); });
    });
    door(StartWheelSort, &CDRLuckyWheel::StartWheelSort_Click);
    door(LoadFromCDR, &CDRLuckyWheel::LoadFromCDR_Click);
    door(LoadSectorString, &CDRLuckyWheel::LoadSectorString_Click);
    connect(UserPieChartData, &FlexGrid::CellChange, this, [this](int row, int col) {
        platform::RunDoor(QStringLiteral("UserPieChartData"), [&] { UserPieChartData_CellChange(row, col); });
    });
    SetBoxRule(PieChartWidth, Quietly([this] {
        platform::RunDoor(QStringLiteral("直径(mm)"), [this] { PieChartWidth_Change(); });
    }));
    ChartPic->Released = [this](QPointF p) { ChartPic_MouseUp(p); };
    ChartPic->Clicked = [this] {
        platform::RunDoor(QStringLiteral("ChartPic"), [this] { ChartPic_Click(); });
    };
    ChartPic->StartDrag = [this] {
        QMimeData *data = nullptr;
        platform::RunDoor(QStringLiteral("ChartPic"), [&] { data = ChartPic_OLEStartDrag(); });
        return data;
    };
}

void CDRLuckyWheel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    platform::SetFixedFrame(this, true);
}

void CDRLuckyWheel::mousePressEvent(QMouseEvent *event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

void CDRLuckyWheel::Form_Click() {
    SetFormTopMost(this, false);
}

void CDRLuckyWheel::DrawPreview() {
    if (Sectors)
        DrawChart(ChartPic->Picture(), *Sectors);
    else
        ChartPic->Picture().fill(QColor(255, 255, 255));
    ChartPic->update();
}

void CDRLuckyWheel::Quorvilla() {
    const QString address =
        GetConfigValue(QStringLiteral("MakerWebAddress")) + QStringLiteral("/html/18.html");
    platform::ShellOpen(QUrl(address));
}

// ---- handlers of the options, the preview and the picture mode ------------------------

void CDRLuckyWheel::ChartKindClicked(const QRadioButton *Option, qint32 Kind) {
    if (Busy || !Option->isChecked())
        return;
    ChartKind = Kind;
    if (Sectors) {
        RecalcSectorGeometry();
        RecalcStartAngles();
        DrawPreview();
    }
}

void CDRLuckyWheel::OptionPieChart_Click() {
    ChartKindClicked(OptionPieChart, PieChartKind);
}

void CDRLuckyWheel::OptionCoxComb_Click() {
    ChartKindClicked(OptionCoxComb, CoxCombKind);
}

void CDRLuckyWheel::ChartPic_MouseUp(QPointF Point) {
    LastRelease = Point;
}

void CDRLuckyWheel::ChartPic_Click() {
    if (SectorNums->text() == QStringLiteral("0") || PictureMode || !Sectors)
        return;
    const qint32 hit =
        HitTestSector(*Sectors, ChartPic->width(), ChartPic->height(), LastRelease.x(), LastRelease.y());
    // A click beside every sector picks nothing and leaves the pick as it was.
    if (hit < 0)
        return;
    if (PickState == 0) {
        ChartPic->setCursor(Qt::CrossCursor);
        FirstPick = hit;
        PickState = 1;
        return;
    }
    ChartPic->setCursor(Qt::ArrowCursor);
    if (MoveSector(*Sectors, FirstPick, hit, InsertSector->isChecked()))
        DrawPreview();
    PickState = 0;
    if (CheckCDRRefresh->isChecked() && CheckAppRun(true)) {
        CDRCommandGroup group(QStringLiteral("ReSortCector"));
        platform::IgnoreErrors([&] {
            UpdateChartShapes(CDRActiveDoc, *Sectors, ChartStr, OptionCoxComb->isChecked(),
                              OptionRadios->isChecked());
        });
        group.End();
    }
}

void CDRLuckyWheel::ResetPick() {
    PickState = 0;
    FirstPick = -1;
    ChartPic->setCursor(Qt::ArrowCursor);
}

void CDRLuckyWheel::ClearSaveOptions() {
    // Option buttons of one frame clear each other; both are cleared here.
    for (QRadioButton *o : {OptionEMF, OptionJPG}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void CDRLuckyWheel::SavePic_Click() {
    if (SectorNums->text() == QStringLiteral("0"))
        return;
    if (!PictureMode) {
        FrameSaveas->setVisible(true);
        OptionEMF->setChecked(true);
        OptionJPG->setChecked(false);
        ChartPic->SetDraggable(true);
        SavePic->setText(QStringLiteral("返回饼图排序"));
        ResetPick();
        FrameSort->setVisible(false);
        PictureMode = true;
    } else {
        FrameSaveas->setVisible(false);
        ClearSaveOptions();
        ChartPic->SetDraggable(false);
        SavePic->setText(QStringLiteral("生成可拖拽图片"));
        FrameSort->setVisible(true);
        PictureMode = false;
    }
}

QMimeData *CDRLuckyWheel::ChartPic_OLEStartDrag() {
    if (!PictureMode)
        return nullptr;
    QString path;
    if (OptionEMF->isChecked()) {
        qint32 h = 0;
        if (!Sectors || !ExportChartEmf(ChartPic->width(), h, *Sectors, path))
            return nullptr;
    } else {
        // A real JPEG of what the preview shows, under the name the file has always had.
        const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::PieChart));
        clsFile().CreatAFolder(folder);
        path = folder + u'/' + GetTimeString() + QStringLiteral(".jpg");
        if (SaveBitmapAsJPG(ChartPic->Picture(), path, 80) != PictureOk)
            return nullptr;
    }
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

void CDRLuckyWheel::PieChartWidth_Change() {
    if (DiameterGuard)
        return;
    const FlagScope clear(DiameterGuard);
    PieChartWidth->setText(FilterNumberText(PieChartWidth->text(), false, true));
    PieChartWidth->setCursorPosition(int(PieChartWidth->text().size()));
}

} // namespace qv
