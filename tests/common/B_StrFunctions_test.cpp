/*
 * Tests the string helpers: a replaceable clock behind the time functions, splitting at a
 * separator, random strings, code page 936 checks, similarity scores, Chinese script conversion
 * and spelling numbers in Chinese. The Clock fixture installs a fixed instant through SetClock,
 * and TearDown removes it. Random tests reseed with Randomize so their draws repeat. The
 * range-warning test swaps in a scripted UI to capture the message box and then restores the
 * previous one.
 */
#include "common/B_StrFunctions.h"
#include "common/Rnd.h"
#include "support/ScriptedUi.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace qv;

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }

class Clock : public ::testing::Test {
protected:
    // Clearing the clock after each test keeps a fixed instant from leaking into the next test,
    // which would otherwise read it instead of the system time.
    void TearDown() override { SetClock(nullptr); }
    // The lambda captures t by value, so every read of the clock answers that same instant until
    // at is called again.
    void at(const QDateTime& t) {
        SetClock([t] { return t; });
    }
};
} // namespace

TEST_F(Clock, TimeStringIsFourteenLocalDigits) {
    at(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)));
    EXPECT_EQ(GetTimeString(), q("20260105070809"));
    at(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(GetTimeString(), q("19991231235959"));
}

// Eight o'clock on 1970-01-01 at UTC+8 is the epoch, so 0 shows the offset comes from the
// date-time's own zone. In the last case, 2024-03-01 12:00 at UTC-5 is 17:00 UTC, which is
// 1709251200 + 61200 = 1709312400 seconds.
TEST_F(Clock, UnixTimeIsTrueSecondsSince1970) {
    const QTimeZone chinaTime = QTimeZone(8 * 3600);
    at(QDateTime(QDate(1970, 1, 1), QTime(8, 0, 0), chinaTime));
    EXPECT_EQ(GetUnixTime(), 0);
    at(QDateTime(QDate(1970, 1, 1), QTime(8, 0, 1), chinaTime));
    EXPECT_EQ(GetUnixTime(), 1);
    // On any other zone the answer is still the real Unix time, not local time less 8 hours.
    at(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0), QTimeZone(-5 * 3600)));
    EXPECT_EQ(GetUnixTime(), 1709312400);
}

TEST_F(Clock, TodayIsTheDateOfTheSetClockOrTheSystemsOwn) {
    at(QDateTime(QDate(2024, 5, 6), QTime(23, 59, 59)));
    EXPECT_EQ(ClockToday(), QDate(2024, 5, 6));
    at(QDateTime(QDate(2024, 5, 7), QTime(0, 0, 1)));
    EXPECT_EQ(ClockToday(), QDate(2024, 5, 7)) << "a set clock is read every time";
    SetClock(nullptr);
    // The system date is read before and after ClockToday. Only when both reads agree has midnight
    // not passed in between, so the comparison is retried up to three times.
    for (int i = 0; i < 3; ++i) {
        const QDate before = QDate::currentDate();
        const QDate today = ClockToday();
        if (before == QDate::currentDate()) { // not across midnight
            EXPECT_EQ(today, before);
            break;
        }
    }
    EXPECT_EQ(ClockToday(), ClockToday());
}

// Before and After start as "B" and "A" so each case shows which outputs the call left alone. An
// empty part is never written, and an empty text or empty separator answers false.
TEST(SplitStrByFirst, WritesOnlyTheNonEmptyParts) {
    struct Case {
        const char* text;
        const char* sep;
        bool answer;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"ab,cd,ef", ",", true, "ab", "cd,ef"},
        {",x", ",", true, "B", "x"},        // Before untouched
        {"x,", ",", true, "x", "A"},        // After untouched
        {"a::b:c", "::", true, "a", "b:c"}, // several characters as a whole
        {"abc", ",", true, "B", "abc"},     // no separator: Tail is the whole text
        {"", ",", false, "B", "A"},
        {"abc", "", false, "B", "A"},
    };
    for (const Case& c : cases) {
        QString before = q("B"), after = q("A");
        EXPECT_EQ(SplitStrByFirst(q(c.text), q(c.sep), before, after), c.answer) << c.text;
        EXPECT_EQ(before, q(c.before)) << c.text;
        EXPECT_EQ(after, q(c.after)) << c.text;
    }
}

// The seed 7 makes the draws repeat. A count of 0 answers an empty string, while -3 still answers
// exactly one character.
TEST(GetRandomString, CountsAndAlphabets) {
    Randomize(7);
    EXPECT_TRUE(QRegularExpression(q("^[0-9]{7}$")).match(GetRandomString(7, false)).hasMatch());
    EXPECT_TRUE(QRegularExpression(q("^[A-Z]{2}$")).match(GetRandomString(2, true)).hasMatch());
    EXPECT_EQ(GetRandomString(0, true), QString());
    EXPECT_EQ(GetRandomString(-3, true).size(), 1);
}

// 200 letters drawn back to back must hold more than 15 distinct ones. Reseeding with 42 twice
// must then give the same 20 digits.
TEST(GetRandomString, DrawsWithinOneTickDiffer) {
    // Reseeding from the clock before every character made a fast string one repeated letter.
    const QString s = GetRandomString(200, true);
    QSet<QChar> distinct(s.begin(), s.end());
    EXPECT_GT(distinct.size(), 15);
    Randomize(42);
    const QString a = GetRandomString(20, false);
    Randomize(42);
    EXPECT_EQ(GetRandomString(20, false), a);
}

// Each text is measured in code page 936 whatever the system locale. True comes only from
// characters that take two bytes; one-byte characters and characters replaced by a single "?"
// answer false.
TEST(HasDoubleByteChar, Cp936WhateverTheLocale) {
    EXPECT_FALSE(HasDoubleByteChar(QString()));
    EXPECT_FALSE(HasDoubleByteChar(q("abc")));
    EXPECT_TRUE(HasDoubleByteChar(q("ab中")));
    EXPECT_TRUE(HasDoubleByteChar(q("ａ")));   // full-width letter
    EXPECT_TRUE(HasDoubleByteChar(q("，")));   // full-width comma
    EXPECT_FALSE(HasDoubleByteChar(q("€")));   // one byte (0x80) in code page 936
    EXPECT_FALSE(HasDoubleByteChar(q("😀")));  // not representable: single-byte "?"
    EXPECT_FALSE(HasDoubleByteChar(q("ŉ")));   // not representable either
}

// The score is 1 minus the edit distance over the longer length, rounded to the given decimals
// with ties to even. For example, flaw/lawn has distance 2 of 4, giving 0.5, and abxdefg differs
// from abcdefg by 1 of 7, giving 0.857, which rounds to 0.86. Comparison is case-sensitive, so
// abc/ABC scores 0, and any empty text scores 0.
TEST(GetSimilarity, LevenshteinShareRoundedHalfEven) {
    EXPECT_FLOAT_EQ(GetSimilarity(q("flaw"), q("lawn"), 2), 0.5f);
    EXPECT_FLOAT_EQ(GetSimilarity(q("abcdefg"), q("abxdefg"), 2), 0.86f);
    EXPECT_FLOAT_EQ(GetSimilarity(q("same"), q("same"), 2), 1.0f);
    EXPECT_EQ(GetSimilarity(q("abc"), QString(), 2), 0.0f);
    EXPECT_EQ(GetSimilarity(QString(), QString(), 2), 0.0f);
    EXPECT_EQ(GetSimilarity(q("abc"), q("ABC"), 2), 0.0f);
    EXPECT_FLOAT_EQ(GetSimilarity(q("kitten"), q("sitting"), 4), 0.5714f); // distance 3 of 7
    EXPECT_FLOAT_EQ(GetSimilarity(q("ab"), q("abcdef"), 3), 0.333f);      // one text used up
    EXPECT_FLOAT_EQ(GetSimilarity(q("abcdefgh"), q("abcdxfgh"), 1), 0.9f); // 0.875 -> 0.9
    EXPECT_FLOAT_EQ(GetSimilarity(q("abcdefgh"), q("abcxyfgh"), 1), 0.8f); // 0.75 -> 0.8
    EXPECT_FLOAT_EQ(GetSimilarity(q("abcd"), q("abxy"), 0), 0.0f);         // 0.5 -> 0 (even)
}

// Mapping is one character for one, so the converted text keeps the input's length and ASCII
// passes through unchanged.
TEST(ChineseConversion, CharacterForCharacterLengthKept) {
    EXPECT_EQ(ToSimplifiedChinese(q("國語")), q("国语"));
    EXPECT_EQ(ToTraditionalChinese(q("国语")), q("國語"));
    const QString mixed = q("Ab1 發財了, 頭髮 OK!");
    const QString simple = ToSimplifiedChinese(mixed);
    EXPECT_EQ(simple, q("Ab1 发财了, 头发 OK!"));
    EXPECT_EQ(simple.size(), mixed.size());
    // Characters code page 936 cannot hold come back unchanged, never as "?".
    const QString outside = q("😀𠀀ŉ");
    EXPECT_EQ(ToSimplifiedChinese(outside), outside);
    EXPECT_EQ(ToTraditionalChinese(outside), outside);
    EXPECT_EQ(ToTraditionalChinese(q("abc 123")), q("abc 123"));
}

TEST(SpellNumberInChinese, PositionalAndDigitByDigit) {
    struct Case {
        double number;
        int style;
        bool digitByDigit;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, false, "○"},
        {10, 0, false, "一十"},
        {101, 0, false, "一百○一"},
        {10050, 0, false, "一万○五十"},
        {100000, 0, false, "一十万"},
        {100010000, 0, false, "一亿○一万"},
        {100000000, 0, false, "一亿"},
        {12.5, 0, false, "一十二点五"},
        {-3, 0, false, "[负数]三"},
        {1001, -1, false, "壹仟零壹"},
        {123456789, -1, false, "壹億贰仟叁佰肆拾伍萬陆仟柒佰捌拾玖"},
        {1.1, 1, false, "壹点壹"},
        {2024, 0, true, "二○二四"},
        {-3, 0, true, "[负]三"},
    };
    // Style 0 uses plain numerals and ○ for zero. Styles -1 and 1 use the formal numerals.
    // digitByDigit drops the place words. For 10050, one ○ stands for the empty thousands and
    // hundreds before 五十. Negatives get a bracketed prefix whose wording depends on the mode.
    for (const Case& c : cases)
        EXPECT_EQ(SpellNumberInChinese(c.number, static_cast<qint16>(c.style), c.digitByDigit), q(c.text))
            << c.number;
}

// 2e16 lies beyond the range a double holds exactly. Exactly one information box with this title
// is expected, after which spelling still goes on digit by digit.
TEST(SpellNumberInChinese, WarnsAboveTheExactRangeAndGoesOn) {
    auto* ui = new test::ScriptedUi;
    // SetUi hands ownership of the scripted UI to the platform and returns the one it replaces.
    // The raw pointer ui stays readable until the previous UI is put back at the end.
    auto previous = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
    const QString text = SpellNumberInChinese(2e16, 0, true);
    ASSERT_EQ(ui->calls.size(), 1u);
    EXPECT_EQ(ui->calls[0].title, q("老兄:天文数字啊"));
    EXPECT_EQ(ui->calls[0].style, platform::vbInformation);
    EXPECT_TRUE(ui->calls[0].text.startsWith(q("超出这个范围的数字,将会有四舍五入进位情况。     \n")));
    EXPECT_EQ(text, q("二○○○○○○○○○○○○○○○○"));
    platform::SetUi(std::move(previous));
}
