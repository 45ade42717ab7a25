/*
 * A tool window that offers four centring commands and the options they read. Its constructor
 * builds the check boxes, a hidden group of rearranging settings and four painted buttons.
 * Hovering a button shows its description in a red label through the event filter; clicking it
 * first applies the form's box rules and then dispatches by index. The number boxes are filtered
 * as they are edited, and ReadOptions turns the controls' state into one Options value when a
 * command runs. A click on the form itself clears its topmost flag.
 */
#include "shapes/EasyAlign.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "host/OpenForms.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace qv {

namespace {

// Stored on each command button so that eventFilter can tell which button the pointer is over.
const char* const kIndexProperty = "qvAlignIndex";

// The four buttons' pictures: a frame with a centred block, a dashed area, a pointer on
// a box, a text in a frame.
QPixmap buttonPicture(int index) {
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame(40, 40, 40), block(0, 120, 215);
    p.setPen(QPen(frame, 1.5));
    // Index 3 and any value outside 0..2 draw the text picture.
    switch (index) {
    case 0:
        p.drawRect(QRectF(3, 3, 30, 30));
        p.fillRect(QRectF(12, 13, 12, 10), block);
        break;
    case 1:
        p.setPen(QPen(frame, 1.5, Qt::DashLine));
        p.drawRect(QRectF(3, 3, 30, 30));
        p.fillRect(QRectF(14, 7, 8, 6), block);
        p.fillRect(QRectF(14, 15, 8, 6), block);
        p.fillRect(QRectF(14, 23, 8, 6), block);
        break;
    case 2: {
        p.drawRect(QRectF(3, 3, 24, 24));
        p.fillRect(QRectF(10, 11, 10, 8), block);
        // A closed pointer shape drawn toward the lower right, filled white and outlined in the
        // frame colour so it stands out over the box.
        QPainterPath arrow;
        arrow.moveTo(22, 20);
        arrow.lineTo(34, 28);
        arrow.lineTo(28, 29);
        arrow.lineTo(31, 35);
        arrow.lineTo(29, 35.5);
        arrow.lineTo(26, 30);
        arrow.lineTo(22, 33);
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::white);
        p.drawPath(arrow);
        break;
    }
    default: {
        p.drawRect(QRectF(3, 3, 30, 30));
        QFont f = p.font();
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(block);
        p.drawText(QRectF(3, 3, 30, 30), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    }
    return pm;
}

} // namespace

EasyAlign::EasyAlign(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("智能居中"));
    CreateControls();
    // Both centring directions and the horizontal arrangement start switched on.
    ForceH->setChecked(true);
    ForceV->setChecked(true);
    OptionH->setChecked(true);
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

EasyAlign::~EasyAlign() = default;

void EasyAlign::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* options = new QGridLayout;
    CheckPowerClip = new QCheckBox(QStringLiteral("裁剪框"), this);
    ForceH = new QCheckBox(QStringLiteral("横居中"), this);
    ForceV = new QCheckBox(QStringLiteral("纵居中"), this);
    CheckLayout = new QCheckBox(QStringLiteral("多对象重排"), this);
    options->addWidget(CheckPowerClip, 0, 0);
    options->addWidget(ForceH, 0, 1);
    options->addWidget(ForceV, 1, 0);
    options->addWidget(CheckLayout, 1, 1);
    layout->addLayout(options);

    Frame1 = new QGroupBox(QStringLiteral("多个对象排列"), this);
    auto* frame = new QGridLayout(Frame1);
    OptionH = new QRadioButton(QStringLiteral("横排"), Frame1);
    Option1 = new QRadioButton(QStringLiteral("纵排"), Frame1);
    frame->addWidget(OptionH, 0, 0);
    frame->addWidget(Option1, 0, 1);
    Num = new QLineEdit(QStringLiteral("1"), Frame1);
    frame->addWidget(new QLabel(QStringLiteral("个数"), Frame1), 1, 0);
    frame->addWidget(Num, 1, 1);
    Gap[0] = new QLineEdit(QStringLiteral("0"), Frame1);
    Gap[1] = new QLineEdit(QStringLiteral("0"), Frame1);
    frame->addWidget(new QLabel(QStringLiteral("横间隙mm"), Frame1), 2, 0);
    frame->addWidget(Gap[0], 2, 1);
    frame->addWidget(new QLabel(QStringLiteral("纵间隙mm"), Frame1), 3, 0);
    frame->addWidget(Gap[1], 3, 1);
    RCAlignCenter = new QCheckBox(QStringLiteral("区域内多行/列居中"), Frame1);
    RCAlignCenter->setChecked(true);
    frame->addWidget(RCAlignCenter, 4, 0, 1, 2);
    // The group stays hidden until 多对象重排 is ticked.
    Frame1->setVisible(false);
    layout->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setIcon(QIcon(buttonPicture(i)));
        b->setIconSize(QSize(36, 36));
        b->setAutoRaise(true);
        b->setMouseTracking(true);
        b->setProperty(kIndexProperty, i);
        b->installEventFilter(this);
        // i is captured by value, so each button dispatches its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { CMDAlign_Click(i); });
        CMDAlign[size_t(i)] = b;
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    CMDDescription = new QLabel(this);
    CMDDescription->setAlignment(Qt::AlignCenter);
    CMDDescription->setFrameShape(QFrame::Box);
    CMDDescription->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    CMDDescription->setMinimumHeight(22);
    layout->addWidget(CMDDescription);
    layout->addStretch(1);

    // clicked follows user clicks only, not setChecked, so the group's visibility follows the box
    // as the user ticks it.
    connect(CheckLayout, &QCheckBox::clicked, this, [this] { CheckLayout_Click(); });
    SetBoxRule(Num, Quietly([this] { Num_Change(); }));
    SetBoxRule(Gap[0], Quietly([this] { Gap_Change(0); }));
    SetBoxRule(Gap[1], Quietly([this] { Gap_Change(1); }));
}

void EasyAlign::CMDAlign_MouseMove(int Index) {
    static const char16_t* const texts[] = {u"选中对象自动居中", u"选中对象在框选范围内居中",
                                             u"选中对象在点击对象内居中", u"检测文本自动居中"};
    if (Index >= 0 && Index < 4)
        CMDDescription->setText(QString::fromUtf16(texts[Index]));
}

void EasyAlign::CMDAlign_Click(int Index) {
    // Nothing runs while a box holds text its rule refuses.
    if (!ApplyBoxRulesIn(this))
        return;
    switch (Index) {
    case 0: AutoCenterSelection(); break;
    // Both picked-box commands share one routine, told apart by the mode string.
    case 1: CenterInPickedBox(QStringLiteral("GetUserArea")); break;
    case 2: CenterInPickedBox(QStringLiteral("GetUserClick")); break;
    case 3: CenterTextsInFrames(); break;
    default: break;
    }
}

void EasyAlign::CheckLayout_Click() {
    Frame1->setVisible(CheckLayout->isChecked());
}

namespace {
void filterInto(QLineEdit* box, bool allowMinus) {
    const QString filtered = FilterNumberText(box->text(), allowMinus, false);
    // Unchanged text is not written back, so the cursor stays put; setText would move it to the
    // end.
    if (filtered != box->text())
        box->setText(filtered);
}
} // namespace

// The count takes no minus sign; the gaps in Gap_Change do.
void EasyAlign::Num_Change() { filterInto(Num, false); }

void EasyAlign::Gap_Change(int Index) {
    if (Index < 0 || Index > 1)
        return;
    filterInto(Gap[size_t(Index)], true);
}

void EasyAlign::Form_Click() {
    SetFormTopMost(this, false);
}

void EasyAlign::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

// Enter covers a pointer that arrives without moving; objects without the property are passed by.
bool EasyAlign::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const QVariant index = watched->property(kIndexProperty);
        if (index.isValid())
            CMDAlign_MouseMove(index.toInt());
    }
    // The base class's answer is returned, which lets the event go on to the button.
    return QWidget::eventFilter(watched, event);
}

EasyAlign::Options EasyAlign::ReadOptions() const {
    Options o;
    o.powerClips = CheckPowerClip->isChecked();
    o.centreH = ForceH->isChecked();
    o.centreV = ForceV->isChecked();
    o.rearrange = CheckLayout->isChecked();
    o.rows = OptionH->isChecked();
    o.centreLines = RCAlignCenter->isChecked();
    // The box holds digits only; a number beyond the whole-number range takes its limit.
    bool ok = false;
    const qlonglong perLine = Num->text().toLongLong(&ok);
    // Examples: "12" gives 12, and "99999999999" parses and is clamped to 2147483647. A text too
    // long for a 64-bit number fails to parse and also takes that limit. An empty box gives 0.
    o.perLine = !ok ? (Num->text().isEmpty() ? 0 : std::numeric_limits<qint32>::max())
                    : qint32(std::clamp<qlonglong>(perLine, 0, std::numeric_limits<qint32>::max()));
    // Text that is no number, such as a lone minus sign, reads 0.
    o.gapX = Gap[0]->text().toDouble();
    o.gapY = Gap[1]->text().toDouble();
    return o;
}

} // namespace qv
