/*
 * Tests the picture helpers on temporary files: the alpha ramp for colour distance, thumbnails
 * chosen by file ending, millimetre sizes from stored resolution, saving by format code, and text
 * drawing. It also covers the preview hint's rounding, the quad warp, line end points and the
 * pixel size of a picture. Pictures are written through QImageWriter, except GIF, which goes
 * through SaveBitmapAsGIF. Tests that may show a message use a scripted UI.
 */
#include "common/A_GDI32.h"
#include "common/A_GDIPlus.h"
#include "common/B_GDIFunctions.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace qv;

namespace {

QImage filled(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Writes a picture at a resolution (dots per inch; 0 = none stored).
void writePicture(const QString& file, const QImage& picture, int dpi, const char* format) {
    QImage img = picture;
    if (dpi > 0) {
        // Inches to metres: 300 dpi / 0.0254 is about 11811 dots per metre.
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    // Qt ships no GIF writer, so GIF goes through the helper under test.
    if (format == QByteArray("gif")) {
        ASSERT_EQ(SaveBitmapAsGIF(img, file), PictureOk);
        return;
    }
    QImageWriter writer(file, format);
    ASSERT_TRUE(writer.write(img)) << file.toStdString();
}

void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The box of the pixels darker than mid grey; null when none.
QRect inkBox(const QImage& img) {
    // Each dark pixel is joined as a 1×1 rectangle into a growing bounding box.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { previousUi = platform::SetUi(std::unique_ptr<platform::Ui>(ui = new test::ScriptedUi)); }
    void TearDown() override { platform::SetUi(std::move(previousUi)); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
};

} // namespace

// In remove mode alpha is lo up to near and hi from far, linear in between: d=30 on 20–40 gives
// 255·0.5 = 127.5, cut to 127. Keep mode runs the other way: 25 gives 255·0.75 = 191. A range that
// is empty or reversed (near ≥ far) gives 255 in both modes. With lo=255 and hi=0, 35 gives 255 -
// 255·0.75 = 63.
TEST(AlphaRamp, FollowsTheRampInBothModes) {
    struct Case {
        float d, n, f;
        qint32 lo, hi;
        bool remove;
        qint32 alpha;
    };
    const Case cases[] = {
        {10, 20, 40, 0, 255, true, 0},     {30, 20, 40, 0, 255, true, 127},   {50, 20, 40, 0, 255, true, 255},
        {50, 20, 40, 0, 255, false, 0},    {10, 20, 40, 0, 255, false, 255},  {25, 20, 40, 0, 255, false, 191},
        {30, 20, 40, 100, 200, true, 150}, {20, 20, 20, 0, 255, true, 255},   {20, 20, 20, 0, 255, false, 255},
        {30, 40, 20, 0, 255, true, 255},   {30, 40, 20, 0, 255, false, 255},  {35, 20, 40, 255, 0, true, 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlphaFromColorDistance(c.d, c.n, c.f, c.lo, c.hi, c.remove), c.alpha)
            << c.d << " " << c.n << " " << c.f << " " << c.lo << " " << c.hi << " " << c.remove;
}

// Only the last four characters decide, without regard to case. ".png", ".TIF", "tiff" and ".Gif"
// pass, while "jpeg" and "webp" are refused even though the files are readable. Broken, metafile
// and missing files write nothing, and neither does a zero size.
TEST_F(Pictures, ThumbnailAcceptsPictureFilesByTheirLastFourCharacters) {
    const QImage picture = filled(40, 30, qRgb(30, 160, 90));
    writePicture(path(QStringLiteral("a.png")), picture, 0, "png");
    writePicture(path(QStringLiteral("a.jpeg")), picture, 0, "jpeg");
    writePicture(path(QStringLiteral("A.TIF")), picture, 0, "tiff");
    writePicture(path(QStringLiteral("a.tiff")), picture, 0, "tiff");
    writePicture(path(QStringLiteral("a.Gif")), picture, 0, "gif");
    writePicture(path(QStringLiteral("a.webp")), picture, 0, "png");
    writeBytes(path(QStringLiteral("broken.png")), "not a picture");
    writeBytes(path(QStringLiteral("drawing.emf")), QByteArray(200, '\1'));
    struct Case {
        const char* file;
        bool written;
    };
    const Case cases[] = {
        {"a.png", true},          {"A.TIF", true},        {"a.tiff", true},       {"a.Gif", true},
        {"a.jpeg", false},        {"a.webp", false},      {"broken.png", false},  {"drawing.emf", false},
        {"missing.png", false},
    };
    for (const Case& c : cases) {
        const QString out = path(QStringLiteral("thumb_%1.jpg").arg(QString::fromLatin1(c.file)));
        EXPECT_EQ(SaveImageThumbnail(path(QString::fromLatin1(c.file)), out, 50, 20), c.written) << c.file;
        EXPECT_EQ(QFileInfo::exists(out), c.written) << c.file;
    }
    EXPECT_FALSE(SaveImageThumbnail(path(QStringLiteral("a.png")), path(QStringLiteral("z.jpg")), 0, 10));

    const QImage t(path(QStringLiteral("thumb_a.png.jpg")));
    EXPECT_EQ(QImageReader::imageFormat(path(QStringLiteral("thumb_a.png.jpg"))), QByteArray("jpeg"));
    // The output is exactly 50×20 from a 40×30 source, so the picture is stretched.
    EXPECT_EQ(t.size(), QSize(50, 20)) << "exact size, aspect not kept";
    EXPECT_NEAR(qGreen(t.pixel(25, 10)), 160, 6);
}

// Millimetres are pixels / dpi × 25.4: 300 px at 300 dpi is 25.4 mm, and 150 px is 12.7 mm.
TEST_F(Pictures, ImageSizeInMillimetresFromResolution) {
    const QImage picture = filled(300, 150, qRgb(0, 0, 0));
    for (const char* format : {"png", "jpeg", "tiff", "bmp"}) {
        const QString ext = QString::fromLatin1(format == QByteArray("jpeg") ? "jpg" : format);
        const QString file = path(QStringLiteral("p300.") + ext);
        writePicture(file, picture, 300, format);
        double w = -1, h = -1;
        EXPECT_TRUE(GetImageSizeMM(file, w, h)) << format;
        EXPECT_DOUBLE_EQ(w, 25.4) << format;
        EXPECT_DOUBLE_EQ(h, 12.7) << format;
    }
    // GIF stores no resolution: 96 dots per inch.
    writePicture(path(QStringLiteral("p.gif")), filled(96, 48, qRgb(1, 2, 3)), 0, "gif");
    double w = -1, h = -1;
    EXPECT_TRUE(GetImageSizeMM(path(QStringLiteral("p.gif")), w, h));
    EXPECT_DOUBLE_EQ(w, 25.4);
    EXPECT_DOUBLE_EQ(h, 12.7);
    // A resolution that is no whole number of dots per inch is taken as it stands.
    QImage odd = filled(100, 100, 0);
    odd.setDotsPerMeterX(4000);
    odd.setDotsPerMeterY(4000);
    ASSERT_TRUE(odd.save(path(QStringLiteral("odd.png"))));
    EXPECT_TRUE(GetImageSizeMM(path(QStringLiteral("odd.png")), w, h));
    EXPECT_DOUBLE_EQ(w, 25.0);

    // Refused input leaves both sizes; an unreadable picture clears the width only.
    w = h = -1;
    // No "p300.jpeg" was ever written, since JPEG went to ".jpg".
    EXPECT_FALSE(GetImageSizeMM(path(QStringLiteral("p300.jpeg")), w, h));
    EXPECT_EQ(w, -1);
    writeBytes(path(QStringLiteral("broken.bmp")), "BM nonsense");
    EXPECT_FALSE(GetImageSizeMM(path(QStringLiteral("broken.bmp")), w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, -1);
}

// 1200 px at 150 dpi is 8 inches, 203.2 mm, and 600 px is 101.6 mm. A broken file zeroes both
// sizes and writes no thumbnail; a missing one leaves them.
TEST_F(Pictures, MakeImageThumbnailGivesSizesAndThumbnail) {
    writePicture(path(QStringLiteral("big.jpg")), filled(1200, 600, qRgb(200, 50, 50)), 150, "jpeg");
    double w = -1, h = -1;
    EXPECT_TRUE(MakeImageThumbnail(path(QStringLiteral("big.jpg")), path(QStringLiteral("t.jpg")), w, h, 50, 50));
    EXPECT_DOUBLE_EQ(w, 1200 / 150.0 * 25.4);
    EXPECT_DOUBLE_EQ(h, 600 / 150.0 * 25.4);
    const QImage t(path(QStringLiteral("t.jpg")));
    EXPECT_EQ(t.size(), QSize(50, 50));
    EXPECT_NEAR(qRed(t.pixel(25, 25)), 200, 6);

    writeBytes(path(QStringLiteral("broken.png")), "nothing");
    w = h = -1;
    EXPECT_FALSE(MakeImageThumbnail(path(QStringLiteral("broken.png")), path(QStringLiteral("u.jpg")), w, h, 50, 50));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("u.jpg"))));
    w = h = -1;
    EXPECT_FALSE(MakeImageThumbnail(path(QStringLiteral("none.png")), path(QStringLiteral("u.jpg")), w, h, 50, 50));
    EXPECT_EQ(w, -1) << "refused input leaves the sizes";
}

TEST_F(Pictures, SavePictureAsWritesTheFormatItIsAskedAndSaysWhetherItWrote) {
    const QImage picture = filled(33, 17, qRgb(10, 200, 30));
    struct Case {
        int format;
        const char* file;
        QByteArray written; // "" = nothing written
    };
    // Codes 1–5 map to jpeg, gif, bmp, tiff and png; codes 0 and 6 write nothing.
    const Case cases[] = {
        {1, "c.jpg", "jpeg"}, {2, "c.gif", "gif"}, {3, "c.bmp", "bmp"},
        {4, "c.tiff", "tiff"}, {5, "c.png", "png"}, {6, "c6.png", ""}, {0, "c0.png", ""},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.file));
        EXPECT_EQ(SavePictureAs(picture, file, c.format, 60, 24, 6), !c.written.isEmpty()) << c.format;
        if (c.written.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(file));
            continue;
        }
        EXPECT_EQ(QImage(file).size(), QSize(33, 17)) << c.format;
        EXPECT_EQ(QImageReader::imageFormat(file), c.written);
    }
    // A missing folder or a null image fails without any UI call, and the override cursor is left
    // unset.
    EXPECT_FALSE(SavePictureAs(picture, path(QStringLiteral("missing/c.jpg")), 1, 60, 24, 6));
    EXPECT_FALSE(SavePictureAs(QImage(), path(QStringLiteral("null.jpg")), 1, 60, 24, 6));
    EXPECT_TRUE(ui->calls.empty()) << "encoder failures are not shown";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

// At size 20 in the box (10.5, 10, 120, 24), ink must stay inside x 10–130 and y 10–33, which
// allows for the half-pixel start. A font size of 0 draws no ink.
TEST(TextInPictures, TextIsDrawnBlackInsideItsBoxAndClipped) {
    QImage img = filled(300, 80, qRgb(255, 255, 255));
    {
        QPainter p(&img);
        DrawTextInRect(p, QStringLiteral("Hello world, wrapped and clipped"), QStringLiteral("DejaVu Sans"), 20,
                       10.5f, 10.0f, 120.0f, 24.0f);
    }
    const QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(10, 10, 121, 24).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                      << ink.height();
    EXPECT_GT(ink.width(), 60);

    QImage none = filled(100, 40, qRgb(255, 255, 255));
    {
        QPainter p(&none);
        DrawTextInRect(p, QStringLiteral("X"), QStringLiteral("DejaVu Sans"), 0, 0, 0, 100, 40);
    }
    EXPECT_TRUE(inkBox(none).isNull());
}

// The point maps to (x - offset) · scale, rounded half to even: (10.25 - 0)·2 = 20.5 gives 20, the
// same as 10·2.
TEST(TextInPictures, PreviewHintRoundsTheMappedPointHalvesToEven) {
    auto hintAt = [](double x, double y, double scale, double ox, double oy) {
        QImage img = filled(200, 100, qRgb(255, 255, 255));
        QPainter p(&img);
        DrawPreviewHint(p, x, y, QStringLiteral("拖拽"), scale, ox, oy);
        p.end();
        return img;
    };
    const QImage at20 = hintAt(10, 10, 2, 0, 0);
    const QRect ink = inkBox(at20);
    ASSERT_FALSE(ink.isNull()) << "Chinese hint text is drawn";
    EXPECT_GE(ink.left(), 20);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.right(), 20 + 50);
    // (10.25 - 0) * 2 = 20.5 -> 20; (21.5 - 10.75) * 2 = 21.5 -> 22.
    EXPECT_EQ(hintAt(10.25, 10.25, 2, 0, 0), at20);
    EXPECT_EQ(hintAt(21.5, 21.5, 2, 10.75, 10.75), hintAt(11, 11, 2, 0, 0));
}

// The source is red on its left half and blue on its right. A rectangular quad keeps that split,
// and nothing is painted outside the quad.
TEST(QuadWarp, RectangleQuadReproducesThePictureAndTrapezoidNarrowsIt) {
    QImage source(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            source.setPixel(x, y, x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));

    QImage out = filled(60, 40, qRgb(255, 255, 255));
    {
        QPainter p(&out);
        DrawImageToQuad(p, source, {10, 5}, {50, 5}, {50, 35}, {10, 35});
    }
    EXPECT_EQ(out.pixel(15, 20), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(45, 20), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(5, 20), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(55, 20), qRgb(255, 255, 255));

    // A trapezoid wider at the bottom: the top row is narrower than the bottom row.
    QImage trap = filled(60, 40, qRgb(255, 255, 255));
    {
        QPainter p(&trap);
        DrawImageToQuad(p, source, {20, 5}, {40, 5}, {50, 35}, {10, 35});
    }
    EXPECT_EQ(trap.pixel(12, 7), qRgb(255, 255, 255)) << "outside the top edge";
    EXPECT_EQ(trap.pixel(12, 33), qRgb(255, 0, 0)) << "inside the wider bottom";
    EXPECT_EQ(trap.pixel(47, 33), qRgb(0, 0, 255));

    // Two equal corners make the quad degenerate, which throws invalid_argument.
    QPainter p(&trap);
    EXPECT_THROW(DrawImageToQuad(p, source, {10, 5}, {50, 5}, {50, 5}, {10, 35}), std::invalid_argument);
}

// Each line paints up to the pixel before its end point. A one-pixel line paints only its start.
TEST(Gdi32, LineLeavesItsEndPointUnpainted) {
    struct Case {
        int x1, y1, x2, y2;
        QPoint painted, unpainted;
    };
    const Case cases[] = {
        {0, 0, 5, 0, {4, 0}, {5, 0}},
        {2, 2, 2, 8, {2, 7}, {2, 8}},
        {8, 8, 3, 3, {4, 4}, {3, 3}},
        {0, 0, 1, 0, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        QImage img = filled(10, 10, qRgb(255, 255, 255));
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 0));
        DrawLine(p, c.x1, c.y1, c.x2, c.y2);
        p.end();
        EXPECT_EQ(img.pixel(c.painted), qRgb(0, 0, 0)) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
        EXPECT_EQ(img.pixel(c.unpainted), qRgb(255, 255, 255)) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
}

// The size is in pixels. A metafile gives 0×0, and an unreadable or missing file throws
// runtime_error.
TEST_F(Pictures, PictureSizeOfFilesAndMetafilesAndFailure) {
    writePicture(path(QStringLiteral("s.jpg")), filled(31, 17, 0), 0, "jpeg");
    int w = -1, h = -1;
    GetPictureSize(path(QStringLiteral("s.jpg")), w, h);
    EXPECT_EQ(w, 31);
    EXPECT_EQ(h, 17);
    writeBytes(path(QStringLiteral("chart.emf")), QByteArray(100, '\0'));
    GetPictureSize(path(QStringLiteral("chart.emf")), w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    writeBytes(path(QStringLiteral("bad.jpg")), "garbage");
    EXPECT_THROW(GetPictureSize(path(QStringLiteral("bad.jpg")), w, h), std::runtime_error);
    EXPECT_THROW(GetPictureSize(path(QStringLiteral("missing.jpg")), w, h), std::runtime_error);
}
