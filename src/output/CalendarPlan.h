#pragma once
// The calendar window "日历与日程": one Gregorian month as a grid of day cells with the
// lunar day, holidays and solar terms, a header line for the chosen day, the plan entry,
// and the command that draws the month into the active document as a table with a title.
// The resident plan list is docked at its right edge while it is open; the docking
// follows the window's own move, resize, show and state events.
#include "output/CalendarMonth.h"
#include "output/CalendarTextRoom.h"
#include "output/clsDate.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class FlexGrid;

class CalendarPlan : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"CalendarPlan";

    explicit CalendarPlan(QWidget* parent = nullptr);
    ~CalendarPlan() override;

    // Redraws the grid and the header from CurYear, CurMonth, CurDay.
    void ReDrawCalendar();

    qint16 CurYear = 0;
    qint16 CurMonth = 0;
    qint16 CurDay = 0;
    double DayRowHeight = 50;
    double DayColumnWidth = 60;
    bool PlanListFolded = false;
    struct {
        bool Enlarged = false;
        int Width = 0;  // pixels
        int Height = 0; // pixels
    } EnlargedSize;
    // The size the window loaded with, which it never goes below (pixels).
    int MinFormWidth = 0;
    int MinFormHeight = 0;

    QLabel* Label1 = nullptr;
    QToolButton* Image1 = nullptr;
    QLineEdit* PlanInfo = nullptr;
    QPushButton* CommandAddPlan = nullptr;
    QLineEdit* RemindGap = nullptr;
    QComboBox* ComboUnit = nullptr;
    QWidget* picToolbar = nullptr;
    std::array<QToolButton*, 5> Image2{};
    QComboBox* RowWeeks = nullptr;
    std::array<QCheckBox*, 3> CheckHoliday{};
    QCheckBox* CheckSundayEnd = nullptr;
    QPushButton* CommandCreateCalendar = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    FlexGrid* Grid1 = nullptr;

    // The handlers, callable as the user's actions are.
    void Image2_Click(int index);
    void Grid1_KeyDown(int key);
    void Grid1_CellSelected(int row, int col);
    void Command1_Click();
    void Command2_Click();
    void CommandAddPlan_Click();
    void CommandCreateCalendar_Click();
    // Puts the plan list at the window's right edge and shows or hides it.
    void DockPlanList();
    // Centres the window, and the docked list with it, on the screen.
    void CenterWithPlanList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goTo(qint16 year, qint16 month, qint16 day);
    void setHeader();
    void uniformColumns(int col, int width);
    void uniformRows(int row, int height);
    int weeksPerRow() const;
    QWidget* planList() const;
    // Gives the day columns and rows the room the shown month's texts take (more when the
    // user made them larger), and row 1 its weekday names' height.
    void fitCellsToTexts(int days);
    // Grows the window, within the screen's available area beside the docked list, until
    // the grid shows every cell; keeps it and the list on the screen.
    void fitWindowToGrid();

    clsDate m_date;
    CalendarMonthFaces m_faces;
    std::array<qint16, 3> m_headerDay{};
    // The weekday names of row 1 for the week start they were made for.
    QStringList m_weekdayRow;
    bool m_weekdayRowSundayFirst = false;
    bool m_drawing = false;
    bool m_placed = false;
    // The room of the day texts: per month, ticked boxes and column width, the day
    // column's width and row's height, and the weekday row's height.
    CalendarTextRoom m_room;
    struct MonthRoom {
        int Width = 0;
        int Height = 0;
        int WeekdayHeight = 20;
    };
    QHash<quint64, MonthRoom> m_monthRooms;
    // The widest a day column grows before its texts wrap; 0 until worked out for the
    // screen and the list as the window is shown.
    int m_widestDay = 0;
    int m_weekdayHeight = 20;
    bool m_fitQueued = false;
};

} // namespace qv
