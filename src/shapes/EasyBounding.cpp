#include "shapes/EasyBounding.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <exception>

namespace qv {

namespace {

QSlider* slider(int value, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(1, 100);
    s->setValue(value);
    return s;
}

// A slider with its caption in front and its value behind.
void addSliderRow(QGridLayout* grid, int row, const QString& caption, QSlider* s) {
    auto* value = new QLabel(QString::number(s->value()), s->parentWidget());
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    QObject::connect(s, &QSlider::valueChanged, value, [value](int v) { value->setText(QString::number(v)); });
    grid->addWidget(new QLabel(caption, s->parentWidget()), row, 0);
    grid->addWidget(s, row, 1);
    grid->addWidget(value, row, 2);
}

} // namespace

EasyBounding::EasyBounding(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("巡边"));
    m_loading = true;
    CreateControls();
    m_loading = false;
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

EasyBounding::~EasyBounding() = default;

void EasyBounding::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* top = new QGridLayout;
    OffsetValue = new QLineEdit(QStringLiteral("10"), this);
    top->addWidget(new QLabel(QStringLiteral("偏移:"), this), 0, 0);
    top->addWidget(OffsetValue, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 2);
    CornerType = new QComboBox(this);
    CornerType->addItems({QStringLiteral("直角"), QStringLiteral("圆角"), QStringLiteral("斜切角")});
    top->addWidget(new QLabel(QStringLiteral("角："), this), 1, 0);
    top->addWidget(CornerType, 1, 1, 1, 2);
    DirectionSel = new QComboBox(this);
    DirectionSel->addItems({QStringLiteral("向外"), QStringLiteral("向内"), QStringLiteral("中间")});
    top->addWidget(new QLabel(QStringLiteral("方向"), this), 2, 0);
    top->addWidget(DirectionSel, 2, 1, 1, 2);
    layout->addLayout(top);
    PutinPowerClip = new QCheckBox(QStringLiteral("原图置入裁剪框"), this);
    layout->addWidget(PutinPowerClip);

    FrameBitmap = new QGroupBox(QStringLiteral("位图巡边设置"), this);
    auto* bitmap = new QGridLayout(FrameBitmap);
    ManualMode = new QCheckBox(QStringLiteral("人工控制描摹结果"), FrameBitmap);
    bitmap->addWidget(ManualMode, 0, 0, 1, 3);
    ScrollDetail = slider(50, FrameBitmap);
    ScrollCornerSmooth = slider(10, FrameBitmap);
    ScrollSmooth = slider(20, FrameBitmap);
    addSliderRow(bitmap, 1, QStringLiteral("细节："), ScrollDetail);
    addSliderRow(bitmap, 2, QStringLiteral("角平滑："), ScrollCornerSmooth);
    addSliderRow(bitmap, 3, QStringLiteral("删节点："), ScrollSmooth);
    layout->addWidget(FrameBitmap);

    FrameVector = new QGroupBox(QStringLiteral("矢量巡边设置"), this);
    auto* vector = new QVBoxLayout(FrameVector);
    CheckIgnoreOutline = new QCheckBox(QStringLiteral("忽略轮廓线宽"), FrameVector);
    CheckIgnoreOutline->setChecked(true);
    vector->addWidget(CheckIgnoreOutline);
    auto* limit = new QHBoxLayout;
    OutLineWidthLimit = new QLineEdit(QStringLiteral("0.2"), FrameVector);
    OutLineWidthLimit->setMaximumWidth(OutLineWidthLimit->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")));
    limit->addWidget(new QLabel(QStringLiteral("若轮廓线宽大于"), FrameVector));
    limit->addWidget(OutLineWidthLimit);
    limit->addWidget(new QLabel(QStringLiteral("mm，转为对象"), FrameVector));
    limit->addStretch(1);
    vector->addLayout(limit);
    MoreDetailforCurve = new QCheckBox(QStringLiteral("更多细节，如内孔、封闭对象线宽"), FrameVector);
    vector->addWidget(MoreDetailforCurve);
    CheckGroup = new QCheckBox(QStringLiteral("检查群组子对象"), FrameVector);
    vector->addWidget(CheckGroup);
    layout->addWidget(FrameVector);

    GetBounding = new QPushButton(QStringLiteral("巡边"), this);
    layout->addWidget(GetBounding);
    layout->addStretch(1);

    SetBoxRule(OutLineWidthLimit, Quietly([this] { OutLineWidthLimit_Change(); }));
    connect(GetBounding, &QPushButton::clicked, this, [this] { GetBounding_Click(); });
}

qint32 EasyBounding::DirectionCode() const {
    switch (DirectionSel->currentIndex()) {
    case 0: return 1;
    case 1: return 0;
    default: return 2;
    }
}

qint32 EasyBounding::CornerCode() const {
    switch (CornerType->currentIndex()) {
    case 0: return 4;
    case 1: return 2;
    default: return 0;
    }
}

BoundingSettings EasyBounding::Settings() const {
    BoundingSettings s;
    s.Manual = ManualMode->isChecked();
    s.Detail = ScrollDetail->value();
    s.CornerSmooth = ScrollCornerSmooth->value();
    s.Smooth = ScrollSmooth->value();
    s.PutinPowerClip = PutinPowerClip->isChecked();
    return s;
}

void EasyBounding::OutLineWidthLimit_Change() {
    if (m_loading) return;
    const QString filtered = FilterNumberText(OutLineWidthLimit->text(), false, true);
    if (filtered != OutLineWidthLimit->text()) {
        m_loading = true;
        OutLineWidthLimit->setText(filtered);
        m_loading = false;
    }
    OutLineWidthLimit->setCursorPosition(int(OutLineWidthLimit->text().size()));
}

void EasyBounding::GetBounding_Click() {
    if (!ApplyBoxRules({OutLineWidthLimit})) return;
    if (!CheckAppRun(true)) return;
    draw::ShapeRange userSelection;
    try {
        CDRCommandGroup group(QStringLiteral("Trace"));
        const qint32 direction = DirectionCode(), corner = CornerCode();
        bool isNumber = false;
        const double offset = OffsetValue->text().trimmed().toDouble(&isNumber);
        if (!isNumber) return;
        const double limit = OutLineWidthLimit->text().toDouble();
        userSelection = CDRApp.ActiveSelectionRange();
        draw::ShapeRange work = userSelection.Clone();
        try {
            BoundaryOfRange(work, offset, direction, corner, MoreDetailforCurve->isChecked(), CheckGroup->isChecked(),
                            limit, false, CheckIgnoreOutline->isChecked(), Settings());
        } catch (const std::exception&) {
            // What was made so far stays; the group closes on the way out.
        }
        // The boundary command selects what it makes; the user's objects are selected again.
        draw::ShapeRange alive;
        for (const draw::Shape& s : userSelection.items())
            if (s.IsAlive() && s.ParentGroup().IsNull()) alive.Add(s);
        if (alive.Count() > 0) alive.CreateSelection();
        else CDRActiveDoc.ClearSelection();
    } catch (const std::exception&) {
    }
}

void EasyBounding::Form_Click() { SetFormTopMost(this, false); }

void EasyBounding::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

} // namespace qv
