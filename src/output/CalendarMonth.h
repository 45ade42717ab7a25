#pragma once
// The month arithmetic of the calendar window: days of a month, the grid's shape for a
// number of weeks per row, where a day lies in the grid and which day a cell is, the
// header line, and the day and month steps of the keys and the toolbar.
#include <QString>
#include <QtGlobal>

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

} // namespace qv
