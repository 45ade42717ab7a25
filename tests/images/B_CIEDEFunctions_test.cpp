#include "images/B_CIEDEFunctions.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

qint32 Ole(qint32 r, qint32 g, qint32 b) { return r | (g << 8) | (b << 16); }

struct Rgb {
    qint32 r, g, b;
};

// Every measure of one pair, by the names the formula list and the engines use.
struct Measures {
    float lab, de2000, weighted, luma, chroma, shareSum;
    qint32 maxChannel;
    double gammaDiff;
};

Measures MeasureAll(Rgb x, Rgb y) {
    return {LabDistance(x.r, x.g, x.b, y.r, y.g, y.b),
            DeltaE2000(float(x.r), float(x.g), float(x.b), float(y.r), float(y.g), float(y.b), 1, 1, 1),
            WeightedRgbDistance(x.r, x.g, x.b, y.r, y.g, y.b),
            LumaDifference(x.r, x.g, x.b, y.r, y.g, y.b),
            ChromaShareDifference(x.r, x.g, x.b, y.r, y.g, y.b),
            ChannelShareSum(x.r, x.g, x.b, y.r, y.g, y.b),
            MaxChannelDifference(x.r, x.g, x.b, y.r, y.g, y.b),
            std::fabs(GammaLuminance(x.r, x.g, x.b) - GammaLuminance(y.r, y.g, y.b))};
}

} // namespace

TEST(ColourMetrics, EqualColoursGiveZeroInEveryMeasureAndChooseLuma) {
    const Rgb colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 100, 50}, {12, 34, 56}, {0, 255, 0}};
    for (const Rgb& c : colours) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        const Measures m = MeasureAll(c, c);
        EXPECT_EQ(m.lab, 0.0f);
        EXPECT_EQ(m.de2000, 0.0f);
        EXPECT_EQ(m.weighted, 0.0f);
        EXPECT_EQ(m.luma, 0.0f);
        EXPECT_EQ(m.chroma, 0.0f);
        EXPECT_EQ(m.shareSum, 0.0f);
        EXPECT_EQ(m.maxChannel, 0);
        EXPECT_EQ(m.gammaDiff, 0.0);
        EXPECT_EQ(ChooseDifferenceMode(Ole(c.r, c.g, c.b), Ole(c.r, c.g, c.b)), u"L");
        for (const char* name : {"彩度差", "亮度差", "CIE94", "CIEDE2000"}) {
            float d = 99.0f;
            EXPECT_TRUE(ColorDifferenceByName(q(name), c.r, c.g, c.b, c.r, c.g, c.b, d)) << name;
            EXPECT_EQ(d, 0.0f) << name;
        }
    }
}

// The measures of pairs worked out by hand from the formulas; each pins one oddity
// (unscaled Lab, swapped share weights, luma rounding halves to even, grey shares).
TEST(ColourMetrics, HandWorkedPairs) {
    struct Case {
        const char* what;
        Rgb x, y;
        float (*measure)(qint32, qint32, qint32, qint32, qint32, qint32);
        double expected, tolerance;
    };
    const Case cases[] = {
        {"Lab black-white is not 100: channels are not scaled", {0, 0, 0}, {255, 255, 255}, LabDistance, 142.48,
         0.01},
        {"weighted red against black", {255, 0, 0}, {0, 0, 0}, WeightedRgbDistance, 255.0, 1e-4},
        {"weighted green against black: weighted by the blue share", {0, 255, 0}, {0, 0, 0}, WeightedRgbDistance, 0.0,
         0.0},
        {"weighted blue against black: weighted by the green share", {0, 0, 255}, {0, 0, 0}, WeightedRgbDistance, 0.0,
         0.0},
        // S = 60: wR = 1/6, wG = 30/60, wB = 20/60 -> sqrt(1.6667^2 + 10^2 + 10^2).
        {"weighted mixed", {10, 20, 30}, {0, 0, 0}, WeightedRgbDistance, 14.2400, 1e-3},
        {"luma black-white: 255.5 rounds to 256, 0.5 to 0", {0, 0, 0}, {255, 255, 255}, LumaDifference, 256.0 / 255.0,
         1e-6},
        // (200,100,50): 124.7 -> 125; (100,50,25): 62.6 -> 63.
        {"luma of two browns", {200, 100, 50}, {100, 50, 25}, LumaDifference, 62.0 / 255.0, 1e-6},
        {"two greys: channel difference / 255", {10, 10, 10}, {40, 40, 40}, ChromaShareDifference, 30.0 / 255.0, 1e-6},
        {"black and grey: black's shares are 1/3", {0, 0, 0}, {30, 30, 30}, ChromaShareDifference, 30.0 / 255.0, 1e-6},
        {"red against blue", {255, 0, 0}, {0, 0, 255}, ChromaShareDifference, 0.5, 1e-6},
        // Shares change in red and green only; green's difference is weighted by the
        // blue share's change (0), so only red counts: 255 / 2.
        {"red against green: swapped share weights", {255, 0, 0}, {0, 255, 0}, ChromaShareDifference, 0.5, 1e-6},
        {"share sum of a colour against black", {10, 20, 30}, {0, 0, 0}, ChannelShareSum, 21.6667, 1e-3},
        {"share sum from black: shares of 1/3", {0, 0, 0}, {30, 60, 90}, ChannelShareSum, 60.0, 1e-3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.measure(c.x.r, c.x.g, c.x.b, c.y.r, c.y.g, c.y.b), c.expected, c.tolerance) << c.what;

    EXPECT_EQ(MaxChannelDifference(10, 200, 30, 50, 20, 35), 180);
}

TEST(ColourMetrics, LabOfBlackAndWhite) {
    float L, a, b, C;
    RgbToLab(255, 255, 255, L, a, b, C);
    EXPECT_NEAR(L, 142.48, 0.01);
    EXPECT_NEAR(a, 0.0, 0.01);
    EXPECT_NEAR(b, 0.0, 0.01);
    EXPECT_NEAR(C, 0.0, 0.015);
    RgbToLab(0, 0, 0, L, a, b, C);
    EXPECT_NEAR(L, 0.0, 1e-4);
    EXPECT_NEAR(a, 0.0, 1e-4);
    EXPECT_NEAR(b, 0.0, 1e-4);

    EXPECT_FLOAT_EQ(LabF(8.0f), 2.0f);
    EXPECT_FLOAT_EQ(LabF(0.0f), 0.137931f);
    EXPECT_FLOAT_EQ(LabF(0.008856f), 7.787f * 0.008856f + 0.137931f); // the linear part up to the bound
    EXPECT_NEAR(RadToDeg(3.14159265f), 180.0, 1e-4);
    EXPECT_NEAR(DegToRad(90.0f), 1.5707963, 1e-6);
}

TEST(ColourMetrics, GammaLuminance) {
    EXPECT_NEAR(GammaLuminance(255, 255, 255), 255.0, 1e-9); // the weights sum to 1
    EXPECT_EQ(GammaLuminance(0, 0, 0), 0.0);
    EXPECT_NEAR(GammaLuminance(0, 255, 0), 255.0 * std::pow(0.6274, 1.0 / 2.2), 1e-9);
    float d = 0;
    ASSERT_TRUE(ColorDifferenceByName(q("亮度差"), 255, 255, 255, 0, 0, 0, d));
    EXPECT_NEAR(d, 255.0, 1e-4);
}

TEST(ColourMetrics, ChooseDifferenceMode) {
    struct Case {
        Rgb reference, picked;
        const char* mode;
    };
    const Case cases[] = {
        {{200, 100, 50}, {100, 50, 25}, "L"}, // same shares, darker
        {{255, 0, 0}, {0, 0, 255}, "C"},      // another hue
        {{0, 0, 0}, {255, 255, 255}, "L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDifferenceMode(Ole(c.reference.r, c.reference.g, c.reference.b),
                                       Ole(c.picked.r, c.picked.g, c.picked.b)),
                  q(c.mode));
}

TEST(ColourMetrics, ByNameSelectsTheMeasureAndLeavesTheValueForAnUnknownName) {
    const Rgb x{200, 40, 90}, y{30, 160, 220};
    struct Case {
        const char* name;
        float expected;
    };
    const Case cases[] = {
        {"彩度差", WeightedRgbDistance(x.r, x.g, x.b, y.r, y.g, y.b)},
        {"亮度差", float(std::fabs(GammaLuminance(x.r, x.g, x.b) - GammaLuminance(y.r, y.g, y.b)))},
        {"CIE94", LabDistance(x.r, x.g, x.b, y.r, y.g, y.b)},
        {"CIEDE2000", DeltaE2000(float(x.r), float(x.g), float(x.b), float(y.r), float(y.g), float(y.b), 1, 1, 1)},
    };
    for (const Case& c : cases) {
        float d = -1;
        EXPECT_TRUE(ColorDifferenceByName(q(c.name), x.r, x.g, x.b, y.r, y.g, y.b, d)) << c.name;
        EXPECT_EQ(d, c.expected) << c.name;
        EXPECT_GT(d, 0.0f) << c.name;
    }
    for (const char* unknown : {"", "CIE76", "cie94", "彩度差 "}) {
        float d = 7.5f;
        EXPECT_FALSE(ColorDifferenceByName(q(unknown), x.r, x.g, x.b, y.r, y.g, y.b, d)) << unknown;
        EXPECT_EQ(d, 7.5f) << unknown;
    }
}

// The published CIEDE2000 test pairs (Sharma, Wu and Dalal, 2005), through the Lab core:
// the RGB entry point rounds its channels and does not scale them, so these pairs can
// only enter as Lab.
TEST(ColourMetrics, DeltaE2000PublishedPairs) {
    struct Pair {
        float L1, a1, b1, L2, a2, b2, dE;
    };
    const Pair pairs[] = {
        {50.0000f, 2.6772f, -79.7751f, 50.0000f, 0.0000f, -82.7485f, 2.0425f},
        {50.0000f, 3.1571f, -77.2803f, 50.0000f, 0.0000f, -82.7485f, 2.8615f},
        {50.0000f, 2.8361f, -74.0200f, 50.0000f, 0.0000f, -82.7485f, 3.4412f},
        {50.0000f, -1.3802f, -84.2814f, 50.0000f, 0.0000f, -82.7485f, 1.0000f},
        {50.0000f, -1.1848f, -84.8006f, 50.0000f, 0.0000f, -82.7485f, 1.0000f},
        {50.0000f, -0.9009f, -85.5211f, 50.0000f, 0.0000f, -82.7485f, 1.0000f},
        {50.0000f, 0.0000f, 0.0000f, 50.0000f, -1.0000f, 2.0000f, 2.3669f},
        {50.0000f, -1.0000f, 2.0000f, 50.0000f, 0.0000f, 0.0000f, 2.3669f},
        {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0009f, 7.1792f},
        {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0010f, 7.1792f},
        {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0011f, 7.2195f},
        {50.0000f, 2.4900f, -0.0010f, 50.0000f, -2.4900f, 0.0012f, 7.2195f},
        {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0009f, -2.4900f, 4.8045f},
        {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0010f, -2.4900f, 4.8045f},
        {50.0000f, -0.0010f, 2.4900f, 50.0000f, 0.0011f, -2.4900f, 4.7461f},
        {50.0000f, 2.5000f, 0.0000f, 50.0000f, 0.0000f, -2.5000f, 4.3065f},
        {50.0000f, 2.5000f, 0.0000f, 73.0000f, 25.0000f, -18.0000f, 27.1492f},
        {50.0000f, 2.5000f, 0.0000f, 61.0000f, -5.0000f, 29.0000f, 22.8977f},
        {50.0000f, 2.5000f, 0.0000f, 56.0000f, -27.0000f, -3.0000f, 31.9030f},
        {50.0000f, 2.5000f, 0.0000f, 58.0000f, 24.0000f, 15.0000f, 19.4535f},
        {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.1736f, 0.5854f, 1.0000f},
        {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.2972f, 0.0000f, 1.0000f},
        {50.0000f, 2.5000f, 0.0000f, 50.0000f, 1.8634f, 0.5757f, 1.0000f},
        {50.0000f, 2.5000f, 0.0000f, 50.0000f, 3.2592f, 0.3350f, 1.0000f},
        {60.2574f, -34.0099f, 36.2677f, 60.4626f, -34.1751f, 39.4387f, 1.2644f},
        {63.0109f, -31.0961f, -5.8663f, 62.8187f, -29.7946f, -4.0864f, 1.2630f},
        {61.2901f, 3.7196f, -5.3901f, 61.4292f, 2.2480f, -4.9620f, 1.8731f},
        {35.0831f, -44.1164f, 3.7933f, 35.0232f, -40.0716f, 1.5901f, 1.8645f},
        {22.7233f, 20.0904f, -46.6940f, 23.0331f, 14.9730f, -42.5619f, 2.0373f},
        {36.4612f, 47.8580f, 18.3852f, 36.2715f, 50.5065f, 21.2231f, 1.4146f},
        {90.8027f, -2.0831f, 1.4410f, 91.1528f, -1.6435f, 0.0447f, 1.4441f},
        {90.9257f, -0.5406f, -0.9208f, 88.6381f, -0.8985f, -0.7239f, 1.5381f},
        {6.7747f, -0.2908f, -2.4247f, 5.8714f, -0.0985f, -2.2286f, 0.6377f},
        {2.0776f, 0.0795f, -1.1350f, 0.9033f, -0.0636f, -0.5514f, 0.9082f},
    };
    int n = 0;
    for (const Pair& p : pairs) {
        ++n;
        EXPECT_NEAR(DeltaE2000Lab(p.L1, p.a1, p.b1, p.L2, p.a2, p.b2, 1, 1, 1), p.dE, 1e-4) << "pair " << n;
        EXPECT_NEAR(DeltaE2000Lab(p.L2, p.a2, p.b2, p.L1, p.a1, p.b1, 1, 1, 1), p.dE, 1e-4) << "pair " << n
                                                                                              << " reversed";
    }
    // The weights divide their terms: a pure lightness difference halves with kL = 2.
    EXPECT_NEAR(DeltaE2000Lab(50, 0, 0, 60, 0, 0, 2, 1, 1), DeltaE2000Lab(50, 0, 0, 60, 0, 0, 1, 1, 1) / 2, 1e-5);
}

TEST(ColourMetrics, DeltaE2000RoundsItsChannelsHalvesToEven) {
    const auto de = [](float r1) { return DeltaE2000(r1, 20, 30, 200, 100, 50, 1, 1, 1); };
    EXPECT_EQ(de(10.5f), de(10.0f));
    EXPECT_EQ(de(11.5f), de(12.0f));
    EXPECT_EQ(de(10.4f), de(10.0f));
    EXPECT_NE(de(10.0f), de(12.0f));
    // The RGB entry goes through the unscaled Lab space: black against white is far
    // beyond the 100 of a scaled one.
    EXPECT_GT(DeltaE2000(0, 0, 0, 255, 255, 255, 1, 1, 1), 100.0f);
}
