/*
 * Reads, writes and compares the exact decimals held as a sign, a 96-bit mantissa split across
 * m_lo and m_hi, and a scale. Parse gathers digits into a 128-bit working mantissa with a
 * power-of-ten exponent, and keeps the first cut-off digit and a sticky flag for half-to-even
 * rounding. It then folds a positive exponent into the mantissa or rounds a scale above 28 away.
 * toString and operator== both strip trailing fraction zeros before working.
 */
#include "common/JsonDecimal.h"

namespace qv {

namespace {
__extension__ typedef unsigned __int128 u128;

constexpr u128 kMax96 = (u128(1) << 96) - 1;
constexpr int kMaxScale = 28;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Rounds m / 10^k half to even, `below` telling whether anything non-zero was cut
// off further down before.
u128 roundDivPow10(u128 m, int k, bool below) {
    if (k <= 0)
        return m;
    if (k >= 30) // m < 2^96 < 10^29: always less than half of 10^k
        return 0;
    u128 p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    const u128 q = m / p;
    const u128 r = m % p;
    const u128 half = p / 2;
    if (r > half || (r == half && (below || (q & 1))))
        return q + 1;
    return q;
}
} // namespace

JsonDecimal JsonDecimal::FromInt64(qint64 value) {
    JsonDecimal d;
    d.m_negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest qint64 valid: its magnitude, 2^63, fits the
    // low word.
    const quint64 mag = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    d.m_lo = mag;
    return d;
}

JsonDecimal::ParseStatus JsonDecimal::Parse(QStringView text, JsonDecimal& out) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    u128 m = 0;
    int exp10 = 0;     // value = m * 10^exp10
    bool full = false; // further digits only decide the rounding
    int roundDigit = -1;
    bool sticky = false;
    int digits = 0;
    // Digits enter m while it stays within 96 bits. After that, the first dropped digit is kept
    // for rounding, any later non-zero one sets sticky, and each dropped integer digit still
    // raises exp10 by one. For example, "1.25" ends with m = 125 and exp10 = -2.
    auto take = [&](int d, bool fraction) {
        ++digits;
        if (!full && m * 10 + u128(d) <= kMax96) {
            m = m * 10 + u128(d);
            if (fraction)
                --exp10;
            return;
        }
        full = true;
        if (roundDigit < 0)
            roundDigit = d;
        else if (d != 0)
            sticky = true;
        if (!fraction)
            ++exp10;
    };
    while (i < n && isDigit(text[i]))
        take(text[i++].unicode() - u'0', false);
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            take(text[i++].unicode() - u'0', true);
    }
    if (digits == 0)
        return ParseStatus::TypeMismatch;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (i >= n || !isDigit(text[i]))
            return ParseStatus::TypeMismatch;
        int e = 0;
        while (i < n && isDigit(text[i])) {
            // Exponent digits past the cap are read but not added, so e cannot overflow an int;
            // exponents that large already overflow or round to zero further down.
            if (e < 100000)
                e = e * 10 + (text[i].unicode() - u'0');
            ++i;
        }
        exp10 += expNegative ? -e : e;
    }
    if (i != n)
        return ParseStatus::TypeMismatch;

    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (m & 1))))
        ++m;
    // Rounding up can carry m one past 2^96 - 1; another digit is then dropped and the exponent
    // raised.
    while (m > kMax96) {
        m = roundDivPow10(m, 1, roundDigit > 0 || sticky);
        ++exp10;
    }
    const bool cut = roundDigit > 0 || sticky;
    if (exp10 > 0) {
        // A positive exponent is multiplied into the mantissa because the scale cannot be
        // negative. A zero mantissa stops the loop early, so "0e99999" reads as 0.
        for (; exp10 > 0 && m != 0; --exp10) {
            m *= 10;
            if (m > kMax96)
                return ParseStatus::Overflow;
        }
        exp10 = 0;
    } else if (-exp10 > kMaxScale) {
        // For example, "1e-30" gives m = 1 and exp10 = -30; two digits are rounded off, leaving 0
        // at scale 28.
        m = roundDivPow10(m, -exp10 - kMaxScale, cut);
        exp10 = -kMaxScale;
    }
    out.m_lo = quint64(m);
    out.m_hi = quint32(m >> 64);
    out.m_scale = quint8(-exp10);
    out.m_negative = negative;
    return ParseStatus::Ok;
}

QString JsonDecimal::toString() const {
    u128 m = (u128(m_hi) << 64) | m_lo;
    int scale = m_scale;
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    char buf[64];
    int len = 0;
    do {
        buf[len++] = char('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    // Pads with zeros until one digit stands before the point: m = 5 at scale 2 gives the digits
    // "005", written as "0.05".
    while (len <= scale)
        buf[len++] = '0';
    QString s;
    s.reserve(len + 2);
    if (isNegative())
        s += u'-';
    for (int k = len - 1; k >= 0; --k) {
        s += QLatin1Char(buf[k]);
        if (k == scale && scale > 0)
            s += u'.';
    }
    return s;
}

double JsonDecimal::toDouble() const { return toString().toDouble(); }

bool operator==(const JsonDecimal& a, const JsonDecimal& b) {
    auto norm = [](const JsonDecimal& d, u128& m, int& scale) {
        m = (u128(d.m_hi) << 64) | d.m_lo;
        scale = d.m_scale;
        while (scale > 0 && m % 10 == 0) {
            m /= 10;
            --scale;
        }
    };
    u128 ma, mb;
    int sa, sb;
    norm(a, ma, sa);
    norm(b, mb, sb);
    if (ma == 0 && mb == 0)
        return true;
    return ma == mb && sa == sb && a.m_negative == b.m_negative;
}

} // namespace qv
