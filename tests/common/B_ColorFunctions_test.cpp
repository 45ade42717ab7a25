/*
 * Tests the colour helpers. They pack and split ARGB and Windows-order RGB integers, and blend
 * ARGB over white. They parse "Model:values" colour labels into host colours and convert host
 * colours back to RGB. They derive random RGB colours and CMYK tints from numbers drawn from a
 * replaceable random source, and search part of a bitmap for a colour. Tests that need host colour
 * objects use a fixture that starts a host application. That fixture feeds the random source a
 * fixed list of numbers so each derivation can be traced exactly. The packing and bitmap tests run
 * without a host.
 */
#include "common/B_ColorFunctions.h"
#include "host/A_CheckAppRun.h"

#include "automation/draw/HostError.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <stdexcept>

using namespace qv;

namespace {

// Starts a host application for each test, since the colour conversions go through it, and resets
// the random source so one test's sequence cannot leak into another.
class ColorValues : public ::testing::Test {
protected:
    void SetUp() override {
        CDRApp = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
        // Null means the helpers use their default random source, which
        // DefaultRandomSourceStaysInRangeAndVaries relies on.
        ColorRandomSource = nullptr;
    }
    void TearDown() override {
        ColorRandomSource = nullptr;
        // Quit only a live application; the handle is then reset to an empty Application so no
        // test keeps a stale handle.
        if (!CDRApp.IsNull() && CDRApp.IsAlive())
            CDRApp.Quit();
        CDRApp = draw::Application();
    }
    // Every random number drawn comes from `values`, in order.
    void randomSequence(std::deque<float> values) {
        // The queue sits behind a shared pointer so copies of the callable all advance one
        // sequence. Running out throws, so a helper that draws more numbers than a case lists
        // fails loudly.
        ColorRandomSource = [queue = std::make_shared<std::deque<float>>(std::move(values))] {
            if (queue->empty())
                throw std::logic_error("more random numbers drawn than the test expected");
            const float r = queue->front();
            queue->pop_front();
            return r;
        };
    }
};

// Windows colour order: red in the low byte, blue in the high one; rgb(1, 2, 3) = 1 + 512 + 196608
// = 197121.
constexpr qint32 rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct Channels {
    int model, a, b, c, d;
};

// Reduces a host colour to its model and first four channel values, so whole colours compare with
// one EXPECT_EQ.
Channels channelsOf(const draw::Color& c) {
    const draw::ColorValue v = c.value();
    return {v.model, v.v[0], v.v[1], v.v[2], v.v[3]};
}

bool operator==(const Channels& x, const Channels& y) {
    return x.model == y.model && x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
}

std::ostream& operator<<(std::ostream& os, const Channels& c) {
    return os << "model " << c.model << " (" << c.a << "," << c.b << "," << c.c << "," << c.d << ")";
}

} // namespace

TEST(ColorPacking, WindowAndArgbFormsPackAndSplit) {
    // Windows value 255 is pure red; with alpha 255 it becomes 0xFFFF0000, alpha in the top byte
    // and red next.
    const qint32 opaqueRed = RgbToArgb(255, 255);
    EXPECT_EQ(quint32(opaqueRed), 0xFFFF0000u);
    // An alpha of 128 or more sets the sign bit of the signed 32-bit result.
    EXPECT_LT(opaqueRed, 0) << "an opaque ARGB colour is negative";
    EXPECT_EQ(ArgbToRgb(opaqueRed), 255);
    EXPECT_EQ(quint32(MakeArgb(0x80, 0x11, 0x22, 0x33)), 0x80112233u);
    // Converting back reverses the byte order: ARGB 0x80112233 gives blue 0x33 in the high byte,
    // 0x332211, and the alpha is lost.
    EXPECT_EQ(ArgbToRgb(MakeArgb(0x80, 0x11, 0x22, 0x33)), 0x332211);
    EXPECT_EQ(quint32(RgbToArgb(0x332211, 7)), 0x07112233u);

    qint32 a, r, g, b;
    SplitArgb(MakeArgb(0xFE, 1, 2, 3), a, r, g, b);
    EXPECT_EQ((std::array{a, r, g, b}), (std::array{0xFE, 1, 2, 3}));
    SplitRgb(rgb(10, 20, 30), r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{10, 20, 30}));
    SplitRgbByHex(rgb(0x10, 0x20, 0x30), r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{0x10, 0x20, 0x30}));
    // Splitting by hex keeps only the low six hex digits, so an alpha byte above them is ignored.
    SplitRgbByHex(qint32(0xFF302010u), r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{0x10, 0x20, 0x30})) << "six digits: the top byte is cut";

    EXPECT_EQ(quint32(SetArgbAlpha(MakeArgb(255, 9, 8, 7), 0)), 0x00090807u);
    EXPECT_EQ(quint32(OpaqueArgbFromParts(9, 8, 7)), 0xFF090807u);
}

TEST(ColorPacking, ArgbOverWhiteDropsTheRemainder) {
    struct Case {
        quint8 a, r, g, b;
        int outR, outG, outB;
    };
    // The expected values fit a white blend truncated to integers. For alpha 200 and red 100:
    // (100·200 + 255·55) / 255 = 133.4, kept as 133. For alpha 1 and green 128: 64898 / 255 =
    // 254.5, also cut to 254.
    const Case cases[] = {
        {128, 0, 0, 0, 127, 127, 127},   {0, 10, 20, 30, 255, 255, 255},  {255, 10, 20, 30, 10, 20, 30},
        {1, 0, 128, 255, 254, 254, 255}, {200, 100, 50, 0, 133, 94, 55},
    };
    for (const Case& c : cases) {
        qint32 r, g, b;
        ArgbOverWhite(MakeArgb(c.a, c.r, c.g, c.b), r, g, b);
        EXPECT_EQ((std::array{r, g, b}), (std::array{c.outR, c.outG, c.outB})) << int(c.a);
    }
}

TEST(ColorPacking, RgbTextsAndColourLabelParts) {
    EXPECT_EQ(RgbTextToColor(QStringLiteral("1,2,3")), rgb(1, 2, 3));
    // Halves round to the even neighbour: 0.5 gives 0 and 1.5 gives 2. Fewer than three values
    // throws invalid_argument.
    EXPECT_EQ(RgbTextToColor(QStringLiteral(" 0.5 ,0,0")), 0) << "halves to even";
    EXPECT_EQ(RgbTextToColor(QStringLiteral("1.5,0,0")), 2);
    EXPECT_THROW(RgbTextToColor(QStringLiteral("1,2")), std::invalid_argument);
    qint32 r = -1, g = -1, b = -1;
    // Parsing stops at the NUL, so the text after it is ignored; 20.5 rounds to 20 by the same
    // halves-to-even rule.
    RgbTextToParts(QStringLiteral("10,20.5,30") + QChar(0) + QStringLiteral("junk"), r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{10, 20, 30}));
    EXPECT_THROW(RgbTextToParts(QStringLiteral("10,x,30"), r, g, b), std::invalid_argument);

    QStringList parts{QStringLiteral("untouched")};
    // Without a colon the call answers false and leaves the list exactly as it was.
    EXPECT_FALSE(SplitColorSpecText(QStringLiteral("no colon"), parts));
    EXPECT_EQ(parts, QStringList{QStringLiteral("untouched")});
    EXPECT_TRUE(SplitColorSpecText(QStringLiteral("CMYK:1,2,3,4"), parts));
    EXPECT_EQ(parts, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

TEST_F(ColorValues, ColourLabelsOfEveryFormAndCase) {
    struct Case {
        const char* text;
        Channels expected;
    };
    // The model prefix matches in any case, while a space before it gives ColorNone. Values are
    // rounded halves-to-even (12.5 → 12, 13.5 → 14). A fourth value after RGB is dropped, and an
    // unknown model such as Lab gives ColorNone rather than an error.
    const Case cases[] = {
        {"Gray:128", {draw::ColorGray, 128, 0, 0, 0}},
        {"gray:128", {draw::ColorGray, 128, 0, 0, 0}},
        {"GRAY:128", {draw::ColorGray, 128, 0, 0, 0}},
        {"RGB:255,128,0", {draw::ColorRGB, 255, 128, 0, 0}},
        {"rgb:255,128,0", {draw::ColorRGB, 255, 128, 0, 0}},
        {"RGB:12.5,13.5,0", {draw::ColorRGB, 12, 14, 0, 0}},
        {"RGB: 1 , 2 ,3 ,99", {draw::ColorRGB, 1, 2, 3, 0}},
        {"CMYK:0,20,100,5", {draw::ColorCMYK, 0, 20, 100, 5}},
        {"cmyk:0,0,0,0", {draw::ColorCMYK, 0, 0, 0, 0}},
        {"Gray:0.5", {draw::ColorGray, 0, 0, 0, 0}},
        {"no colour here", {draw::ColorNone, 0, 0, 0, 0}},
        {"Lab:50,1,2", {draw::ColorNone, 0, 0, 0, 0}},
        {" RGB:1,2,3", {draw::ColorNone, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channelsOf(TextToCdrColor(QString::fromLatin1(c.text))), c.expected) << c.text;

    // Wrong value counts, non-numbers, empty values and a number too large for the parser all
    // throw invalid_argument.
    for (const char* bad : {"RGB:1,2", "RGB:a,2,3", "CMYK:1,2,3", "Gray:", "RGB:1,,3", "RGB:1e400,0,0"})
        EXPECT_THROW(TextToCdrColor(QString::fromLatin1(bad)), std::invalid_argument) << bad;
    // 300 parses fine; the refusal comes from the host, as HostError.
    EXPECT_THROW(TextToCdrColor(QStringLiteral("RGB:300,0,0")), draw::HostError) << "the host refuses 300";
}

TEST_F(ColorValues, HostColoursToWindowColoursAndBack) {
    EXPECT_EQ(channelsOf(RgbToCdrColor(rgb(16, 32, 48))), (Channels{draw::ColorRGB, 16, 32, 48, 0}));
    // A Windows colour survives the trip into an RGB host colour and back unchanged.
    EXPECT_EQ(CdrColorToRgb(RgbToCdrColor(rgb(16, 32, 48))), rgb(16, 32, 48));
    EXPECT_EQ(CdrColorToRgb(TextToCdrColor(QStringLiteral("Gray:128"))), rgb(128, 128, 128));
    EXPECT_EQ(CdrColorToRgb(TextToCdrColor(QStringLiteral("CMYK:0,0,0,0"))), rgb(255, 255, 255));
    EXPECT_EQ(CdrColorToRgb(TextToCdrColor(QStringLiteral("CMYK:0,0,0,100"))), rgb(0, 0, 0));

    // The host's one CMYK-to-RGB formula decides, and the colour asked about stays CMYK.
    const draw::Color cyan = TextToCdrColor(QStringLiteral("CMYK:100,0,0,0"));
    // The expected value is computed by the host's own conversion, so the test follows whatever
    // formula the host uses.
    const QColor viaHost = draw::ToQColor(draw::ConvertColor(cyan.value(), draw::ColorRGB));
    EXPECT_EQ(CdrColorToRgb(cyan), rgb(viaHost.red(), viaHost.green(), viaHost.blue()));
    EXPECT_TRUE(cyan.IsCMYK());
    EXPECT_EQ(channelsOf(cyan), (Channels{draw::ColorCMYK, 100, 0, 0, 0}));

    qint32 r = -1, g = -1, b = -1;
    // Labels of any model come out as RGB channels in the three outputs.
    EXPECT_TRUE(ColorSpecTextToRgb(QStringLiteral("CMYK:0,0,0,100"), r, g, b));
    EXPECT_EQ((std::array{r, g, b}), (std::array{0, 0, 0}));
    EXPECT_TRUE(ColorSpecTextToRgb(QStringLiteral("rgb:7,8,9"), r, g, b));
    EXPECT_EQ((std::array{r, g, b}), (std::array{7, 8, 9}));
    // Each failure answers false and leaves all three outputs at -1.
    for (const char* bad : {"no colon", "RGB:1,2", "RGB:999,0,0"}) {
        r = g = b = -1;
        EXPECT_FALSE(ColorSpecTextToRgb(QString::fromLatin1(bad), r, g, b)) << bad;
        EXPECT_EQ((std::array{r, g, b}), (std::array{-1, -1, -1})) << bad;
    }
}

TEST_F(ColorValues, RandomRgbColourFollowsItsDerivationFromOneNumber) {
    struct Case {
        float r;
        int red, green, blue;
    };
    const Case cases[] = {
        {0.1f, 25, 141, 141},  // red lead 25; green T 141; 25 + 141 < 255 so blue T
        {0.5f, 192, 128, 64},  // green lead 128 >= 128 so blue U 64; 192 = T for red
        {0.9f, 230, 116, 230}, // blue lead 230; green U 116; 230 + 116 >= 255 so red L
        {0.0f, 0, 129, 129},   // red lead 0; the others T
    };
    for (const Case& c : cases) {
        // Each case gives exactly one number, so the whole colour must be derived from a single
        // draw.
        randomSequence({c.r});
        EXPECT_EQ(RandomRgbColor(), rgb(c.red, c.green, c.blue)) << c.r;
    }
}

TEST_F(ColorValues, RandomRgbTextDrawsANumberForEveryValue) {
    // choice (red lead), L 25, U, T 154 for green, T 167 for blue, L for blue unused
    randomSequence({0.1f, 0.1f, 0.5f, 0.2f, 0.3f, 0.9f});
    // Six numbers are queued and consumed in order; one more draw would throw.
    EXPECT_EQ(RandomRgbText(), QStringLiteral("25,154,167"));
    // choice (blue lead), L 230, U 64 for green, T, T, L 51 for red
    randomSequence({0.9f, 0.9f, 0.5f, 0.0f, 0.0f, 0.2f});
    EXPECT_EQ(RandomRgbText(), QStringLiteral("51,64,230"));
}

TEST_F(ColorValues, RandomCmykTintsAreLightAndScaled) {
    struct Case {
        float r;
        qint32 factor;
        Channels expected;
    };
    const Case cases[] = {
        {0.3f, 255, {draw::ColorCMYK, 30, 0, 30, 0}},  // cyan lead, equal cyan and yellow
        {0.3f, 50, {draw::ColorCMYK, 5, 0, 5, 0}},     // Int(30 * 50 / 255) = 5
        {0.55f, 255, {draw::ColorCMYK, 50, 50, 0, 0}}, // magenta lead, H: cyan too
        {0.4f, 255, {draw::ColorCMYK, 0, 40, 40, 0}},  // magenta lead without H: yellow
        {0.75f, 255, {draw::ColorCMYK, 70, 0, 70, 0}}, // yellow lead with H: cyan, no magenta
        {0.05f, 255, {draw::ColorCMYK, 0, 0, 0, 0}},   // V = 0
    };
    for (const Case& c : cases) {
        // One draw per case: the leading channel, its value and the factor scaling all come from
        // that single number.
        randomSequence({c.r});
        EXPECT_EQ(channelsOf(RandomCmykTint(c.factor)), c.expected) << c.r << " " << c.factor;
    }
}

TEST_F(ColorValues, DefaultRandomSourceStaysInRangeAndVaries) {
    QSet<qint32> seen;
    // With the default source, 2000 colours must each stay within 0..0xFFFFFF.
    for (int i = 0; i < 2000; ++i) {
        const qint32 c = RandomRgbColor();
        ASSERT_GE(c, 0);
        ASSERT_LE(c, 0xFFFFFF);
        seen.insert(c);
        const Channels tint = channelsOf(RandomCmykTint(255));
        // Every tint channel stays at or below 90 and black stays 0.
        ASSERT_TRUE(tint.a <= 90 && tint.b <= 90 && tint.c <= 90 && tint.d == 0);
    }
    // More than 100 distinct colours shows that calls made in quick succession do not repeat one
    // value.
    EXPECT_GT(seen.size(), 100) << "calls in quick succession still give different colours";
}

TEST(BitmapColour, FindsThePixelWithinTheBottomUpRegion) {
    // White except one pixel at column 7, row 45, which is 4 rows above the bottom row 49.
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    img.setPixel(7, 45, qRgb(1, 2, 3));
    const qint32 target = rgb(1, 2, 3);
    struct Case {
        int w, h;
        bool found;
    };
    // The region is measured from the bottom-left corner. Height 5 covers rows 45–49 and finds the
    // pixel, height 4 covers only 46–49. Width 8 covers column 7, width 7 does not. 500×500 is
    // clipped to the image, and width 0 finds nothing.
    const Case cases[] = {
        {100, 50, true}, {100, 5, true}, {100, 4, false}, {8, 50, true}, {7, 50, false}, {500, 500, true}, {0, 50, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitmapHasColor(img, c.w, c.h, target), c.found) << c.w << "x" << c.h;
    EXPECT_FALSE(BitmapHasColor(img, 100, 50, rgb(3, 2, 1)));

    QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    argb.setPixel(7, 45, qRgba(1, 2, 3, 17));
    // Only red, green and blue are compared, so an alpha of 17 still matches.
    EXPECT_TRUE(BitmapHasColor(argb, 100, 50, target)) << "alpha is not compared";
    // Each listed format must give the same answer for every region as the RGB32 image.
    for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGBA8888, QImage::Format_Indexed8}) {
        const QImage other = img.convertToFormat(format);
        for (const Case& c : cases)
            EXPECT_EQ(BitmapHasColor(other, c.w, c.h, target), c.found) << format << " " << c.w << "x" << c.h;
    }
    // A null image never matches.
    EXPECT_FALSE(BitmapHasColor(QImage(), 10, 10, target));

    // A tall picture in a format scanned strip by strip: the pixel sits 694 rows above
    // the bottom.
    QImage tall(10, 700, QImage::Format_RGB32);
    tall.fill(qRgb(255, 255, 255));
    tall.setPixel(3, 5, qRgb(1, 2, 3));
    const QImage indexed = tall.convertToFormat(QImage::Format_Indexed8);
    // Row 5 of 700 is 694 rows above the bottom row. A height of 695 reaches it, 694 stops one row
    // short.
    EXPECT_TRUE(BitmapHasColor(indexed, 10, 695, target));
    EXPECT_FALSE(BitmapHasColor(indexed, 10, 694, target));
    // Width 3 covers columns 0–2 only, so column 3 is missed even at full height.
    EXPECT_FALSE(BitmapHasColor(indexed, 3, 700, target));
}
