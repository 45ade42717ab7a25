// The lunar calendar: fixed points, holidays, solar terms, year and day texts, and the
// whole table range checked day by day against ICU's astronomical Chinese calendar.
#include "common/B_StrFunctions.h"
#include "output/clsDate.h"

#include <QDate>
#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>
#include <vector>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

using namespace qv;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

struct LunarCase {
    QDate solar;
    qint32 year, month, day;
    bool leap;
    const char16_t* holiday;
};

TEST(clsDate, FixedPointsAndLeapMonths) {
    const LunarCase cases[] = {
        {QDate(1900, 1, 31), 1900, 1, 1, false, u"春节"},
        {QDate(2050, 1, 22), 2049, 12, 29, false, u"除夕"},
        {QDate(2024, 2, 10), 2024, 1, 1, false, u"春节"},
        {QDate(2024, 2, 9), 2023, 12, 30, false, u"除夕"},
        {QDate(2023, 3, 21), 2023, 2, 30, false, u""},
        {QDate(2023, 3, 22), 2023, 2, 1, true, u""},
        {QDate(2020, 5, 23), 2020, 4, 1, true, u""},
        {QDate(1906, 5, 23), 1906, 4, 1, true, u""},
        // Lunar 2020-12-29 is not the year's last day: the twelfth month has 30 days.
        {QDate(2021, 2, 10), 2020, 12, 29, false, u""},
        {QDate(2021, 2, 11), 2020, 12, 30, false, u"除夕"},
        // A leap month takes the regular month's holidays: leap fifth month of 2009.
        {QDate(2009, 5, 28), 2009, 5, 5, false, u"端午节"},
        {QDate(2009, 6, 27), 2009, 5, 5, true, u"端午节"},
        {QDate(2024, 9, 17), 2024, 8, 15, false, u"中秋节"},
    };
    clsDate d;
    for (const LunarCase& c : cases) {
        SCOPED_TRACE(c.solar.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(d.sInitDate(c.solar.year(), c.solar.month(), c.solar.day()));
        EXPECT_EQ(d.lYear(), c.year);
        EXPECT_EQ(d.lMonth(), c.month);
        EXPECT_EQ(d.lDay(), c.day);
        EXPECT_EQ(d.IsLeap(), c.leap);
        EXPECT_EQ(d.lHoliday(), s(c.holiday));
        // Reading never moves the state: the next reader answers for the same day.
        EXPECT_EQ(d.sYear(), c.solar.year());
        EXPECT_EQ(d.sDay(), c.solar.day());
        EXPECT_EQ(d.lDay(), c.day);
    }
}

TEST(clsDate, OutsideTheTableIsRefusedAndKeepsTheState) {
    clsDate d;
    ASSERT_TRUE(d.sInitDate(2024, 2, 10));
    EXPECT_FALSE(d.sInitDate(1900, 1, 30));
    EXPECT_FALSE(d.sInitDate(2050, 1, 23));
    EXPECT_FALSE(d.sInitDate(2023, 2, 29));
    EXPECT_FALSE(d.lInitDate(1899, 1, 1, false));
    EXPECT_FALSE(d.lInitDate(2050, 1, 1, false));
    EXPECT_FALSE(d.lInitDate(2024, 1, 31, false));
    EXPECT_FALSE(d.lInitDate(2024, 4, 1, true)); // 2024 has no leap month
    EXPECT_EQ(d.sYear(), 2024);
    EXPECT_EQ(d.lMonth(), 1);
    EXPECT_EQ(d.lDay(), 1);
    EXPECT_TRUE(d.lInitDate(2049, 12, 29, false));
    EXPECT_EQ(QDate(d.sYear(), d.sMonth(), d.sDay()), QDate(2050, 1, 22));
    EXPECT_EQ(d.lHoliday(), s(u"除夕"));
    EXPECT_TRUE(d.lInitDate(2023, 2, 1, true));
    EXPECT_EQ(QDate(d.sYear(), d.sMonth(), d.sDay()), QDate(2023, 3, 22));
}

// The solar-term day does not depend on the machine's time zone.
TEST(clsDate, SolarTermsInEveryZone) {
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        clsDate d;
        const struct {
            QDate day;
            const char16_t* term;
        } cases[] = {
            {QDate(2024, 2, 4), u"立春"}, {QDate(2025, 2, 3), u"立春"}, {QDate(2024, 12, 21), u"冬至"},
            {QDate(2024, 2, 5), u""},     {QDate(1901, 1, 6), u"小寒"}, {QDate(2024, 6, 21), u"夏至"},
        };
        for (const auto& c : cases) {
            ASSERT_TRUE(d.sInitDate(c.day.year(), c.day.month(), c.day.day()));
            EXPECT_EQ(d.lSolarTerm(), s(c.term)) << c.day.toString(Qt::ISODate).toStdString();
        }
    }
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(clsDate, GregorianAndWeekdayHolidays) {
    clsDate d;
    const struct {
        QDate day;
        const char16_t* text;
        bool dayOff;
    } cases[] = {
        {QDate(2024, 5, 12), u"08'汶川地震 护士节", false},
        {QDate(2024, 9, 20), u"国际爱牙日", false},
        {QDate(2024, 1, 1), u"元旦", true},
        {QDate(2024, 5, 1), u"劳动节", true},
        {QDate(2024, 10, 1), u"国庆节 国际音乐日", false},
        {QDate(2024, 10, 2), u"国庆节假日", true},
        {QDate(2024, 10, 3), u"国庆节假日", true},
        {QDate(2024, 9, 18), u"九\u00B7一八事变纪念日", false},
        {QDate(2024, 10, 15), u"国际盲人节(白手杖日)", false},
        {QDate(2024, 5, 13), u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(d.sInitDate(c.day.year(), c.day.month(), c.day.day()));
        EXPECT_EQ(d.sHoliday(), s(c.text));
        EXPECT_EQ(d.sHolidayRecess(), c.dayOff);
    }
    const struct {
        QDate day;
        const char16_t* text;
    } weekdays[] = {
        {QDate(2024, 5, 12), u"国际母亲节"}, {QDate(2024, 11, 28), u"感恩节"},
        {QDate(2024, 5, 19), u"全国助残日"}, {QDate(2024, 5, 5), u""},
        {QDate(2024, 11, 21), u""},
    };
    for (const auto& c : weekdays) {
        ASSERT_TRUE(d.sInitDate(c.day.year(), c.day.month(), c.day.day()));
        EXPECT_EQ(d.wHoliday(), s(c.text)) << c.day.toString(Qt::ISODate).toStdString();
    }
    ASSERT_TRUE(d.sInitDate(2024, 5, 12));
    EXPECT_EQ(d.sWeekDay(), 1);
    EXPECT_EQ(d.sWeekDayStr(), s(u"星期日"));
    ASSERT_TRUE(d.sInitDate(2024, 5, 18));
    EXPECT_EQ(d.sWeekDay(), 7);
    EXPECT_EQ(d.sWeekDayStr(), s(u"星期六"));
}

TEST(clsDate, YearAndDayTexts) {
    clsDate d;
    const struct {
        qint32 year;
        const char16_t* ganZhi;
    } ganZhi[] = {{1864, u"甲子"}, {1924, u"甲子"}, {1984, u"甲子"}, {2024, u"甲辰"}, {1863, u""}};
    for (const auto& c : ganZhi)
        EXPECT_EQ(d.GanZhi(c.year), s(c.ganZhi)) << c.year;
    const struct {
        qint32 year;
        const char16_t* animal;
    } animals[] = {{1900, u"鼠"}, {1911, u"猪"}, {2024, u"龙"}, {1899, u""}};
    for (const auto& c : animals)
        EXPECT_EQ(d.YearAttribute(c.year), s(c.animal)) << c.year;
    const struct {
        qint32 day;
        const char16_t* text;
    } days[] = {{0, u""},      {1, u"初一"},  {10, u"初十"}, {11, u"十一"}, {15, u"十五"},
                {20, u"二十"}, {21, u"廿一"}, {29, u"廿九"}, {30, u"三十"}};
    for (const auto& c : days)
        EXPECT_EQ(d.CDayStr(c.day), s(c.text)) << c.day;
    const struct {
        const char* digits;
        const char16_t* text;
    } numbers[] = {{"105", u"一百零五"}, {"10", u"一十"},   {"100", u"一百零"}, {"", u""},
                   {"  ", u""},          {"75", u"七十五"}, {"100005", u"一十万零五"}};
    for (const auto& c : numbers)
        EXPECT_EQ(d.UpNumber(QString::fromLatin1(c.digits)), s(c.text)) << c.digits;
    const struct {
        qint32 year;
        const char16_t* text;
    } eras[] = {
        {1873, u"未知"},
        {1874, u"清朝光绪元年"},
        {1875, u"清朝光绪二年"},
        {1909, u"清朝宣统元年"},
        {1910, u"清朝宣统二年"},
        {1911, u"清朝宣统三年"},
        {1912, u"中华民国元年"},
        {1913, u"中华民国二年"},
        {1949, u"中华人民共和国成立了"},
        {2000, u"千禧年"},
        {2024, u"中华人民共和国成立七十五周年"},
    };
    for (const auto& c : eras)
        EXPECT_EQ(d.Era(c.year), s(c.text)) << c.year;
}

TEST(clsDate, StarSignsAndToday) {
    clsDate d;
    const struct {
        qint32 month, day;
        const char16_t* name;
    } signs[] = {{3, 21, u"山羊"}, {4, 19, u"山羊"}, {4, 20, u"金牛"}, {12, 22, u"摩蝎"}, {1, 19, u"摩蝎"},
                 {1, 20, u"水瓶"}, {2, 29, u"双鱼"}, {3, 20, u"双鱼"}, {11, 22, u"射手"}, {2, 30, u""}};
    for (const auto& c : signs)
        EXPECT_EQ(d.Constellation(c.month, c.day), s(c.name)) << c.month << "-" << c.day;
    EXPECT_EQ(d.Constellation2(10, 30), s(u"阴性、水象星座，守护行星：冥王星(传统上为火星)"));
    EXPECT_EQ(d.Constellation2(7, 1), s(u"阴性、水象星座守护行星：月亮"));

    SetClock([] { return QDateTime(QDate(2024, 5, 12), QTime(23, 59, 59)); });
    EXPECT_TRUE(d.IsToday(2024, 5, 12));
    EXPECT_FALSE(d.IsToday(2024, 5, 13));
    SetClock(nullptr);
}

// ---- the whole range against ICU's Chinese calendar, computed from astronomy ----

struct IcuLunar {
    qint32 year, month, day;
    bool leap;
};

class IcuChinese {
public:
    IcuChinese() {
        UErrorCode status = U_ZERO_ERROR;
        m_cal.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"),
                                                  icu::Locale("zh_CN@calendar=chinese"), status));
        ok = U_SUCCESS(status) && m_cal;
    }
    IcuLunar at(const QDate& day) {
        UErrorCode status = U_ZERO_ERROR;
        // Noon UTC of the day, the calendar itself in UTC: its fields are that day's.
        const double ms = (static_cast<double>(day.toJulianDay() - 2440588) * 86400.0 + 43200.0) * 1000.0;
        m_cal->setTime(ms, status);
        const qint32 cycleYear = m_cal->get(UCAL_EXTENDED_YEAR, status);
        IcuLunar r{cycleYear - 2637, m_cal->get(UCAL_MONTH, status) + 1, m_cal->get(UCAL_DATE, status),
                   m_cal->get(UCAL_IS_LEAP_MONTH, status) != 0};
        return U_SUCCESS(status) ? r : IcuLunar{0, 0, 0, false};
    }
    bool ok = false;

private:
    std::unique_ptr<icu::Calendar> m_cal;
};

TEST(clsDate, WholeRangeAgainstIcuAndBack) {
    IcuChinese icu;
    ASSERT_TRUE(icu.ok);
    // Lunar months (year, month, leap) of the table where the two calendars part. Where a new
    // moon or a principal term falls within minutes of midnight in Beijing, the published
    // almanac and ICU's lower-precision astronomy put the month's first day, or the leap
    // month, a day or a month apart (1917, 1922, 1933, 1954, 1955, 1987, 1996, 1998, 2012,
    // 2018, 2027, 2029/2030). In 2033 the table has a leap seventh month where astronomy
    // gives a leap eleventh month. The table is kept as published.
    const std::set<std::tuple<qint32, qint32, bool>> knownMonths = {
        {1917, 2, true},   {1917, 3, false},  {1922, 5, true},   {1922, 6, false},  {1933, 6, false},
        {1954, 1, false},  {1955, 2, false},  {1987, 6, true},   {1987, 7, false},  {1996, 6, false},
        {1996, 8, false},  {1998, 12, false}, {2012, 7, false},  {2018, 9, false},  {2018, 10, false},
        {2027, 1, false},  {2029, 12, false}, {2030, 1, false},  {2033, 7, true},   {2033, 8, false},
        {2033, 9, false},  {2033, 10, false}, {2033, 11, false},
    };
    clsDate d;
    clsDate back;
    std::set<std::tuple<qint32, qint32, bool>> differing;
    const QDate first(1900, 1, 31);
    const QDate last(2050, 1, 22);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        ASSERT_TRUE(d.sInitDate(day.year(), day.month(), day.day()));
        const IcuLunar want = icu.at(day);
        if (want.year != d.lYear() || want.month != d.lMonth() || want.day != d.lDay() || want.leap != d.IsLeap()) {
            const std::tuple<qint32, qint32, bool> month{d.lYear(), d.lMonth(), d.IsLeap()};
            differing.insert(month);
            if (!knownMonths.count(month))
                ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << ": table " << d.lYear() << "-"
                              << (d.IsLeap() ? "leap " : "") << d.lMonth() << "-" << d.lDay() << ", ICU "
                              << want.year << "-" << (want.leap ? "leap " : "") << want.month << "-" << want.day;
        }
        ASSERT_TRUE(back.lInitDate(d.lYear(), d.lMonth(), d.lDay(), d.IsLeap()));
        ASSERT_EQ(QDate(back.sYear(), back.sMonth(), back.sDay()), day);
    }
    // A month that agrees now is taken off the list.
    EXPECT_EQ(differing, knownMonths);
}

// A day is counted on from the day set before when it lies near it: whatever came before
// (a day just before or after, across a lunar new year, far away, a refused day, a lunar
// date), every reader answers as a fresh instance does.
TEST(clsDate, AnswersDoNotDependOnTheDaySetBefore) {
    const QDate days[] = {
        QDate(2024, 2, 9),  QDate(2024, 2, 10), QDate(2024, 2, 8),  QDate(2025, 1, 28), QDate(2025, 1, 29),
        QDate(2023, 3, 21), QDate(2023, 3, 22), QDate(2023, 4, 19), QDate(2023, 4, 20), QDate(1900, 1, 31),
        QDate(1901, 2, 18), QDate(1901, 2, 19), QDate(2050, 1, 22), QDate(2049, 2, 1),  QDate(2050, 1, 21),
        QDate(2024, 12, 21), QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2022, 2, 1), QDate(2024, 2, 4),
    };
    clsDate stepped;
    for (size_t i = 0; i < std::size(days); ++i) {
        const QDate& day = days[i];
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        // Between some days, a refused day and a lunar date.
        if (i % 5 == 4) {
            EXPECT_FALSE(stepped.sInitDate(2050, 1, 23));
        }
        if (i % 7 == 6) {
            ASSERT_TRUE(stepped.lInitDate(1980, 6, 1, false));
        }
        clsDate fresh;
        ASSERT_TRUE(fresh.sInitDate(day.year(), day.month(), day.day()));
        ASSERT_TRUE(stepped.sInitDate(day.year(), day.month(), day.day()));
        EXPECT_EQ(stepped.lYear(), fresh.lYear());
        EXPECT_EQ(stepped.lMonth(), fresh.lMonth());
        EXPECT_EQ(stepped.lDay(), fresh.lDay());
        EXPECT_EQ(stepped.IsLeap(), fresh.IsLeap());
        EXPECT_EQ(stepped.lHoliday(), fresh.lHoliday());
        EXPECT_EQ(stepped.lSolarTerm(), fresh.lSolarTerm());
        EXPECT_EQ(stepped.sHoliday(), fresh.sHoliday());
    }
    // Every day of the table backwards, each from the day after it.
    clsDate back;
    clsDate fresh;
    for (QDate day(2050, 1, 22); day >= QDate(1900, 1, 31); day = day.addDays(-1)) {
        ASSERT_TRUE(back.sInitDate(day.year(), day.month(), day.day()));
        ASSERT_TRUE(fresh.lInitDate(back.lYear(), back.lMonth(), back.lDay(), back.IsLeap()));
        ASSERT_EQ(QDate(fresh.sYear(), fresh.sMonth(), fresh.sDay()), day);
    }
}

// Every day of the table against the long reckoning the lunar table is defined by: the
// days since 1900-01-30 less whole lunar years from 1900 on, then less whole months in
// their order (a leap month right after its regular month), the month lengths read back
// through lInitDate. sInitDate looks the year and month up in sums it keeps; any fault
// in those sums shows here. On the way: the weekday, the solar terms (24 a year, two a
// month, in their order) and the lunar holidays read from their lookup tables.
TEST(clsDate, LookedUpDatesMatchTheLongReckoning) {
    struct Month {
        qint32 month;
        bool leap;
        qint32 days;
    };
    clsDate probe;
    std::vector<std::vector<Month>> years;
    std::vector<qint32> yearDays;
    for (qint32 y = clsDate::FirstYear; y < clsDate::FirstYear + clsDate::YearCount; ++y) {
        std::vector<Month> months;
        for (qint32 m = 1; m <= 12; ++m) {
            months.push_back({m, false, probe.lInitDate(y, m, 30, false) ? 30 : 29});
            if (probe.lInitDate(y, m, 1, true))
                months.push_back({m, true, probe.lInitDate(y, m, 30, true) ? 30 : 29});
        }
        qint32 sum = 0;
        for (const Month& month : months)
            sum += month.days;
        years.push_back(months);
        yearDays.push_back(sum);
    }
    const char16_t* terms[] = {u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分", u"清明", u"谷雨",
                               u"立夏", u"小满", u"芒种", u"夏至", u"小暑", u"大暑", u"立秋", u"处暑",
                               u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至"};
    const struct {
        qint32 month, day;
        const char16_t* name;
    } lunarHolidays[] = {{1, 1, u"春节"},    {1, 15, u"元宵节"}, {5, 5, u"端午节"},  {7, 7, u"七夕"},  {7, 15, u"中元节"},
                         {8, 15, u"中秋节"}, {9, 9, u"重阳节"},  {12, 8, u"腊八节"}, {12, 24, u"小年"}};

    clsDate d;
    const QDate base(1900, 1, 30);
    QStringList yearTerms;
    for (QDate day(1900, 1, 31); day <= QDate(2050, 1, 22); day = day.addDays(1)) {
        qint32 left = static_cast<qint32>(base.daysTo(day));
        size_t y = 0;
        while (left > yearDays[y])
            left -= yearDays[y++];
        const bool lastOfYear = left == yearDays[y];
        size_t k = 0;
        while (left > years[y][k].days)
            left -= years[y][k++].days;
        const Month& month = years[y][k];

        ASSERT_TRUE(d.sInitDate(day.year(), day.month(), day.day()));
        ASSERT_EQ(d.lYear(), clsDate::FirstYear + static_cast<qint32>(y)) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(d.lMonth(), month.month) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(d.IsLeap(), month.leap) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(d.lDay(), left) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(d.sWeekDay(), day.dayOfWeek() % 7 + 1) << day.toString(Qt::ISODate).toStdString();

        QString holiday;
        if (lastOfYear && month.month == 12 && !month.leap)
            holiday = s(u"除夕");
        else
            for (const auto& h : lunarHolidays)
                if (h.month == month.month && h.day == left)
                    holiday = s(h.name);
        ASSERT_EQ(d.lHoliday(), holiday) << day.toString(Qt::ISODate).toStdString();

        const QString term = d.lSolarTerm();
        if (!term.isEmpty()) {
            const size_t i = static_cast<size_t>(yearTerms.size()) + (day.year() == 1900 ? 2 : 0);
            EXPECT_EQ(day.month(), static_cast<int>(i / 2 + 1)) << day.toString(Qt::ISODate).toStdString();
            yearTerms << term;
        }
        if (day.month() == 12 && day.day() == 31) {
            // 1900's first two terms fall before the table begins.
            QStringList want;
            for (size_t i = day.year() == 1900 ? 2 : 0; i < std::size(terms); ++i)
                want << s(terms[i]);
            EXPECT_EQ(yearTerms, want) << day.year();
            yearTerms.clear();
        }
    }
    EXPECT_EQ(yearTerms, QStringList({s(terms[0]), s(terms[1])}));
}

// The year lengths are stored, not computed: they must be the sums over the month bits.
TEST(clsDate, YearLengthsAreTheSumsOfTheirMonths) {
    clsDate d;
    qint64 total = 0;
    for (qint32 year = clsDate::FirstYear; year < clsDate::FirstYear + clsDate::YearCount; ++year) {
        ASSERT_TRUE(d.lInitDate(year, 1, 1, false));
        const QDate first(d.sYear(), d.sMonth(), d.sDay());
        const QDate next = year + 1 < clsDate::FirstYear + clsDate::YearCount
                               ? (d.lInitDate(year + 1, 1, 1, false), QDate(d.sYear(), d.sMonth(), d.sDay()))
                               : QDate(2050, 1, 23);
        total += first.daysTo(next);
        ASSERT_TRUE(d.sInitDate(next.addDays(-1).year(), next.addDays(-1).month(), next.addDays(-1).day()));
        EXPECT_EQ(d.lHoliday(), s(u"除夕")) << year;
    }
    EXPECT_EQ(total, 54779);
    ASSERT_TRUE(d.sInitDate(1900, 1, 31));
    ASSERT_TRUE(d.lInitDate(1900, 1, 1, false));
    EXPECT_EQ(QDate(d.sYear(), d.sMonth(), d.sDay()), QDate(1900, 1, 31));
}

} // namespace
