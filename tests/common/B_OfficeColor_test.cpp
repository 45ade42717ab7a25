/*
 * Tests decoding of packed Office colour values against an in-memory Word document from
 * MemorySuite, whose theme supplies the scheme colours. The table checks kind, theme index and
 * tint or shade for each value. Other tests check the resulting window colour, how tint and shade
 * move lightness, the theme-to-scheme index map and the HSL round trip.
 */
#include "common/B_OfficeColor.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeTheme.h"
#include "automation/office/memory/MemorySuite.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test gets a fresh document, so theme lookups start from the default theme.
class OfficeColor : public ::testing::Test {
protected:
    void SetUp() override { doc = suite.AttachWord()->AddDocument(); }
    office::MemorySuite suite;
    office::WordDocumentPtr doc;
};

// Entry 4 of the default theme, which theme index 4 resolves to.
qint32 accent1() { return qint32(office::DefaultOfficeTheme()[4]); }

} // namespace

TEST_F(OfficeColor, DecodesTheKindsOfValue) {
    const struct {
        quint32 value;
        qint32 kind;
        qint32 themeIndex;
        double tintAndShade;
    } cases[] = {
        {0xD4FFFFFF, 208, 4, 0.0},  {0xD4FFBFFF, 208, 4, -0.25}, {0xD4FFFF66, 208, 4, 0.6},
        {0xD4FFBF66, 208, 4, 0.6} /* a tint wins over a shade */, {0xDDFFFFFF, 208, 13, 0.0},
        {0x00123456, 0, 0, 0.0},    {0xFF000000, 255, 0, 0.0},    {0x40FFFFFF, 64, 0, 0.0},
    };
    for (const auto& c : cases) {
        const OfficeColorInfo info = DecodeOfficeColor(doc, qint32(c.value));
        EXPECT_EQ(info.Kind, c.kind) << std::hex << c.value;
        EXPECT_EQ(info.ThemeIndex, c.themeIndex) << std::hex << c.value;
        EXPECT_DOUBLE_EQ(info.TintAndShade, c.tintAndShade) << std::hex << c.value;
    }
    EXPECT_EQ(DecodeOfficeColor(doc, qint32(0xD4FFFFFF)).Rgb, accent1());
    EXPECT_EQ(DecodeOfficeColor(doc, qint32(0xDDFFFFFF)).Rgb, 0) << "text 1 is dark 1, black";
}

TEST_F(OfficeColor, WindowColourOfEachKind) {
    EXPECT_EQ(GetOfficeColorRgb(doc, 0x00123456), 0x123456);
    // Plain and automatic colours need no document, but a theme colour with a null document throws
    // OfficeError.
    EXPECT_EQ(GetOfficeColorRgb(nullptr, 0x00123456), 0x123456) << "plain colours need no document";
    EXPECT_EQ(GetOfficeColorRgb(doc, qint32(0xFF000000)), 0) << "automatic is black";
    EXPECT_EQ(GetOfficeColorRgb(doc, qint32(0x40FFFFFF)), 0);
    EXPECT_EQ(GetOfficeColorRgb(doc, qint32(0xD4FFFFFF)), accent1());
    EXPECT_THROW(GetOfficeColorRgb(nullptr, qint32(0xD4FFFFFF)), office::OfficeError);
}

// Tint 0 returns the theme colour unchanged, tint 1 reaches white and -1 reaches black. Index 16
// maps to scheme 0, which throws.
TEST_F(OfficeColor, TintLightensShadeDarkens) {
    const HslColor base = RgbToHsl(accent1());
    const auto lightness = [&](double tint) {
        return RgbToHsl(ThemeColorToRgbText(doc, 4, tint).toInt()).L;
    };
    EXPECT_EQ(ThemeColorToRgbText(doc, 4, 0), QString::number(accent1()));
    EXPECT_GT(lightness(0.4), base.L);
    EXPECT_LT(lightness(-0.25), base.L);
    EXPECT_EQ(ThemeColorToRgbText(doc, 4, 1.0), QString::number(0xFFFFFF));
    EXPECT_EQ(ThemeColorToRgbText(doc, 4, -1.0), QStringLiteral("0"));
    EXPECT_THROW(ThemeColorToRgbText(doc, 16, 0), office::OfficeError) << "no scheme colour 0";
}

TEST(OfficeColorMaps, ThemeIndexToSchemeIndex) {
    // Indices 0 to 11 move up by one, and 12 to 15 swap in pairs onto schemes 1 to 4. Anything
    // outside 0 to 15 maps to 0.
    const qint32 expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 1, 4, 3};
    for (qint32 i = 0; i < 16; ++i)
        EXPECT_EQ(ThemeIndexToSchemeIndex(i), expected[i]) << i;
    EXPECT_EQ(ThemeIndexToSchemeIndex(16), 0);
    EXPECT_EQ(ThemeIndexToSchemeIndex(-1), 0);
}

TEST(OfficeColorMaps, HslRoundTrips) {
    // Colour values keep red in the low byte, so 0x0000FF has hue 0 and 0xFF0000 hue 2/3.
    const HslColor red = RgbToHsl(0x0000FF);
    EXPECT_DOUBLE_EQ(red.H, 0);
    EXPECT_DOUBLE_EQ(red.S, 1);
    EXPECT_DOUBLE_EQ(red.L, 0.5);
    EXPECT_EQ(HslToRgb(red), 0x0000FF);
    const HslColor blue = RgbToHsl(0xFF0000);
    EXPECT_NEAR(blue.H, 2.0 / 3.0, 1e-12);
    for (qint32 rgb : {0x000000, 0xFFFFFF, 0x808080, 0x00FF00, 0xC47244, 0x31ED7D, 0x123456, 0xFEDCBA})
        EXPECT_EQ(HslToRgb(RgbToHsl(rgb)), rgb) << std::hex << rgb;
    EXPECT_DOUBLE_EQ(HueToRgb(1, 0, 0.1), 0.6);
    EXPECT_DOUBLE_EQ(HueToRgb(1, 0, 0.3), 1);
    EXPECT_DOUBLE_EQ(HueToRgb(1, 0, 0.9), 0);
}
