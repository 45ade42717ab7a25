#pragma once
// clsCalc: the expression calculator behind the text tools' calculations. Evaluate reads
// an expression text and computes it; the other members are the small text operations it
// is built from (scanners, sign inversions, replacement of doubled operators, counts),
// the root, the angle conversions and the factorials with the arithmetic on decimal texts
// behind them. The text tools make one object per evaluation; nothing but the two
// settings persists between calls.
//
// Positions are 1-based, as the calculator's callers count them. Operator characters,
// which end an operand for the scanners, are "+-*/\^()".
//
// A decimal text is an optional leading "-", decimal digits and at most one "." with a
// digit before it; no blanks, no exponent. The members whose names begin with "x" take
// decimal texts without sign. Where a member hands back a double as text it uses double
// writing (common/DoubleText.h).
//
// No member lets window events run, and none throws: a step that cannot be done is
// skipped as the member's own text says.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qv {

class clsCalc {
public:
    clsCalc() = default;

    // The base of the logarithm "LOG" of Evaluate.
    double lpLogBase = 10;
    // True: angles are radians. False: the arguments of the trigonometric and hyperbolic
    // functions are degrees, and the inverse functions answer degrees.
    bool bpRadianWay = true;

    // lpNumber raised to the power 1 / lpRootLevel; 0 when that cannot be formed (a root
    // level of 0, a negative number with a fractional power, a result beyond the range).
    double GetRoot(double lpNumber, double lpRootLevel) const;

    // From lpStart to the right, the first operator character at p sets lpEnd := p - 1
    // (the text's length when there is none). Answers the first lpEnd characters of the
    // text, counted from its beginning, not from lpStart.
    QString ScanSuffixLetter(const QString& strInput, qint32 lpStart, qint32& lpEnd) const;

    // The longest leading part of strInput that is a number; the text behind it goes to
    // strVariant, which receives the whole input when that rest is blank. Without a leading
    // number the answer is "1" and strVariant the whole input. Nothing in the system calls it.
    QString ScanPrefixNumber(const QString& strInput, QString& strVariant) const;

    // The operand that ends at lpEnd: from lpEnd to the left, the first operator character
    // at p (0 when none) sets lpStart := p + 1; answers the characters p + 1 to lpEnd
    // ("" when the character at lpEnd is an operator character).
    QString ScanPrefix(const QString& strInput, qint32 lpEnd, qint32& lpStart) const;

    // The first position from lpStart on where strChar (one character) stands outside
    // parentheses, "(" and ")" being counted from lpStart up to and including the
    // character looked at. A "+" or "-" that is the sign of an exponent (after an "E" or
    // "e" that ends a number, as in 1E+05) is passed over. 0 when there is none.
    qint32 ScanSeparateChar(const QString& strInput, const QString& strChar, qint32 lpStart) const;

    // The signs outside parentheses inverted: "+" becomes "-" and "-" becomes "+",
    // except the sign of an exponent and a "-" directly after "*", "/" or "^" (it belongs
    // to the next factor). A sign at position 1 is always inverted.
    QString OppositePlus(const QString& strInput) const;

    // Outside parentheses every "*" becomes "/" and every "/" becomes "*".
    QString OppositeMultiplication(const QString& strInput) const;

    // Degrees to radians and back with pi taken as 3.1415926.
    double ConvertToRadian(double lpNumber) const;
    double ConvertToDegree(double lpNumber) const;

    // lpNumber! formed exactly on decimal texts and handed back in double writing ("1"
    // for lpNumber below 2; 18! and above in E notation). "" beyond the range of a double
    // (above 170), answered at once without multiplying.
    QString GetFactorial(qint32 lpNumber) const;
    // lpNumber * (lpNumber + 1) * ... * (-1) the same way: -3 gives "-6"; "1" for
    // lpNumber 0 or above; "" below -170.
    QString GetFactorialNegative(qint32 lpNumber) const;

    // The text without its U+0020 spaces; tabs and other blanks stay.
    QString RemoveSpace(const QString& strInput) const;

    // The number of positions at which strStatistics stands in strInput, overlapping
    // occurrences each counted; an empty strStatistics counts length + 1.
    qint32 StatisticsIn(const QString& strInput, const QString& strStatistics) const;

    // For each pair (find, replacement) of varReplacements in order: as long as find
    // occurs, its leftmost occurrence is replaced, the search starting again from the
    // beginning. Linear in the text for the pairs the calculator passes.
    // REQUIRES: varReplacements holds complete pairs; no find is empty (an empty one is
    // passed over); no replacement contains its find (the replacing would never end).
    QString ResolveStringCC(const QString& sString, const QStringList& varReplacements) const;

    // The value of the expression as text (double writing), lpReturn 0. With lpReturn 1
    // (a syntax error: unequal parentheses, "SR" without a comma, a text that is no number
    // and holds no operator, function or postfix, nesting deeper than
    // kMaxNestingDepth) or 2 (a division by zero, "SQR" of a negative number) the answer
    // is "". An empty text is 0. Shows no message and never fails otherwise: a function
    // whose result cannot be formed leaves its argument's value, an operation between two
    // numbers that cannot be formed gives 0. The work is linear in the text for flat
    // expressions; its stack depth grows only with the nesting of parentheses.
    QString Evaluate(const QString& strFormula, qint32& lpReturn) const;
    static constexpr int kMaxNestingDepth = 200;

    // A number in E notation as a decimal text (trimmed and upper-cased first): mantissa
    // times 1 followed by exponent zeros for "E+", times "0.0...1" for "E-". Any other
    // text comes back trimmed and upper-cased. A mantissa or exponent that is no number
    // counts as 1. A value beyond what a double holds (above about 1.8E+308, or below
    // the smallest double above 0) leaves the text as it is, as Evaluate refuses such a
    // number (code 1); so no more than some 630 zeros are ever multiplied in.
    QString ConvertEPtoNormal(const QString& strInput) const;

    // Signed decimal texts. BigProduct writes "-0" for a zero product with one negative
    // operand; BigDivide puts "-" before the quotient when exactly one operand is negative.
    QString BigAdd(const QString& A, const QString& B) const;
    QString BigSubtract(const QString& A, const QString& B) const;
    QString BigProduct(const QString& A, const QString& B) const;
    QString BigDivide(const QString& A, const QString& B, qint32 Precision) const;

    // Decimal texts without sign. Below a size where the double is exact enough (15 digits
    // in all for the product, a scale of 14 for the sum and 15 for the difference) the
    // double is used and written back; above, digit by digit. The sum and the product
    // keep leading zeros of digit-by-digit results; the difference removes them.
    // xBigDivide rounds the last of its Precision places half up; a divisor of 0 gives "0".
    QString xBigAdd(const QString& A, const QString& B) const;
    QString xBigSubtract(const QString& A, const QString& B) const;
    QString xBigProduct(const QString& A, const QString& B) const;
    QString xBigDivide(const QString& A, const QString& B, qint32 Precision) const;
};

} // namespace qv
