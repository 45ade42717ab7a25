#include "images/ClsFloodFill.h"
#include "images/KnockoutModel.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QImage Filled(int w, int h, quint32 argb) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(argb);
    return img;
}

quint32 Raw(const QImage& img, int x, int y) {
    return reinterpret_cast<const quint32*>(img.constScanLine(y))[x];
}

} // namespace

// An erased pixel is exactly 0x00FFFFFF: cleared surfaces, copies and blends keep the
// colour of transparent pixels (a painter would store them as 0x00000000).
TEST(KnockoutSurface, ErasedPixelsStayWhiteAndTransparent) {
    QImage target = Filled(4, 1, 0xFF123456u);
    KnockoutSurface s(&target);
    s.Clear();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Raw(target, x, 0), kErasedPixel);

    // Blend mode onto an erased picture: opaque and half-transparent pixels keep their
    // own colour and alpha, fully transparent ones leave the erased value.
    QImage source(4, 1, QImage::Format_ARGB32);
    const quint32 px[] = {0xFF102030u, 0x80FF0000u, 0x00000000u, 0x00ABCDEFu};
    for (int x = 0; x < 4; ++x)
        reinterpret_cast<quint32*>(source.scanLine(0))[x] = px[x];
    s.DrawImage1to1(source, source.rect(), QPoint(0, 0));
    EXPECT_EQ(Raw(target, 0, 0), 0xFF102030u);
    EXPECT_EQ(Raw(target, 1, 0), 0x80FF0000u);
    EXPECT_EQ(Raw(target, 2, 0), kErasedPixel);
    EXPECT_EQ(Raw(target, 3, 0), kErasedPixel);

    // Copy mode copies every value as it is, transparent colours included.
    s.SetCopyMode();
    s.DrawImage1to1(source, source.rect(), QPoint(0, 0));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Raw(target, x, 0), px[x]);
    EXPECT_EQ(s.Begin()->compositionMode(), QPainter::CompositionMode_Source);
}

TEST(KnockoutSurface, StraightOverAndClipping) {
    // Half-transparent red over opaque white: alpha stays 255, colour halfway.
    EXPECT_EQ(StraightOver(0x80FF0000u, 0xFFFFFFFFu), 0xFFFF7F7Fu);
    // Half over half: alpha 1 - (1 - .5)(1 - .5) = .75.
    EXPECT_EQ(StraightOver(0x80FF0000u, 0x800000FFu) >> 24, 0xC0u);
    EXPECT_EQ(StraightOver(0x00FF0000u, 0x12345678u), 0x12345678u);

    // A part hanging over the target's edges lands clipped, pixel for pixel.
    QImage target = Filled(3, 3, kErasedPixel);
    QImage source = Filled(3, 3, 0xFF00FF00u);
    reinterpret_cast<quint32*>(source.scanLine(0))[0] = 0xFFFF0000u;
    KnockoutSurface(&target).DrawImage1to1(source, QRect(0, 0, 3, 3), QPoint(2, 2));
    EXPECT_EQ(Raw(target, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(Raw(target, 1, 1), kErasedPixel);
    KnockoutSurface(&target).DrawImage1to1(source, QRect(1, 1, 5, 5), QPoint(-1, -1));
    EXPECT_EQ(Raw(target, 0, 0), 0xFF00FF00u); // source (2, 2)
}

// A hit test and the painted area agree on every pixel, for curves, holes (odd-even) and
// figures reaching beyond the picture.
TEST(KnockoutRegion, HitTestsAgreeWithTheFilledPixels) {
    const int W = 61, H = 47;
    QPainterPath path;
    path.moveTo(-10, 5);
    path.cubicTo(20, -15, 70, 10, 55, 30);
    path.lineTo(30.5, 52);
    path.lineTo(3.3, 30.7);
    path.addEllipse(QRectF(20.2, 12.7, 15.5, 11.1)); // a hole by the odd-even rule
    const KnockoutRegion r = KnockoutRegion::FromPath(path, W, H);
    ASSERT_FALSE(r.IsNull());
    QImage target = Filled(W, H, kErasedPixel);
    r.FillPixels(target, 0x8000FF00u, false);
    int inside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool painted = Raw(target, x, y) != kErasedPixel;
            ASSERT_EQ(painted, r.Contains(x, y)) << x << "," << y;
            inside += painted;
        }
    EXPECT_GT(inside, 300);
    EXPECT_FALSE(r.Contains(27, 18)); // inside the hole
    EXPECT_FALSE(r.Contains(-1, 10));
    EXPECT_FALSE(r.Contains(W, 10));
}

TEST(KnockoutRegion, UniteExcludeAndCopyFill) {
    KnockoutRegion calc = KnockoutRegion::FromRect(QRect(0, 0, 10, 10), 10, 10);
    const KnockoutRegion keep = KnockoutRegion::FromRect(QRect(2, 2, 3, 3), 10, 10);
    KnockoutRegion delt = KnockoutRegion::FromRect(QRect(4, 4, 4, 4), 10, 10);
    calc.Exclude(keep);
    calc.Exclude(delt);
    delt.Exclude(keep);
    EXPECT_FALSE(calc.Contains(3, 3));
    EXPECT_FALSE(delt.Contains(4, 4)); // the overlap belongs to KEEP
    EXPECT_TRUE(delt.Contains(5, 5));
    EXPECT_TRUE(calc.Contains(9, 0));
    KnockoutRegion both = keep;
    both.Unite(delt);
    EXPECT_TRUE(both.Contains(2, 2));
    EXPECT_TRUE(both.Contains(7, 7));
    EXPECT_TRUE(KnockoutRegion(10, 10).IsEmpty());

    QImage result = Filled(10, 10, 0xFF336699u);
    delt.FillPixels(result, kErasedPixel, true);
    EXPECT_EQ(Raw(result, 5, 5), kErasedPixel);
    EXPECT_EQ(Raw(result, 4, 4), 0xFF336699u);
}

// Emptiness read a word at a time must see any one pixel, wherever it lies: row ends,
// rows with padding, the last bytes of a run shorter than a word. Compared with a look
// at each pixel on random sizes and single covered pixels (or none).
TEST(KnockoutRegion, IsEmptySeesEveryPixel) {
    quint32 seed = 7;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(below));
    };
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + next(200), h = 1 + next(12);
        KnockoutRegion r(w, h);
        if (round % 5 != 0) {
            const int x = round % 3 == 0 ? w - 1 : next(w), y = round % 7 == 0 ? h - 1 : next(h);
            r.Unite(KnockoutRegion::FromRect(QRect(x, y, 1, 1), w, h));
        }
        bool any = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                any |= r.Contains(x, y);
        EXPECT_EQ(r.IsEmpty(), !any) << w << " x " << h << ", round " << round;
    }
}

TEST(KnockoutModel, WorkingPicturesAndDisposeAll) {
    KnockoutModel m;
    EXPECT_FALSE(m.HoldsGraphics());
    ASSERT_TRUE(m.CreateWorkingPictures(7, 5));
    EXPECT_EQ(m.GDIpWidth, 7);
    EXPECT_EQ(m.GDIpHeight, 5);
    for (const auto* p : {m.BmpSrc.get(), m.BmpRst.get(), m.BmpUndo.get(), m.BmpMask.get(), m.BmpStamp.get()}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->size(), QSize(7, 5));
        EXPECT_EQ(p->format(), QImage::Format_ARGB32);
        EXPECT_EQ(Raw(*p, 6, 4), kErasedPixel);
    }
    EXPECT_EQ(m.GraphicsRst->Target(), m.BmpRst.get());
    EXPECT_FALSE(m.GraphicsRst->CopyMode());
    EXPECT_EQ(m.BrushKeep->color().rgba(), kBrushKeepArgb);
    EXPECT_EQ(m.BrushCalc->color().rgba(), kBrushCalcArgb);
    EXPECT_EQ(m.BrushDelt->color().rgba(), kBrushDeltArgb);
    EXPECT_EQ(m.PenOutline->color(), QColor(0, 0, 0));
    EXPECT_EQ(m.PenOutline->width(), 1);

    m.RegionCalc = std::make_unique<KnockoutRegion>(KnockoutRegion::FromRect(QRect(0, 0, 7, 5), 7, 5));
    m.OutlinePoints.push_back({QStringLiteral("C"), 1, 2});
    m.MaskHistory << QStringLiteral("KEEP+P,1,1");
    m.FloodFill = std::make_unique<ClsFloodFill>(m);
    m.DisposeAll();
    EXPECT_FALSE(m.HoldsGraphics());
    EXPECT_TRUE(m.OutlinePoints.empty());
    EXPECT_TRUE(m.MaskHistory.isEmpty());
    EXPECT_TRUE(m.FloodFill); // the flood fill goes only when the window closes

    EXPECT_FALSE(m.CreateWorkingPictures(0, 5));
    EXPECT_FALSE(m.HoldsGraphics());

    // Pictures that cannot be held: refused, and the open picture stays whole.
    ASSERT_TRUE(m.CreateWorkingPictures(3, 2));
    m.BmpRst->setPixel(1, 1, 0xFF010203u);
    EXPECT_FALSE(m.CreateWorkingPictures(1 << 27, 2)); // more than a picture can hold
    ASSERT_TRUE(m.BmpRst);
    EXPECT_EQ(m.BmpRst->pixel(1, 1), 0xFF010203u);
    EXPECT_EQ(m.GDIpWidth, 3);
}
