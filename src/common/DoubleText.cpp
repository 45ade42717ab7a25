#include "common/DoubleText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace qv {

namespace {

// The 15 significant digits of x (first digit, then 14 more) and its decimal exponent,
// x finite. Rounds to nearest as the conversion of a double to text does.
struct Digits {
    char text[32];
    int count = 0; // significant digits after trailing zeros are dropped
    int exponent = 0;
    bool negative = false;
};

// 10^k, exact in a double for k up to 22.
constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// x's 15 significant digits as the whole number `whole` (10^14 to 10^15) and the decimal
// exponent of the first digit, found by one multiplication or division by an exact
// power of ten where that is certain to give what writing the digits out gives; false
// where it might not (then they are written out). The rounded product y lies within half
// a unit of its last place of the true x·10^scale, and y's distance from a half is a
// whole number of such units: so y rounds to the same whole number as the true value,
// unless y is itself a half. whole · 10^-scale (two exact numbers, one rounding) is then
// the double nearest to the decimal, as reading it gives.
bool quickDigits(double x, double& whole, int& exponent, int& scale) {
    const double a = std::fabs(x);
    if (!(a >= 1e-8 && a < 1e37))
        return false;
    // a lies in [2^b, 2^(b+1)) for its binary exponent b, so log10 a is at least b·log10 2
    // (78913 / 2^18 a little below it): e is the floor of log10 a or one less.
    const int b = int((std::bit_cast<quint64>(a) >> 52) & 0x7ff) - 1023;
    int e = (b * 78913) >> 18;
    for (int tries = 0; tries < 2; ++tries, ++e) {
        const int k = 14 - e;
        if (k < -22 || k > 22)
            return false;
        const double y = k >= 0 ? a * kPow10[k] : a / kPow10[-k];
        if (y >= 1e15)
            continue;
        if (y < 1e14)
            return false;
        const auto below = qint64(y); // y is positive: the cast is its floor
        const double fraction = y - double(below);
        if (fraction == 0.5)
            return false;
        whole = double(fraction < 0.5 ? below : below + 1);
        exponent = e;
        scale = k;
        return true;
    }
    return false;
}

// The double nearest to whole · 10^-scale.
double scaled(double whole, int scale) {
    return scale >= 0 ? whole / kPow10[scale] : whole * kPow10[-scale];
}

Digits splitDigits(double x, int significant = 15) {
    double whole = 0;
    int exponent = 0, scale = 0;
    if (significant == 15 && quickDigits(x, whole, exponent, scale)) {
        Digits d;
        d.negative = x < 0;
        auto digits = quint64(whole);
        if (digits == 1'000'000'000'000'000ull) { // rounded up to the next power of ten
            digits /= 10;
            ++exponent;
        }
        for (int i = 14; i >= 0; --i) {
            d.text[i] = char('0' + digits % 10);
            digits /= 10;
        }
        d.count = 15;
        d.exponent = exponent;
        while (d.count > 1 && d.text[d.count - 1] == '0')
            --d.count;
        return d;
    }
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, significant - 1);
    Digits d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // d.dddddddddddddde[+-]xx
    d.text[d.count++] = *p++;
    if (*p == '.') {
        ++p;
        while (*p != 'e')
            d.text[d.count++] = *p++;
    }
    ++p; // 'e'
    const bool negExp = *p == '-';
    ++p;
    int e = 0;
    while (p < res.ptr)
        e = e * 10 + (*p++ - '0');
    d.exponent = negExp ? -e : e;
    while (d.count > 1 && d.text[d.count - 1] == '0')
        --d.count;
    return d;
}

// A locale fixed to "C", so that no user locale changes the decimal point.
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

const QString& largestWritten() {
    static const QString text = DoubleToText(std::numeric_limits<double>::max());
    return text;
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

namespace {

// The text of a finite, non-zero x at `significant` digits (15 at most) into buf (at
// least 32 bytes), E notation from an exponent of `significant` up or of -5 down; answers
// its length. The longest is a sign, 15 digits, a point, "E", the exponent's sign and
// three digits.
int writeDouble(double x, char* buf, int significant = 15) {
    const Digits d = splitDigits(x, significant);
    char* p = buf;
    if (d.negative)
        *p++ = '-';
    if (d.exponent >= significant || d.exponent <= -5) {
        *p++ = d.text[0];
        if (d.count > 1) {
            *p++ = '.';
            p = std::copy(d.text + 1, d.text + d.count, p);
        }
        *p++ = 'E';
        *p++ = d.exponent < 0 ? '-' : '+';
        const int e = std::abs(d.exponent);
        if (e >= 100)
            *p++ = char('0' + e / 100);
        *p++ = char('0' + e / 10 % 10);
        *p++ = char('0' + e % 10);
        return int(p - buf);
    }
    if (d.exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -d.exponent - 1, '0');
        p = std::copy(d.text, d.text + d.count, p);
        return int(p - buf);
    }
    const int intDigits = d.exponent + 1;
    if (d.count <= intDigits) {
        p = std::copy(d.text, d.text + d.count, p);
        p = std::fill_n(p, intDigits - d.count, '0');
    } else {
        p = std::copy(d.text, d.text + intDigits, p);
        *p++ = '.';
        p = std::copy(d.text + intDigits, d.text + d.count, p);
    }
    return int(p - buf);
}

} // namespace

QString DoubleToText(double x) {
    QString out;
    AppendDoubleText(out, x);
    return out;
}

QString SingleToText(float x) {
    const double v = x;
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (v == 0)
        return QStringLiteral("0");
    char buf[40];
    return QString::fromLatin1(buf, writeDouble(v, buf, 7));
}

void AppendDoubleText(QString& out, double x) {
    if (std::isnan(x)) {
        out += QLatin1StringView("NaN");
    } else if (std::isinf(x)) {
        out += x > 0 ? QLatin1StringView("Infinity") : QLatin1StringView("-Infinity");
    } else if (x == 0) {
        out += QLatin1Char('0');
    } else {
        char buf[40];
        out += QLatin1StringView(buf, writeDouble(x, buf));
    }
}

qsizetype LeadingNumberLength(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > expStart)
            end = j;
    }
    return end;
}

namespace {

enum class Quick { Read, NoNumber, Unsure };

// A whole number text of at most 15 significant digits and a decimal scale within 22,
// read in one pass: the digits are then an exact whole number and so is the power of
// ten, and one multiplication or division rounds as reading the decimal does. NoNumber
// where the text is certain not to be a number (a character no number has at that
// place); Unsure for the rest, which the full reader then takes or refuses.
Quick quickRead(QStringView text, double& value) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    quint64 digits = 0;
    int significant = 0, fraction = 0, seen = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++seen;
            if (digits == 0 && c == u'0') {
                if (point)
                    ++fraction;
                continue;
            }
            if (++significant > 15)
                return Quick::Unsure;
            digits = digits * 10 + (c - u'0');
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (seen == 0)
        return Quick::NoNumber;
    int exponent = 0;
    if (i < n) {
        if (text[i] != u'E' && text[i] != u'e')
            return Quick::NoNumber;
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        if (i == n)
            return Quick::NoNumber;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return Quick::NoNumber;
            if (exponent > 1000)
                return Quick::Unsure;
            exponent = exponent * 10 + (c - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    const int scale = exponent - fraction;
    double v = double(digits);
    if (digits != 0) {
        if (scale < -22 || scale > 22)
            return Quick::Unsure;
        v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
    }
    value = negative ? -v : v;
    return Quick::Read;
}

} // namespace

bool TextToDouble(QStringView text, double& value) {
    if (const Quick quick = quickRead(text, value); quick != Quick::Unsure)
        return quick == Quick::Read;
    if (text.isEmpty() || LeadingNumberLength(text) != text.size())
        return false;
    // Only ASCII can have passed the test above. Numbers are short: a buffer on the
    // stack serves nearly all of them.
    char small[64];
    QByteArray large;
    char* buffer = small;
    if (text.size() >= qsizetype(sizeof small)) {
        large.resize(text.size() + 1);
        buffer = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        buffer[i] = char(text[i].unicode());
    buffer[text.size()] = '\0';
    const char* first = buffer;
    const char* last = buffer + text.size();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, last, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow is refused; a value too small for a double reads as what strtod
        // gives for it (a subnormal or zero), as the platform's reading did.
        v = strtod_l(buffer, nullptr, cLocale());
        if (std::isinf(v)) {
            // The largest doubles are written rounded up past the range; that text
            // still reads back as the largest double.
            const QStringView digits = text.front() == u'-' || text.front() == u'+' ? text.mid(1) : text;
            if (digits != largestWritten())
                return false;
            v = std::copysign(std::numeric_limits<double>::max(), v);
        }
    } else if (res.ec != std::errc() || res.ptr != last) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

double RoundToWrittenDigits(double x) {
    // A whole number of at most 15 digits is its own writing.
    if (std::fabs(x) < 1e15 && double(qint64(x)) == x)
        return x == 0 ? 0 : x;
    if (!std::isfinite(x))
        return x;
    double whole = 0;
    int exponent = 0, scale = 0;
    if (quickDigits(x, whole, exponent, scale))
        return std::copysign(scaled(whole, scale), x);
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    double v = x;
    if (std::from_chars(buf, res.ptr, v).ec == std::errc::result_out_of_range)
        return std::isinf(strtod_l(buf, nullptr, cLocale()))
                   ? std::copysign(std::numeric_limits<double>::max(), x)
                   : strtod_l(buf, nullptr, cLocale());
    return v;
}

} // namespace qv
