/*
 * Calendar arithmetic and texts for a month view. It covers month lengths, the grid cell of each
 * day counted from the weekday of the 1st, key-style stepping between days and months kept within
 * 1901 to 2049, the header text of a chosen day, tone colours, and the texts of every day of a
 * month. CalendarMonthFaces keeps two sets of day faces and fills the one not shown before
 * switching to it, and does nothing when year, month and ticked boxes are unchanged. clsDate is
 * asked for each day's values right after sInitDate for that day.
 */
#include "output/CalendarMonth.h"

#include "output/clsDate.h"

#include <QDate>
#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <charconv>

namespace qv {

qint16 GetMonthDayCount(qint32 Year, qint32 Month) {
    switch (Month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    // Every year divisible by 4 gets 29 days; the years StepCalendar reaches lie within 1901 to
    // 2049.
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
    // Any week count outside 2 to 6 falls back to {8, 8}.
    default: return {8, 8};
    }
}

int FirstDayOffset(int Year, int Month, bool SundayFirst) {
    const int isoWeekday = QDate(Year, Month, 1).dayOfWeek(); // Monday 1 .. Sunday 7
    // With Sunday first, Sunday gives 7 % 7 = 0 and Monday 1; with Monday first, Monday gives 0
    // and Sunday 6.
    return SundayFirst ? isoWeekday % 7 : isoWeekday - 1;
}

CalendarCell DayCell(int Day, int Offset, int K) {
    const int o = Offset + Day - 1;
    // Rows start at 2 and columns at 1. For example, Offset 3, Day 1 and K 7 give o = 3, so the
    // cell is row 2, column 4.
    return {o / K + 2, o % K + 1};
}

int CellDay(int Row, int Col, int Offset, int weeks) {
    // With K = 7 × weeks this undoes DayCell: row 2, column 4, Offset 3 and weeks 1 give back day
    // 1.
    return Col + (Row - 2) * 7 * weeks - Offset;
}

namespace {

qint16 clampYear(int year) {
    // Years are held to 1901 to 2049; for example, 1900 becomes 1901 and 2050 becomes 2049.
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
    // Year and month steps reset the day to 1, so the result is always a valid date.
    case CalendarStep::PreviousYear: return {clampYear(d.Year - 1), d.Month, 1};
    case CalendarStep::NextYear: return {clampYear(d.Year + 1), d.Month, 1};
    case CalendarStep::PreviousMonth: d = monthBefore(d); d.Day = 1; return d;
    case CalendarStep::NextMonth: d = monthAfter(d); d.Day = 1; return d;
    case CalendarStep::Left:
    case CalendarStep::Up: {
        const int day = d.Day - (step == CalendarStep::Left ? 1 : 7);
        if (day >= 1)
            return {d.Year, d.Month, static_cast<qint16>(day)};
        // Going below day 1 lands on the last day of the previous month. For example, the 3rd with
        // Up gives −4, so the result is the last day of the month before.
        d = monthBefore(d);
        d.Day = GetMonthDayCount(d.Year, d.Month);
        return d;
    }
    case CalendarStep::Right:
    case CalendarStep::Down: {
        const int day = d.Day + (step == CalendarStep::Right ? 1 : 7);
        if (day <= GetMonthDayCount(d.Year, d.Month))
            return {d.Year, d.Month, static_cast<qint16>(day)};
        // Going past the month's end lands on the 1st of the next month, not on a day carried
        // over.
        d = monthAfter(d);
        d.Day = 1;
        return d;
    }
    }
    // This is reached only for a step value outside the listed enumerators.
    return d;
}

namespace {

// A whole number as QString::number writes it, without a string of its own.
void appendNumber(QString& text, int n) {
    // Twelve characters hold any int, sign included, so to_chars cannot run out of room here.
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text += QLatin1StringView(digits, end - digits);
}

// A string of `size` characters to write into: the storage `text` has when nothing shares
// it and it is large enough, else new storage with room for the longer texts of later
// months.
QChar* writableText(QString& text, qsizetype size) {
    // The check makes sure data() below writes into storage no other string shares. Fresh storage
    // reserves at least 40 characters so later months can reuse it.
    if (!text.isDetached() || text.capacity() < size) {
        QString fresh;
        fresh.reserve(std::max<qsizetype>(size, 40));
        text = std::move(fresh);
    }
    text.resize(size);
    return text.data();
}

QChar* put(QChar* out, QStringView text) {
    return std::copy_n(text.data(), text.size(), out);
}

} // namespace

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
    appendNumber(header, day.Year);
    header += u"年";
    appendNumber(header, day.Month);
    header += u"月";
    appendNumber(header, day.Day);
    header += u"日 ";
    header += date.sWeekDayStr();
    header += u"  ";
    header += date.GanZhi(day.Year);
    header += u"(";
    header += date.YearAttribute(day.Year);
    header += u") ";
    // A lunar month outside 1 to 12 adds no month name.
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
    // Black and any value not listed give black.
    return QColor(Qt::black);
}

void CalendarMonthFaces::Prepare(clsDate& date, int Year, int Month, const Ticked& ticked) {
    // The first call with the same year, month and ticked boxes returns at once, keeping the faces
    // already built.
    if (Year == m_year && Month == m_month && ticked == m_ticked)
        return;
    static const std::array<QString, 32> dayNumbers = [] {
        std::array<QString, 32> numbers;
        for (int d = 1; d < 32; ++d)
            numbers[size_t(d)] = QString::number(d);
        return numbers;
    }();
    const QStringView lineBreak = u"\r\n";
    // Faces are built into the set m_shown does not index; the shown set is left untouched until
    // m_shown flips at the end.
    const size_t next = 1 - m_shown;
    std::array<CalendarDayFace, 32>& faces = m_sets[next];
    const int days = GetMonthDayCount(Year, Month);
    for (int d = 1; d < int(faces.size()); ++d) {
        CalendarDayFace& face = faces[size_t(d)];
        face.Shown = false;
        face.DayOff = false;
        face.Tone = DayTone::Black;
        // Days past the month's end, or days sInitDate rejects, are hidden with empty text.
        if (d > days || !date.sInitDate(Year, Month, d)) {
            face.Text = QString();
            continue;
        }
        face.Shown = true;
        const int weekday = date.sWeekDay();
        face.DayOff = date.sHolidayRecess();
        // Weekday 1 and days off are red, weekday 7 is green, and every other day is black.
        face.Tone = face.DayOff || weekday == 1 ? DayTone::Red : weekday == 7 ? DayTone::Green : DayTone::Black;
        // "12\r\n初五" and the names of the ticked boxes, each on a line of its own.
        const QString& number = dayNumbers[size_t(d)];
        const QString& lunarDay = date.CDayStr(date.lDay());
        const QString* names[] = {ticked[0] ? &date.sHoliday() : nullptr, ticked[1] ? &date.lHoliday() : nullptr,
                                  ticked[2] ? &date.lSolarTerm() : nullptr};
        // The exact length is summed first. For example, "12", a break and a two-character lunar
        // day make 6; one two-character ticked name adds 4, giving 10.
        qsizetype size = number.size() + lineBreak.size() + lunarDay.size();
        for (const QString*& name : names) {
            // Empty names are dropped, so no blank line is written for them.
            if (name && name->isEmpty())
                name = nullptr;
            if (name)
                size += lineBreak.size() + name->size();
        }
        // The text is written straight into storage of exactly that size: number, break and lunar
        // day, then a break and the text of each remaining name.
        QChar* out = put(put(put(writableText(face.Text, size), number), lineBreak), lunarDay);
        for (const QString* name : names)
            if (name)
                out = put(put(out, lineBreak), *name);
    }
    m_shown = next;
    m_year = Year;
    m_month = Month;
    m_ticked = ticked;
}

} // namespace qv
