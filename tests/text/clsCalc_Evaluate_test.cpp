#include "text/clsCalc.h"

#include "common/DoubleText.h"
#include "common/Rnd.h"
#include "clsCalc_EarlierEvaluate.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

using namespace qv;

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }

struct Case {
    const char* text;
    const char* value; // "" with a code
    int code;
};

void expectCases(const clsCalc& calc, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        qint32 code = -1;
        const QString value = calc.Evaluate(q(c.text), code);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(value, q(c.value)) << c.text;
    }
}
} // namespace

TEST(clsCalcEvaluate, Table) {
    const clsCalc calc;
    expectCases(calc, {
        // operators, their order and their sides
        {"1+2*3", "7", 0},
        {"2*3^2", "18", 0},
        {"6/2*3", "9", 0},
        {"2/3/4", "0.166666666666667", 0},
        {"1-2-3", "-4", 0},
        {"-2^2", "-4", 0},
        {"2*-3", "-6", 0},
        {"2^3^2", "512", 0},             // right-associative
        {"2^-1", "0.5", 0},
        {"100/10*5/2/5", "5", 0},
        {"1E-5*2", "2E-05", 0},
        {"1E+20+1", "1E+20", 0},         // split at the second "+", not inside the number
        {" 1 + 2 ", "3", 0},
        {"007", "7", 0},
        {"", "0", 0},
        // implicit multiplication and groups
        {"2(3)", "6", 0},
        {"(2)(3)", "6", 0},
        {"2SIN(0)", "0", 0},
        {"sin(0)", "0", 0},
        {"SIN(0)", "0", 0},
        {"(2)3", "6", 0},
        {"10-(-3)", "13", 0},
        {"-(3)", "-3", 0},
        {"2(-3)", "-6", 0},
        {"(-2)^2", "4", 0},
        {"((1+2)*(3+4))", "21", 0},
        {"(1/3)*3", "0.999999999999999", 0}, // a group's value goes on as written text
        // doubled signs are collapsed first
        {"5--3", "2", 0},
        {"5+-3", "2", 0},
        {"1..5+1", "2.5", 0},
        // postfix
        {"3!", "6", 0},
        {"(3)!", "6", 0},
        {"0!", "1", 0},
        {"1!", "1", 0},
        {"(-3)!", "-6", 0},
        {"2.5!", "2", 0},                 // rounded to a whole number, halves to even
        {"50%", "0.5", 0},
        {"50%*2", "1", 0},
        {"5K", "-5", 0},
        {"5K*3", "-15", 0},
        // functions
        {"SR(8,3)", "2", 0},
        {"SR(8)", "", 1},
        {"SQR(16)", "4", 0},
        {"SQR(-4)", "", 2},
        {"ABS(-5)", "5", 0},
        {"SGN(-2)", "-1", 0},
        {"OPP(3)", "-3", 0},
        {"EXP(0)", "1", 0},
        {"LOG(100)", "2", 0},
        {"LN(-1)", "-1", 0},              // a failing function leaves its argument
        {"LN(0)", "0", 0},
        {"CSC(0)", "0", 0},               // 1 / sin 0 cannot be formed
        {"HSEC(1000)", "1000", 0},        // e^1000 overflows inside the formula
        {"ISIN(1)", "1", 0},              // x / sqrt(1 - x^2) divides by zero
        {"ITAN(1)", "0.785398163397448", 0},
        {"HSIN(1)", "1.1752011936438", 0},
        {"XSIN(0)", "", 1},               // "X" is left as an operand: no number
        // errors
        {"1/0", "", 2},
        {"1/(2-2)", "", 2},
        {"(1", "", 1},
        {"1)", "", 1},
        {")1(", "", 1},
        {"abc", "", 1},
        {"3\\2", "", 1},
        {"1,2", "", 1},
        {"(1/0)+(x)", "", 2},             // the first failing group decides
        // overflow of an operation between numbers gives 0
        {"1E+300*1E+300", "0", 0},
        {"(-8)^(1/3)", "0", 0},
    });
}

TEST(clsCalcEvaluate, MendedAnswers) {
    const clsCalc calc;
    expectCases(calc, {
        // A minus after "*" used to stop every later minus from splitting the text:
        // 2*-3-4 was worked as 2 * (-3-4) = -14.
        {"2*-3-4", "-10", 0},
        {"6/-2-3", "-6", 0},
        {"2^-1-1", "-0.5", 0},
        // The minus before a negative group belongs to the factor: 2*+3 split at "+".
        {"2*-(-3)", "6", 0},
        {"2*-(-3)+1", "7", 0},
        // A factorial beyond the double cannot be formed: the value stays.
        {"171!", "171", 0},
        {"99999!", "99999", 0},
    });
}

TEST(clsCalcEvaluate, DegreesAndLogBase) {
    clsCalc calc;
    calc.bpRadianWay = false;
    calc.lpLogBase = 2;
    expectCases(calc, {
        {"SIN(90)", "1", 0},
        {"COS(0)", "1", 0},
        {"ISIN(0.5)", "30.0000005117448", 0}, // pi is 3.1415926
        {"ITAN(1)", "45.0000007676173", 0},
        {"LOG(8)", "3", 0},
        {"EXP(1)", "2.71828182845905", 0},     // not an angle function
    });
}

TEST(clsCalcEvaluate, RndRepeatsForANegativeArgumentAndForZero) {
    const clsCalc calc;
    qint32 code = 0;
    const QString a = calc.Evaluate(q("RND(-3)"), code);
    const QString again = calc.Evaluate(q("RND(0)"), code);
    const QString next = calc.Evaluate(q("RND(1)"), code);
    EXPECT_EQ(calc.Evaluate(q("RND(-3)"), code), a);
    EXPECT_EQ(again, a);
    EXPECT_NE(next, a);
    EXPECT_NE(calc.Evaluate(q("RND(-4)"), code), a);

    Randomize(99);
    const float expected = float(Rnd());
    Randomize(99);
    EXPECT_EQ(calc.Evaluate(q("RND(1)"), code), DoubleToText(expected));
    double v = -1;
    ASSERT_TRUE(TextToDouble(next, v));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
}

TEST(clsCalcEvaluate, LongChainsNeitherCrashNorChangeTheirValue) {
    const clsCalc calc;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> digits(1, 99999);
    const int n = 100000;
    std::vector<double> terms;
    QString text;
    for (int k = 0; k < n; ++k) {
        const double t = digits(rng) / 100.0;
        terms.push_back(t);
        if (k)
            text += u'+';
        text += DoubleToText(t);
    }
    // The recursive definition adds from the right, each partial sum passed on as text.
    double sum = terms.back();
    for (int k = n - 2; k >= 0; --k)
        sum = RoundToWrittenDigits(terms[size_t(k)] + sum);
    qint32 code = -1;
    EXPECT_EQ(calc.Evaluate(text, code), DoubleToText(sum));
    EXPECT_EQ(code, 0);

    // The same length with the other operators.
    const auto chain = [n](const char* op) {
        QString t = QStringLiteral("1");
        for (int k = 1; k < n; ++k)
            t += QString::fromUtf8(op) + u'1';
        return t;
    };
    EXPECT_EQ(calc.Evaluate(chain("-"), code), QString::number(2 - n));
    EXPECT_EQ(calc.Evaluate(chain("*"), code), q("1"));
    EXPECT_EQ(calc.Evaluate(chain("/"), code), q("1"));
    EXPECT_EQ(calc.Evaluate(chain("^"), code), q("1"));
    EXPECT_EQ(calc.Evaluate(chain("*-"), code), q("-1")); // 99,999 negative factors
    EXPECT_EQ(calc.Evaluate(QString(n, u'%').prepend(u'0'), code), q("0"));
    EXPECT_EQ(calc.Evaluate(QStringLiteral("5") + QString(n, u'K'), code), q("5"));
}

TEST(clsCalcEvaluate, NestingIsBounded) {
    const clsCalc calc;
    const auto nested = [](int depth) {
        return QString(depth, u'(') + u'2' + QString(depth, u')');
    };
    qint32 code = -1;
    EXPECT_EQ(calc.Evaluate(nested(clsCalc::kMaxNestingDepth), code), q("2"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(calc.Evaluate(nested(clsCalc::kMaxNestingDepth + 1), code), QString());
    EXPECT_EQ(code, 1);
    EXPECT_EQ(calc.Evaluate(nested(100000), code), QString());
    EXPECT_EQ(code, 1);
}

namespace {

// Expressions of every form the evaluator meets: numbers in all their writings, every
// operator also doubled and with a sign after it, blanks, groups nested a few deep,
// functions in either case, "SR", postfix operators, implicit products, and now and then
// a stray character or bracket.
class ExpressionMaker {
public:
    explicit ExpressionMaker(unsigned seed) : rng(seed) {}

    QString expression(int depth = 0) {
        QString t = operand(depth);
        const int more = pick(depth == 0 ? 6 : 3);
        for (int k = 0; k < more; ++k) {
            static const char* const ops[] = {"+", "-", "*", "/", "+", "-", "*", "/", "^"};
            static const char* const odd[] = {"+-", "--", "*-", "/-", "^-", "**", "++", " + ", " * ",
                                              "-+", "*+", "//", "^^", "/+", "^+"};
            t += pick(4) ? q(ops[pick(int(std::size(ops)))]) : q(odd[pick(int(std::size(odd)))]);
            t += operand(depth);
        }
        if (pick(40) == 0) {
            static const char* const stray[] = {"(", ")", "x", ",", "\\", "E", "."};
            t.insert(pick(int(t.size()) + 1), q(stray[pick(int(std::size(stray)))]));
        }
        return t;
    }

private:
    std::mt19937 rng;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    QString number() {
        switch (pick(9)) {
        case 0: return QString::number(pick(1000));
        case 1: return QString::number(pick(100)) + u'.' + QString::number(pick(1000));
        case 2: return u'.' + QString::number(pick(100));
        case 3: return QString::number(pick(10)) + u'.';
        case 4: return QString::number(1 + pick(9)) + q(pick(2) ? "E+" : "e-") + QString::number(pick(25));
        case 5: return q("1E+20");
        case 6: return QString::number(pick(13)) + u'!';
        case 7: return QString::number(pick(5)) + u'0' + QString::number(pick(7));
        default: return QString::number(1 + pick(9));
        }
    }

    QString operand(int depth) {
        QString t;
        const int kind = depth >= 3 ? 0 : pick(10);
        if (kind <= 4) {
            t = number();
        } else if (kind <= 6) {
            t = u'(' + expression(depth + 1) + u')';
        } else if (kind <= 8) {
            static const char* const names[] = {"sin", "COS", "Tan", "SQR", "ABS", "SGN", "OPP", "EXP", "LOG", "LN",
                                                "HSIN", "hcos", "ISIN", "ITAN", "IHSIN", "SEC", "ICOT"};
            t = q(names[pick(int(std::size(names)))]) + u'(' + expression(depth + 1) + u')';
        } else {
            t = q("SR(") + expression(depth + 1) + u',' + expression(depth + 1) + u')';
        }
        switch (pick(12)) {
        case 0: t += u'%'; break;
        case 1: t += u'K'; break;
        case 2: t = QString::number(1 + pick(9)) + t; break; // an implicit product
        case 3: t += u'(' + number() + u')'; break;
        case 4: t = u'-' + t; break;
        default: break;
        }
        return t;
    }
};

} // namespace

TEST(clsCalcEvaluate, SameAnswersAsTheEarlierEvaluatorOnGeneratedExpressions) {
    ExpressionMaker maker(2024);
    clsCalc radians;
    clsCalc degrees;
    degrees.bpRadianWay = false;
    degrees.lpLogBase = 2;
    // Where a group's value meets its neighbours: after an exponent's sign its digits
    // join the number before it; signs before and after; a text holding the character
    // the evaluator marks values with.
    QStringList texts{q("1E+(20)"), q("6E-(2)^2"), q("1E-(-2)"), q("1E+(-2)+3"), q("2*1E+(3)!"), q("(2)K"),
                      q("-(2)-(-3)-(4)"), q("2^-(3)-1"), q("(1.5E+20)+(2)"), q("(1E-7)*(3)"), q("(2)(3)!%"),
                      q("SR((8),(3))-(2)"), q("2*-3^2"), q("2^-3!-1"), q("5/-(2)^2"), q("1-2*-3-4--5"), QStringLiteral("(2)+3\uFDD0"), QStringLiteral("(2)*\uFDD0\uE000\uE001")};
    for (int n = 0; n < 600; ++n)
        texts << maker.expression();
    for (qsizetype n = 0; n < texts.size(); ++n) {
        const QString& text = texts[n];
        const clsCalc& calc = n % 3 == 2 ? degrees : radians;
        qint32 code = -1, earlierCode = -1;
        const QString value = calc.Evaluate(text, code);
        const QString earlier = test::EarlierEvaluate(calc, text, earlierCode);
        EXPECT_EQ(value, earlier) << text.toStdString();
        EXPECT_EQ(code, earlierCode) << text.toStdString();
    }
}
