#include "images/C_KnockoutFunctions.h"

#include "images/KnockoutSurface.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QImage Filled(int w, int h, quint32 argb) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(argb);
    return img;
}

quint32 Px(const QImage& img, int x, int y) { return reinterpret_cast<const quint32*>(img.constScanLine(y))[x]; }
void Set(QImage& img, int x, int y, quint32 argb) { reinterpret_cast<quint32*>(img.scanLine(y))[x] = argb; }

KnockoutRegion Whole(int w, int h) { return KnockoutRegion::FromRect(QRect(0, 0, w, h), w, h); }

constexpr quint32 kGrey = 0xFF646464u; // (100, 100, 100), opaque
constexpr int kW = 21, kH = 21;

// A brush of radius 10 at the centre of a 21 x 21 picture.
struct Brush {
    QImage source = Filled(kW, kH, kGrey);
    QImage result = Filled(kW, kH, kGrey);
    KnockoutRegion calc = Whole(kW, kH);
    void Circle(const char* mode, float feather, float nearTol = 0, float farTol = 0.001f,
                qint32 ref = qint32(0xFFFFFFFFu), qint32 X = 10, qint32 Y = 10) {
        CircleBrush(source, result, &calc, X, Y, 10, kW, kH, q(mode), ref, nearTol, farTol, q("彩度差"), 0, 255,
                    feather);
    }
};

} // namespace

// (mode, feather, pixel) -> result, on an opaque grey picture, brush radius 10 at (10, 10).
TEST(CircleBrush, ModesAsATable) {
    struct Case {
        const char* name;
        const char* mode;
        float feather;
        int x, y;
        quint32 before; // the result pixel before, when not grey
        quint32 after;
    } cases[] = {
        {"feather 0 clears the disc: centre", "完全删除", 0, 10, 10, 0, kErasedPixel},
        {"feather 0 clears the disc: rim", "完全删除", 0, 10, 0, 0, kErasedPixel},
        {"feather 0 clears the disc: inside near the rim", "完全删除", 0, 3, 3, 0, kErasedPixel},
        {"outside the disc nothing", "完全删除", 0, 0, 0, 0, kGrey},
        {"feather 0 also a transparent pixel of another colour", "完全删除", 0, 10, 6, 0x00123456u, kErasedPixel},
        {"feather 100: only the centre cleared", "完全删除", 100, 10, 10, 0, kErasedPixel},
        {"feather 100: d = 1 gives 25 (255 x 0.0999...)", "完全删除", 100, 10, 9, 0, 0x19646464u},
        {"feather 100: d = 5 gives 128 (127.5 to even)", "完全删除", 100, 10, 5, 0, 0x80646464u},
        {"feather 100: the rim keeps its alpha", "完全删除", 100, 10, 0, 0, kGrey},
        {"feather 100: a half-transparent pixel scales", "完全删除", 100, 15, 10, 0x80646464u, 0x40646464u},
        {"feather 50: inner disc cleared", "完全删除", 50, 10, 6, 0, kErasedPixel},
        {"feather 50: ring d = 7 gives 102", "完全删除", 50, 10, 3, 0, 0x66646464u},
        {"a fully transparent pixel stays as it is", "完全删除", 50, 10, 3, 0x00123456u, 0x00123456u},
        {"restore copies the source, alpha too", "完全保留", 0, 4, 10, kErasedPixel, kGrey},
    };
    for (const Case& c : cases) {
        Brush b;
        if (c.before)
            Set(b.result, c.x, c.y, c.before);
        b.Circle(c.mode, c.feather);
        EXPECT_EQ(Px(b.result, c.x, c.y), c.after) << c.name << std::hex << " got " << Px(b.result, c.x, c.y);
    }
}

TEST(CircleBrush, ColourDifferenceAndMagicEraser) {
    // Colour difference, reference white, near 10, far 50 by "彩度差": white goes (delete
    // mode, minimum 0), the grey (d = 89.5) stays whole, a half-transparent source pixel
    // is left alone, and in keep mode the roles turn.
    Brush b;
    Set(b.source, 10, 10, 0xFFFFFFFFu);
    Set(b.source, 12, 10, 0x80FFFFFFu);
    Set(b.result, 12, 10, 0xFF000000u);
    b.Circle("删除色", 0, 10, 50);
    EXPECT_EQ(Px(b.result, 10, 10), 0x00FFFFFFu);
    EXPECT_EQ(Px(b.result, 5, 10), kGrey);
    EXPECT_EQ(Px(b.result, 12, 10), 0xFF000000u);
    b.Circle("保留色", 0, 10, 50);
    EXPECT_EQ(Px(b.result, 10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(Px(b.result, 5, 10), 0x00646464u);
    // The result takes the source's colour, not its own.
    Set(b.result, 6, 10, 0xFF010203u);
    b.Circle("保留色", 0, 10, 50);
    EXPECT_EQ(Px(b.result, 6, 10), 0x00646464u);

    // Magic eraser, tolerance 10: the centre's colour and those near it go.
    Brush m;
    Set(m.source, 9, 10, 0xFF6E6E6Eu); // 110: difference 10
    Set(m.source, 8, 10, 0xFF6F6F6Fu); // 111: difference 11
    m.Circle("魔术橡皮擦", 0, 10);
    EXPECT_EQ(Px(m.result, 10, 10), kErasedPixel);
    EXPECT_EQ(Px(m.result, 9, 10), kErasedPixel);
    EXPECT_EQ(Px(m.result, 8, 10), kGrey);
    // Beside the picture the reference is white.
    Brush edge;
    Set(edge.source, 0, 0, 0xFFF5F5F5u);
    edge.Circle("魔术橡皮擦", 0, 10, 0.001f, 0, -3, -3);
    EXPECT_EQ(Px(edge.result, 0, 0), kErasedPixel);
    EXPECT_EQ(Px(edge.result, 1, 1), kGrey);
}

// No brush changes a pixel outside CALC (KEEP or DELT).
TEST(CircleBrush, NothingOutsideCalc) {
    for (const char* mode : {"完全删除", "完全保留", "删除色", "保留色", "魔术橡皮擦"}) {
        Brush b;
        b.calc.Exclude(KnockoutRegion::FromRect(QRect(8, 8, 5, 5), kW, kH));
        b.source.fill(0xFFFFFFFFu);
        Set(b.result, 10, 10, 0xFF112233u);
        b.Circle(mode, 0, 10, 50);
        EXPECT_EQ(Px(b.result, 10, 10), 0xFF112233u) << mode;
        EXPECT_EQ(Px(b.result, 11, 11), kGrey) << mode;
        EXPECT_NE(Px(b.result, 10, 5), kGrey) << mode; // inside CALC the brush works
    }
    // Without CALC nothing at all.
    Brush none;
    CircleBrush(none.source, none.result, nullptr, 10, 10, 10, kW, kH, q("完全删除"), 0, 0, 0, QString(), 0, 255, 0);
    EXPECT_EQ(Px(none.result, 10, 10), kGrey);
}

TEST(LineBrush, StrokesAndTheirEnds) {
    // A stroke of length 0 is one disc.
    Brush disc, line;
    disc.Circle("完全删除", 50);
    LineBrush(line.source, line.result, &line.calc, 10, 10, 10, 10, 10, kW, kH, q("完全删除"), 50);
    EXPECT_EQ(line.result, disc.result);

    // Drawn down to the left or up to the right, the same stroke gives the same pixels.
    const int W = 60, H = 60;
    const KnockoutRegion calc = Whole(W, H);
    const QImage source = Filled(W, H, kGrey);
    QImage downLeft = Filled(W, H, kGrey), upRight = Filled(W, H, kGrey);
    LineBrush(source, downLeft, &calc, 45, 10, 15, 40, 8, W, H, q("完全删除"), 60);
    LineBrush(source, upRight, &calc, 15, 40, 45, 10, 8, W, H, q("完全删除"), 60);
    EXPECT_EQ(downLeft, upRight);
    EXPECT_EQ(Px(downLeft, 30, 25), kErasedPixel);        // on the line
    EXPECT_EQ(Px(downLeft, 30, 30), 0x12646464u);  // 3.5 pixels off: in the ring
    EXPECT_EQ(Px(downLeft, 50, 5), 0xCE646464u);   // beyond the end, in its disc: d = 7.07
    EXPECT_EQ(Px(downLeft, 54, 1), kGrey);         // beyond the end's disc

    // A vertical eraser stroke: the distance from the line, limited by the corners.
    QImage vertical = Filled(W, H, kGrey);
    LineBrush(source, vertical, &calc, 30, 10, 30, 50, 5, W, H, q("完全删除"), 0);
    EXPECT_EQ(Px(vertical, 34, 30), kErasedPixel);
    EXPECT_EQ(Px(vertical, 36, 30), kGrey);
    EXPECT_EQ(Px(vertical, 30, 55), kErasedPixel); // the end's disc
    EXPECT_EQ(Px(vertical, 30, 56), kGrey);

    // Restore copies the source inside the stroke, not beyond it, and only in CALC.
    QImage restored = Filled(W, H, kErasedPixel);
    KnockoutRegion part = Whole(W, H);
    part.Exclude(KnockoutRegion::FromRect(QRect(0, 0, 20, 60), W, H));
    LineBrush(source, restored, &part, 10, 30, 50, 30, 4, W, H, q("完全保留"), 0);
    EXPECT_EQ(Px(restored, 30, 33), kGrey);
    EXPECT_EQ(Px(restored, 30, 35), kErasedPixel);
    EXPECT_EQ(Px(restored, 12, 30), kErasedPixel);
}

TEST(OneKeyPasses, MaskValueLevels) {
    // Delete mode, default points, "灰度": white gets the minimum, black the maximum.
    struct Case {
        const char* name;
        const char* area;
        qint32 white, black;
        quint32 pixel;
        qint32 alpha;
    } cases[] = {
        {"delete: white point goes", "删除色", 0xFFFFFF, 0, 0xFFFFFFFFu, 20},
        {"delete: black point stays", "删除色", 0xFFFFFF, 0, 0xFF000000u, 220},
        {"delete: mid grey in between", "删除色", 0xFFFFFF, 0, 0xFF808080u, 120},
        {"keep: white point stays", "保留色", 0xFFFFFF, 0, 0xFFFFFFFFu, 220},
        {"keep: black point goes", "保留色", 0xFFFFFF, 0, 0xFF000000u, 20},
        {"equal levels: the level gets the middle", "删除色", 0x808080, 0x808080, 0xFF808080u, 120},
        {"equal levels: below gets the minimum", "删除色", 0x808080, 0x808080, 0xFF404040u, 20},
        {"equal levels: above gets the maximum", "删除色", 0x808080, 0x808080, 0xFFC0C0C0u, 220},
    };
    for (const Case& c : cases) {
        QImage result = Filled(3, 1, c.pixel);
        Set(result, 2, 0, 0x80FFFFFFu); // not opaque: left alone
        const KnockoutRegion calc = Whole(3, 1);
        OneKeyMaskCalc(result, &calc, 3, 1, q(c.area), c.white, c.black, q("灰度"), 20, 220);
        // The pass runs to its end: both opaque pixels change.
        EXPECT_EQ(qint32(Px(result, 0, 0) >> 24), c.alpha) << c.name;
        EXPECT_EQ(Px(result, 1, 0), Px(result, 0, 0)) << c.name;
        EXPECT_EQ(Px(result, 2, 0), 0x80FFFFFFu) << c.name;
        EXPECT_EQ(Px(result, 0, 0) & 0xFFFFFF, c.pixel & 0xFFFFFF) << c.name;
    }
}

TEST(OneKeyPasses, ColourDifferenceReadsTheResultAndTellsEachColumn) {
    // A picture one pixel wide runs to the end; progress is told per column, of W - 1.
    QImage narrow = Filled(1, 4, 0xFFFFFFFFu);
    const KnockoutRegion narrowCalc = Whole(1, 4);
    std::vector<std::pair<qint32, qint32>> told;
    OneKeyColorDiff(narrow, &narrowCalc, 1, 4, q("删除色"), qint32(0xFFFFFFFFu), 10, 50, q("彩度差"), 0, 255,
                    [&](qint32 done, qint32 total) { told.push_back({done, total}); });
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Px(narrow, 0, y), 0x00FFFFFFu) << y;
    EXPECT_EQ(told, (std::vector<std::pair<qint32, qint32>>{{0, 0}}));
    QImage narrowMask = Filled(1, 3, 0xFFFFFFFFu);
    OneKeyMaskCalc(narrowMask, &narrowCalc, 1, 3, q("删除色"), 0xFFFFFF, 0, q("灰度"), 0, 255);
    EXPECT_EQ(Px(narrowMask, 0, 2), 0x00FFFFFFu);

    // The pass reads the result: a pixel the eraser made transparent white comes back
    // with white's alpha, not its source colour's; pixels outside CALC stay.
    QImage result = Filled(70, 3, kGrey);
    Set(result, 5, 1, kErasedPixel);
    KnockoutRegion calc = Whole(70, 3);
    calc.Exclude(KnockoutRegion::FromRect(QRect(69, 0, 1, 3), 70, 3));
    Set(result, 69, 2, kErasedPixel);
    told.clear();
    OneKeyColorDiff(result, &calc, 70, 3, q("保留色"), qint32(0xFFFFFFFFu), 10, 50, q("彩度差"), 0, 255,
                    [&](qint32 done, qint32 total) { told.push_back({done, total}); });
    EXPECT_EQ(Px(result, 5, 1), 0xFFFFFFFFu); // white, kept whole in keep mode
    EXPECT_EQ(Px(result, 4, 1), 0x00646464u); // grey is far from white
    EXPECT_EQ(Px(result, 69, 2), kErasedPixel);
    ASSERT_EQ(told.size(), 70u);
    EXPECT_EQ(told.front(), std::make_pair(0, 69));
    EXPECT_EQ(told.back(), std::make_pair(69, 69));
    // A second pass works on the first one's output.
    OneKeyColorDiff(result, &calc, 70, 3, q("删除色"), qint32(0xFFFFFFFFu), 10, 50, q("彩度差"), 0, 255);
    EXPECT_EQ(Px(result, 5, 1), 0x00FFFFFFu);
    EXPECT_EQ(Px(result, 4, 1), 0xFF646464u);
}

TEST(CloneStamp, ColoursOnlyAtTheStrokesOffset) {
    const int W = 40, H = 30;
    QImage picture = Filled(W, H, 0xFF0000FFu);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 10; ++x)
            Set(picture, x, y, 0x80FF0000u); // half-transparent red on the left
    QImage brush = Filled(10, 10, 0xFF123456u);
    CaptureStampBrush(picture, brush, 5, 15, 5, W, H, 0);
    EXPECT_EQ(Px(brush, 5, 5), 0xFFFF0000u); // the picture's alpha is not carried
    EXPECT_EQ(Px(brush, 0, 0), kErasedPixel);
    EXPECT_EQ(Px(brush, 0, 5), 0xFFFF0000u); // d = 5 lands on the brush's edge
    CaptureStampBrush(picture, brush, 5, 15, 5, W, H, 100);
    EXPECT_EQ(Px(brush, 5, 5), 0xFFFF0000u); // the centre is not in the ring
    EXPECT_EQ(Px(brush, 7, 5), 0x99FF0000u); // d = 2: 255 x 3 / 5

    // Source point (5, 15); the stroke began at (25, 15): the red lands 20 pixels right.
    const KnockoutRegion calc = KnockoutRegion::FromRect(QRect(0, 0, W, H), W, H);
    QImage result = Filled(W, H, 0x400000FFu);
    ApplyStamp(picture, result, &calc, 5, 15, 25, 15, 25, 15, 3, W, H, 0);
    EXPECT_EQ(Px(result, 25, 15), 0x40FF0000u); // colour moved, alpha kept
    EXPECT_EQ(Px(result, 28, 15), 0x40FF0000u);
    EXPECT_EQ(Px(result, 29, 15), 0x400000FFu);
    EXPECT_EQ(Px(result, 5, 15), 0x400000FFu);
    // Half weight in the feather ring mixes the colours.
    QImage soft = Filled(W, H, 0xFF0000FFu);
    ApplyStamp(picture, soft, &calc, 5, 15, 25, 15, 25, 15, 4, W, H, 100);
    EXPECT_EQ(Px(soft, 27, 15), 0xFF80007Fu); // d = 2: w = 127.5 -> 128
    // Targets outside the picture are skipped.
    QImage edge = Filled(W, H, 0xFF0000FFu);
    ApplyStamp(picture, edge, &calc, 5, 15, 38, 15, 38, 15, 5, W, H, 0);
    EXPECT_EQ(Px(edge, 39, 15), 0xFFFF0000u);
    // Only CALC targets change, whatever area the source lies in; no CALC, no stamp.
    const KnockoutRegion left = KnockoutRegion::FromRect(QRect(0, 0, 27, H), W, H);
    QImage part = Filled(W, H, 0xFF0000FFu);
    ApplyStamp(picture, part, &left, 5, 15, 25, 15, 25, 15, 3, W, H, 0);
    EXPECT_EQ(Px(part, 26, 15), 0xFFFF0000u);
    EXPECT_EQ(Px(part, 27, 15), 0xFF0000FFu);
    QImage none = Filled(W, H, 0xFF0000FFu);
    ApplyStamp(picture, none, nullptr, 5, 15, 25, 15, 25, 15, 3, W, H, 0);
    EXPECT_EQ(none, Filled(W, H, 0xFF0000FFu));
}
