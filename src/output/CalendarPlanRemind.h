#pragma once
// The reminder dialog "提醒": the plan's text, the status it moves to, and after how many
// hours, days or minutes it comes again. The plan list keeps one instance and only hides
// it between reminders, so the number and unit keep the last values chosen.
#include <QDateTime>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CalendarPlanRemind : public QDialog {
    Q_OBJECT
public:
    explicit CalendarPlanRemind(QWidget* parent = nullptr);

    // The next remind time of the last confirmation; the zero date before any.
    QDateTime RefreshTime;
    // The table row the dialog confirms (the list's key of the reminded row).
    qint64 PlanId = 0;

    QLineEdit* PlanInfo = nullptr;
    QLineEdit* RemindGap = nullptr;
    QComboBox* ComboUnit = nullptr;
    QLabel* LabelUnit = nullptr;
    QComboBox* Status = nullptr;
    QPushButton* CommandOK = nullptr;

public slots:
    // Computes the next remind time, writes the row, and hides the dialog in every case.
    void CommandOK_Click();
};

// Keeps a number box to whole non-negative numbers (FilterNumberText without minus and
// point) when it is left or read (BoxRule.h): the remind gap of the dialog and of the
// calendar.
void KeepWholeNumber(QLineEdit* box);

} // namespace qv
