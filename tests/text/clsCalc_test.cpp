/*
 * Tests the text calculator clsCalc through its string-based helpers. These cover factorials
 * returned as text, decimal arithmetic on digit strings of any length, E-notation expansion, the
 * operand and separator scanners, sign and operator inversion, and small counting, root, angle and
 * replacement helpers. Each test builds its own default-constructed calc, so no state passes from
 * one test to the next. The table-driven tests stream each row's inputs into the failure message,
 * so a failing row names itself.
 */
#include "text/clsCalc.h"

#include "common/DoubleText.h"
#include "common/Rnd.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// Turns the UTF-8 literals of the tables into QString, so expectations compare text with text
// rather than pointers.
QString q(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(clsCalc, SettingsOnConstruction) {
    const clsCalc calc;
    // A new calc starts with logarithm base 10 and with radian mode switched on.
    EXPECT_EQ(calc.lpLogBase, 10);
    EXPECT_TRUE(calc.bpRadianWay);
}

TEST(clsCalc, Factorials) {
    const clsCalc calc;
    struct Case {
        qint32 n;
        const char* text;
    };
    // 17! = 355687428096000 fits in 15 digits and is written out in full. 18! = 6402373705728000
    // needs 16 digits, so from 18 on the text is a mantissa of at most 15 significant digits with
    // its trailing zeros dropped, followed by E+exponent. 170! is still below the double's
    // maximum, while 171! gives an empty string. A negative n gives 1, the same as 0.
    const Case cases[] = {
        {-5, "1"}, {0, "1"}, {1, "1"}, {5, "120"},
        {17, "355687428096000"},          // all 15 digits
        {18, "6.402373705728E+15"},       // from here in E notation
        {20, "2.43290200817664E+18"},
        {170, "7.257415615308E+306"},
        {171, ""},                        // beyond the double
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc.GetFactorial(c.n), q(c.text)) << c.n;

    // GetFactorialNegative answers (-1)^n times |n|! for negative n, so -3 gives -6 and -4 gives
    // 24. Zero and positive n give 1, and -171 overflows to empty just as 171 does.
    const Case negative[] = {{5, "1"}, {0, "1"}, {-1, "-1"}, {-3, "-6"}, {-4, "24"}, {-171, ""}};
    for (const Case& c : negative)
        EXPECT_EQ(calc.GetFactorialNegative(c.n), q(c.text)) << c.n;
}

TEST(clsCalc, FactorialFarBeyondTheRangeAnswersAtOnce) {
    // Multiplying out 99999! first took minutes with the program frozen.
    const clsCalc calc;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(calc.GetFactorial(100000), QString());
    EXPECT_EQ(calc.GetFactorialNegative(-100000), QString());
    // The one-second bound fails any path that multiplies factors out before it sees that the
    // result cannot fit.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(clsCalc, BigProductIsExactAboveFifteenDigits) {
    const clsCalc calc;
    // 25! has 26 digits (15511210043330985984000000), more than a double keeps exactly, so each
    // partial product of the BigProduct chain must stay exact text.
    QString product = q("1");
    for (int k = 1; k <= 25; ++k)
        product = calc.BigProduct(product, QString::number(k));
    EXPECT_EQ(product, q("15511210043330985984000000"));

    struct Case {
        const char* a;
        const char* b;
        const char* product;
    };
    // Decimal places add up: 5 + 4 = 9 places in 121932631124827.861592745. (10^17 - 1)^2 = 10^34
    // - 2*10^17 + 1, which gives the last row's digits with the minus sign from the operands. A
    // zero product keeps a minus sign when exactly one operand is negative.
    const Case cases[] = {
        {"12", "-3", "-36"},
        {"-12", "-3", "36"},
        {"-0.5", "0", "-0"},                       // a zero product with one negative operand
        {"0.1", "0.2", "0.02"},                    // through the double, written back
        {"1234567890.12345", "98765.4321", "121932631124827.861592745"},
        {"0.0000000000000001", "0.000000000001", "0.0000000000000000000000000001"},
        {"-99999999999999999", "99999999999999999", "-9999999999999999800000000000000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc.BigProduct(q(c.a), q(c.b)), q(c.product)) << c.a << " * " << c.b;
}

TEST(clsCalc, SumsAndDifferencesOnDecimalTexts) {
    const clsCalc calc;
    struct Case {
        const char* op;
        const char* a;
        const char* b;
        const char* result;
    };
    // BigAdd and BigSubtract handle the operands' signs. The x forms work on the digit texts:
    // xBigAdd keeps the first operand's leading zeros, and xBigSubtract strips them and can go
    // negative. A fraction that sums to .00 is dropped, so 1.25 + 12345678901234567.75 gives
    // 12345678901234569.
    const Case cases[] = {
        {"BigAdd", "-123456789012345678", "123456789012345678", "0"},
        {"BigAdd", "-5", "5", "0"},
        {"BigAdd", "0.1", "0.2", "0.3"},
        {"BigAdd", "-12345678901234567.5", "-1", "-12345678901234568.5"},
        {"BigAdd", "99999999999999999", "1", "100000000000000000"},
        {"xBigAdd", "000123456789012345678", "1", "000123456789012345679"}, // leading zeros kept
        {"xBigAdd", "1.25", "12345678901234567.75", "12345678901234569"},
        {"xBigSubtract", "000123456789012345678", "1", "123456789012345677"}, // removed
        {"xBigSubtract", "1", "123456789012345678", "-123456789012345677"},
        {"xBigSubtract", "12345678901234567.5", "0.25", "12345678901234567.25"},
        {"xBigSubtract", "0.3", "0.1", "0.2"},
        // Leading zeros make a number no larger: 5 - 12 is -7, not a lost borrow.
        {"xBigSubtract", "0000000000000005", "12", "-7"},
        {"BigSubtract", "-100000000000000000", "1", "-100000000000000001"},
        {"BigSubtract", "100000000000000000", "-1", "100000000000000001"},
        {"BigSubtract", "-1", "-100000000000000000", "99999999999999999"},
    };
    for (const Case& c : cases) {
        const QString op = q(c.op), a = q(c.a), b = q(c.b);
        // Any op text other than the first three names falls through to BigSubtract, so a misspelt
        // name in the table would silently test subtraction.
        const QString r = op == u"BigAdd"         ? calc.BigAdd(a, b)
                          : op == u"xBigAdd"      ? calc.xBigAdd(a, b)
                          : op == u"xBigSubtract" ? calc.xBigSubtract(a, b)
                                                  : calc.BigSubtract(a, b);
        EXPECT_EQ(r, q(c.result)) << c.op << " " << c.a << " " << c.b;
    }
}

TEST(clsCalc, DivisionRoundsTheLastPlaceHalfUp) {
    const clsCalc calc;
    struct Case {
        const char* a;
        const char* b;
        qint32 places;
        const char* quotient;
    };
    // Only the last kept place is rounded, half up on the magnitude. 2/3 = 0.666666… gives
    // 0.66667, -1/8 = -0.125 gives -0.13, and 10/4 = 2.5 with no places gives 3. A whole quotient
    // such as 1.5/0.5 is written without a fraction, and a zero divisor answers "0". The 30-digit
    // dividend checks that the quotient keeps all 29 integer digits.
    const Case cases[] = {
        {"1", "3", 5, "0.33333"},  {"2", "3", 5, "0.66667"},  {"-1", "8", 2, "-0.13"},
        {"10", "4", 0, "3"},       {"1.5", "0.5", 2, "3"},     {"1", "0", 3, "0"},
        {"123456789012345678901234567890", "7", 3, "17636684144620811271604938270"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc.BigDivide(q(c.a), q(c.b), c.places), q(c.quotient)) << c.a << " / " << c.b;
}

TEST(clsCalc, ConvertEPtoNormal) {
    const clsCalc calc;
    // Surrounding spaces are trimmed and a lower-case e is accepted. An exponent too large for the
    // converter, as in E+999999999, leaves the text unchanged.
    EXPECT_EQ(calc.ConvertEPtoNormal(q("1.5E+3")), q("1500"));
    EXPECT_EQ(calc.ConvertEPtoNormal(q(" 2e-3 ")), q("0.002"));
    EXPECT_EQ(calc.ConvertEPtoNormal(q("1E+20")), q("100000000000000000000"));
    EXPECT_EQ(calc.ConvertEPtoNormal(q("xE+2")), q("100")); // a mantissa that is no number counts 1
    EXPECT_EQ(calc.ConvertEPtoNormal(q(" 123 ")), q("123"));
    EXPECT_EQ(calc.ConvertEPtoNormal(q("1E+999999999")), q("1E+999999999"));

    // Only values a double holds are written out; beyond, the text stays, as the
    // evaluator refuses such a number (code 1) where it would otherwise be worked.
    EXPECT_EQ(calc.ConvertEPtoNormal(q("1E+308")), u'1' + QString(308, u'0'));
    // 0.001E+310 equals 1E+307, which is inside the double's range, so the point is moved 310
    // places. The mantissa's digits "0001" stay as they are and 310 - 3 = 307 zeros follow.
    EXPECT_EQ(calc.ConvertEPtoNormal(q("0.001E+310")), q("0001") + QString(307, u'0')); // leading zeros stay
    // 5E-324 is still a double, so it is expanded to "0." followed by 323 zeros and a 5.
    EXPECT_EQ(calc.ConvertEPtoNormal(q("5E-324")), q("0.") + QString(323, u'0') + u'5');
    for (const char* beyond : {"1E+100000", "1.8E+308", "-3E+1000000"}) {
        EXPECT_EQ(calc.ConvertEPtoNormal(q(beyond)), q(beyond)) << beyond;
        qint32 code = 0;
        EXPECT_EQ(calc.Evaluate(q(beyond), code), QString()) << beyond;
        EXPECT_EQ(code, 1) << beyond;
    }
    // Below the smallest double, and a zero with an exponent no double has, the same.
    for (const char* beyond : {"1E-324", "7E-100000", "0E+400", "1E+1E+300"})
        EXPECT_EQ(calc.ConvertEPtoNormal(q(beyond)), q(beyond)) << beyond;
}

TEST(clsCalc, ScannersFindOperandsAndSeparators) {
    const clsCalc calc;
    qint32 end = -1, start = -1;
    // ScanSuffixLetter reads from a 1-based position up to the next operator and sets end to the
    // last character it took. When no operator follows, end is the text's length.
    EXPECT_EQ(calc.ScanSuffixLetter(q("abc+def"), 1, end), q("abc"));
    EXPECT_EQ(end, 3);
    // Counted from the text's beginning, not from lpStart.
    EXPECT_EQ(calc.ScanSuffixLetter(q("abc+def*g"), 5, end), q("abc+def"));
    EXPECT_EQ(end, 7);
    EXPECT_EQ(calc.ScanSuffixLetter(q("abc"), 1, end), q("abc"));
    EXPECT_EQ(end, 3);

    // ScanPrefix reads backward from a 1-based position to just after the previous operator and
    // sets start to the first character taken. Starting on the '+' itself gives an empty operand,
    // with start at the position after it.
    EXPECT_EQ(calc.ScanPrefix(q("12+345"), 6, start), q("345"));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(calc.ScanPrefix(q("12+345"), 3, start), QString());
    EXPECT_EQ(start, 4);
    EXPECT_EQ(calc.ScanPrefix(q("12345"), 3, start), q("123"));
    EXPECT_EQ(start, 1);

    QString variant;
    // ScanPrefixNumber answers the leading digits. When letters follow them, variant gets those
    // letters; "12 " leaves variant holding the whole text. With no leading digits the number is
    // "1" and variant keeps the whole text.
    EXPECT_EQ(calc.ScanPrefixNumber(q("12abc"), variant), q("12"));
    EXPECT_EQ(variant, q("abc"));
    EXPECT_EQ(calc.ScanPrefixNumber(q("12 "), variant), q("12"));
    EXPECT_EQ(variant, q("12 "));
    EXPECT_EQ(calc.ScanPrefixNumber(q("abc"), variant), q("1"));
    EXPECT_EQ(variant, q("abc"));

    struct Case {
        const char* text;
        const char* ch;
        qint32 from;
        qint32 at;
    };
    // ScanSeparateChar answers the 1-based position of the first ch at or after from that lies
    // outside parentheses and is not an exponent's sign. It answers 0 when there is none or when
    // ch is empty.
    const Case cases[] = {
        {"1E+5+2", "+", 1, 5},      // the exponent's sign is passed over
        {"2.5e-3-1", "-", 1, 7},
        {"SE+1", "+", 1, 3},        // "S" is no number: a plain plus
        {"(1+2)+3", "+", 1, 6},
        {"2*(3+4)", "+", 1, 0},
        {"1+2+3", "+", 3, 4},
        {"1+2", "", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc.ScanSeparateChar(q(c.text), q(c.ch), c.from), c.at) << c.text;
}

TEST(clsCalc, SignAndOperatorInversion) {
    const clsCalc calc;
    struct Case {
        const char* text;
        const char* inverted;
    };
    // OppositePlus flips each top-level + and - that separates terms, including a leading sign.
    // Signs right after *, / or ^, an exponent's sign, and anything inside parentheses stay, as
    // "2*-3-4" and "(1+2)-3" show.
    const Case plus[] = {
        {"-1+2", "+1-2"}, {"+5", "-5"}, {"2*-3-4", "2*-3+4"}, {"2^-3/-1", "2^-3/-1"},
        {"1E-5-2", "1E-5+2"}, {"(1+2)-3", "(1+2)+3"}, {"a-b", "a+b"},
    };
    for (const Case& c : plus)
        EXPECT_EQ(calc.OppositePlus(q(c.text)), q(c.inverted)) << c.text;
    // Only the * and / outside parentheses are swapped, so the (4*5) group is left as it was.
    EXPECT_EQ(calc.OppositeMultiplication(q("2*3/(4*5)/6")), q("2/3*(4*5)*6"));
}

TEST(clsCalc, CountsSpacesRootsAngles) {
    const clsCalc calc;
    // StatisticsIn counts overlapping matches, so "aa" occurs in "aaaa" at three starts. An empty
    // pattern counts length + 1 positions, and a pattern longer than the text counts 0.
    EXPECT_EQ(calc.StatisticsIn(q("aaaa"), q("aa")), 3);
    EXPECT_EQ(calc.StatisticsIn(q("abc"), QString()), 4);
    EXPECT_EQ(calc.StatisticsIn(q("(1+(2))"), q("(")), 2);
    EXPECT_EQ(calc.StatisticsIn(q("ab"), q("abc")), 0);
    // Only the ASCII space is removed; the tab and the ideographic space U+3000 remain.
    EXPECT_EQ(calc.RemoveSpace(q(" a b\tc\u3000")), q("ab\tc\u3000"));
    // GetRoot answers 0 for a zero degree or a negative radicand. Otherwise it returns x^(1/n), so
    // degree 0.5 squares the input: 16^2 = 256.
    EXPECT_EQ(calc.GetRoot(8, 0), 0);
    EXPECT_EQ(calc.GetRoot(-8, 3), 0);
    EXPECT_DOUBLE_EQ(calc.GetRoot(8, 3), 2);
    EXPECT_DOUBLE_EQ(calc.GetRoot(16, 0.5), 256);
    // π is taken as 3.1415926, so 180 degrees maps exactly to that value and back.
    EXPECT_DOUBLE_EQ(calc.ConvertToRadian(180), 3.1415926);
    EXPECT_DOUBLE_EQ(calc.ConvertToDegree(3.1415926), 180);
}

TEST(clsCalc, ResolveStringCCReplacesUntilNoneIsLeft) {
    const clsCalc calc;
    // Each pair is (find, replace), applied again and again until the find text no longer occurs,
    // so "...." shrinks to "." and ".." to ".".
    EXPECT_EQ(calc.ResolveStringCC(q("1....5..2"), {q(".."), q(".")}), q("1.5.2"));
    // A replacement that makes a new occurrence to its left is found again.
    EXPECT_EQ(calc.ResolveStringCC(q("aaab"), {q("ab"), q("b")}), q("b"));
    // After "aaa" becomes "aba", "aa" no longer occurs, so the loop ends even though the
    // replacement contains an a.
    EXPECT_EQ(calc.ResolveStringCC(q("aaa"), {q("aa"), q("ab")}), q("aba"));
    // Pairs in order, each to the end before the next.
    EXPECT_EQ(calc.ResolveStringCC(q("1---2"), {q("--"), q("+"), q("+-"), q("-")}), q("1-2"));
    // A pair that could never end is passed over instead of hanging.
    EXPECT_EQ(calc.ResolveStringCC(q("a"), {q("a"), q("aa")}), q("a"));
    // An empty find text would match everywhere, so that pair is passed over and the text comes
    // back unchanged.
    EXPECT_EQ(calc.ResolveStringCC(q("abc"), {QString(), q("x")}), q("abc"));
}
