/*
 * Checks the string routines on worked cases: splicing text at a match, counting and masking
 * substrings, collapsing blanks and punctuation, writing Arabic numbers as Chinese numerals alone,
 * inside text and as money, and reading Chinese numerals back through their stages. Tests whose
 * routines may show a message run under UiFixture, which installs a scripted Ui that confirms at
 * once and records each message, then puts the previous Ui back.
 */
#include "text/C_StringWork.h"

#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }

// A scripted Ui for the tests of this file, so that a message box never blocks.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui = new test::ScriptedUi;
        ui->autoOk = true;
        // SetUi hands back the Ui it replaces; it is kept for TearDown, and ui stays a raw pointer
        // for checks after ownership passes.
        previous = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
    }
    void TearDown() override { platform::SetUi(std::move(previous)); }
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previous;
};
} // namespace

TEST(StringRoutines, ReplaceAtMatch) {
    const QString text = q("abcdef");
    // A match is start, length and matched text: {4, 2, "ef"} replaces the last two letters, an
    // empty replacement deletes, and length 0 at 3 inserts.
    EXPECT_EQ(ReplaceAtMatch(text, q("XY"), {0, 2, q("ab"), {}}), q("XYcdef"));
    EXPECT_EQ(ReplaceAtMatch(text, q("XY"), {4, 2, q("ef"), {}}), q("abcdXY"));
    EXPECT_EQ(ReplaceAtMatch(text, q(""), {2, 1, q("c"), {}}), q("abdef"));
    EXPECT_EQ(ReplaceAtMatch(text, q("-"), {3, 0, q(""), {}}), q("abc-def"));
}

TEST(StringRoutines, CountAndMask) {
    // Occurrences are counted without overlap: "aa" fits "aaaa" twice, not three times, and an
    // empty pattern counts 0.
    EXPECT_EQ(CountSubString(q("aaaa"), q("aa")), 2);
    EXPECT_EQ(CountSubString(q("aaaa"), q("")), 0);
    EXPECT_EQ(CountSubString(q("abc"), q("x")), 0);
    EXPECT_EQ(CountSubString(q("(1+(2))"), q("(")), 2);

    // Only the first "bc" is masked, by as many NUL characters as it has, so the length stays 6.
    EXPECT_EQ(MaskSubString(q("abcabc"), q("bc")), QString(QChar(u'a')) + QChar(0) + QChar(0) + q("abc"));
    EXPECT_EQ(MaskSubString(q("abcabc"), q("x")), q("abcabc"));
    EXPECT_EQ(MaskSubString(q("abcabc"), q("")), q("abcabc"));
}

TEST(StringRoutines, CollapseSpacesAndPunctuation) {
    struct Case {
        const char* text;
        const char* collapsed;
    };
    // The cases fit plain spaces at the ends being trimmed before blank runs collapse: " \t\t "
    // loses its outer spaces and its two tabs become one space.
    const Case cases[] = {
        {"\u3000a  b\t", " a b "}, // ends made from U+3000 and TAB stay as blanks
        {"  a   b  ", "a b"},
        {" \t\t ", " "},
        {"", ""},
        {"a\u3000\u3000b", "a b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollapseSpaces(q(c.text)), q(c.collapsed)) << c.text;

    EXPECT_EQ(PunctuationToSpaces(q("a,b;;c。d"), q(",;。")), q("a b c d"));
    // Each listed mark becomes a blank, runs of blanks become one space, and blanks at the ends
    // are dropped.
    EXPECT_EQ(PunctuationToSpaces(q(",a,"), q(",")), q("a")); // blanks made at the ends go
    EXPECT_EQ(PunctuationToSpaces(q("a  b"), q("")), q("a b"));
}

TEST_F(UiFixture, NumberToChinese) {
    struct Case {
        const char* text;
        bool simple;
        bool money;
        const char* chinese;
    };
    // In money form the fraction is cut after two places: "12.567" ends at 六分 and its 7 is
    // dropped.
    const Case cases[] = {
        {"0", true, false, "零"},
        {"10", true, false, "一十"},  // two characters: not shortened
        {"12", true, false, "十二"},
        {"20", true, false, "二十"},
        {"110", true, false, "一百一十"},
        {"1001", true, false, "一千零一"},
        {"10010", true, false, "一万零一十"},
        {"10000", true, false, "一万"},
        {"100000", true, false, "十万"},
        {"100000000", true, false, "一亿"},
        {"100010000", true, false, "一亿零一万"},
        {"1000000000000", true, false, "一兆"},
        {"007", true, false, "七"},
        {"3.14", true, false, "三点一四"},
        {"0.5", true, false, "零点五"},
        {"12.", true, false, "十二点"},
        {"12", false, false, "壹拾贰"},  // financial digits are not shortened
        {"3.14", false, false, "叁点一四"},
        {"12", true, true, "十二元整"},
        {"12.5", true, true, "十二元五角"},
        {"12.567", true, true, "十二元五角六分"},
        {"1.5", true, true, "一元五角"},
        {"12.5", false, true, "壹拾贰元五角"},
        {"12.", true, true, "十二元整."}, // the bare point stays behind the whole amount
        // Positions beyond sixteen carry no unit.
        {"12345678901234567", true, false, "一二千三百四十五兆六千七百八十九亿零一百二十三万四千五百六十七"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberToChinese(q(c.text), c.simple, c.money), q(c.chinese)) << c.text;
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(UiFixture, NumberToChineseTakesRunsOfAnyLength) {
    // 40 digits do not fit any number type; they are converted from the digits.
    const QString nines(40, u'9');
    // Of 40 digits only the last 16 carry units and the first 24 are written as bare digits;
    // leading zeros are dropped, so 38 zeros then 12 give 十二.
    const QString expected = QString(24, u'九') + q("九千九百九十九兆九千九百九十九亿九千九百九十九万九千九百九十九");
    EXPECT_EQ(NumberToChinese(nines, true, false), expected);
    EXPECT_EQ(NumbersToChineseInText(q("a") + nines + q("b"), true, false), q("a") + expected + q("b"));
    EXPECT_EQ(NumberToChinese(q("0000000000000000000000000000000000000012"), true, false), q("十二"));
}

TEST_F(UiFixture, NumberToChineseRefusesWhatIsNoNumber) {
    EXPECT_EQ(NumberToChinese(q("abc"), true, false), q("abc"));
    EXPECT_EQ(NumberToChinese(q("1.2.3"), true, false), q("1.2.3"));
    // Each input that is no number comes back unchanged with one message; empty and blank texts
    // come back unchanged with none.
    EXPECT_EQ(ui->messages(), QStringList({q("无效的数字"), q("无效的数字")}));
    ui->calls.clear();
    EXPECT_EQ(NumberToChinese(q(""), true, false), q(""));
    EXPECT_EQ(NumberToChinese(q("  "), true, false), q("  "));
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(UiFixture, NumbersToChineseInText) {
    // Each run of ASCII digits with its point is converted, and a point ending a run stays as 点;
    // in money form "12.5元" keeps the text's own 元 after the converted amount.
    EXPECT_EQ(NumbersToChineseInText(q("第3章共12.5页，7."), true, false), q("第三章共十二点五页，七点"));
    EXPECT_EQ(NumbersToChineseInText(q("单价12.5元"), true, true), q("单价十二元五角元"));
    EXPECT_EQ(NumbersToChineseInText(q("无数字"), true, false), q("无数字"));
    // Full-width digits are not "\d" here.
    EXPECT_EQ(NumbersToChineseInText(q("１２"), true, false), q("１２"));
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST(ChineseNumerals, ToArabicInText) {
    struct Case {
        const char* text;
        bool money;
        const char* arabic;
    };
    // In money form 元, 角, 分 and 整 become the decimal amount, while outside it 元 stays as text; a
    // lone 零, as in 零食, is left as it is.
    const Case cases[] = {
        {"三万二千", false, "32000"},
        {"二十五万三千", false, "253000"},
        {"二万点五", false, "20000.5"},
        {"六点七", false, "6.7"},
        {"三点一〇", false, "3.10"},
        {"一亿二万三", false, "100020003"},
        {"一亿零一万", false, "100010000"},
        {"九千九百九十九", false, "9999"},
        {"壹仟贰佰", false, "1200"},
        {"共三百五十本", false, "共350本"},
        {"十二", false, "十2"},  // a bare 十 is not recognised
        // A 零 inside the numeral, before its last digit or before a unit.
        {"一百零五", false, "105"},
        {"一千零一", false, "1001"},
        {"一千零二十", false, "1020"},
        {"一万零五百", false, "10500"},
        {"三万零二", false, "30002"},
        {"二〇二四年", false, "2024年"},
        {"零食", false, "零食"},
        {"一百零五元", true, "105"},
        {"一百元", false, "100元"},
        {"一百二十三元四角五分", true, "123.45"},
        {"三元五角", true, "3.5"},
        {"五元", true, "5"},
        {"一百元整", true, "100"}, // "整" belongs to the amount
        {"价格二十元整。", true, "价格20。"},
        {"没有数字", true, "没有数字"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseNumbersToArabicInText(q(c.text), c.money), q(c.arabic)) << c.text;
}

TEST(ChineseNumerals, SectionsAndBigUnits) {
    // The stages: digits are mapped and 点 becomes a point while 千 and 十 stay and 萬 becomes 万; a
    // section then expands its 千, 百 and 十; last, 亿 counts 10^8, 万 10^4 and 兆 10^12, so 1亿2万3 is
    // 100000000 + 20000 + 3 = 100020003.
    EXPECT_EQ(ChineseDigitsToArabic(q("壹仟零贰拾萬点五"), false), q("1千02十万.5"));
    EXPECT_EQ(ChineseDigitsToArabic(q("三元五角"), true), q("3.5"));
    EXPECT_EQ(ChineseDigitsToArabic(q("三元"), true), q("3"));
    EXPECT_EQ(ChineseSectionToNumber(q("3千2百5十6")), q("3256"));
    EXPECT_EQ(ChineseSectionToNumber(q("5.25")), q("5.25"));
    EXPECT_EQ(ChineseSectionToNumber(q("2十")), q("20"));
    EXPECT_EQ(ChineseSectionToNumber(q(".5")), q("0.5"));
    EXPECT_EQ(ApplyBigUnits(q("1亿2万3")), q("100020003"));
    EXPECT_EQ(ApplyBigUnits(q("3万2000")), q("32000"));
    EXPECT_EQ(ApplyBigUnits(q("2万0.5")), q("20000.5"));
    EXPECT_EQ(ApplyBigUnits(q("5兆")), q("5000000000000"));
    EXPECT_EQ(ApplyBigUnits(q("123")), q("123"));
    EXPECT_EQ(ChineseNumeralToNumber(q("三千二百五十六"), false), q("3256"));
    EXPECT_EQ(GetEmptyValue(), QString());
}
