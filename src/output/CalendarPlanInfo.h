#pragma once
// The resident plan list "日程信息": every plan that is not finished, and the check once
// a second that raises the reminder dialog for the plans that are due. It loads hidden
// with the program and stays until the program ends; the calendar window shows it docked
// at its right edge.
//
// The grid is the working copy the check reads: its hidden column 0 holds each row's key
// in the table, and edits made in the grid stay out of the table.
#include <QDateTime>
#include <QVector>
#include <QWidget>
#include <functional>

class QTimer;

namespace qv {

class CalendarPlanRemind;
class FlexGrid;

class CalendarPlanInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"CalendarPlanInfo";

    explicit CalendarPlanInfo(QWidget* parent = nullptr);
    ~CalendarPlanInfo() override;

    FlexGrid* Grid1 = nullptr;
    QTimer* Timer1 = nullptr;

    // How a reminder is shown: by default the dialog runs modally; tests answer it here.
    inline static std::function<void(CalendarPlanRemind&)> RunRemindDialog;

    // The reminder dialog, made on first use; null before.
    CalendarPlanRemind* RemindDialog() const { return m_remind; }

public slots:
    // Reloads the list from the table; keeps the rows when nothing could be read.
    void LoadAllPlanNotFinished();
    // One tick of the reminder check.
    void Timer1_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumnsToTexts();
    void setRowTime(int row, const QDateTime& time);
    CalendarPlanRemind* remindDialog();

    CalendarPlanRemind* m_remind = nullptr;
    // The remind minute of each data row (see minuteKey), taken when the row's time is
    // set, so a tick compares numbers only; -1 for a time that cannot be read.
    QVector<qint64> m_times;
    bool m_inTick = false;
};

// The calendar's add-plan command: a plan "已下单" due `gapText` units of `unit` from now;
// "计划添加成功！" when it was stored, nothing said when not; the loaded plan list is
// reloaded in every case.
void AddCalendarPlan(const QString& planInfo, const QString& gapText, const QString& unit);

} // namespace qv
