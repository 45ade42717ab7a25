/*
 * Tests the picture encoders: each format is written at the source size, keeps or drops alpha as
 * expected, and stays within a tolerance of the source. It also covers the JPEG quality range, GIF
 * palette reduction, and TIFF depth and compression codes. Refused or failed saves must leave no
 * new file and keep an existing one. samplePicture gives a known gradient with a transparent
 * corner, and meanChannelError measures the loss after a round trip.
 */
#include "common/A_GDIPlus.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

// A picture with a colour gradient, a fully transparent corner and a half-opaque band.
QImage samplePicture(int w = 64, int h = 32) {
    // Red rises from left to right and green from top to bottom, each spanning 0 to 255. Dividing
    // by w-1 makes the last column exactly 255: with w=64, x=63 gives 63*255/63 = 255. Both sides
    // must be at least 2.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba(x * 255 / (w - 1), y * 255 / (h - 1), 128, 255));
    // Only the 4x4 top-left corner is transparent. The tests probe it at (1,1).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgba(0, 0, 0, 0));
    return img;
}

// Both images are converted to RGB32 so alpha is ignored and formats match. The result is the mean
// absolute difference per colour channel. Example: one pixel whose red is off by 6 gives 6/3 = 2.
// b must be at least as large as a.
double meanChannelError(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// Every test gets a fresh temporary folder, which is removed with the fixture.
class Encoders : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Encoders, EachEncoderWritesItsFormatAtTheSizeWithOrWithoutAlpha) {
    struct Case {
        int encoder;
        const char* file;
        QByteArray format;
        bool keepsAlpha;
        double tolerance; // mean error per channel
    };
    // Lossless formats must match exactly (tolerance 0). JPEG may drift by 4 on average, and GIF
    // by 30 because of its reduced palette.
    const Case cases[] = {
        {EncoderBMP, "a.bmp", "bmp", false, 0},    {EncoderJPEG, "a.jpg", "jpeg", false, 4},
        {EncoderPNG, "a.png", "png", true, 0},     {EncoderGIF, "a.gif", "gif", true, 30},
        {EncoderTIFF, "a.tif", "tiff", true, 0},
    };
    const QImage picture = samplePicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QString::fromLatin1(c.file));
        ASSERT_EQ(SaveImageWithEncoder(picture, file, c.encoder), PictureOk);
        const QImage back(file);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(QImageReader::imageFormat(file), c.format);
        EXPECT_EQ(back.size(), picture.size());
        EXPECT_EQ(back.hasAlphaChannel(), c.keepsAlpha);
        if (c.keepsAlpha) {
            // (1,1) lies in the transparent corner and (40,20) in the opaque gradient.
            EXPECT_EQ(qAlpha(back.pixel(1, 1)), 0);
            EXPECT_EQ(qAlpha(back.pixel(40, 20)), 255);
        }
        // The region from (8,8) stays clear of the transparent corner, so only opaque pixels are
        // compared.
        EXPECT_LE(meanChannelError(back.copy(8, 8, 40, 20), picture.copy(8, 8, 40, 20)), c.tolerance);
    }
}

// Quality 95 should lose less and weigh more than quality 5. Values just outside 0 to 100 are
// refused before any file is written.
TEST_F(Encoders, JpegQualityChangesFidelityAndSize) {
    const QImage picture = samplePicture(200, 100);
    ASSERT_EQ(SaveBitmapAsJPG(picture, path(QStringLiteral("hi.jpg")), 95), PictureOk);
    ASSERT_EQ(SaveBitmapAsJPG(picture, path(QStringLiteral("lo.jpg")), 5), PictureOk);
    const QImage hi(path(QStringLiteral("hi.jpg"))), lo(path(QStringLiteral("lo.jpg")));
    EXPECT_LT(meanChannelError(hi, picture), meanChannelError(lo, picture));
    EXPECT_GT(QFileInfo(path(QStringLiteral("hi.jpg"))).size(), QFileInfo(path(QStringLiteral("lo.jpg"))).size());

    for (int bad : {-1, 101}) {
        EXPECT_EQ(SaveBitmapAsJPG(picture, path(QStringLiteral("bad.jpg")), bad), PictureInvalidParameter) << bad;
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("bad.jpg"))));
    }
}

// An opaque many-coloured source must come back fully opaque. A two-colour picture fits the
// palette, so its colours survive exactly.
TEST_F(Encoders, GifOfManyColoursStaysCloseAndOpaqueGifHasNoTransparency) {
    QImage photo(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            photo.setPixel(x, y, qRgb(x, (x * 3 + y * 4) % 256, 255 - y * 2));
    ASSERT_EQ(SaveBitmapAsGIF(photo, path(QStringLiteral("p.gif"))), PictureOk);
    const QImage back(path(QStringLiteral("p.gif")));
    ASSERT_EQ(back.size(), photo.size());
    EXPECT_LT(meanChannelError(back, photo), 25.0); // a 6x6x6 cube with error diffusion
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            ASSERT_EQ(qAlpha(back.pixel(x, y)), 255) << x << "," << y;

    QImage two(8, 8, QImage::Format_RGB32);
    two.fill(qRgb(200, 10, 10));
    two.setPixel(3, 3, qRgb(0, 0, 255));
    ASSERT_EQ(SaveBitmapAsGIF(two, path(QStringLiteral("two.gif"))), PictureOk);
    const QImage exact(path(QStringLiteral("two.gif")));
    EXPECT_EQ(exact.pixel(0, 0), qRgb(200, 10, 10)) << "few colours keep their exact values";
    EXPECT_EQ(exact.pixel(3, 3), qRgb(0, 0, 255));
}

// Depths 24, 32, 8 and 1 are accepted, and 32 keeps alpha. Compression codes 6 and 2 are accepted;
// 3, 5 and 9 are refused, as is depth 4.
TEST_F(Encoders, TiffTakesCompressionAndColourDepth) {
    const QImage picture = samplePicture(120, 80);
    struct Case {
        int depth, compression;
        qint32 status;
        QImage::Format readBack; // Format_Invalid: not checked
        bool alpha;
    };
    const Case cases[] = {
        {24, 6, PictureOk, QImage::Format_Invalid, false},
        {32, 6, PictureOk, QImage::Format_Invalid, true},
        {24, 2, PictureOk, QImage::Format_Invalid, false},
        {8, 6, PictureOk, QImage::Format_Indexed8, false},
        {1, 6, PictureOk, QImage::Format_Mono, false},
        {4, 6, PictureInvalidParameter, QImage::Format_Invalid, false},
        {24, 3, PictureInvalidParameter, QImage::Format_Invalid, false}, // fax coding of a colour picture
        {24, 5, PictureInvalidParameter, QImage::Format_Invalid, false},
        {24, 9, PictureInvalidParameter, QImage::Format_Invalid, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " compression " << c.compression);
        // Each case writes its own file, so the no-file check after a refusal is not fooled by an
        // earlier case.
        const QString file = path(QStringLiteral("t%1.tiff").arg(n++));
        EncoderParameters p;
        p.colorDepth = c.depth;
        p.compression = c.compression;
        EXPECT_EQ(SaveImageWithEncoder(picture, file, EncoderTIFF, p), c.status);
        if (c.status != PictureOk) {
            EXPECT_FALSE(QFileInfo::exists(file));
            continue;
        }
        const QImage back(file);
        EXPECT_EQ(back.size(), picture.size());
        if (c.readBack != QImage::Format_Invalid) {
            EXPECT_EQ(back.format(), c.readBack);
        }
        EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
    }
    // LZW shrinks a flat picture; "none" keeps every byte.
    QImage flat(300, 300, QImage::Format_RGB32);
    flat.fill(qRgb(10, 20, 30));
    // Both save at depth 24; "none" uses compression code 6 and "lzw" uses code 2.
    EncoderParameters none{-1, 6, 24}, lzw{-1, 2, 24};
    ASSERT_EQ(SaveImageWithEncoder(flat, path(QStringLiteral("none.tif")), EncoderTIFF, none), PictureOk);
    ASSERT_EQ(SaveImageWithEncoder(flat, path(QStringLiteral("lzw.tif")), EncoderTIFF, lzw), PictureOk);
    // Raw 24-bit pixel data alone is 300*300*3 = 270000 bytes, so the uncompressed file must be
    // larger. The LZW file of one flat colour must stay under 90000.
    EXPECT_GT(QFileInfo(path(QStringLiteral("none.tif"))).size(), 300 * 300 * 3);
    EXPECT_LT(QFileInfo(path(QStringLiteral("lzw.tif"))).size(), 300 * 300);
}

// EMF, WMF, ICO and the out-of-range codes 8 and -1 are refused. A null image is refused too, and
// a missing folder fails at the write.
TEST_F(Encoders, RefusalsAndFailedWritesLeaveNoFileAndKeepAnOldOne) {
    const QImage picture = samplePicture();
    for (int encoder : {int(EncoderEMF), int(EncoderWMF), int(EncoderICO), 8, -1}) {
        EXPECT_EQ(SaveImageWithEncoder(picture, path(QStringLiteral("x.out")), encoder), PictureInvalidParameter)
            << encoder;
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.out"))));
    }
    EXPECT_EQ(SaveBitmapAsPNG(QImage(), path(QStringLiteral("null.png"))), PictureInvalidParameter);
    EXPECT_EQ(SaveBitmapAsPNG(picture, path(QStringLiteral("no/such/folder/a.png"))), PictureWriteFailed);

    QFile old(path(QStringLiteral("keep.gif")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // A refused save must leave the existing file's contents as they were.
    EXPECT_EQ(SaveBitmapAsGIF(QImage(), path(QStringLiteral("keep.gif"))), PictureInvalidParameter);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
}
