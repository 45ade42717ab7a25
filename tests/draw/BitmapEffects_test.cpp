// Pixel operations on bitmap shapes: a rectangle's crop of a bitmap, inverting, the
// Gaussian blur effect; and the grey, CMYK and background-layer forms of the PSD export.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Readers.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// A 40 × 20 picture whose pixel (x, y) carries x in red and y in green, at 254 dpi
// (10 pixels a millimetre), placed with its top-left corner at (10, 50) mm.
QImage gradient() {
    QImage img(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) img.setPixel(x, y, qRgba(x, y, 100, 200));
    return img;
}

class BitmapEffects : public DrawTest {
protected:
    // The bitmap spans left 10 to right 14 and top 50 to bottom 48, so 40 pixels cover 4 mm and 20
    // cover 2 mm, which is 10 pixels a millimetre (254 dpi).
    Shape bitmap() { return layer.CreateBitmap(gradient(), 10, 50, 14, 48); }
};

} // namespace

TEST_F(BitmapEffects, IntersectCropsTheBitmapsPixelsInsideTheRectangle) {
    const Shape b = bitmap();
    // The overlap is x 11 to 14 and y 48 to 49.5. Measured from the bitmap's left 10 and top 50 at
    // 10 pixels a millimetre, that is pixels x 10 to 40 and y 5 to 20.
    const Shape r = layer.CreateRectangle(11, 49.5, 20, 40); // over the right part and below it
    for (const bool rectangleFirst : {true, false}) {
        SCOPED_TRACE(rectangleFirst);
        // Either order of the pair gives the same crop. With the default flags both sources stay
        // alive.
        const Shape cut = rectangleFirst ? r.Intersect(b) : b.Intersect(r);
        ASSERT_EQ(cut.Type(), 5);
        EXPECT_TRUE(b.IsAlive());
        EXPECT_TRUE(r.IsAlive());
        const QImage img = cut.Bitmap().Image();
        ASSERT_EQ(img.size(), QSize(30, 15)) << "x 10..40, y 5..20 in pixels";
        // The corners hold the source pixels (10, 5) and (39, 19) unchanged, so the crop copies
        // pixels without resampling and keeps 254 dpi.
        EXPECT_EQ(img.pixel(0, 0), qRgba(10, 5, 100, 200));
        EXPECT_EQ(img.pixel(29, 14), qRgba(39, 19, 100, 200));
        EXPECT_NEAR(cut.LeftX(), 11, 1e-9);
        EXPECT_NEAR(cut.TopY(), 49.5, 1e-9);
        EXPECT_NEAR(cut.BottomY(), 48, 1e-9);
        EXPECT_EQ(cut.Bitmap().ResolutionX(), 254);
        cut.Delete();
    }
    // Leave flags false take the two away.
    const Shape cut = r.Intersect(b, false, false);
    EXPECT_FALSE(b.IsAlive());
    EXPECT_FALSE(r.IsAlive());
    EXPECT_TRUE(cut.IsAlive());
}

// The call refuses no overlap, a non-rectangle with a bitmap, and a shape with itself. Each
// refusal leaves the three shapes as they were.
TEST_F(BitmapEffects, IntersectRefusesOtherPairsAndNoOverlap) {
    const Shape b = bitmap();
    const Shape far = layer.CreateRectangle(100, 100, 110, 90);
    const Shape ellipse = layer.CreateEllipse(10, 50, 14, 48);
    EXPECT_THROW(far.Intersect(b), HostError);
    EXPECT_THROW(ellipse.Intersect(b), HostError);
    EXPECT_THROW(far.Intersect(far), HostError);
    EXPECT_EQ(layer.Shapes().Count(), 3);
}

TEST_F(BitmapEffects, InvertTurnsColoursOfBitmapsAndKeepsAlpha) {
    const Shape b = bitmap();
    const Shape r = layer.CreateRectangle(0, 10, 10, 0);
    r.Fill().ApplyUniformFill(app.CreateRGBColor(10, 20, 30));
    const int steps = doc.UndoList().size();
    ShapeRange(QList<Shape>{b, r}).ApplyEffectInvert();
    // Each colour channel c becomes 255 − c while alpha stays: (3, 4, 100, 200) becomes (252, 251,
    // 155, 200). The rectangle's uniform fill is left alone, and the whole range costs one undo
    // step.
    EXPECT_EQ(b.Bitmap().Image().pixel(3, 4), qRgba(255 - 3, 255 - 4, 155, 200));
    EXPECT_EQ(r.Fill().UniformColor().RGBRed(), 10) << "only bitmaps change";
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    doc.Undo();
    EXPECT_EQ(b.Bitmap().Image().pixel(3, 4), qRgba(3, 4, 100, 200));
}

TEST_F(BitmapEffects, GaussianBlurSoftensASharpEdgeAndRefusesOtherEffects) {
    // Black for x below 20 and white from 20 on, so the edge lies between pixels 19 and 20.
    QImage edge(40, 10, QImage::Format_RGB32);
    edge.fill(Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x) edge.setPixel(x, y, qRgb(255, 255, 255));
    const Shape b = layer.CreateBitmap(edge, 0, 10, 40, 0);
    b.Bitmap().ApplyBitmapEffect(u"高斯式模糊"_qs, u"GaussianBlurEffect GaussianBlurRadius=500,GaussianBlurResampled=0"_qs);
    const QImage img = b.Bitmap().Image();
    // The undo step takes its name from the first argument.
    EXPECT_EQ(doc.UndoList().last(), u"高斯式模糊"_qs);
    EXPECT_EQ(qRed(img.pixel(5, 5)), 0) << "far from the edge nothing changes";
    EXPECT_EQ(qRed(img.pixel(35, 5)), 255);
    // Pixels 19 and 20 are both mixed, and pixel 18 is darker than 19, so the blur falls off away
    // from the edge. The two sides add to 255.
    EXPECT_GT(qRed(img.pixel(19, 5)), 60);
    EXPECT_LT(qRed(img.pixel(20, 5)), 195);
    EXPECT_LT(qRed(img.pixel(18, 5)), qRed(img.pixel(19, 5)));
    EXPECT_EQ(qRed(img.pixel(19, 5)) + qRed(img.pixel(20, 5)), 255) << "symmetric about the edge";

    // A different effect, or a blur with no parameters, throws, and the image stays pixel for
    // pixel as it was.
    EXPECT_THROW(b.Bitmap().ApplyBitmapEffect(u"x"_qs, u"MotionBlurEffect MotionBlurRadius=5"_qs), HostError);
    EXPECT_THROW(b.Bitmap().ApplyBitmapEffect(u"x"_qs, u"GaussianBlurEffect"_qs), HostError);
    EXPECT_EQ(b.Bitmap().Image(), img);
}

TEST_F(BitmapEffects, PsdExportWritesTheImageTypesMode) {
    QTemporaryDir dir;
    const Shape r = layer.CreateRectangle(0, 10, 10, 0);
    r.Fill().ApplyUniformFill(app.CreateRGBColor(200, 100, 50));
    r.Outline().SetWidth(0);
    r.CreateSelection();
    struct Case {
        int imageType;
        int mode;
        int channels;
    } const cases[] = {{2, 1, 1}, {4, 3, 3}, {5, 4, 4}, {0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageType);
        const QString file = dir.filePath(QStringLiteral("m%1.psd").arg(c.imageType));
        // Each image type is exported from the selection at 72 dpi into its own file, and the file
        // is read back once Finish has run.
        ExportFilter f = ExportBitmap(doc, file, FilterPSD, RangeSelection, c.imageType, 0, 0, 72, 72, 1, false, true,
                                      true, true);
        f.Finish();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray data = in.readAll();
        // In the PSD header the 16-bit big-endian channel count sits at bytes 12–13 and the colour
        // mode at 24–25. The table expects mode 1 with one channel, 3 with three, and 4 with four;
        // type 0 also gives 3.
        EXPECT_EQ((quint8(data[12]) << 8) | quint8(data[13]), c.channels);
        EXPECT_EQ((quint8(data[24]) << 8) | quint8(data[25]), c.mode);
        const PsdPicture pic = ReadPsd(data);
        const QRgb centre = pic.merged.pixel(pic.merged.width() / 2, pic.merged.height() / 2);
        // In mode 1 the centre holds qGray of the fill. In the other modes each channel is within
        // 1 of the fill.
        if (c.mode == 1) {
            EXPECT_EQ(qRed(centre), qGray(200, 100, 50));
        } else {
            EXPECT_NEAR(qRed(centre), 200, 1);
            EXPECT_NEAR(qGreen(centre), 100, 1);
            EXPECT_NEAR(qBlue(centre), 50, 1);
        }
        ASSERT_EQ(pic.layers.size(), 2) << "the shape's layer over the background";
        EXPECT_EQ(pic.layers[0].name, u"Background"_qs);
        EXPECT_TRUE(data.contains("8BIMlspf")) << "the background is locked";
    }
}
