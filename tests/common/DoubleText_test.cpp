/*
 * Checks the double and single text conversions against fixed cases and against the standard
 * library's charconv. DoubleToText writes fifteen significant digits at most, and SingleToText
 * writes seven. Both write plain decimals up to a bound (exponent 14 for doubles, 6 for singles,
 * and down to -4) and E notation with a signed exponent of two or more digits beyond it.
 * TextToDouble takes only that decimal form and leaves its output untouched when it refuses. The
 * round-trip and random tests tie them together: reading the written text must give exactly
 * RoundToWrittenDigits of the value, whatever the C and Qt locales are.
 */
#include "common/DoubleText.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

using namespace qv;

namespace {
// The literals are UTF-8, so the full-width digits below reach the reader as those very
// characters.
QString q(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(DoubleToText, FifteenDigitsAndTheExponentBounds) {
    struct Case {
        double value;
        const char* text;
    };
    // 999999999999999.6 rounds at fifteen digits to 1000000000000000, which has sixteen digits, so
    // its exponent becomes 15 and it is written in E form; -0.0 loses its sign.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {-7.25, "-7.25"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {2.0 / 3, "0.666666666666667"},
        {1.0 / 6, "0.166666666666667"},
        {0.1 + 0.2, "0.3"},
        {123456789012345, "123456789012345"},  // exponent 14: still plain
        {999999999999999.4, "999999999999999"},
        {999999999999999.6, "1E+15"},           // rounding carries into the exponent
        {1e15, "1E+15"},
        {6402373705728000, "6.402373705728E+15"},
        {2432902008176640000.0, "2.43290200817664E+18"},
        {-2.5e100, "-2.5E+100"},
        {0.0001, "0.0001"},                     // exponent -4: plain
        {0.00001, "1E-05"},
        {1e-7, "1E-07"},
        {1.5e-300, "1.5E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToText(c.value), q(c.text)) << c.text;
}

TEST(DoubleToText, NonFiniteValuesAreNotNumbers) {
    double v = 0;
    // Whatever text infinity and NaN are written as, the reader must refuse it.
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(TextToDouble(DoubleToText(x), v)) << DoubleToText(x).toStdString();
}

TEST(SingleToText, SevenDigitsAndTheExponentBounds) {
    struct Case {
        float value;
        const char* text;
    };
    // 359.99997f rounds at seven digits to 360.0000, and the trailing zeros drop to give "360";
    // 12345678 has exponent 7, past the single bound of 6.
    const Case cases[] = {
        {0.0f, "0"},         {-0.0f, "0"},          {120.0f, "120"},          {90.0f, "90"},
        {100.0f / 3, "33.33333"}, {1.0f / 3, "0.3333333"}, {0.1f, "0.1"},   {-90.5f, "-90.5"},
        {1234567.0f, "1234567"},  {12345678.0f, "1.234568E+07"}, {1e7f, "1E+07"},
        {0.0001f, "0.0001"},      {0.00001f, "1E-05"},    {359.99997f, "360"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SingleToText(c.value), q(c.text)) << c.text;
        double back = 0;
        // Every single's text must also read as a double.
        EXPECT_TRUE(TextToDouble(SingleToText(c.value), back)) << c.text;
    }
}

TEST(TextToDouble, ReadsWhatTheWriterWritesAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Underflow ("1E-400") reads as zero, but overflow ("1E+400") is refused; spaces, separators,
    // hex, inf and nan are all refused.
    const Case cases[] = {
        {"12", true, 12},         {"-12.5", true, -12.5},   {"+3", true, 3},
        {"12.", true, 12},        {".5", true, 0.5},        {"-.5", true, -0.5},
        {"1E+20", true, 1e20},    {"1e-7", true, 1e-7},     {"2.5E3", true, 2500},
        {"1E-400", true, 0},      // below the range: zero, as the platform read it
        {"", false, 0},           {".", false, 0},          {"-", false, 0},
        {" 1", false, 0},         {"1 ", false, 0},         {"1,000", false, 0},
        {"1E", false, 0},         {"1E+", false, 0},        {"5K", false, 0},
        {"0x10", false, 0},       {"1E+400", false, 0},     {"inf", false, 0},
        {"nan", false, 0},        {"１２", false, 0},       // full-width digits are not digits here
    };
    for (const Case& c : cases) {
        // Preset to -1 so a failed read can be seen to leave the output alone.
        double v = -1;
        EXPECT_EQ(TextToDouble(q(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -1) << c.text << ": untouched on failure";
    }
}

TEST(TextToDouble, RoundTripsAcrossMagnitudesWhateverTheLocale) {
    // German uses a comma as its decimal point, so any conversion that followed the Qt or C locale
    // would fail here.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (double x : {1.0, -3.25, 1.0 / 3, 6.02214076e23, -1.602e-19, 123456.789, 9.87654321e-5,
                     std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        double back = 0;
        ASSERT_TRUE(TextToDouble(DoubleToText(x), back)) << x;
        // The value read back is x rounded to fifteen digits, not x itself: 1.0/3 comes back as
        // 0.333333333333333.
        EXPECT_EQ(back, RoundToWrittenDigits(x)) << x;
        EXPECT_EQ(DoubleToText(back), DoubleToText(x)) << x;
    }
    // Both locales are put back so later tests run under the usual ones.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
}

TEST(LeadingNumberLength, LongestNumberAtTheStart) {
    struct Case {
        const char* text;
        qsizetype length;
    };
    // An E with no exponent digits is not part of the number: "1E" and "1E+" measure 1, and "-.5-"
    // measures 3.
    const Case cases[] = {
        {"12abc", 2}, {"1.5E+3x", 6}, {"1E", 1}, {"1E+", 1}, {"-.5-", 3}, {"abc", 0}, {"", 0}, {"+", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumberLength(q(c.text)), c.length) << c.text;
}

// Most values are written and read without printing their digits out; these paths must
// give exactly what the full conversion gives, near halves and powers of ten included.
TEST(DoubleText, QuickPathsAgreeWithTheFullConversion) {
    // With precision 14, scientific to_chars gives fifteen correctly rounded significant digits:
    // 2.0/3 gives "6.66666666666667e-01", digits "666666666666667". Reading that text back gives
    // the reference double.
    const auto fifteenDigits = [](double x, std::string& digits) {
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        double v = 0;
        std::from_chars(buf, res.ptr, v);
        digits.clear();
        for (const char* p = buf; p < res.ptr && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                digits += *p;
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        return v;
    };
    // Leading zeros are skipped and reading stops at E, so a plain "0.0001" and "1E-04" give the
    // same digits as fifteenDigits.
    const auto writtenDigits = [](const QString& text) {
        std::string digits;
        for (const QChar c : text) {
            if (c == u'E')
                break;
            if (c.isDigit() && !(digits.empty() && c == u'0'))
                digits += char(c.unicode());
        }
        // "120" and "1.2e+02" both give "12".
        while (digits.size() > 1 && digits.back() == '0') // a whole number's own zeros
            digits.pop_back();
        return digits;
    };
    // The fixed seed makes a failure repeat run after run.
    std::mt19937_64 rng(11);
    const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e12, 1e15};
    std::string digits;
    for (int n = 0; n < 300000; ++n) {
        const double a = double(rng() % 1000000) / powers[rng() % 9];
        const double b = double(rng() % 100000 + 1) / powers[rng() % 6];
        // Any bit pattern is allowed, so infinities, NaNs and subnormals come up; the first two
        // are skipped below.
        const quint64 bits = rng();
        double random = 0;
        std::memcpy(&random, &bits, sizeof random);
        // Before the division this value sits exactly on a half at the sixteenth digit, and near
        // one after it, so the rounding of halves is tested; nextafter toward zero gives the
        // double just below.
        const double half = (double(100000000000000ull + rng() % 900000000000000ull) + 0.5) / powers[rng() % 11];
        const double large = half * powers[rng() % 11] * powers[rng() % 11];
        for (double x : {a, -a / b, a * b, a + b / 3, random, half, std::nextafter(half, 0.0), 1e15 - b, 0.1 * a,
                         a * b * b * 1e10, large, std::nextafter(large, 0.0), -std::nextafter(large, 1e300)}) {
            if (!std::isfinite(x) || x == 0)
                continue;
            const double full = fifteenDigits(x, digits);
            // hexfloat prints the exact bits of the value that failed.
            ASSERT_EQ(RoundToWrittenDigits(x), full) << std::hexfloat << x;
            const QString text = DoubleToText(x);
            ASSERT_EQ(writtenDigits(text), digits) << text.toStdString();
            double back = 0;
            ASSERT_TRUE(TextToDouble(text, back)) << text.toStdString();
            ASSERT_EQ(back, full) << text.toStdString();
        }
        // Decimal texts as users write them, read as the full reader reads them.
        const std::string written = std::to_string(rng() % 10000000) + "." + std::to_string(rng() % 1000000) +
                                    (n % 3 ? "" : "E" + std::to_string(int(rng() % 60) - 30));
        double expected = 0, read = 0;
        // from_chars is the reference; it rounds correctly and ignores the locale.
        std::from_chars(written.data(), written.data() + written.size(), expected);
        ASSERT_TRUE(TextToDouble(QString::fromStdString(written), read)) << written;
        ASSERT_EQ(read, expected) << written;
    }
}
