#pragma once
// The month arithmetic of the calendar window: days of a month, the grid's shape for a
// number of weeks per row, where a day lies in the grid and which day a cell is, the
// header line, and the day and month steps of the keys and the toolbar.
#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>

namespace qv {

class clsDate;

// 31, 30, or for February 29 when Year is divisible by 4, else 28; 0 for another month.
qint16 GetMonthDayCount(qint32 Year, qint32 Month);

// The grid's rows and columns, margins included, for `weeks` weeks per row (any value
// outside 2..6 counts as 1).
struct CalendarShape {
    int Rows;
    int Cols;
};
CalendarShape CalendarShapeFor(int weeks);

// The month's first weekday counted from the week's first day: Sunday 0 .. Saturday 6
// with SundayFirst, else Monday 0 .. Sunday 6.
int FirstDayOffset(int Year, int Month, bool SundayFirst);

// Day d's cell for K = 7 × weeks day columns.
struct CalendarCell {
    int Row;
    int Col;
};
CalendarCell DayCell(int Day, int Offset, int K);
// The day of a cell (may lie outside the month).
int CellDay(int Row, int Col, int Offset, int weeks);

// The calendar's shown month and chosen day, and the steps on it. Every step keeps the
// year within 1901..2049 (the month and day it computed stay).
struct CalendarDay {
    qint16 Year;
    qint16 Month;
    qint16 Day;
};
enum class CalendarStep { PreviousYear, PreviousMonth, NextMonth, NextYear, Left, Right, Up, Down };
CalendarDay StepCalendar(CalendarDay day, CalendarStep step);

// "2024年5月12日 星期日  甲辰(龙) 四月初五": the header of the set day of `date`.
QString CalendarHeader(const CalendarDay& day, const clsDate& date);

// The colours of the day cells.
enum class DayTone : qint8 { Black, Red, Green, Blue };
QColor DayToneColour(DayTone tone);

// What a day cell of the month shows: "12\r\n初五" and the names of the ticked boxes
// (Gregorian holiday, lunar holiday, solar term), each on a line of its own; red for a
// Sunday or a day off, green for a Saturday, else black. Today's blue is not in it: a day
// off stays red, any other today turns blue.
struct CalendarDayFace {
    bool Shown = false; // false: a day outside the lunar table
    bool DayOff = false;
    DayTone Tone = DayTone::Black;
    QString Text;
};
// The faces of the days of one month for the ticked boxes. Worked out once and kept: a
// redraw of the same month (another chosen day, week start or number of weeks per row)
// shows the same days, and only another month or other boxes work them out again.
class CalendarMonthFaces {
public:
    using Ticked = std::array<bool, 3>;
    // Day 1..31 of the month (an empty face past its last day).
    const CalendarDayFace& Day(int day) const { return m_sets[m_shown][size_t(day)]; }
    // Makes the faces of Year-Month with `ticked`, unless they are held already.
    void Prepare(clsDate& date, int Year, int Month, const Ticked& ticked);

private:
    int m_year = 0;
    int m_month = 0;
    Ticked m_ticked{};
    // Two sets of faces: the month shown, whose texts the grid holds, and the month before
    // it, whose texts the grid has let go of when it was emptied for the month shown. A new
    // month is written into the second set, in the texts' own storage.
    std::array<std::array<CalendarDayFace, 32>, 2> m_sets;
    size_t m_shown = 0;
};

} // namespace qv
