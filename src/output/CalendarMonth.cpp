#include "output/CalendarMonth.h"

#include "output/clsDate.h"

#include <QDate>
#include <QLocale>

namespace qv {

qint16 GetMonthDayCount(qint32 Year, qint32 Month) {
    switch (Month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return Year % 4 == 0 ? 29 : 28;
    default: return 0;
    }
}

CalendarShape CalendarShapeFor(int weeks) {
    switch (weeks) {
    case 2: return {5, 15};
    case 3: return {4, 22};
    case 4: return {4, 29};
    case 5: return {4, 36};
    case 6: return {3, 43};
    default: return {8, 8};
    }
}

int FirstDayOffset(int Year, int Month, bool SundayFirst) {
    const int isoWeekday = QDate(Year, Month, 1).dayOfWeek(); // Monday 1 .. Sunday 7
    return SundayFirst ? isoWeekday % 7 : isoWeekday - 1;
}

CalendarCell DayCell(int Day, int Offset, int K) {
    const int o = Offset + Day - 1;
    return {o / K + 2, o % K + 1};
}

int CellDay(int Row, int Col, int Offset, int weeks) {
    return Col + (Row - 2) * 7 * weeks - Offset;
}

namespace {

qint16 clampYear(int year) {
    if (year <= 1900)
        return 1901;
    if (year >= 2050)
        return 2049;
    return static_cast<qint16>(year);
}

CalendarDay monthBefore(CalendarDay d) {
    if (d.Month == 1)
        return {clampYear(d.Year - 1), 12, d.Day};
    return {d.Year, static_cast<qint16>(d.Month - 1), d.Day};
}

CalendarDay monthAfter(CalendarDay d) {
    if (d.Month == 12)
        return {clampYear(d.Year + 1), 1, d.Day};
    return {d.Year, static_cast<qint16>(d.Month + 1), d.Day};
}

} // namespace

CalendarDay StepCalendar(CalendarDay d, CalendarStep step) {
    switch (step) {
    case CalendarStep::PreviousYear: return {clampYear(d.Year - 1), d.Month, 1};
    case CalendarStep::NextYear: return {clampYear(d.Year + 1), d.Month, 1};
    case CalendarStep::PreviousMonth: d = monthBefore(d); d.Day = 1; return d;
    case CalendarStep::NextMonth: d = monthAfter(d); d.Day = 1; return d;
    case CalendarStep::Left:
    case CalendarStep::Up: {
        const int day = d.Day - (step == CalendarStep::Left ? 1 : 7);
        if (day >= 1)
            return {d.Year, d.Month, static_cast<qint16>(day)};
        d = monthBefore(d);
        d.Day = GetMonthDayCount(d.Year, d.Month);
        return d;
    }
    case CalendarStep::Right:
    case CalendarStep::Down: {
        const int day = d.Day + (step == CalendarStep::Right ? 1 : 7);
        if (day <= GetMonthDayCount(d.Year, d.Month))
            return {d.Year, d.Month, static_cast<qint16>(day)};
        d = monthAfter(d);
        d.Day = 1;
        return d;
    }
    }
    return d;
}

QString CalendarHeader(const CalendarDay& day, const clsDate& date) {
    // Month names from the Chinese locale whatever the system's: every other text of the
    // window is Chinese.
    static const std::array<QString, 13> monthNames = [] {
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        std::array<QString, 13> names;
        for (int m = 1; m <= 12; ++m)
            names[size_t(m)] = chinese.monthName(m, QLocale::LongFormat);
        return names;
    }();
    const int lunarMonth = date.lMonth();
    QString header;
    header.reserve(40);
    header += QString::number(day.Year);
    header += u"年";
    header += QString::number(day.Month);
    header += u"月";
    header += QString::number(day.Day);
    header += u"日 ";
    header += date.sWeekDayStr();
    header += u"  ";
    header += date.GanZhi(day.Year);
    header += u"(";
    header += date.YearAttribute(day.Year);
    header += u") ";
    if (lunarMonth >= 1 && lunarMonth <= 12)
        header += monthNames[size_t(lunarMonth)];
    header += date.CDayStr(date.lDay());
    return header;
}

QColor DayToneColour(DayTone tone) {
    switch (tone) {
    case DayTone::Red: return QColor(255, 0, 0);
    case DayTone::Green: return QColor(0, 128, 0);
    case DayTone::Blue: return QColor(0, 0, 255);
    case DayTone::Black: break;
    }
    return QColor(Qt::black);
}

void CalendarMonthFaces::Prepare(clsDate& date, int Year, int Month, const Ticked& ticked) {
    if (Year == m_year && Month == m_month && ticked == m_ticked)
        return;
    static const std::array<QString, 32> dayNumbers = [] {
        std::array<QString, 32> numbers;
        for (int d = 1; d < 32; ++d)
            numbers[size_t(d)] = QString::number(d);
        return numbers;
    }();
    const QString lineBreak = QStringLiteral("\r\n");
    const int days = GetMonthDayCount(Year, Month);
    for (int d = 1; d < int(m_days.size()); ++d) {
        CalendarDayFace& face = m_days[size_t(d)];
        face = CalendarDayFace();
        if (d > days || !date.sInitDate(Year, Month, d))
            continue;
        face.Shown = true;
        const int weekday = date.sWeekDay();
        face.DayOff = date.sHolidayRecess();
        face.Tone = face.DayOff || weekday == 1 ? DayTone::Red : weekday == 7 ? DayTone::Green : DayTone::Black;
        QString& text = face.Text;
        text.reserve(24);
        text += dayNumbers[size_t(d)];
        text += lineBreak;
        text += date.CDayStr(date.lDay());
        const QString names[] = {ticked[0] ? date.sHoliday() : QString(), ticked[1] ? date.lHoliday() : QString(),
                                 ticked[2] ? date.lSolarTerm() : QString()};
        for (const QString& name : names)
            if (!name.isEmpty()) {
                text += lineBreak;
                text += name;
            }
    }
    m_year = Year;
    m_month = Month;
    m_ticked = ticked;
}

} // namespace qv
