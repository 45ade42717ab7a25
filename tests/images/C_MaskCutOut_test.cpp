// The mask cut-out engine on small pictures: the alpha rule at and around the two points,
// the points by the integer pixel formula, swatches for unpicked points, the source's own
// transparency flattened onto white, equal points, a mask too small, and the files.
#include "images/C_MaskCutOut.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

namespace {

// 8 × 8 pictures at 25.4 dpi (the picture is 8 mm wide and high).
QImage Picture(QRgb fill) {
    // ARGB32 so a test can give single pixels their own alpha; 1000 dots per metre on both axes is
    // the 25.4 dpi that the millimetre offsets are measured against.
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(fill);
    img.setDotsPerMeterX(1000);
    img.setDotsPerMeterY(1000);
    return img;
}
QRgb Grey(int g) { return qRgb(g, g, g); }

// Offsets whose pixels differ between the integer formula and plain proportion:
// (2.5, 4) → round(17.5) \ 8 = 2, round(28) \ 8 = 3 (proportion would give row 4);
// (6, 1.5) → round(42) \ 8 = 5, round(10.5) \ 8 = 1.
const QPointF WhiteAt(2.5, 4.0), BlackAt(6.0, 1.5);

} // namespace

// Alpha falls from MaxAlpha at Lb to MinAlpha at Lw as MinAlpha + (Lw − L) × (MaxAlpha − MinAlpha)
// / (Lw − Lb), floored, and clamps outside that range. The mask is black except the two point
// pixels, the decoy and the row-7 samples, so reading the wrong pixel for either point changes the
// expected values.
TEST(MaskCutOutEngine, AlphaFollowsTheMaskBetweenThePickedPoints) {
    QImage mask = Picture(Grey(0));
    mask.setPixel(2, 3, Grey(200)); // the white point: Lw 200 (a grey's luminance is its value)
    mask.setPixel(5, 1, Grey(60));  // the black point: Lb 60
    mask.setPixel(2, 4, Grey(10));  // where plain proportion would have read the white point
    struct Case {
        int grey;
        int alpha;
        const char* what;
    } const cases[] = {
        {230, 10, "brighter than the white point: MinAlpha"},
        {200, 10, "exactly at Lw: MinAlpha"},
        {60, 250, "exactly at Lb: MaxAlpha"},
        {20, 250, "darker than the black point: MaxAlpha"},
        {130, 130, "floor(10 + 70 × 240 / 140)"},
        {150, 95, "floor(10 + 50 × 240 / 140) = floor(95.71)"},
    };
    // Case i's grey goes in column i of row 7, away from both point pixels; the source is one
    // colour, so only the alpha differs between cases.
    for (int i = 0; i < int(std::size(cases)); ++i) mask.setPixel(i, 7, Grey(cases[i].grey));
    QImage source = Picture(qRgb(12, 34, 56));
    MaskCutOutSettings s;
    s.WhitePointOffset = WhiteAt;
    s.BlackPointOffset = BlackAt;
    s.MinAlpha = 10;
    s.MaxAlpha = 250;
    const QImage out = MaskCutOutImage(source, mask, s);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(out.pixel(i, 7), qRgba(12, 34, 56, cases[i].alpha));
    }
}

// The default swatches stand in for the white point whenever its offset is unpicked or falls off
// the mask; the black point stays unpicked throughout. lb is the black swatch's luminance by the
// formula the engine is checked against.
TEST(MaskCutOutEngine, UnpickedOrOutsidePointsTakeTheSwatches) {
    const int lb = MaskLuminanceByFormula(31, 26, 23);
    // Keeps lb − 1 a valid grey level below the black point.
    ASSERT_GT(lb, 20);
    QImage mask = Picture(Grey(255));
    mask.setPixel(1, 0, Grey(lb));
    mask.setPixel(2, 0, Grey(lb - 1));
    mask.setPixel(3, 0, Grey(lb + 1));
    const QImage source = Picture(qRgb(1, 2, 3));
    // (10, 1) lies beyond the 8 mm width and (1, −4) above the top edge, so both count as
    // unpicked.
    for (const QPointF white : {UnpickedPoint, QPointF(10, 1), QPointF(1, -4)}) {
        MaskCutOutSettings s; // white 255, black 31, 26, 23, limits 0 and 255
        s.WhitePointOffset = white;
        const QImage out = MaskCutOutImage(source, mask, s);
        EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0) << "white (Lw 255) at the white swatch";
        EXPECT_EQ(qAlpha(out.pixel(1, 0)), 255) << "at the black swatch's luminance";
        EXPECT_EQ(qAlpha(out.pixel(2, 0)), 255);
        // With limits 0 and 255 and Lw 255, the rule one grey above Lb reduces to this integer
        // expression; lb − 1 is darker than Lb and so clamps to 255.
        EXPECT_EQ(qAlpha(out.pixel(3, 0)), (255 - (lb + 1)) * 255 / (255 - lb));
    }
}

TEST(MaskCutOutEngine, SourceTransparencyIsFlattenedOntoWhite) {
    QImage source = Picture(qRgb(200, 100, 0));
    source.setPixel(4, 4, qRgba(0, 0, 0, 128));
    source.setPixel(5, 5, qRgba(90, 10, 250, 0));
    // An all-black mask is darker than the default black swatch, so every output alpha is 255 and
    // the flattened colours can be compared whole.
    const QImage out = MaskCutOutImage(source, Picture(Grey(0)), MaskCutOutSettings{});
    EXPECT_EQ(out.pixel(4, 4), qRgba(127, 127, 127, 255)) << "(128·0 + 65025 − 255·128) \\ 255";
    EXPECT_EQ(out.pixel(5, 5), qRgba(255, 255, 255, 255)) << "a clear pixel is white";
    EXPECT_EQ(out.pixel(0, 0), qRgba(200, 100, 0, 255));
    EXPECT_EQ(out.dotsPerMeterX(), 1000) << "the resolution stays";
}

TEST(MaskCutOutEngine, EqualPointsGiveMinAlphaAtThatLuminance) {
    QImage mask = Picture(Grey(255));
    mask.setPixel(1, 1, Grey(254));
    MaskCutOutSettings s;
    // With Lw = Lb, the shared luminance itself gets MinAlpha and anything darker, here 254 at (1,
    // 1), gets MaxAlpha.
    s.BlackColour = 0xFFFFFF; // both swatches white: Lw = Lb = 255
    s.MinAlpha = 10;
    s.MaxAlpha = 250;
    const QImage out = MaskCutOutImage(Picture(Grey(9)), mask, s);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 10);
    EXPECT_EQ(qAlpha(out.pixel(1, 1)), 250);
    // The table alone, indexed by luminance, follows the same rule: Lw = Lb = 100 with limits 7
    // and 200 gives 7 at index 100.
    EXPECT_EQ(MaskAlphaTable(100, 100, 7, 200)[100], 7);
}

TEST(MaskCutOutEngine, MaskPixelsAreCompositedOverWhite) {
    // Mask pixels are composited over white before their luminance is taken, so transparent black
    // reads as 255 and gets alpha 0 under the defaults, while opaque black reads as 0 and gets
    // 255.
    QImage mask = Picture(qRgba(0, 0, 0, 0)); // clear black is white
    mask.setPixel(1, 1, qRgba(0, 0, 0, 255));
    const QImage out = MaskCutOutImage(Picture(Grey(50)), mask, MaskCutOutSettings{});
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(1, 1)), 255);
}

// One column short of the source is enough for the mask to be refused, and an empty source is
// refused too, each with std::runtime_error.
TEST(MaskCutOutEngine, AMaskSmallerThanTheSourceIsRefused) {
    QImage small(7, 8, QImage::Format_ARGB32);
    small.fill(Qt::white);
    EXPECT_THROW(MaskCutOutImage(Picture(Grey(0)), small, MaskCutOutSettings{}), std::runtime_error);
    EXPECT_THROW(MaskCutOutImage(QImage(), Picture(Grey(0)), MaskCutOutSettings{}), std::runtime_error);
}

// Checks all 16,777,216 colours; each mismatch adds 1 through the bool-to-int conversion.
TEST(MaskCutOutEngine, TheLuminanceTablesAgreeWithTheFormulaForEveryColour) {
    int differing = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b)
                differing += MaskLuminance(r, g, b) != MaskLuminanceByFormula(r, g, b);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(MaskLuminance(255, 255, 255), 255);
    EXPECT_EQ(MaskLuminance(0, 0, 0), 0);
}

// The file form reads both pictures by path and writes the result, named with -Rst before the
// extension, in the source's folder.
TEST(MaskCutOutEngine, TheFileFormWritesTheResultBesideTheSource) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("20260101.png")), mask = dir.filePath(QStringLiteral("m.bmp"));
    ASSERT_TRUE(Picture(qRgb(10, 20, 30)).save(source));
    QImage m = Picture(Grey(255));
    m.setPixel(3, 3, Grey(0));
    ASSERT_TRUE(m.convertToFormat(QImage::Format_RGB32).save(mask));
    EXPECT_EQ(MaskCutOutResultPath(source), dir.filePath(QStringLiteral("20260101-Rst.png")));
    int ticks = 0;
    // The progress callback runs once per row, with done counting 0 to 7 and a total of 7, one
    // less than the height.
    MaskCutOut(source, mask, UnpickedPoint, 0xFFFFFF, UnpickedPoint, 0x171A1F, 0, 255, [&](int done, int total) {
        EXPECT_EQ(done, ticks);
        EXPECT_EQ(total, 7);
        ++ticks;
    });
    EXPECT_EQ(ticks, 8) << "once per row";
    const QImage out(MaskCutOutResultPath(source));
    ASSERT_FALSE(out.isNull());
    // The mask's only black pixel keeps the source colour at full alpha; the white rest of the
    // mask goes clear.
    EXPECT_EQ(out.pixel(3, 3), qRgba(10, 20, 30, 255));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);

    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    ASSERT_TRUE(tiny.save(mask));
    QFile::remove(MaskCutOutResultPath(source));
    // The earlier result is removed first, so the final check shows that neither a too-small mask
    // nor a missing source writes one.
    EXPECT_THROW(MaskCutOut(source, mask, UnpickedPoint, 0xFFFFFF, UnpickedPoint, 0x171A1F, 0, 255), std::runtime_error);
    EXPECT_THROW(MaskCutOut(dir.filePath(QStringLiteral("none.png")), mask, UnpickedPoint, 0, UnpickedPoint, 0, 0, 255),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(MaskCutOutResultPath(source))) << "nothing written on a failure";
}
