/*
 * Table-driven checks of the string-level text operations. EvaluateLine turns a line of digits,
 * Chinese numerals, operator words and symbols into a formula plus its result, and reports the
 * value through an out parameter. DoTextOpOnString runs a named operation on a string in place,
 * taking its settings from a StringWorkParams. The tests pin which cases give no value, how old
 * results are dropped and recomputed, and that only 数字自变 writes Sum.
 */
#include "text/C_StringWork.h"

#include "common/B_SortShapeRange.h"
#include "common/DoubleText.h"
#include "common/Rnd.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {
// Turns the UTF-8 literals in the case tables, including the Chinese op names, into QString.
QString q(const char* s) { return QString::fromUtf8(s); }

// Stored in `value` before each call, so a case can check that EvaluateLine left it unwritten.
constexpr double kUntouched = 99;
} // namespace

TEST(EvaluateLine, Table) {
    struct Case {
        const char* line;
        const char* result;
        double value;
    };
    // Blanks between bare numbers count as "+", so "3 4 5" becomes 3+4+5. Cases whose expected
    // result is "" with kUntouched give no value at all.
    const Case cases[] = {
        {"3 4 5", "3+4+5=12", 12},
        {"五加三", "5+3=8", 8},
        {"一百二十加五", "120+5=125", 125},
        {"三点五乘二", "3.5*2=7", 7},
        {"一加二乘三", "1+2*3=7", 7},
        {"一百零五加一千零二十", "105+1020=1125", 1125},
        {"3×4", "3*4=12", 12},
        {"10除4", "10/4=2.5", 2.5},
        {"左括号1加2右括号乘3", "(1+2)*3=9", 9},
        {"（1+2）*3", "(1+2)*3=9", 9},
        {"12", "12", kUntouched},          // no operator: the number alone
        {"3+4=7", "3+4=7", 7},             // the old result is removed and computed anew
        {"(1+2", "", kUntouched},          // unbalanced
        {"-.5+1", "0-0.5+1=0.5", 0.5},
        {"1--2", "1+2=3", 3},
        {"1+-2", "1-2=-1", -1},
        {"5 - 3", "5-3=2", 2},
        {"*3+", "3=3", 3},
        {"1\r\n2\t3", "1+2+3=6", 6},
        {"1/3", "1/3=0.333333333333333", 0.333333333333333},
        {"1/0", "", 0},                    // the calculator's error: "" and Value 0
        {"", "", kUntouched},
        {"abc", "", kUntouched},
        {"+", "", kUntouched},
        // A blank beside "*" or "/" is no addition: 2 × 3 is 6, not 2.
        {"2 × 3", "2*3=6", 6},
        {"(1 + 2) * 3", "(1+2)*3=9", 9},
        {"8 / 2", "8/2=4", 4},
    };
    for (const Case& c : cases) {
        double value = kUntouched;
        EXPECT_EQ(EvaluateLine(q(c.line), value), q(c.result)) << c.line;
        EXPECT_DOUBLE_EQ(value, c.value) << c.line;
    }
}

// Seeding 7 twice makes the line's draw equal r. Both "Rnd" take that one number, and the expected
// total is built from the printed text of r, the value the line itself adds.
TEST(EvaluateLine, RndIsOneNumberForTheWholeLine) {
    Randomize(7);
    const double r = Rnd();
    const QString rText = PlainDecimalText(r);
    Randomize(7);
    double value = 0;
    const QString line = EvaluateLine(q("Rnd+Rnd"), value);
    double written = 0;
    ASSERT_TRUE(TextToDouble(rText, written));
    EXPECT_EQ(line, rText + u'+' + rText + u'=' + DoubleToText(written + written));
    EXPECT_NEAR(value, 2 * r, 1e-12);
    // "rnd" in another case is a word, not the number; the blank after it leads with "+".
    EXPECT_EQ(EvaluateLine(q("rnd 1+1"), value), q("0+1+1=2"));
}

TEST(DoTextOpOnString, Table) {
    struct Case {
        const char* op;
        const char* text;
        const char* result;
        StringWorkParams params;
    };
    const auto p = [](auto&& fill) {
        StringWorkParams params;
        fill(params);
        return params;
    };
    // The last case shows that even an unknown op name turns no-break spaces into plain spaces.
    // 删除空行 drops only empty CRLF lines, so the lone "\r" and "\n" in "a\r\r\n\nb" stay.
    const Case cases[] = {
        {"自定义替换", "aXa\u00a0", "bXb ", p([](auto& s) { s.FindText = u"a"_s; s.ReplaceText = u"b"_s; })},
        {"自定义替换", "aXa\u00a0", "aXa ", p([](auto&) {})},
        {"自定义替换", "AaA", "AbA", p([](auto& s) { s.FindText = u"a"_s; s.ReplaceText = u"b"_s; })},
        {"数字空隔", "a12b", "a 12b", p([](auto& s) { s.GapFlags = u"10"_s; })},
        {"数字空隔", "a12b", "a12 b", p([](auto& s) { s.GapFlags = u"01"_s; })},
        {"数字空隔", "a12b3", "a 12 b 3 ", p([](auto& s) { s.GapFlags = u"11"_s; })},
        {"数字空隔", "a12b", "a12b", p([](auto& s) { s.GapFlags = u"00"_s; })},
        {"阿数->中数", "第3章", "第三章", p([](auto& s) { s.SimpleDigits = true; })},
        {"阿数->中数", "12元", "壹拾贰元整元", p([](auto& s) { s.MoneyMode = true; })},
        {"中数->阿数", "三万二千\u00a0人", "32000 人", p([](auto&) {})},
        {"中数->阿数", "一百元整", "100", p([](auto& s) { s.MoneyMode = true; })},
        {"繁体转简体", "國語", "国语", p([](auto&) {})},
        {"简体转繁体", "国语", "國語", p([](auto&) {})},
        {"删除头尾及重复空格", "  a   b\u3000", "a b ", p([](auto&) {})},
        {"标点符号->空格", "a,b。c", "a b c", p([](auto& s) { s.PunctChars = u",。"_s; })},
        {"删除空行", "a\r\n\r\n\r\nb\r\n\r\nc\r\n", "a\r\nb\r\nc\r\n", p([](auto&) {})},
        {"删除空行", "a\r\r\n\nb", "a\r\r\n\nb", p([](auto&) {})},
        {"没有这个操作", "x\u00a0y", "x y", p([](auto&) {})},
    };
    for (const Case& c : cases) {
        QString text = q(c.text);
        StringWorkParams params = c.params;
        DoTextOpOnString(q(c.op), text, params);
        EXPECT_EQ(text, q(c.result)) << c.op << " " << c.text;
    }
}

TEST(DoTextOpOnString, NumberTransform) {
    struct Case {
        const char* text;
        const char* expression;
        const char* result;
        double sum;
    };
    // Each number is run through its own line "number + expression", so "-5" with "+1" gives 5+1 =
    // 6, and the minus is kept in the text.
    const Case cases[] = {
        {"-5", "+1", "-6", 6},           // the sign is not part of the number
        {"12", "x+1", "13", 13},         // the letter x is dropped by the line
        {"12", "*2", "24", 24},
        {"a1b2", "*2", "a2b4", 2},       // Sum ends with the first number's value
        {"1", "/2", "0.5", 0.5},
        {"3", "-3.5", "-0.5", -0.5},
        // A number whose line gives nothing stays; Sum takes its value.
        {"12 and 3", "", "12 and 3", 12},
        {"5", "/0", "5", 5},
        {"5", ")", "5", 5},
        {"x 7", "*(2", "x 7", 7},
        {"no numbers", "+1", "no numbers", -1}, // no number: Sum untouched
    };
    for (const Case& c : cases) {
        QString text = q(c.text);
        StringWorkParams params;
        params.Expression = q(c.expression);
        params.Sum = -1;
        DoTextOpOnString(q("数字自变"), text, params);
        EXPECT_EQ(text, q(c.result)) << c.text << " " << c.expression;
        EXPECT_DOUBLE_EQ(params.Sum, c.sum) << c.text << " " << c.expression;
    }
}

TEST(DoTextOpOnString, SumAndLineCalculationRunAgainOnTheirResults) {
    struct Case {
        const char* op;
        const char* text;
        const char* result;
    };
    // Every case starts with Sum 42, so the check after the call shows these ops leave it
    // unchanged.
    const Case cases[] = {
        {"累加", "1 2 3", "1+2+3=6"},
        {"累加", "1+2+3=6", "1+2+3=6"},            // the old total is not added again
        {"累加", "1\r\n2\r\n3", "1+2+3=6"},
        {"累加", "苹果 3 个，梨 4.5 个", "3+4.5=7.5"},
        {"计算", "1+2\r\n3*4", "1+2=3\r\n3*4=12"},
        {"计算", "1+2=3\r\n3*4=12", "1+2=3\r\n3*4=12"}, // old results removed first
        {"计算", "价 2*3 元", "价2*3=6元"},
        // A text that gives no value stays as it was.
        {"累加", "(1 2", "(1 2"},
        {"累加", "没有数字", "没有数字"},
        {"累加", "1/0", "1/0"},
        {"计算", "a (1+2 b\r\n1/0", "a (1+2 b\r\n1/0"},
        {"计算", "a b", "a b"},
    };
    for (const Case& c : cases) {
        QString text = q(c.text);
        StringWorkParams params;
        params.Sum = 42;
        DoTextOpOnString(q(c.op), text, params);
        EXPECT_EQ(text, q(c.result)) << c.op << " " << c.text;
        EXPECT_EQ(params.Sum, 42) << c.op << ": only 数字自变 writes Sum";
    }
}
