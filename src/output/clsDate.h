#pragma once
// Chinese lunar calendar arithmetic for the Gregorian days 1900-01-31 .. 2050-01-22: the
// lunar date of a day, its holidays and solar term, and the names of a year. One instance
// holds one date; every table is built by the constructor and never read from disk.
//
// Days are counted with QDate and minutes as plain numbers, so no time zone enters any
// answer. "Today" comes from the program's clock (ClockNow).
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>

namespace qv {

class clsDate {
public:
    clsDate();

    // The texts are answered from the instance's tables, valid while it lives: a month of
    // days reads them without copying any.
    // The solar term on the set day, "" otherwise.
    const QString& lSolarTerm() const;
    // The nth-weekday holiday on the set day (the last matching row), "" otherwise.
    const QString& wHoliday() const;
    // The lunar holiday of the set day, "除夕" on the last day of a lunar year, else "".
    const QString& lHoliday() const;
    // The first Gregorian holiday row of the set day, "" otherwise; and whether that row is
    // a day off.
    const QString& sHoliday() const;
    bool sHolidayRecess() const;

    bool IsLeap() const { return m_isLeap; }
    qint32 lDay() const { return m_lDay; }
    qint32 lMonth() const { return m_lMonth; }
    qint32 lYear() const { return m_lYear; }
    // 1 Sunday .. 7 Saturday, and "星期日" .. "星期六".
    qint32 sWeekDay() const { return m_weekday; }
    const QString& sWeekDayStr() const;
    QString Constellation2(qint32 Month, qint32 Day) const;
    qint32 sDay() const { return m_sDay; }
    qint32 sMonth() const { return m_sMonth; }
    qint32 sYear() const { return m_sYear; }
    bool IsToday(qint32 Year, qint32 Month, qint32 Day) const;
    QString Era(qint32 Year) const;
    const QString& GanZhi(qint32 Year) const;
    const QString& YearAttribute(qint32 Year) const;
    QString UpNumber(const QString& Digits) const;
    const QString& CDayStr(qint32 Day) const;
    QString Constellation(qint32 Month, qint32 Day) const;
    // Sets the state from a Gregorian date. A day outside 1900-01-31 .. 2050-01-22 (or no
    // date at all) is refused: False, and the state stays as it was. The lunar year and
    // month are looked up in the day counts the constructor sums from the tables.
    bool sInitDate(qint32 Year, qint32 Month, qint32 Day);
    // Sets the state from a lunar date of the years 1900..2049. A month outside 1..12, a
    // day outside its month, or a leap flag for a month that has no leap month is refused.
    bool lInitDate(qint32 Year, qint32 Month, qint32 Day, bool LeapFlag);

    static constexpr qint32 FirstYear = 1900;
    static constexpr qint32 YearCount = 150;

private:
    struct HolidayRow {
        qint32 A;
        qint32 B;
        qint32 C;
        QString Text;
    };

    qint32 LunarYearDays(qint32 Year) const;
    qint32 LeapMonth(qint32 Year) const;
    qint32 LunarMonthDays(qint32 Year, qint32 Month) const;
    qint32 LeapMonthDays(qint32 Year) const;
    bool BitIsSet(quint32 Value, qint32 Bit) const;
    QString ChineseDigitName(QChar Digit) const;
    const HolidayRow* solarRow() const;
    // The lunar date of the `dayOfYear`th day (1-based) of lunar year `year`.
    void setDayOfLunarYear(qint32 year, qint32 dayOfYear);
    qint32 starSign(qint32 Month, qint32 Day) const;
    // CDayStr's text worked out (the table m_dayTexts is filled from it).
    QString dayText(qint32 Day) const;

    std::array<qint32, YearCount> LunarInfo{};
    std::array<qint32, YearCount> LunarYearLength{};
    std::array<QString, 10> Stems;
    std::array<QString, 12> Branches;
    std::array<QString, 12> Animals;
    std::array<QString, 24> SolarTermNames;
    std::array<qint32, 24> SolarTermMinutes{};
    std::array<QString, 11> DigitNames;
    std::array<QString, 5> TensNames;
    std::array<HolidayRow, 65> SolarHolidays;
    std::array<HolidayRow, 9> LunarHolidays;
    std::array<HolidayRow, 8> WeekdayHolidays;
    std::array<quint32, 32> BitMasks{};
    // The first row of SolarHolidays and of LunarHolidays for each month and day (-1:
    // none), every CDayStr text, the weekday names, the 60 stem-branch names and the texts
    // answered without a row: the calendar reads them for each day it draws.
    std::array<std::array<qint8, 32>, 13> m_solarRowOf{};
    std::array<std::array<qint8, 32>, 13> m_lunarRowOf{};
    std::array<QString, 40> m_dayTexts;
    std::array<QString, 7> m_weekdayNames;
    std::array<QString, 60> m_ganZhi;
    QString m_newYearsEve;
    QString m_none;
    // The solar terms of one Gregorian year, the last one asked for: the day number of its
    // first of January, and the term (index, -1 for none) on each day of it.
    mutable qint32 m_termYear = 0;
    mutable qint64 m_termYearFirst = 0;
    mutable std::array<qint8, 366> m_termOfDay{};
    // Days of the lunar years before each year of the table (the last entry: all of them,
    // the last day it covers), and of the months before each month of a year, the leap
    // month in its place after its regular month.
    std::array<qint32, YearCount + 1> m_daysBeforeYear{};
    std::array<std::array<qint16, 14>, YearCount> m_daysBeforeMonth{};
    qint32 m_totalDays = 0;

    qint32 m_sYear = 0;
    qint32 m_sMonth = 0;
    qint32 m_sDay = 0;
    qint32 m_weekday = 0;
    QDate SolarDate;
    qint32 m_lYear = 0;
    qint32 m_lMonth = 0;
    qint32 m_lDay = 0;
    bool m_isLeap = false;
    // The set day's 1-based place in its lunar year.
    qint32 m_dayOfYear = 0;
};

} // namespace qv
