#include "common/DoubleText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace qv {

namespace {

// The `significant` digits of x (first digit, then the rest) and its decimal exponent,
// x finite. Rounds to nearest as the conversion of a double to text does.
struct Digits {
    char text[32];
    int count = 0; // significant digits after trailing zeros are dropped
    int exponent = 0;
    bool negative = false;
};

Digits splitDigits(double x, int significant) {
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
// The general text of x at `significant` digits: E notation from an exponent of
// `significant` up or of -5 down.
QString NumberText(double x, int significant) {
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == 0)
        return QStringLiteral("0");
    const Digits d = splitDigits(x, significant);
    QString out;
    out.reserve(24);
    if (d.negative)
        out += QLatin1Char('-');
    if (d.exponent >= significant || d.exponent <= -5) {
        out += QLatin1Char(d.text[0]);
        if (d.count > 1) {
            out += QLatin1Char('.');
            out += QLatin1StringView(d.text + 1, d.count - 1);
        }
        out += QLatin1Char('E');
        out += QLatin1Char(d.exponent < 0 ? '-' : '+');
        const int e = std::abs(d.exponent);
        if (e < 10)
            out += QLatin1Char('0');
        out += QString::number(e);
        return out;
    }
    if (d.exponent < 0) {
        out += QLatin1StringView("0.");
        out += QString(-d.exponent - 1, QLatin1Char('0'));
        out += QLatin1StringView(d.text, d.count);
        return out;
    }
    const int intDigits = d.exponent + 1;
    if (d.count <= intDigits) {
        out += QLatin1StringView(d.text, d.count);
        out += QString(intDigits - d.count, QLatin1Char('0'));
    } else {
        out += QLatin1StringView(d.text, intDigits);
        out += QLatin1Char('.');
        out += QLatin1StringView(d.text + intDigits, d.count - intDigits);
    }
    return out;
}
} // namespace

QString DoubleToText(double x) {
    return NumberText(x, 15);
}

QString SingleToText(float x) {
    return NumberText(double(x), 7);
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

bool TextToDouble(QStringView text, double& value) {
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
    if (x == 0)
        return 0;
    if (!std::isfinite(x))
        return x;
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
