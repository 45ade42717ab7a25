// clsCalc: the scanners, sign inversions, counts, root, angles and factorials.
#include "text/clsCalc.h"

#include "common/DoubleText.h"
#include "text/clsCalc_Scan.h"

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using calc::FollowsNumberExponent;
using calc::IsNumber;
using calc::IsOperatorChar;

namespace {

constexpr double kPi = 3.1415926;

// Factorials beyond these are past the range of a double (171! > 1.8E+308).
constexpr qint32 kLargestFactorial = 170;

// Keeps the count of "(" and ")" seen so far; a character stands outside parentheses
// when both counts are equal after it is counted.
struct ParenthesisCount {
    qsizetype open = 0;
    qsizetype close = 0;
    bool outsideAfter(QChar c) {
        if (c == u'(')
            ++open;
        else if (c == u')')
            ++close;
        return open == close;
    }
};

// The exact product of the factors, handed back in double writing; "" when it does
// not fit a double.
QString productAsDouble(const clsCalc& calc, qint32 from, qint32 to) {
    QString text = QStringLiteral("1");
    for (qint32 k = from; k <= to; ++k)
        text = calc.BigProduct(text, calc.ConvertEPtoNormal(QString::number(k)));
    double value = 0;
    if (!TextToDouble(text, value))
        return QString();
    return DoubleToText(value);
}

// Whether mantissa × 10^exponent is a value a double holds: no overflow, and not so
// small that it would read as 0 (a zero mantissa is measured as 1). Beyond that the
// digits of the product would only be work: a thousand zeros already pass the range.
bool fitsDouble(const QString& mantissa, double exponent) {
    if (std::fabs(exponent) > 100'000)
        return false;
    double m = 0;
    TextToDouble(mantissa, m);
    const QString probe = (m == 0 ? QStringLiteral("1") : mantissa) + u'E' + QString::number(qint64(exponent));
    double value = 0;
    return TextToDouble(probe, value) && value != 0;
}

} // namespace

double clsCalc::GetRoot(double lpNumber, double lpRootLevel) const {
    if (lpRootLevel == 0)
        return 0;
    const double root = std::pow(lpNumber, 1.0 / lpRootLevel);
    return std::isfinite(root) ? root : 0;
}

QString clsCalc::ScanSuffixLetter(const QString& strInput, qint32 lpStart, qint32& lpEnd) const {
    const qsizetype n = strInput.size();
    qsizetype end = n;
    for (qsizetype p = qMax<qsizetype>(lpStart, 1); p <= n; ++p) {
        if (IsOperatorChar(strInput[p - 1])) {
            end = p - 1;
            break;
        }
    }
    lpEnd = qint32(end);
    return strInput.left(end);
}

QString clsCalc::ScanPrefixNumber(const QString& strInput, QString& strVariant) const {
    const qsizetype len = LeadingNumberLength(strInput);
    if (len == 0) {
        strVariant = strInput;
        return QStringLiteral("1");
    }
    const QString rest = strInput.mid(len);
    strVariant = rest.trimmed().isEmpty() ? strInput : rest;
    return strInput.left(len);
}

QString clsCalc::ScanPrefix(const QString& strInput, qint32 lpEnd, qint32& lpStart) const {
    const qsizetype end = qMin<qsizetype>(qMax(lpEnd, 0), strInput.size());
    qsizetype p = end;
    while (p > 0 && !IsOperatorChar(strInput[p - 1]))
        --p;
    // p is the operator's position (0 when none); it is end itself when the character
    // at end is an operator, and the operand is then empty.
    lpStart = qint32(p + 1);
    return strInput.mid(p, end - p);
}

qint32 clsCalc::ScanSeparateChar(const QString& strInput, const QString& strChar, qint32 lpStart) const {
    if (strChar.isEmpty())
        return 0;
    const QChar wanted = strChar.front();
    ParenthesisCount count;
    for (qsizetype i = qMax<qsizetype>(lpStart, 1); i <= strInput.size(); ++i) {
        const QChar c = strInput[i - 1];
        if (count.outsideAfter(c) && c == wanted && !FollowsNumberExponent(strInput, i - 1))
            return qint32(i);
    }
    return 0;
}

QString clsCalc::OppositePlus(const QString& strInput) const {
    QString out = strInput;
    ParenthesisCount count;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = strInput[i];
        if (!count.outsideAfter(c) || (c != u'+' && c != u'-'))
            continue;
        if (i == 0) {
            out[i] = c == u'+' ? u'-' : u'+';
            continue;
        }
        if (FollowsNumberExponent(strInput, i))
            continue;
        if (c == u'+') {
            out[i] = u'-';
        } else {
            const QChar before = strInput[i - 1];
            if (before != u'*' && before != u'/' && before != u'^')
                out[i] = u'+';
        }
    }
    return out;
}

QString clsCalc::OppositeMultiplication(const QString& strInput) const {
    QString out = strInput;
    ParenthesisCount count;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = strInput[i];
        if (!count.outsideAfter(c))
            continue;
        if (c == u'*')
            out[i] = u'/';
        else if (c == u'/')
            out[i] = u'*';
    }
    return out;
}

double clsCalc::ConvertToRadian(double lpNumber) const {
    return lpNumber * (kPi / 180);
}

double clsCalc::ConvertToDegree(double lpNumber) const {
    return lpNumber * (180 / kPi);
}

QString clsCalc::GetFactorial(qint32 lpNumber) const {
    if (lpNumber < 2)
        return QStringLiteral("1");
    if (lpNumber > kLargestFactorial)
        return QString();
    // Multiplied from the top down, as the product is written n x (n-1) x ... x 2; the
    // exact product does not depend on the order.
    return productAsDouble(*this, 2, lpNumber);
}

QString clsCalc::GetFactorialNegative(qint32 lpNumber) const {
    if (lpNumber >= 0)
        return QStringLiteral("1");
    if (lpNumber < -kLargestFactorial)
        return QString();
    return productAsDouble(*this, lpNumber, -1);
}

QString clsCalc::ConvertEPtoNormal(const QString& strInput) const {
    QString text = strInput;
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    text = text.toUpper();
    bool plus = true;
    qsizetype at = text.indexOf(u"E+");
    if (at < 0) {
        at = text.indexOf(u"E-");
        plus = false;
    }
    if (at < 0)
        return text;
    QString mantissa = text.left(at);
    if (!IsNumber(mantissa))
        mantissa = QStringLiteral("1");
    double exponent = 1;
    TextToDouble(QStringView(text).mid(at + 2), exponent);
    const double zeros = std::nearbyint(exponent);
    if (zeros < 0 || !fitsDouble(mantissa, plus ? zeros : -zeros))
        return text;
    const qsizetype count = qsizetype(zeros);
    const QString factor = plus ? u'1' + QString(count, u'0')
                                : (count == 0 ? QStringLiteral("1") : u"0."_s + QString(count - 1, u'0') + u'1');
    return BigProduct(mantissa, factor);
}

QString clsCalc::RemoveSpace(const QString& strInput) const {
    QString out = strInput;
    out.remove(u' ');
    return out;
}

qint32 clsCalc::StatisticsIn(const QString& strInput, const QString& strStatistics) const {
    if (strStatistics.isEmpty())
        return qint32(strInput.size() + 1);
    qint32 count = 0;
    for (qsizetype at = strInput.indexOf(strStatistics); at >= 0; at = strInput.indexOf(strStatistics, at + 1))
        ++count;
    return count;
}

QString clsCalc::ResolveStringCC(const QString& sString, const QStringList& varReplacements) const {
    QString text = sString;
    for (qsizetype k = 0; k + 1 < varReplacements.size(); k += 2) {
        const QString& find = varReplacements[k];
        const QString& replacement = varReplacements[k + 1];
        if (find.isEmpty() || replacement.contains(find) || !text.contains(find))
            continue;
        // Restarting the search at the beginning after each replacement finds the
        // occurrence that ends first, since all occurrences have the same length. The
        // text before the replacement holds none, so scanning on from there (with the
        // replacement put back in front of the rest) finds the same occurrences in the
        // same order, in one pass.
        QString out;
        out.reserve(text.size());
        std::vector<QChar> pending; // replacement characters still to scan, last first
        qsizetype i = 0;
        const QStringView tail(find);
        for (;;) {
            QChar c;
            if (!pending.empty()) {
                c = pending.back();
                pending.pop_back();
            } else if (i < text.size()) {
                c = text[i++];
            } else {
                break;
            }
            out += c;
            if (c == tail.back() && QStringView(out).endsWith(tail)) {
                out.chop(find.size());
                for (qsizetype r = replacement.size(); r-- > 0;)
                    pending.push_back(replacement[r]);
            }
        }
        text = out;
    }
    return text;
}

} // namespace qv
