#include "common/DoubleText.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace qv;

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(DoubleToText, FifteenDigitsAndTheExponentBounds) {
    struct Case {
        double value;
        const char* text;
    };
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
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(TextToDouble(DoubleToText(x), v)) << DoubleToText(x).toStdString();
}

TEST(SingleToText, SevenDigitsAndTheExponentBounds) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},         {-0.0f, "0"},          {120.0f, "120"},          {90.0f, "90"},
        {100.0f / 3, "33.33333"}, {1.0f / 3, "0.3333333"}, {0.1f, "0.1"},   {-90.5f, "-90.5"},
        {1234567.0f, "1234567"},  {12345678.0f, "1.234568E+07"}, {1e7f, "1E+07"},
        {0.0001f, "0.0001"},      {0.00001f, "1E-05"},    {359.99997f, "360"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SingleToText(c.value), q(c.text)) << c.text;
        double back = 0;
        EXPECT_TRUE(TextToDouble(SingleToText(c.value), back)) << c.text;
    }
}

TEST(TextToDouble, ReadsWhatTheWriterWritesAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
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
        double v = -1;
        EXPECT_EQ(TextToDouble(q(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -1) << c.text << ": untouched on failure";
    }
}

TEST(TextToDouble, RoundTripsAcrossMagnitudesWhateverTheLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (double x : {1.0, -3.25, 1.0 / 3, 6.02214076e23, -1.602e-19, 123456.789, 9.87654321e-5,
                     std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        double back = 0;
        ASSERT_TRUE(TextToDouble(DoubleToText(x), back)) << x;
        EXPECT_EQ(back, RoundToWrittenDigits(x)) << x;
        EXPECT_EQ(DoubleToText(back), DoubleToText(x)) << x;
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
}

TEST(LeadingNumberLength, LongestNumberAtTheStart) {
    struct Case {
        const char* text;
        qsizetype length;
    };
    const Case cases[] = {
        {"12abc", 2}, {"1.5E+3x", 6}, {"1E", 1}, {"1E+", 1}, {"-.5-", 3}, {"abc", 0}, {"", 0}, {"+", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumberLength(q(c.text)), c.length) << c.text;
}
