// ConvertToBitmapEx on shapes and ranges: the pixels of each mode, the place the picture
// takes, its identity and the undo step.
#include "DrawTestSupport.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/HostError.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Each test converts shapes that it draws itself, then reads the picture back through Bitmap().
class BitmapConversion : public DrawTest {
protected:
    // A red square with a fountain-like spread of colours beside it: many colours to reduce.
    Shape colourful() {
        Shape s = rect(u"s"_s, 0, 0, 20, 10);
        s.Fill().ApplyFountainFill(Color(ColorValue::rgb(255, 0, 0)), Color(ColorValue::rgb(0, 0, 255)));
        // With no outline, the picture is made from the fill alone.
        s.Outline().SetWidth(0);
        return s;
    }
    // The image is converted to ARGB32 first, so pixels of any stored format (indexed or grey)
    // compare as like QRgb values. The set counts the distinct ones.
    static QSet<QRgb> colours(const QImage& img) {
        QSet<QRgb> out;
        const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                out.insert(argb.pixel(x, y));
        return out;
    }
};

TEST_F(BitmapConversion, EachModeMakesItsPixels) {
    // One row per mode gives its colour ceiling and whether every pixel must be grey. For example,
    // type 0 allows at most 2 grey colours, type 1 up to 16, and types 4 and 5 up to 2^24.
    const struct {
        int type;
        int maxColours;
        bool grey;
    } cases[] = {{0, 2, true}, {1, 16, false}, {2, 256, true}, {3, 256, false}, {4, 1 << 24, false}, {5, 1 << 24, false}};
    for (const auto& c : cases) {
        const Shape s = colourful();
        const Shape b = s.ConvertToBitmapEx(c.type, true, false, 150, 1, true, false, 95);
        EXPECT_FALSE(s.IsAlive());
        ASSERT_EQ(b.Type(), 5);
        EXPECT_EQ(b.Bitmap().Mode(), c.type);
        EXPECT_EQ(b.Bitmap().ResolutionX(), 150);
        // 20 × 10 mm at 150 dpi.
        EXPECT_EQ(b.Bitmap().SizeWidth(), 118);
        // 20 mm is 20 / 25.4 × 150 ≈ 118.1 pixels and 10 mm ≈ 59.1, giving 118 and 59. The shape
        // itself keeps its 20 mm width and its left edge.
        EXPECT_EQ(b.Bitmap().SizeHeight(), 59);
        EXPECT_NEAR(b.SizeWidth(), 20, 1e-6);
        EXPECT_NEAR(b.LeftX(), 0, 1e-6);
        const QSet<QRgb> used = colours(b.Bitmap().Image());
        EXPECT_LE(used.size(), c.maxColours) << c.type;
        // More than one colour shows that the fountain was not flattened to a single colour.
        EXPECT_GT(used.size(), 1) << c.type;
        if (c.grey) {
            for (QRgb p : used)
                EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << c.type;
        }
        b.Delete();
    }
}

TEST_F(BitmapConversion, TheRangeBecomesOnePictureInThePlaceOfTheFrontShape) {
    const Shape back = rect(u"back"_s, 0, 0, 10, 10);
    const Shape a = rect(u"a"_s, 20, 0, 30, 10);
    const Shape b = rect(u"b"_s, 40, 0, 50, 20);
    const Shape front = rect(u"front"_s, 100, 0, 110, 10);
    ShapeRange({a, b}).CreateSelection();
    // The ids are taken before the conversion, which proves that the picture is a new shape rather
    // than a reuse of a or b.
    const QList<qint32> before = ids(ShapeRange({back, a, b, front}));
    const Shape picture = ShapeRange({a, b}).ConvertToBitmapEx(4, false, true, 72);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    EXPECT_FALSE(before.contains(picture.StaticID()));
    // Front to back: front, picture, back; the picture covers both and is selected.
    EXPECT_EQ(ids(layer.Shapes().All()), (QList<qint32>{front.StaticID(), picture.StaticID(), back.StaticID()}));
    EXPECT_NEAR(picture.LeftX(), 20 - 0.1, 1e-6); // outlines of 0.2 mm included
    EXPECT_NEAR(picture.TopY(), 20 + 0.1, 1e-6);
    EXPECT_EQ(ids(doc.SelectionRange()), QList<qint32>{picture.StaticID()});
    EXPECT_EQ(doc.ActiveShape(), picture);
    // A clear ground keeps its alpha between the two squares.
    const QImage img = picture.Bitmap().Image();
    // The third argument true gives a clear ground; the next test passes false and gets white. Row
    // 2 at mid width lies above a and between the two squares, so nothing was drawn there.
    EXPECT_TRUE(picture.Bitmap().Transparent());
    EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, 2)), 0);

    // One Undo removes the picture and brings back both source shapes.
    doc.Undo();
    EXPECT_TRUE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_FALSE(picture.IsAlive());
}

TEST_F(BitmapConversion, WhiteGroundAndRefusals) {
    const Shape a = rect(u"a"_s, 0, 0, 10, 10), b = rect(u"b"_s, 20, 0, 30, 10);
    const Shape picture = ShapeRange({a, b}).ConvertToBitmapEx(4, false, false, 72);
    const QImage img = picture.Bitmap().Image();
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), qRgb(255, 255, 255));
    EXPECT_FALSE(picture.Bitmap().Transparent());
    // An empty range is refused, and so are resolutions of 0 and 1,000,000. A refused conversion
    // leaves the picture in place.
    EXPECT_THROW(ShapeRange().ConvertToBitmapEx(), HostError);
    EXPECT_THROW(picture.ConvertToBitmapEx(4, false, false, 0), HostError);
    EXPECT_THROW(picture.ConvertToBitmapEx(4, false, false, 1'000'000), HostError);
    EXPECT_TRUE(picture.IsAlive());
}

TEST_F(BitmapConversion, InsideAPowerClipThePictureStaysInside) {
    const Shape container = rect(u"c"_s, 0, 0, 50, 50);
    const Shape content = rect(u"inner"_s, 10, 10, 20, 20);
    // Converting the contents of a power clip puts the picture in the content's place inside the
    // container.
    content.AddToPowerClip(container);
    const Shape picture = content.ConvertToBitmapEx(2, false, false, 72);
    ASSERT_EQ(container.PowerClip().Shapes().Count(), 1);
    EXPECT_EQ(container.PowerClip().Shapes().Item(1), picture);
    EXPECT_EQ(picture.Bitmap().Mode(), 2);
}

} // namespace
} // namespace qv::draw::test
