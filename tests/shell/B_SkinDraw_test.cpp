// Drawing primitives and the five skin pictures.
#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinDraw.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {

// The shared skin bitmaps are built before each test and freed after it, so every test reads
// freshly built globals.
class SkinPictures : public ::testing::Test {
protected:
    void SetUp() override { BuildSkinBitmaps(); }
    void TearDown() override { FreeSkinBitmaps(); }
};

// Filled so that any pixel the drawing leaves alone has a known value.
QImage Canvas(int w, int h, QRgb fill) {
    QImage image = CreateMemoryCanvas(w, h);
    image.fill(fill);
    return image;
}

// A 75×23 box is drawn from the first 7×21 face with 3-pixel margins. The corners are copied 1:1,
// the bottom ones from source row 18 to target row 20, and the top and bottom edges stretch the
// single middle column, 7 − 3 − 3 = 1, across 75 − 6 = 69 pixels.
TEST_F(SkinPictures, NineGridKeepsCornersAndStretchesOnlyEdgesAndCentre) {
    QImage target = Canvas(75, 23, qRgb(0, 0, 0));
    {
        // The painter is scoped so it ends before the pixels are read.
        QPainter p(&target);
        EXPECT_EQ(DrawNineGrid(p, 0, 0, 75, 23, ButtonFaces, 0, 0, 7, 21, 3, 3, 3, 3), 1);
    }
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(target.pixel(x, y), ButtonFaces.pixel(x, y)) << x << "," << y;
            EXPECT_EQ(target.pixel(72 + x, y), ButtonFaces.pixel(4 + x, y));
            EXPECT_EQ(target.pixel(x, 20 + y), ButtonFaces.pixel(x, 18 + y));
            EXPECT_EQ(target.pixel(72 + x, 20 + y), ButtonFaces.pixel(4 + x, 18 + y));
        }
        // The top and bottom edges: the one middle column across 69 pixels.
        for (int x = 3; x < 72; ++x) {
            ASSERT_EQ(target.pixel(x, y), ButtonFaces.pixel(3, y)) << x << "," << y;
            ASSERT_EQ(target.pixel(x, 20 + y), ButtonFaces.pixel(3, 18 + y)) << x << "," << y;
        }
    }
}

// A null bitmap gives a null canvas; any other gives a same-size canvas with the same pixels that
// a painter can draw on. The temporary painter ends with its full expression, before the read.
TEST_F(SkinPictures, ACanvasFromABitmapDrawsOnIt) {
    EXPECT_TRUE(CanvasFromBitmap(QImage()).isNull());
    QImage canvas = CanvasFromBitmap(Canvas(4, 4, qRgb(1, 2, 3)));
    ASSERT_EQ(canvas.size(), QSize(4, 4));
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(1, 2, 3));
    FillArea(*std::make_unique<QPainter>(&canvas), 0, 0, 2, 2, qRgb(9, 9, 9));
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(9, 9, 9));
}

// A zero target or source width or height must make DrawNineGrid return 0 and leave the target
// untouched.
TEST_F(SkinPictures, NineGridWithoutAreaDrawsNothing) {
    struct Case {
        int w, h, sw, sh;
    } cases[] = {{0, 23, 7, 21}, {75, 0, 7, 21}, {75, 23, 0, 21}, {75, 23, 7, 0}};
    for (const Case& c : cases) {
        QImage target = Canvas(75, 23, qRgb(1, 2, 3));
        QPainter p(&target);
        EXPECT_EQ(DrawNineGrid(p, 0, 0, c.w, c.h, ButtonFaces, 0, 0, c.sw, c.sh, 3, 3, 3, 3), 0);
        p.end();
        EXPECT_EQ(target, Canvas(75, 23, qRgb(1, 2, 3)));
    }
}

// With no margins, the whole 2×2 source stretches over the 4×4 box at (1, 1), so each source pixel
// becomes a 2×2 block: red fills (1,1) to (2,2), and green starts at (3,1).
TEST_F(SkinPictures, NineGridWithoutMarginsStretchesTheWholeSource) {
    QImage source = Canvas(2, 2, 0);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(9, 9, 9));
    QImage target = Canvas(6, 6, 0);
    QPainter p(&target);
    EXPECT_EQ(DrawNineGrid(p, 1, 1, 4, 4, source, 0, 0, 2, 2, 0, 0, 0, 0), 1);
    p.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0)); // outside the box
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(4, 1), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(1, 4), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(4, 4), qRgb(9, 9, 9));
}

TEST_F(SkinPictures, KeyedNineGridLeavesTheTargetUnderKeyPixels) {
    // The circle's corners are key colour: the background stays there.
    QImage target = Canvas(13, 13, qRgb(10, 20, 30));
    QPainter p(&target);
    // With 5-pixel margins, the 13-pixel source leaves a 3-pixel centre, which maps 1:1 onto the
    // 13-pixel target.
    DrawNineGrid(p, 0, 0, 13, 13, OptionFrames, 0, 0, 13, 13, 5, 5, 5, 5, SkinKeyColour);
    p.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(target.pixel(12, 12), qRgb(10, 20, 30));
    EXPECT_EQ(target.pixel(6, 6), OptionFrames.pixel(6, 6));
}

// Drawn pixels of the tick, row by row.
const std::vector<std::vector<int>> kTickRows = {
    {8}, {7, 8}, {6, 7, 8}, {0, 1, 5, 6, 7}, {0, 1, 2, 4, 5, 6}, {1, 2, 3, 4, 5}, {2, 3, 4}, {3}};

// A 9×8 copy from the glyphs' origin onto white must change only the tick pixels listed in
// kTickRows. The disabled tick, 9 columns to the right, must have the same shape.
TEST_F(SkinPictures, TickBlitsTransparentlyOntoWhite) {
    QImage target = Canvas(9, 8, qRgb(255, 255, 255));
    QPainter p(&target);
    BlitTransparent(p, 0, 0, 9, 8, CheckGlyphs, 0, 0, SkinKeyColour);
    p.end();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool drawn = std::count(kTickRows[y].begin(), kTickRows[y].end(), x) > 0;
            const QRgb expected = drawn ? CheckGlyphs.pixel(x, y) : qRgb(255, 255, 255);
            EXPECT_EQ(target.pixel(x, y), expected) << x << "," << y;
            if (drawn) {
                EXPECT_GT(qGreen(target.pixel(x, y)), qRed(target.pixel(x, y)) + 50); // green
                EXPECT_NE(CheckGlyphs.pixel(9 + x, y), SkinKeyColour); // the disabled tick too
            } else {
                EXPECT_EQ(CheckGlyphs.pixel(9 + x, y), SkinKeyColour);
            }
        }
    }
}

// 84 rows are four 21-row button faces, and 52 rows are four 13-row circles.
TEST_F(SkinPictures, PicturesHaveTheirSizesAndKeyAreas) {
    EXPECT_EQ(ButtonFaces.size(), QSize(7, 84));
    EXPECT_EQ(ComboButtonFaces.size(), QSize(15, 18));
    EXPECT_EQ(CheckGlyphs.size(), QSize(18, 24));
    EXPECT_EQ(OptionFrames.size(), QSize(13, 52));
    EXPECT_EQ(HeaderFaces.size(), QSize(9, 20));
    auto keyCount = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == SkinKeyColour;
        return n;
    };
    EXPECT_EQ(keyCount(ButtonFaces), 0);
    EXPECT_EQ(keyCount(HeaderFaces), 0);
    // Circles: 3, 2 and 1 key pixels at each end of the outer rows.
    for (int k = 0; k < 4; ++k) {
        // Row y of every circle must hold 2 × ends[y] key pixels, for example 6 on rows 0 and 12.
        const int ends[13] = {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
        for (int y = 0; y < 13; ++y) {
            int n = 0;
            for (int x = 0; x < 13; ++x)
                n += OptionFrames.pixel(x, 13 * k + y) == SkinKeyColour;
            EXPECT_EQ(n, 2 * ends[y]) << "circle " << k << " row " << y;
        }
    }
    // Glyph rows between and below the glyphs are key colour.
    for (int y : {8, 16, 17, 23})
        for (int x = 0; x < 18; ++x)
            EXPECT_EQ(CheckGlyphs.pixel(x, y), SkinKeyColour) << x << "," << y;
    // Squares fully drawn; dots without their four corners.
    for (int left : {1, 10})
        for (int y = 9; y < 16; ++y)
            for (int x = left; x < left + 7; ++x)
                EXPECT_NE(CheckGlyphs.pixel(x, y), SkinKeyColour);
    // Dots at x 2 and 11 span rows 18 to 22; the corner probes are key colour, and the pixels next
    // to them are not.
    for (int left : {2, 11}) {
        EXPECT_EQ(CheckGlyphs.pixel(left, 18), SkinKeyColour);
        EXPECT_EQ(CheckGlyphs.pixel(left + 4, 22), SkinKeyColour);
        EXPECT_NE(CheckGlyphs.pixel(left + 1, 18), SkinKeyColour);
        EXPECT_NE(CheckGlyphs.pixel(left, 20), SkinKeyColour);
    }
    // Arrows: rows 7, 5, 3 and 1 pixels wide, the rest of columns 8 to 14 key colour.
    for (int y = 0; y < 18; ++y) {
        int drawn = 0;
        for (int x = 8; x < 15; ++x)
            drawn += ComboButtonFaces.pixel(x, y) != SkinKeyColour;
        // Rows 0 to 7 hold two arrows of four rows each, with widths 7, 5, 3 and 1; row 5, for
        // example, gives 7 − 2×1 = 5. Rows 8 to 17 hold nothing.
        const int width = y < 8 ? 7 - 2 * (y % 4) : 0;
        EXPECT_EQ(drawn, width) << "row " << y;
    }
}

TEST_F(SkinPictures, GivenColoursSitWhereTheyBelong) {
    struct Case {
        const QImage* image;
        int x, y;
        QRgb colour;
    } cases[] = {
        {&ButtonFaces, 0, 10, qRgb(27, 143, 213)},         {&ButtonFaces, 6, 21 + 10, qRgb(27, 143, 213)},
        {&ButtonFaces, 3, 42, qRgb(27, 143, 213)},         {&ButtonFaces, 3, 63 + 20, qRgb(135, 195, 232)},
        {&ButtonFaces, 0, 63 + 3, qRgb(135, 195, 232)},    {&ButtonFaces, 3, 1, qRgb(255, 255, 255)},
        {&ButtonFaces, 3, 21 + 1, qRgb(76, 195, 251)},     {&ButtonFaces, 3, 42 + 2, qRgb(134, 204, 243)},
        {&ButtonFaces, 3, 3, qRgb(241, 248, 252)},         {&ButtonFaces, 3, 17, qRgb(177, 208, 234)},
        {&ComboButtonFaces, 0, 5, qRgb(78, 160, 209)},     {&ComboButtonFaces, 4, 17, qRgb(78, 160, 209)},
        {&ComboButtonFaces, 11, 3, qRgb(25, 85, 95)},      {&ComboButtonFaces, 11, 7, qRgb(132, 165, 172)},
        {&OptionFrames, 6, 0, qRgb(131, 166, 210)},        {&OptionFrames, 0, 13 + 6, qRgb(131, 166, 210)},
        {&OptionFrames, 12, 26 + 6, qRgb(100, 137, 193)},  {&OptionFrames, 6, 39 + 12, qRgb(193, 210, 232)},
        {&OptionFrames, 6, 2, qRgb(231, 238, 244)},        {&OptionFrames, 6, 39 + 2, qRgb(243, 246, 249)},
        {&HeaderFaces, 0, 19, qRgb(192, 218, 242)},        {&HeaderFaces, 8, 19, qRgb(192, 218, 242)},
        {&HeaderFaces, 1, 0, qRgb(234, 245, 254)},         {&HeaderFaces, 2, 9, qRgb(122, 176, 217)},
        {&HeaderFaces, 3, 9, qRgb(94, 194, 250)},          {&HeaderFaces, 5, 9, qRgb(75, 162, 219)},
        {&CheckGlyphs, 8, 0, qRgb(84, 183, 29)},           {&CheckGlyphs, 3, 7, qRgb(53, 145, 2)},
    };
    // Each case pins one exact colour at one picture position.
    for (const Case& c : cases)
        EXPECT_EQ(c.image->pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and −0.5 gives 0.
TEST(SkinDraw, NearestRoundsHalvesToEven) {
    EXPECT_EQ(Nearest(2.5), 2);
    EXPECT_EQ(Nearest(3.5), 4);
    EXPECT_EQ(Nearest(-0.5), 0);
    EXPECT_EQ(Nearest(1.4), 1);
}

TEST(SkinDraw, FramesAndFillsStayInsideTheirBox) {
    QImage target = Canvas(6, 5, qRgb(0, 0, 0));
    QPainter p(&target);
    // The frame covers columns 1 to 4 and rows 1 to 3, so the width and height count pixels
    // including both edges. The fill's negative width draws nothing.
    FrameArea(p, 1, 1, 4, 3, qRgb(255, 0, 0));
    FillArea(p, 0, 0, -2, 3, qRgb(0, 255, 0)); // no area: nothing
    p.end();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool onFrame = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
            EXPECT_EQ(target.pixel(x, y), onFrame ? qRgb(255, 0, 0) : qRgb(0, 0, 0)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace qv
