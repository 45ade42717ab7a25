// The picture-object makers draw as the picture library's callers expect.
#include "common/A_GDIPlusObjects.h"

#include <gtest/gtest.h>

using namespace qv;

// g.reset() ends painting on the bitmap, so its pixels can be read afterwards. Six objects are
// remembered here: two brushes, one pen, one matrix and two string formats. Dispose brings the
// count back to 0.
TEST(GdiPlusObjects, BitmapSurfaceAndRememberedObjectsDraw) {
    QImage bitmap;
    std::unique_ptr<QPainter> g;
    ASSERT_EQ(NewGdipBitmapWithGraphics(bitmap, g, 40, 20, PixelFormat32bppARGB), 0);
    EXPECT_EQ(bitmap.size(), QSize(40, 20));
    EXPECT_EQ(bitmap.pixel(0, 0), 0u) << "an empty bitmap is transparent";
    g->setRenderHint(QPainter::Antialiasing, false);
    g->fillRect(MakeRectF(0, 0, 10, 10), *NewSolidBrush(0xFFFF0000));
    g->setPen(*NewPen(0x800000FF, 2));
    g->drawLine(20, 5, 30, 5);
    g->setTransform(*NewMatrix(1, 0, 0, 1, 0, 10));
    g->fillRect(MakeRectL(2.5, 0, 4, 4), *NewSolidBrush(0xFF00FF00)); // left 2.5 -> 2
    g.reset();
    EXPECT_EQ(bitmap.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(bitmap.pixel(25, 5)), 0x80);
    EXPECT_EQ(bitmap.pixel(2, 11), 0xFF00FF00u);
    // MakeRectL rounds half to even: left 2.5 becomes 2 and 3.5 becomes 4, so column 1 stays
    // empty.
    EXPECT_EQ(bitmap.pixel(1, 11), 0u);
    EXPECT_EQ(MakeRectL(3.5, 1, 2, 2).left(), 4);
    EXPECT_EQ(NewStringFormat(1)->alignment, Qt::AlignHCenter);
    EXPECT_EQ(NewStringFormat(2)->alignment, Qt::AlignRight);
    EXPECT_EQ(RememberedGdiPlusObjects(), 6);
    DisposeGdiPlusObjects();
    EXPECT_EQ(RememberedGdiPlusObjects(), 0);

    QImage rgb;
    ASSERT_EQ(NewGdipBitmap(rgb, 3, 2, PixelFormat24bppRGB), 0);
    EXPECT_EQ(rgb.format(), QImage::Format_RGB888);
    EXPECT_EQ(rgb.pixel(0, 0), 0xFF000000u);
    // A zero width gives status 2 and leaves the image null.
    EXPECT_EQ(NewGdipBitmap(rgb, 0, 2, PixelFormat24bppRGB), 2);
    EXPECT_TRUE(rgb.isNull());
}
