/*
 * Converts between Gregorian dates and a table-driven lunar calendar, and names the day's solar
 * term, holidays, weekday and year cycles. The constructor fills the tables. It also derives
 * prefix sums of days per lunar year and per month slot, plus lookup arrays for holiday rows and
 * day texts. sInitDate or lInitDate sets the solar and lunar fields together, and the holiday,
 * term and weekday queries then read those fields. lSolarTerm caches the term days of the last
 * solar year it was asked about.
 */
#include "output/clsDate.h"

#include "common/B_StrFunctions.h"

#include <cmath>

namespace qv {

namespace {

// The first day of the table: the day before lunar 1900-1-1.
constexpr qint64 kBaseJulian = 2415050; // 1900-01-30
// 1900-01-06 as a day number, and 02:05 in minutes: the instant the term minutes count from.
constexpr qint64 kTermBaseJulian = 2415026;
constexpr double kTermBaseMinutes = 125.0;
// The mean year length in minutes; each year after FirstYear shifts every term by this much before
// the per-term offsets in SolarTermMinutes are added.
constexpr double kTropicalYearMinutes = 525948.76;
constexpr qint64 kMinutesPerDay = 1440;

QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}

// 1 Sunday .. 7 Saturday.
qint32 weekdayOf(const QDate& d) {
    // Qt numbers Monday 1 to Sunday 7; Sunday's 7 % 7 gives 0, so the shift yields 1 for Sunday
    // and 7 for Saturday.
    return d.dayOfWeek() % 7 + 1;
}

// The days of a month of the Gregorian years 1..9999 (month 1..12).
qint32 gregorianMonthDays(qint32 year, qint32 month) {
    static constexpr qint32 lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[month - 1] + (month == 2 && QDate::isLeapYear(year) ? 1 : 0);
}

// The day number QDate gives a Gregorian date of the years 1..9999, 0 for a date that does
// not exist. Worked out here rather than through QDate: the calendar asks for every day
// it draws.
qint64 julianDayOf(qint32 year, qint32 month, qint32 day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > gregorianMonthDays(year, month))
        return 0;
    // Counted from March, so that the leap day ends a year.
    const qint64 a = month <= 2 ? 1 : 0;
    const qint64 y = year + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    // Example 2000-01-01: a = 1, y = 6799, m = 10, so 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 =
    // 2451545.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

} // namespace

clsDate::clsDate() {
    // One entry per year from FirstYear, read as follows: the low four bits give the leap month (0
    // for none), bit 16 - n is set when month n has 30 days, and bit 16 is set when the leap month
    // has 30 days.
    LunarInfo = {
        0x104BD8, 0x104AE0, 0x10A570, 0x1054D5, 0x10D260, 0x10D950, 0x116554, 0x1056A0, 0x109AD0, 0x1055D2,
        0x104AE0, 0x10A5B6, 0x10A4D0, 0x10D250, 0x11D255, 0x10B540, 0x10D6A0, 0x10ADA2, 0x1095B0, 0x114977,
        0x104970, 0x10A4B0, 0x10B4B5, 0x106A50, 0x106D40, 0x11AB54, 0x102B60, 0x109570, 0x1052F2, 0x104970,
        0x106566, 0x10D4A0, 0x10EA50, 0x106E95, 0x105AD0, 0x102B60, 0x1186E3, 0x1092E0, 0x11C8D7, 0x10C950,
        0x10D4A0, 0x11D8A6, 0x10B550, 0x1056A0, 0x11A5B4, 0x1025D0, 0x1092D0, 0x10D2B2, 0x10A950, 0x10B557,
        0x106CA0, 0x10B550, 0x115355, 0x104DA0, 0x10A5B0, 0x114573, 0x1052B0, 0x10A9A8, 0x10E950, 0x106AA0,
        0x10AEA6, 0x10AB50, 0x104B60, 0x10AAE4, 0x10A570, 0x105260, 0x10F263, 0x10D950, 0x105B57, 0x1056A0,
        0x1096D0, 0x104DD5, 0x104AD0, 0x10A4D0, 0x10D4D4, 0x10D250, 0x10D558, 0x10B540, 0x10B6A0, 0x1195A6,
        0x1095B0, 0x1049B0, 0x10A974, 0x10A4B0, 0x10B27A, 0x106A50, 0x106D40, 0x10AF46, 0x10AB60, 0x109570,
        0x104AF5, 0x104970, 0x1064B0, 0x1074A3, 0x10EA50, 0x106B58, 0x1055C0, 0x10AB60, 0x1096D5, 0x1092E0,
        0x10C960, 0x10D954, 0x10D4A0, 0x10DA50, 0x107552, 0x1056A0, 0x10ABB7, 0x1025D0, 0x1092D0, 0x10CAB5,
        0x10A950, 0x10B4A0, 0x10BAA4, 0x10AD50, 0x1055D9, 0x104BA0, 0x10A5B0, 0x115176, 0x1052B0, 0x10A930,
        0x107954, 0x106AA0, 0x10AD50, 0x105B52, 0x104B60, 0x10A6E6, 0x10A4E0, 0x10D260, 0x10EA65, 0x10D530,
        0x105AA0, 0x1076A3, 0x1096D0, 0x104BD7, 0x104AD0, 0x10A4D0, 0x11D0B6, 0x10D250, 0x10D520, 0x10DD45,
        0x10B5A0, 0x1056D0, 0x1055B2, 0x1049B0, 0x10A577, 0x10A4B0, 0x10AA50, 0x11B255, 0x106D20, 0x10ADA0,
    };
    // The days of each lunar year from FirstYear; the year prefix sums below come from this table,
    // not from LunarInfo.
    LunarYearLength = {
        384, 354, 355, 383, 354, 355, 384, 354, 355, 384, 354, 384, 354, 354, 384,
        354, 355, 384, 355, 384, 354, 354, 384, 354, 354, 385, 354, 355, 384, 354,
        383, 354, 355, 384, 355, 354, 384, 354, 384, 354, 354, 384, 355, 354, 385,
        354, 354, 384, 354, 384, 354, 355, 384, 354, 355, 384, 354, 383, 355, 354,
        384, 355, 354, 384, 355, 353, 384, 355, 384, 354, 355, 384, 354, 354, 384,
        354, 384, 354, 355, 384, 355, 354, 384, 354, 384, 354, 354, 384, 355, 355,
        384, 354, 354, 383, 355, 384, 354, 355, 384, 354, 354, 384, 354, 355, 384,
        354, 385, 354, 354, 384, 354, 354, 384, 355, 384, 354, 355, 384, 354, 354,
        384, 354, 355, 384, 354, 384, 354, 354, 384, 355, 354, 384, 355, 384, 354,
        354, 384, 354, 354, 384, 355, 355, 384, 354, 384, 354, 354, 384, 354, 355,
    };
    Stems = {u(u"甲"), u(u"乙"), u(u"丙"), u(u"丁"), u(u"戊"), u(u"己"), u(u"庚"), u(u"辛"), u(u"壬"), u(u"癸")};
    Branches = {u(u"子"), u(u"丑"), u(u"寅"), u(u"卯"), u(u"辰"), u(u"巳"),
                u(u"午"), u(u"未"), u(u"申"), u(u"酉"), u(u"戌"), u(u"亥")};
    Animals = {u(u"鼠"), u(u"牛"), u(u"虎"), u(u"兔"), u(u"龙"), u(u"蛇"),
               u(u"马"), u(u"羊"), u(u"猴"), u(u"鸡"), u(u"狗"), u(u"猪")};
    SolarTermNames = {u(u"小寒"), u(u"大寒"), u(u"立春"), u(u"雨水"), u(u"惊蛰"), u(u"春分"),
                      u(u"清明"), u(u"谷雨"), u(u"立夏"), u(u"小满"), u(u"芒种"), u(u"夏至"),
                      u(u"小暑"), u(u"大暑"), u(u"立秋"), u(u"处暑"), u(u"白露"), u(u"秋分"),
                      u(u"寒露"), u(u"霜降"), u(u"立冬"), u(u"小雪"), u(u"大雪"), u(u"冬至")};
    SolarTermMinutes = {0,      21208,  42467,  63836,  85337,  107014, 128867, 150921,
                        173149, 195551, 218072, 240693, 263343, 285989, 308563, 331033,
                        353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758};
    DigitNames = {u(u"日"), u(u"一"), u(u"二"), u(u"三"), u(u"四"), u(u"五"),
                  u(u"六"), u(u"七"), u(u"八"), u(u"九"), u(u"十")};
    TensNames = {u(u"初"), u(u"十"), u(u"廿"), u(u"卅"), u(u"\u3000")};
    // Kept in this order: a day takes its first matching row.
    SolarHolidays = {{
        {1, 1, 1, u(u"元旦")},
        {2, 2, 0, u(u"世界湿地日")},
        {2, 14, 0, u(u"情人节")},
        {2, 10, 0, u(u"国际气象节")},
        {3, 1, 0, u(u"国际海豹日")},
        {3, 5, 0, u(u"学雷锋纪念日")},
        {3, 8, 0, u(u"妇女节")},
        {3, 12, 0, u(u"植树节 孙中山逝世纪念日")},
        {3, 14, 0, u(u"国际警察日")},
        {3, 15, 0, u(u"消费者权益日")},
        {3, 17, 0, u(u"中国国医节 国际航海日")},
        {3, 21, 0, u(u"世界森林日 消除种族歧视国际日 世界儿歌日")},
        {3, 22, 0, u(u"世界水日")},
        {3, 24, 0, u(u"世界防治结核病日")},
        {4, 1, 0, u(u"愚人节")},
        {4, 28, 0, u(u"08'胶济铁路火车相撞")},
        {4, 7, 0, u(u"世界卫生日")},
        {4, 22, 0, u(u"世界地球日")},
        {5, 1, 1, u(u"劳动节")},
        {5, 4, 0, u(u"青年节")},
        {5, 12, 0, u(u"08'汶川地震 护士节")},
        {5, 31, 0, u(u"世界无烟日")},
        {5, 8, 0, u(u"世界红十字日")},
        {5, 12, 0, u(u"国际护士节")},
        {6, 1, 0, u(u"儿童节")},
        {6, 5, 0, u(u"世界环境保护日")},
        {6, 26, 0, u(u"国际禁毒日")},
        {7, 1, 0, u(u"建党节 香港回归纪念 世界建筑日")},
        {7, 11, 0, u(u"世界人口日")},
        {8, 1, 0, u(u"建军节")},
        {8, 8, 0, u(u"中国男子节 父亲节")},
        {8, 15, 0, u(u"抗日战争胜利纪念")},
        {9, 9, 0, u(u"毛泽东逝世纪念")},
        {9, 10, 0, u(u"教师节")},
        {9, 18, 0, u(u"九\u00B7一八事变纪念日")},
        {9, 28, 0, u(u"孔子诞辰")},
        {9, 20, 0, u(u"国际爱牙日")},
        {9, 27, 0, u(u"世界旅游日")},
        {10, 1, 0, u(u"国庆节 国际音乐日")},
        {10, 2, 1, u(u"国庆节假日")},
        {10, 3, 1, u(u"国庆节假日")},
        {10, 6, 0, u(u"老人节")},
        {10, 24, 0, u(u"联合国日")},
        {11, 12, 0, u(u"孙中山诞辰纪念")},
        {11, 1, 0, u(u"国际旅游电影节")},
        {11, 8, 0, u(u"中国记者日")},
        {11, 10, 0, u(u"世界青年日")},
        {11, 14, 0, u(u"世界糖尿病日")},
        {11, 17, 0, u(u"世界学生节")},
        {12, 1, 0, u(u"世界艾滋病日")},
        {12, 3, 0, u(u"世界残疾人日")},
        {12, 20, 0, u(u"澳门回归纪念")},
        {12, 24, 0, u(u"平安夜")},
        {12, 25, 0, u(u"圣诞节")},
        {12, 26, 0, u(u"毛泽东诞辰纪念")},
        {12, 9, 0, u(u"世界足球日")},
        {12, 10, 0, u(u"世界人权日")},
        {12, 13, 0, u(u"南京大屠杀纪念日")},
        {9, 3, 0, u(u"抗日战争胜利日")},
        {9, 17, 0, u(u"国际和平日")},
        {9, 20, 0, u(u"全国爱牙日")},
        {10, 8, 0, u(u"全国高血压日")},
        {10, 15, 0, u(u"国际盲人节(白手杖日)")},
        {10, 16, 0, u(u"世界粮食日")},
        {10, 31, 0, u(u"万圣节")},
    }};
    LunarHolidays = {{
        {1, 1, 1, u(u"春节")},
        {1, 15, 0, u(u"元宵节")},
        {5, 5, 1, u(u"端午节")},
        {7, 7, 0, u(u"七夕")},
        {7, 15, 0, u(u"中元节")},
        {8, 15, 1, u(u"中秋节")},
        {9, 9, 0, u(u"重阳节")},
        {12, 8, 0, u(u"腊八节")},
        {12, 24, 0, u(u"小年")},
    }};
    // Month, week count, weekday (1 Sunday .. 7 Saturday).
    WeekdayHolidays = {{
        {5, 2, 1, u(u"国际母亲节")},
        {5, 3, 1, u(u"全国助残日")},
        {6, 3, 1, u(u"父亲节")},
        {9, 3, 3, u(u"国际和平日")},
        {9, 4, 1, u(u"国际聋人节")},
        {10, 1, 2, u(u"国际住房日")},
        {10, 1, 4, u(u"国际减轻自然灾害日")},
        {11, 4, 5, u(u"感恩节")},
    }};
    // Single-bit masks used by BitIsSet.
    for (qint32 i = 0; i < 32; ++i)
        BitMasks[static_cast<size_t>(i)] = quint32(1) << i;
    // m_daysBeforeYear[y] counts the days from the table start through the end of the year before
    // FirstYear + y. A day offset therefore falls in year y when it lies above m_daysBeforeYear[y]
    // and at or below m_daysBeforeYear[y + 1].
    for (size_t y = 0; y < LunarYearLength.size(); ++y)
        m_daysBeforeYear[y + 1] = m_daysBeforeYear[y] + LunarYearLength[y];
    m_totalDays = m_daysBeforeYear[YearCount];
    // Each year gets the start offset of every month slot. The leap month takes the slot right
    // after its regular month, so with leap month 4 the slots run 1, 2, 3, 4, leap 4, 5 and on to
    // 12.
    for (qint32 year = FirstYear; year < FirstYear + YearCount; ++year) {
        auto& before = m_daysBeforeMonth[static_cast<size_t>(year - FirstYear)];
        const qint32 leap = LeapMonth(year);
        qint32 sum = 0;
        size_t slot = 0;
        for (qint32 n = 1; n <= 12; ++n) {
            before[slot++] = static_cast<qint16>(sum);
            sum += LunarMonthDays(year, n);
            if (n == leap) {
                before[slot++] = static_cast<qint16>(sum);
                sum += LeapMonthDays(year);
            }
        }
        // The slots past the last month hold the whole year: no day lies beyond them.
        while (slot < before.size())
            before[slot++] = static_cast<qint16>(sum);
    }
    // Each month and day takes the first of its rows: the rows are entered last to first.
    const auto firstRowOf = [](const auto& rows, std::array<std::array<qint8, 32>, 13>& rowOf) {
        for (auto& month : rowOf)
            month.fill(-1);
        for (size_t i = rows.size(); i-- > 0;)
            rowOf[static_cast<size_t>(rows[i].A)][static_cast<size_t>(rows[i].B)] = static_cast<qint8>(i);
    };
    firstRowOf(SolarHolidays, m_solarRowOf);
    firstRowOf(LunarHolidays, m_lunarRowOf);
    // Day texts, weekday names and the 60 cycle names are built once so the queries can return
    // references to them.
    for (qint32 day = 0; day < static_cast<qint32>(m_dayTexts.size()); ++day)
        m_dayTexts[static_cast<size_t>(day)] = dayText(day);
    const char16_t* weekdays[] = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
    for (size_t i = 0; i < m_weekdayNames.size(); ++i)
        m_weekdayNames[i] = u(weekdays[i]);
    // k % 10 and k % 12 step together, so each of the 60 pairs appears once, in cycle order.
    for (size_t k = 0; k < m_ganZhi.size(); ++k)
        m_ganZhi[k] = Stems[k % 10] + Branches[k % 12];
    m_newYearsEve = u(u"除夕");
}

qint32 clsDate::LunarYearDays(qint32 Year) const {
    // Year must lie from FirstYear to FirstYear + YearCount - 1; the index is not checked here.
    return LunarYearLength[static_cast<size_t>(Year - FirstYear)];
}

qint32 clsDate::LeapMonth(qint32 Year) const {
    return LunarInfo[static_cast<size_t>(Year - FirstYear)] & 0xF;
}

qint32 clsDate::LunarMonthDays(qint32 Year, qint32 Month) const {
    // Month 1 reads bit 15 and month 12 reads bit 4.
    return BitIsSet(static_cast<quint32>(LunarInfo[static_cast<size_t>(Year - FirstYear)]), 16 - Month) ? 30 : 29;
}

qint32 clsDate::LeapMonthDays(qint32 Year) const {
    if (LeapMonth(Year) == 0)
        return 0;
    return BitIsSet(static_cast<quint32>(LunarInfo[static_cast<size_t>(Year - FirstYear)]), 16) ? 30 : 29;
}

bool clsDate::BitIsSet(quint32 Value, qint32 Bit) const {
    if (Bit < 0 || Bit > 31)
        return false;
    return (Value & BitMasks[static_cast<size_t>(Bit)]) != 0;
}

QString clsDate::ChineseDigitName(QChar Digit) const {
    static const char16_t names[] = u"零一二三四五六七八九";
    // Non-digits, and digit values outside 0 to 9, fall back to the first name.
    const int d = Digit.isDigit() ? Digit.digitValue() : 0;
    return QString(QChar(names[d >= 0 && d <= 9 ? d : 0]));
}

bool clsDate::sInitDate(qint32 Year, qint32 Month, qint32 Day) {
    if (Year < FirstYear || Year > FirstYear + YearCount)
        return false;
    const qint64 julian = julianDayOf(Year, Month, Day);
    if (julian == 0)
        return false;
    // Offset 1 is the day after kBaseJulian, the first day of the first lunar year; offsets past
    // the table's total have no lunar date.
    const qint32 offset = static_cast<qint32>(julian - kBaseJulian);
    if (offset < 1 || offset > m_totalDays)
        return false;

    // The lunar year of the date set before when the day lies in it (the days of a month
    // mostly do), else the year from the mean year length, put right by a step or two.
    size_t y = m_lYear != 0 ? static_cast<size_t>(m_lYear - FirstYear) : 0;
    if (m_lYear == 0 || offset <= m_daysBeforeYear[y] || offset > m_daysBeforeYear[y + 1]) {
        // The guess assumes equal year lengths; the two loops then move it until the offset lies
        // inside year y.
        y = static_cast<size_t>((offset - 1) * YearCount / m_totalDays);
        while (y > 0 && m_daysBeforeYear[y] >= offset)
            --y;
        while (m_daysBeforeYear[y + 1] < offset)
            ++y;
    }

    m_sYear = Year;
    m_sMonth = Month;
    m_sDay = Day;
    SolarDate = QDate::fromJulianDay(julian);
    // Example 2000-01-01, day 2451545: 2451546 % 7 = 6, and adding 1 gives 7, Saturday.
    m_weekday = static_cast<qint32>((julian + 1) % 7) + 1;
    setDayOfLunarYear(FirstYear + static_cast<qint32>(y), offset - m_daysBeforeYear[y]);
    return true;
}

void clsDate::setDayOfLunarYear(qint32 year, qint32 dayOfYear) {
    const auto& before = m_daysBeforeMonth[static_cast<size_t>(year - FirstYear)];
    // No month has more than 30 days: the month slot (dayOfYear - 1) / 30 begins on or
    // before the day, and the day's own slot is at most a step or two further on.
    size_t slot = static_cast<size_t>((dayOfYear - 1) / 30);
    // Stops at the last slot whose start lies before the day. A year without a leap month never
    // reaches its filler slot, because that slot holds the year's total.
    while (slot + 1 < before.size() && before[slot + 1] < dayOfYear)
        ++slot;
    const qint32 leap = LeapMonth(year);
    const qint32 k = static_cast<qint32>(slot);
    m_lYear = year;
    m_dayOfYear = dayOfYear;
    m_isLeap = leap > 0 && k == leap;
    // Example with leap month 4: slot 3 is month 4, slot 4 is the leap fourth month, and slot 6 is
    // month 6.
    m_lMonth = leap == 0 || k < leap ? k + 1 : k;
    // before holds the days preceding the slot's month, so the resulting day of the month counts
    // from 1.
    m_lDay = dayOfYear - before[slot];
}

bool clsDate::lInitDate(qint32 Year, qint32 Month, qint32 Day, bool LeapFlag) {
    if (Year < FirstYear || Year >= FirstYear + YearCount || Month < 1 || Month > 12 || Day < 1)
        return false;
    const qint32 leap = LeapMonth(Year);
    // A leap flag is accepted only for the year's own leap month; any other flagged month fails
    // instead of falling back to the regular month.
    const bool isLeap = LeapFlag && Month == leap;
    if (LeapFlag && !isLeap)
        return false;
    if (Day > (isLeap ? LeapMonthDays(Year) : LunarMonthDays(Year, Month)))
        return false;

    qint64 sum = 0;
    // The days before the year are summed one year at a time from FirstYear, so later years take
    // longer.
    for (qint32 y = FirstYear; y < Year; ++y)
        sum += LunarYearDays(y);
    const qint64 yearsBefore = sum;
    // A leap month follows its regular month, so a date in it counts regular months 1 to Month. A
    // regular month after the leap month also counts the leap month's days.
    const qint32 lastRegular = isLeap ? Month : Month - 1;
    for (qint32 m = 1; m <= lastRegular; ++m)
        sum += LunarMonthDays(Year, m);
    if (!isLeap && leap > 0 && leap < Month)
        sum += LeapMonthDays(Year);

    m_lYear = Year;
    m_lMonth = Month;
    m_lDay = Day;
    m_isLeap = isLeap;
    m_dayOfYear = static_cast<qint32>(sum - yearsBefore) + Day;
    // Example: the first day of the first month of FirstYear has sum 0, giving day kBaseJulian +
    // 1.
    SolarDate = QDate::fromJulianDay(kBaseJulian + sum + Day);
    m_weekday = weekdayOf(SolarDate);
    m_sYear = SolarDate.year();
    m_sMonth = SolarDate.month();
    m_sDay = SolarDate.day();
    return true;
}

const QString& clsDate::lSolarTerm() const {
    if (!SolarDate.isValid())
        return m_none;
    // The terms of a year are worked out once: the days of a year share them.
    if (m_termYear != m_sYear) {
        // The cache is keyed only by the solar year, and these members are rewritten from a const
        // method.
        m_termYearFirst = julianDayOf(m_sYear, 1, 1);
        m_termOfDay.fill(-1);
        const double yearMinutes = kTropicalYearMinutes * (m_sYear - FirstYear);
        for (size_t i = 0; i < SolarTermMinutes.size(); ++i) {
            // Example: for the first term with no whole years added, the total is 125 minutes,
            // which floors to day 0, kTermBaseJulian itself.
            const double minutes = std::round(kTermBaseMinutes + yearMinutes + SolarTermMinutes[i]);
            const qint64 whole = static_cast<qint64>(minutes);
            // Floor division: the calendar day of the instant, time of day dropped.
            qint64 termDay = whole / kMinutesPerDay;
            if (whole % kMinutesPerDay < 0)
                --termDay;
            const qint64 dayOfYear = kTermBaseJulian + termDay - m_termYearFirst;
            // When two terms fall on one day, the earlier term keeps that day; terms falling
            // outside the year's array are dropped.
            if (dayOfYear >= 0 && dayOfYear < static_cast<qint64>(m_termOfDay.size()) &&
                m_termOfDay[static_cast<size_t>(dayOfYear)] < 0)
                m_termOfDay[static_cast<size_t>(dayOfYear)] = static_cast<qint8>(i);
        }
        m_termYear = m_sYear;
    }
    // dayOfYear counts from 0 at 1 January of the solar year.
    const qint64 dayOfYear = SolarDate.toJulianDay() - m_termYearFirst;
    if (dayOfYear < 0 || dayOfYear >= static_cast<qint64>(m_termOfDay.size()))
        return m_none;
    const qint8 term = m_termOfDay[static_cast<size_t>(dayOfYear)];
    return term < 0 ? m_none : SolarTermNames[static_cast<size_t>(term)];
}

const QString& clsDate::wHoliday() const {
    if (!SolarDate.isValid())
        return m_none;
    // Sundays after the first of the month, up to and including the set day.
    const qint32 firstWeekday = weekdayOf(QDate(m_sYear, m_sMonth, 1));
    qint32 sundays = 0;
    for (qint32 d = 2; d <= m_sDay; ++d)
        if ((firstWeekday - 1 + d - 1) % 7 == 0)
            ++sundays;
    const QString* result = &m_none;
    // A row matches on month, weekday and the Sunday count; the loop does not stop, so the last
    // matching row wins.
    for (const HolidayRow& row : WeekdayHolidays)
        if (row.A == m_sMonth && row.C == m_weekday && row.B == sundays)
            result = &row.Text;
    return *result;
}

const QString& clsDate::lHoliday() const {
    if (m_lYear == 0)
        return m_none;
    // The last day of the lunar year is New Year's Eve, found inside the year's own table
    // entry rather than by looking at the following day.
    if (m_lMonth == 12 && !m_isLeap && m_dayOfYear == LunarYearDays(m_lYear))
        return m_newYearsEve;
    // Indexed by lunar month and day only, so a leap month shares its regular month's holidays.
    const qint8 i = m_lunarRowOf[static_cast<size_t>(m_lMonth)][static_cast<size_t>(m_lDay)];
    return i < 0 ? m_none : LunarHolidays[static_cast<size_t>(i)].Text;
}

const clsDate::HolidayRow* clsDate::solarRow() const {
    // Guards the array index when no valid solar date has been set.
    if (m_sMonth < 1 || m_sMonth > 12 || m_sDay < 1 || m_sDay > 31)
        return nullptr;
    const qint8 i = m_solarRowOf[static_cast<size_t>(m_sMonth)][static_cast<size_t>(m_sDay)];
    return i < 0 ? nullptr : &SolarHolidays[static_cast<size_t>(i)];
}

const QString& clsDate::sHoliday() const {
    const HolidayRow* row = solarRow();
    return row ? row->Text : m_none;
}

bool clsDate::sHolidayRecess() const {
    const HolidayRow* row = solarRow();
    // The recess flag is column C of the matching solar row being 1.
    return row && row->C == 1;
}

const QString& clsDate::sWeekDayStr() const {
    // A weekday below 1 gives the empty text.
    return m_weekday >= 1 ? m_weekdayNames[static_cast<size_t>(m_weekday - 1)] : m_none;
}

bool clsDate::IsToday(qint32 Year, qint32 Month, qint32 Day) const {
    // Compares against the current date as ClockNow reports it.
    const QDate today = ClockNow().date();
    return today.year() == Year && today.month() == Month && today.day() == Day;
}

QString clsDate::Era(qint32 Year) const {
    const QString year = u(u"年");
    const QString first = u(u"元年");
    auto count = [&](qint32 n) { return UpNumber(QString::number(n)); };
    // Year ranges map to eras counted from each era's first year, which gets its own first-year
    // word; for example, 1920 gives the third era with count 9. After 1949 the text counts the
    // years since 1949, except for 2000.
    if (Year <= 1873)
        return u(u"未知");
    if (Year <= 1908) {
        const QString era = u(u"清朝光绪");
        return Year == 1874 ? era + first : era + count(Year - 1873) + year;
    }
    if (Year <= 1911) {
        const QString era = u(u"清朝宣统");
        return Year == 1909 ? era + first : era + count(Year - 1908) + year;
    }
    if (Year <= 1948) {
        const QString era = u(u"中华民国");
        return Year == 1912 ? era + first : era + count(Year - 1911) + year;
    }
    if (Year == 1949)
        return u(u"中华人民共和国成立了");
    if (Year == 2000)
        return u(u"千禧年");
    return u(u"中华人民共和国成立") + count(Year - 1949) + u(u"周年");
}

const QString& clsDate::GanZhi(qint32 Year) const {
    if (Year < 1864)
        return m_none;
    // The cycle restarts every 60 years from 1864; for example, 2024 gives index 40, which is
    // Stems[0] with Branches[4].
    return m_ganZhi[static_cast<size_t>((Year - 1864) % 60)];
}

const QString& clsDate::YearAttribute(qint32 Year) const {
    if (Year < 1900)
        return m_none;
    // Example 2024: 124 % 12 = 4, giving Animals[4].
    return Animals[static_cast<size_t>((Year - 1900) % 12)];
}

QString clsDate::UpNumber(const QString& Digits) const {
    const QString digits = Digits.trimmed();
    if (digits.isEmpty())
        return QString();
    const QString zero = u(u"零");
    const QString wan = u(u"万");
    const QString yi = u(u"亿");
    QString text;
    // Digits are read from the right, with pos 1 as the units. A multiplier is added by position.
    // Zeros become one zero character unless the text already starts with a zero or a group
    // marker. Example "2024" builds 四, then 二十四, then 零二十四 and finally 二千零二十四.
    for (qsizetype pos = 1; pos <= digits.size(); ++pos) {
        const QChar c = digits.at(digits.size() - pos);
        const bool isZero = !c.isDigit() || c.digitValue() == 0;
        QString piece;
        if (!isZero) {
            piece = ChineseDigitName(c);
            switch (pos) {
            case 2: case 6: piece += u(u"十"); break;
            case 3: case 7: piece += u(u"百"); break;
            case 4: case 8: piece += u(u"千"); break;
            case 5: piece += wan; break;
            case 9: piece += yi; break;
            default: break;
            }
        } else if (pos == 5) {
            piece = wan;
        } else if (pos == 9) {
            piece = yi;
        } else if (pos != 1) {
            piece = zero;
            if (text.startsWith(zero) || text.startsWith(wan) || text.startsWith(yi))
                piece.clear();
        }
        text.prepend(piece);
    }
    return text;
}

const QString& clsDate::CDayStr(qint32 Day) const {
    if (Day < 0 || Day >= static_cast<qint32>(m_dayTexts.size()))
        return m_none;
    return m_dayTexts[static_cast<size_t>(Day)];
}

QString clsDate::dayText(qint32 Day) const {
    // Tens whose unit is 0 are spelled out, because DigitNames[0] is not a zero. Other days join
    // TensNames[Day / 10] and DigitNames[Day % 10]; for example, 21 gives TensNames[2] +
    // DigitNames[1].
    switch (Day) {
    case 0: return QString();
    case 10: return u(u"初十");
    case 20: return u(u"二十");
    case 30: return u(u"三十");
    default: break;
    }
    if (Day < 0 || Day > 39)
        return QString();
    return TensNames[static_cast<size_t>(Day / 10)] + DigitNames[static_cast<size_t>(Day % 10)];
}

qint32 clsDate::starSign(qint32 Month, qint32 Day) const {
    // Checked against the leap year 2000, so 29 February is accepted.
    if (!QDate(2000, Month, Day).isValid())
        return -1;
    // The first day of each sign, month * 100 + day, in the order of the names; the tenth
    // sign runs over the turn of the year.
    static const qint32 starts[] = {321, 420, 521, 622, 723, 823, 923, 1024, 1122, 1222, 120, 219};
    const qint32 md = Month * 100 + Day;
    // The ranges that cross the turn of the year are settled first. Other dates take the last of
    // starts[1..8] that is not after them, or 0 before 4-20. Example 7-30: 730 passes 420, 521,
    // 622 and 723, giving 4.
    if (md >= 1222 || md < 120)
        return 9;
    if (md < 219)
        return 10;
    if (md < 321)
        return 11;
    qint32 sign = 0;
    for (qint32 i = 1; i <= 8; ++i)
        if (md >= starts[i])
            sign = i;
    return sign;
}

QString clsDate::Constellation(qint32 Month, qint32 Day) const {
    static const char16_t* names[] = {u"山羊", u"金牛", u"双子", u"巨蟹", u"狮子", u"处女",
                                      u"天平", u"天蝎", u"射手", u"摩蝎", u"水瓶", u"双鱼"};
    const qint32 i = starSign(Month, Day);
    // An invalid date gives an empty string.
    return i < 0 ? QString() : u(names[i]);
}

QString clsDate::Constellation2(qint32 Month, qint32 Day) const {
    static const char16_t* traits[] = {
        u"阳性、火象星座，守护行星：火星",
        u"阴性、地象星座，守护行星：金星",
        u"阳性、风象星座，守护行星：水星",
        u"阴性、水象星座守护行星：月亮",
        u"阳性、火象星座，守护行星：太阳",
        u"阴性、土象星座，守护行星：水星",
        u"阳性、风象星座，守护行星：金星",
        u"阴性、水象星座，守护行星：冥王星(传统上为火星)",
        u"阳性、火象星座，守护行星：木星",
        u"阴性、土象星座，守护行星：土星",
        u"阳性、风象星座,守护行星：天王星(传统上为土星)",
        u"阴性、水象星座，守护行星：海王星",
    };
    const qint32 i = starSign(Month, Day);
    return i < 0 ? QString() : u(traits[i]);
}

} // namespace qv
