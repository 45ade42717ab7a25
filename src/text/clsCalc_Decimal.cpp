// clsCalc: arithmetic on decimal texts. Small operands go through the double, which is
// exact there; larger ones are worked digit by digit so that the factorials stay exact.
#include "common/DoubleText.h"
#include "text/clsCalc.h"

#include <algorithm>
#include <string>

namespace qv {

namespace {

bool isNegative(const QString& x) {
    return x.startsWith(u'-');
}

QString magnitude(const QString& x) {
    return isNegative(x) ? x.mid(1) : x;
}

// The value of the number the text begins with, 0 when it begins with none.
double leadingValue(const QString& x) {
    double v = 0;
    TextToDouble(QStringView(x).left(LeadingNumberLength(x)), v);
    return v;
}

int digitOf(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9' ? c.unicode() - u'0' : 0;
}

// An operand cut at its point: the 1-based position of the point (0 without one), the
// integer part ("0" when empty) and the fraction ("" without a point).
struct Parts {
    qsizetype point = 0;
    QString integer;
    QString fraction;
};

Parts partsOf(const QString& x) {
    Parts p;
    const qsizetype at = x.indexOf(u'.');
    p.point = at + 1;
    p.integer = at < 0 ? x : x.left(at);
    if (p.integer.isEmpty())
        p.integer = QStringLiteral("0");
    p.fraction = at < 0 ? QString() : x.mid(at + 1);
    return p;
}

// The scale test of the sum and the difference: the larger point position plus the
// larger count of digits after it (the whole length for an operand without a point).
qsizetype scaleOf(const QString& a, const Parts& pa, const QString& b, const Parts& pb) {
    const qsizetype s = qMax(a.size() - pa.point, b.size() - pb.point);
    return qMax(pa.point, pb.point) + s;
}

// Integer part followed by the fraction padded to `fractionLength` digits.
QString alignedDigits(const Parts& p, qsizetype fractionLength) {
    return p.integer + p.fraction + QString(fractionLength - p.fraction.size(), u'0');
}

// digits with a point before the last `fractionLength` of them, trailing fraction zeros
// and a point left at the end removed.
QString placePoint(const QString& digits, qsizetype fractionLength) {
    if (fractionLength <= 0)
        return digits;
    QString intPart = digits.left(digits.size() - fractionLength);
    QString frac = digits.right(fractionLength);
    while (!frac.isEmpty() && frac.back() == u'0')
        frac.chop(1);
    return frac.isEmpty() ? intPart : intPart + u'.' + frac;
}

// Unsigned whole numbers as digit strings, most significant first, for the division.
std::string stripZeros(std::string s) {
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : s.substr(first);
}

int compareWhole(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// a - b for a >= b.
std::string subtractWhole(const std::string& a, const std::string& b) {
    std::string r = a;
    int borrow = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const size_t ia = r.size() - 1 - i;
        int d = (r[ia] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = d < 0;
        r[ia] = char('0' + (d + 10) % 10);
    }
    return stripZeros(r);
}

std::string wholeDigits(const QString& x) {
    std::string s;
    s.reserve(size_t(x.size()));
    for (QChar c : x)
        if (c != u'.')
            s += char('0' + digitOf(c));
    return stripZeros(s);
}

} // namespace

QString clsCalc::BigAdd(const QString& A, const QString& B) const {
    const bool na = isNegative(A), nb = isNegative(B);
    if (!na && !nb)
        return xBigAdd(A, B);
    if (na && !nb)
        return xBigSubtract(B, magnitude(A));
    if (!na && nb)
        return xBigSubtract(A, magnitude(B));
    return u'-' + xBigAdd(magnitude(A), magnitude(B));
}

QString clsCalc::BigSubtract(const QString& A, const QString& B) const {
    const bool na = isNegative(A), nb = isNegative(B);
    if (!na && !nb)
        return xBigSubtract(A, B);
    if (!na && nb)
        return xBigAdd(A, magnitude(B));
    if (na && !nb)
        return u'-' + xBigAdd(magnitude(A), B);
    return xBigSubtract(magnitude(B), magnitude(A));
}

QString clsCalc::BigProduct(const QString& A, const QString& B) const {
    const bool na = isNegative(A), nb = isNegative(B);
    const QString product = xBigProduct(magnitude(A), magnitude(B));
    return na != nb ? u'-' + product : product;
}

QString clsCalc::BigDivide(const QString& A, const QString& B, qint32 Precision) const {
    const QString quotient = xBigDivide(magnitude(A), magnitude(B), Precision);
    return isNegative(A) != isNegative(B) ? u'-' + quotient : quotient;
}

QString clsCalc::xBigProduct(const QString& A, const QString& B) const {
    const Parts pa = partsOf(A), pb = partsOf(B);
    QString a = A, b = B;
    a.remove(u'.');
    b.remove(u'.');
    if (a.size() + b.size() <= 15)
        return DoubleToText(leadingValue(A) * leadingValue(B));
    QString acc;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const int bd = digitOf(b[b.size() - 1 - i]);
        QString partial(a.size() + 1 + i, u'0');
        qsizetype at = a.size(); // last digit of the partial before its i zeros
        int carry = 0;
        for (qsizetype j = a.size(); j-- > 0;) {
            const int t = digitOf(a[j]) * bd + carry;
            partial[at--] = QChar(u'0' + t % 10);
            carry = t / 10;
        }
        if (carry > 0)
            partial[0] = QChar(u'0' + carry);
        else
            partial.remove(0, 1);
        acc = BigAdd(acc, partial);
    }
    const qsizetype fractionLength = pa.fraction.size() + pb.fraction.size();
    if (acc.size() <= fractionLength)
        acc = QString(fractionLength + 1 - acc.size(), u'0') + acc;
    const QString result = placePoint(acc, fractionLength);
    return result.isEmpty() ? QStringLiteral("0") : result;
}

QString clsCalc::xBigAdd(const QString& A, const QString& B) const {
    const Parts pa = partsOf(A), pb = partsOf(B);
    if (scaleOf(A, pa, B, pb) <= 14)
        return DoubleToText(leadingValue(A) + leadingValue(B));
    const qsizetype fl = qMax(pa.fraction.size(), pb.fraction.size());
    const QString ta = alignedDigits(pa, fl), tb = alignedDigits(pb, fl);
    const qsizetype n = qMax(ta.size(), tb.size());
    QString sum(n, u'0');
    int carry = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int da = i < ta.size() ? digitOf(ta[ta.size() - 1 - i]) : 0;
        const int db = i < tb.size() ? digitOf(tb[tb.size() - 1 - i]) : 0;
        const int t = da + db + carry;
        sum[n - 1 - i] = QChar(u'0' + t % 10);
        carry = t / 10;
    }
    if (carry > 0)
        sum.prepend(QChar(u'0' + carry));
    return placePoint(sum, fl);
}

QString clsCalc::xBigSubtract(const QString& A, const QString& B) const {
    const Parts pa = partsOf(A), pb = partsOf(B);
    if (scaleOf(A, pa, B, pb) <= 15)
        return DoubleToText(leadingValue(A) - leadingValue(B));
    const qsizetype fl = qMax(pa.fraction.size(), pb.fraction.size());
    QString ta = alignedDigits(pa, fl), tb = alignedDigits(pb, fl);
    // Leading zeros do not make a number larger: compared with them, 0005 - 12 would be
    // worked as if 0005 were the larger and lose its borrow.
    const auto dropLeadingZeros = [fl](QString& t) {
        qsizetype z = 0;
        while (z < t.size() - fl - 1 && t[z] == u'0')
            ++z;
        t.remove(0, z);
    };
    dropLeadingZeros(ta);
    dropLeadingZeros(tb);
    const bool swapped = ta.size() < tb.size() || (ta.size() == tb.size() && ta < tb);
    if (swapped)
        std::swap(ta, tb);
    QString diff(ta.size(), u'0');
    int borrow = 0;
    for (qsizetype i = 0; i < ta.size(); ++i) {
        const int db = i < tb.size() ? digitOf(tb[tb.size() - 1 - i]) : 0;
        int d = digitOf(ta[ta.size() - 1 - i]) - db - borrow;
        borrow = d < 0;
        if (d < 0)
            d += 10;
        diff[ta.size() - 1 - i] = QChar(u'0' + d);
    }
    QString result = placePoint(diff, fl);
    qsizetype z = 0;
    while (z < result.size() && result[z] == u'0')
        ++z;
    result.remove(0, z);
    if (result.startsWith(u'.'))
        result.prepend(u'0');
    if (result.isEmpty() || result == u"0")
        return QStringLiteral("0");
    return swapped ? u'-' + result : result;
}

QString clsCalc::xBigDivide(const QString& A, const QString& B, qint32 Precision) const {
    const qint32 places = qMax(Precision, 0);
    const Parts pa = partsOf(A), pb = partsOf(B);
    const std::string divisor = wholeDigits(B) + std::string(size_t(pa.fraction.size()), '0');
    if (wholeDigits(B) == "0")
        return QStringLiteral("0");
    // A / B = a * 10^dB / (b * 10^dA), worked to one place more than asked, then rounded.
    const std::string dividend = wholeDigits(A) + std::string(size_t(pb.fraction.size() + places + 1), '0');
    std::string quotient, rest = "0";
    for (char digit : dividend) {
        rest = stripZeros(rest + digit);
        int q = 0;
        while (compareWhole(rest, divisor) >= 0) {
            rest = subtractWhole(rest, divisor);
            ++q;
        }
        quotient += char('0' + q);
    }
    const bool roundUp = quotient.back() >= '5';
    quotient.pop_back();
    QString digits = QString::fromStdString(stripZeros(quotient));
    if (roundUp)
        digits = xBigAdd(digits, QStringLiteral("1"));
    if (digits.size() <= places)
        digits = QString(places + 1 - digits.size(), u'0') + digits;
    return placePoint(digits, places);
}

} // namespace qv
