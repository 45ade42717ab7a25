#include "output/CalendarPlanInfo.h"

#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "output/CalendarPlanRemind.h"
#include "output/CalendarTextRoom.h"
#include "output/PlanTable.h"
#include "common/B_Math.h"
#include "host/TrayBalloon.h"
#include "host/WindowRegistry.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace qv {

namespace {

enum { ColId = 0, ColInfo = 1, ColStatus = 2, ColTime = 3 };

// A date and time cut to the minute, as minutes counted from the Julian day 0; no time
// zone enters it, as none enters the times the list shows.
qint64 minuteKey(const QDateTime& t) {
    if (!t.isValid())
        return -1;
    return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
}

} // namespace

CalendarPlanInfo::CalendarPlanInfo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(QString::fromUtf16(u"日程信息"));
    resize(260, 400);

    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetCols(4);
    Grid1->SetRows(1);
    Grid1->SetColWidth(ColId, 0);
    Grid1->SetCellText(0, ColInfo, QString::fromUtf16(u"日程"));
    Grid1->SetCellText(0, ColStatus, QString::fromUtf16(u"进度"));
    Grid1->SetCellText(0, ColTime, QString::fromUtf16(u"提醒"));
    fitColumnsToTexts();
    Grid1->SetColumnKind(ColStatus, FlexGrid::CellKind::ComboBox);
    Grid1->SetColumnComboList(ColStatus, {QString::fromUtf16(u"已完成"), QString::fromUtf16(u"下单生产中"),
                                          QString::fromUtf16(u"已到货未交付")});
    Grid1->SetColumnKind(ColTime, FlexGrid::CellKind::DateTime);
    Grid1->setGeometry(rect());
    // A time changed in the grid is what the check reads from then on.
    connect(Grid1, &FlexGrid::CellChange, this, [this](int row, int col) {
        if (col == ColTime && row >= 1 && row - 1 < m_times.size())
            m_times[row - 1] = minuteKey(FlexGrid::ParseDateTimeText(Grid1->CellText(row, ColTime)));
    });

    LoadAllPlanNotFinished();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &CalendarPlanInfo::Timer1_Timer);
    Timer1->start();
}

void CalendarPlanInfo::fitColumnsToTexts() {
    // The status and time columns take their widest texts, the plan column at least its
    // heading; the list is as wide as its columns and a vertical scroll bar, so that no
    // column reaches past its edge when many plans are listed.
    CalendarTextRoom room;
    room.SetFont(Grid1->font());
    const auto widest = [&room](std::initializer_list<const char16_t*> texts) {
        int width = 0;
        for (const char16_t* text : texts)
            width = std::max(width, room.Width(QString::fromUtf16(text)));
        return width + CalendarTextRoom::kAcross;
    };
    Grid1->SetColWidth(ColInfo, std::max(120, widest({u"日程"})));
    Grid1->SetColWidth(ColStatus, widest({u"进度", u"已下单", u"已完成", u"下单生产中", u"已到货未交付"}));
    // Times read "yyyy/M/d H:mm:ss": the longest form, in the widest digits.
    Grid1->SetColWidth(ColTime, widest({u"提醒", u"2049/12/28 23:59:59", u"8888/88/88 88:88:88"}));
    const int columns = Grid1->ColWidth(ColInfo) + Grid1->ColWidth(ColStatus) + Grid1->ColWidth(ColTime);
    const int bar = Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid1->verticalScrollBar());
    resize(columns + bar + 2 * Grid1->frameWidth() + 2, height());
}

CalendarPlanInfo::~CalendarPlanInfo() {
    // The dialog goes first, so no reminder can outlive the list.
    delete m_remind;
    m_remind = nullptr;
}

void CalendarPlanInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Grid1->setGeometry(rect());
}

void CalendarPlanInfo::setRowTime(int row, const QDateTime& time) {
    Grid1->SetCellText(row, ColTime, FlexGrid::DateTimeText(time));
    if (row >= 1 && row - 1 < m_times.size())
        m_times[row - 1] = minuteKey(time);
}

void CalendarPlanInfo::LoadAllPlanNotFinished() {
    const std::optional<QVector<PlanRow>> rows = LoadPlansNotFinished();
    if (!rows || rows->isEmpty())
        return;
    Grid1->BeginLoad();
    Grid1->SetAutoRedraw(false);
    Grid1->SetRows(1);
    m_times.clear();
    m_times.reserve(rows->size());
    Grid1->SetRows(1 + static_cast<int>(rows->size()));
    int row = 0;
    for (const PlanRow& plan : *rows) {
        ++row;
        Grid1->SetCellText(row, ColId, QString::number(plan.Id));
        Grid1->SetCellText(row, ColInfo, plan.PlanInfo);
        Grid1->SetCellText(row, ColStatus, plan.Status);
        Grid1->SetCellText(row, ColTime, FlexGrid::DateTimeText(plan.RemindTime));
        m_times.append(minuteKey(plan.RemindTime));
    }
    Grid1->SetAutoRedraw(true);
    Grid1->EndLoad();
}

CalendarPlanRemind* CalendarPlanInfo::remindDialog() {
    if (!m_remind)
        m_remind = new CalendarPlanRemind(nullptr);
    return m_remind;
}

void CalendarPlanInfo::Timer1_Timer() {
    // Qt keeps this timer running while the dialog's own loop waits: a tick that comes
    // then finds the earlier one still open and leaves.
    if (m_inTick || Grid1->Rows() <= 1)
        return;
    m_inTick = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inTick};

    qint64 dueBefore = minuteKey(ClockNow()) + 1;
    for (int row = 1; row < Grid1->Rows(); ++row) {
        const qint64 time = m_times[row - 1];
        // A time that cannot be read is not due: it would otherwise come every second.
        if (time < 0 || time > dueBefore)
            continue;
        CalendarPlanRemind* dialog = remindDialog();
        const QString id = Grid1->CellText(row, ColId);
        dialog->PlanId = id.toLongLong();
        dialog->PlanInfo->setText(Grid1->CellText(row, ColInfo));
        dialog->Status->setCurrentText(Grid1->CellText(row, ColStatus));
        // A window manager may keep the new dialog of a program that sits in the tray
        // behind other windows: the tray icon says so too, when there is one.
        ShowTrayBalloon(QString::fromUtf16(u"提醒"), dialog->PlanInfo->text(), 1);
        if (RunRemindDialog) {
            RunRemindDialog(*dialog);
        } else {
            dialog->raise();
            dialog->activateWindow();
            dialog->exec();
        }
        // A plan added meanwhile reloads the list: the row may now be another plan.
        if (Grid1->Rows() <= row || Grid1->CellText(row, ColId) != id)
            return;
        const QString status = dialog->Status->currentText();
        if (status == u"已完成") {
            Grid1->RemoveItem(row);
            m_times.remove(row - 1);
            return;
        }
        setRowTime(row, dialog->RefreshTime);
        Grid1->SetCellText(row, ColStatus, status);
        dueBefore = minuteKey(ClockNow()) + 1;
    }
}

void AddCalendarPlan(const QString& planInfo, const QString& gapText, const QString& unit) {
    const qint64 gap = FilterNumberText(gapText, false, false).toLongLong();
    if (AddPlan(planInfo, gap, unit))
        platform::ui().MsgBox(QString::fromUtf16(u"计划添加成功！"), platform::vbOKOnly);
    InvokeFormMethod(QString::fromUtf16(CalendarPlanInfo::FormName), "LoadAllPlanNotFinished");
}

} // namespace qv
