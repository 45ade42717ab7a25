#include "output/CalendarPlanRemind.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/B_StrFunctions.h"
#include "output/PlanTable.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

void KeepWholeNumber(QLineEdit* box) {
    SetBoxRule(box, RewriteRule(box, [](const QString& text) { return FilterNumberText(text, false, false); }));
}

CalendarPlanRemind::CalendarPlanRemind(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      RefreshTime(PlanZeroTime()) {
    setObjectName(QStringLiteral("CalendarPlanRemind"));
    setWindowTitle(QString::fromUtf16(u"提醒"));
    setModal(true);

    PlanInfo = new QLineEdit(this);
    PlanInfo->setObjectName(QStringLiteral("PlanInfo"));
    RemindGap = new QLineEdit(QStringLiteral("1"), this);
    RemindGap->setObjectName(QStringLiteral("RemindGap"));
    ComboUnit = new QComboBox(this);
    ComboUnit->setObjectName(QStringLiteral("ComboUnit"));
    ComboUnit->addItems({QString::fromUtf16(u"时"), QString::fromUtf16(u"天"), QString::fromUtf16(u"分")});
    ComboUnit->setCurrentIndex(0);
    LabelUnit = new QLabel(QString::fromUtf16(u"后提醒"), this);
    Status = new QComboBox(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setEditable(true);
    Status->addItems({QString::fromUtf16(u"已完成"), QString::fromUtf16(u"下单生产中"),
                      QString::fromUtf16(u"已到货未交付")});
    Status->setCurrentIndex(1);
    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    CommandOK->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(PlanInfo, 0, 0, 1, 4);
    layout->addWidget(RemindGap, 1, 0);
    layout->addWidget(ComboUnit, 1, 1);
    layout->addWidget(LabelUnit, 1, 2);
    layout->addWidget(Status, 2, 0, 1, 3);
    layout->addWidget(CommandOK, 2, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    KeepWholeNumber(RemindGap);
    connect(CommandOK, &QPushButton::clicked, this, &CalendarPlanRemind::CommandOK_Click);
}

void CalendarPlanRemind::CommandOK_Click() {
    ApplyBoxRules({RemindGap});
    // The next time is the dialog's answer whether or not the row is still in the table,
    // so a reminded row never falls back to an old time and comes again at once.
    const qint64 gap = FilterNumberText(RemindGap->text(), false, false).toLongLong();
    if (const std::optional<QDateTime> next = AddRemindGap(ClockNow(), gap, ComboUnit->currentText()))
        RefreshTime = *next;
    QString error;
    if (!ConfirmPlan(PlanId, Status->currentText(), RefreshTime, error) && !error.isEmpty())
        platform::ui().MsgBox(error, platform::vbCritical);
    hide();
}

} // namespace qv
