// SVG import content: texts, pictures, clip paths, and the SVG that pdftocairo writes.
#include "SvgImportSupport.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Text.h"
#include "automation/draw/formats/Export.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// One CSS pixel in millimetres, 25.4 / 96 ≈ 0.2646, for SVG user units that are pixels.
constexpr double pxMm = 25.4 / 96;

class SvgContent : public SvgImportTest {
protected:
    // User units of CSS pixels (no viewBox).
    ShapeRange importPx(const QByteArray& body) {
        // Without a viewBox each user unit is a CSS pixel, so x = 100 lands at 100 · pxMm ≈ 26.46
        // mm.
        return import("<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm'>" + body + "</svg>");
    }
    // A solid w × h PNG encoded as a data URI, so pictures come in without touching files.
    static QByteArray pngDataUri(int w, int h, QColor color) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return "data:image/png;base64," + buf.data().toBase64();
    }
    static void savePng(const QString& path, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(path, "PNG");
    }
    // 254 dots an inch is ten pixels a millimetre; the tests read pixel (10 x, 10 y), with y
    // counted down from the page's top.
    QImage renderPage() {
        StructExportOptions o;
        o.ResolutionX = o.ResolutionY = 254; // ten pixels a millimetre
        return RenderExportImage(doc, RangeCurrentPage, o);
    }
};

} // namespace

TEST_F(SvgContent, TextFontSizeWeightSlantAnchorColour) {
    const ShapeRange r = importPx(R"(
      <text x='100' y='200' font-family="'DejaVu Sans', sans-serif" font-size='12pt' font-weight='bold'
            font-style='italic' fill='#00f' text-anchor='end'>Hello</text>
      <text x='100' y='300' style='font: 10px Arial; font-size: 4.2333mm; font-weight: 700' text-anchor='middle'>Mid</text>
      <g font-size='8pt'><text x='0' y='400' font-size='150%' font-weight='300'>Em</text></g>)");
    ASSERT_EQ(r.Count(), 3);
    const Shape hello = r.Item(1);
    ASSERT_EQ(hello.Type(), 6);
    const TextRange story = hello.Text().Story();
    EXPECT_EQ(story.Text(), u"Hello"_qs);
    EXPECT_EQ(story.Font(), u"DejaVu Sans"_qs);
    // 12pt arrives as size 12, and text-anchor end becomes alignment 2, with the text's right edge
    // at the anchor point.
    EXPECT_NEAR(story.Size(), 12, 0.01);
    EXPECT_TRUE(story.Bold());
    EXPECT_TRUE(story.Italic());
    EXPECT_EQ(story.Alignment(), 2);
    EXPECT_TRUE(rgbIs(story.Fill().UniformColor(), 0, 0, 255));
    EXPECT_NEAR(hello.RightX(), 100 * pxMm, 0.01) << "anchored at its end";
    const TextRange mid = r.Item(2).Text().Story();
    // The shorthand sets 10px, but the later font-size of 4.2333 mm wins; that is 4.2333 · 72 /
    // 25.4 ≈ 12 points. text-anchor middle gives alignment 3 and centres the text on x.
    EXPECT_NEAR(mid.Size(), 12, 0.01);
    EXPECT_TRUE(mid.Bold());
    EXPECT_EQ(mid.Alignment(), 3);
    EXPECT_NEAR(r.Item(2).CenterX(), 100 * pxMm, 0.01);
    const TextRange em = r.Item(3).Text().Story();
    // 150 % of the group's 8pt is 12, and weight 300 is not bold.
    EXPECT_NEAR(em.Size(), 12, 0.01);
    EXPECT_FALSE(em.Bold());
    EXPECT_NEAR(r.Item(3).LeftX(), 0, 0.01);
}

TEST_F(SvgContent, TspansMakeRunsAndPlacedChunks) {
    const ShapeRange r = importPx(R"(
      <text x='10' y='20' font-size='10' fill='#f00'>A<tspan font-weight='bold' fill='#00f'>B</tspan>
        <tspan x='10' y='40' font-family='Courier'>C</tspan>
      </text>
      <text x='10' y='60'>AB<tspan dx='5' dy='-2'>C</tspan></text>
      <text x='0' y='80'>
         Hello
            world  </text>
      <text xml:space='preserve' x='0' y='90'>  a  b</text>
      <g xml:space='preserve'><text x='0' y='100'>c  d</text></g>)");
    ASSERT_EQ(r.Count(), 5);
    const Shape lines = r.Item(1);
    // The tspan with its own x and y starts a new chunk, so the first text comes in as a group of
    // two text shapes in no fixed order; the swap below sorts them.
    ASSERT_EQ(lines.Type(), 7);
    ASSERT_EQ(lines.Shapes().Count(), 2);
    Shape abShape = lines.Shapes().Item(1), cShape = lines.Shapes().Item(2);
    if (abShape.Text().Story().Text() != u"AB"_qs) std::swap(abShape, cShape);
    const TextRange ab = abShape.Text().Story(), c = cShape.Text().Story();
    EXPECT_EQ(ab.Text(), u"AB"_qs);
    // A and B stay one story with runs: A keeps the text's red, and B has its own bold blue.
    EXPECT_FALSE(ab.Range(0, 1).Bold());
    EXPECT_TRUE(ab.Range(1, 2).Bold());
    EXPECT_TRUE(rgbIs(ab.Range(0, 1).Fill().UniformColor(), 255, 0, 0));
    EXPECT_TRUE(rgbIs(ab.Range(1, 2).Fill().UniformColor(), 0, 0, 255));
    EXPECT_EQ(c.Text(), u"C"_qs);
    EXPECT_EQ(c.Font(), u"Courier"_qs);

    const Shape moved = r.Item(2);
    ASSERT_EQ(moved.Shapes().Count(), 2);
    Shape first = moved.Shapes().Item(1), second = moved.Shapes().Item(2);
    if (first.Text().Story().Text() != u"AB"_qs) std::swap(first, second);
    // dx = 5 pixels moves the chunk 5 · pxMm ≈ 1.32 mm past the end of AB.
    EXPECT_NEAR(second.LeftX(), first.RightX() + 5 * pxMm, 0.01) << "dx moves on from the end of the text before";

    // Without xml:space, line breaks and runs of spaces collapse to single spaces and the ends are
    // trimmed; preserve keeps them.
    EXPECT_EQ(r.Item(3).Text().Story().Text(), u"Hello world"_qs);
    EXPECT_EQ(r.Item(4).Text().Story().Text(), u"  a  b"_qs);
    EXPECT_EQ(r.Item(5).Text().Story().Text(), u"c  d"_qs) << "xml:space is inherited";
}

TEST_F(SvgContent, TurnedTextsKeepTheirAngle) {
    const Shape s = importPx("<text transform='translate(50 50) rotate(-90)'>Up</text>").Item(1);
    // SVG's rotate(-90) turns anticlockwise as seen on the y-down page, which the host reports as
    // 90. With no font-size given, the default 16 px makes 16 · 0.75 = 12 points.
    EXPECT_NEAR(s.RotationAngle(), 90, 1e-6);
    EXPECT_NEAR(s.Text().Story().Size(), 12, 0.01);
}

TEST_F(SvgContent, EmbeddedPicturesAndAspectRatio) {
    const QByteArray uri = pngDataUri(4, 2, Qt::red);
    const ShapeRange r = importMm("<image x='10' y='10' width='40' height='20' href='" + uri +
                                  "'/>"
                                  "<image x='10' y='10' width='40' height='40' xlink:href='" +
                                  uri +
                                  "'/>"
                                  "<image x='10' y='10' width='20' height='20' preserveAspectRatio='xMidYMid slice' href='" +
                                  uri +
                                  "'/>"
                                  "<image x='10' y='10' width='40' height='40' preserveAspectRatio='none' href='" +
                                  uri + "'/>");
    ASSERT_EQ(r.Count(), 4);
    EXPECT_EQ(r.Item(1).Type(), 5);
    EXPECT_TRUE(boxIs(r.Item(1), pageTop(), {10, 10, 40, 20}));
    // The 4 × 2 picture has aspect 2:1. meet fits it into the 40 × 40 viewport as 40 × 20, centred
    // at y 20. slice fills 20 × 20 by scaling to 40 × 20 and keeping the middle half, 2 of its 4
    // columns. none stretches it to 40 × 40.
    EXPECT_TRUE(boxIs(r.Item(2), pageTop(), {10, 20, 40, 20})) << "meet: centred in the viewport";
    EXPECT_TRUE(boxIs(r.Item(3), pageTop(), {10, 10, 20, 20})) << "slice: the middle cut out";
    EXPECT_EQ(r.Item(3).Bitmap().SizeWidth(), 2);
    EXPECT_TRUE(boxIs(r.Item(4), pageTop(), {10, 10, 40, 40}));
    EXPECT_EQ(r.Item(1).Bitmap().Image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(SvgContent, PicturesShowUprightUnlessTheirPlacementMirrorsThem) {
    // One column, red above blue, so a flip shows in which colour is on top.
    QImage img(1, 2, QImage::Format_RGB32);
    img.setPixelColor(0, 0, Qt::red);
    img.setPixelColor(0, 1, Qt::blue);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    const QByteArray uri = "data:image/png;base64," + buf.data().toBase64();
    // The second picture has y = -30 under scale(1, -1), which puts it at y 10 to 30 again, in x
    // 50 to 70, but turned over with blue on top.
    importMm("<image x='10' y='10' width='20' height='20' preserveAspectRatio='none' href='" + uri +
             "'/>"
             "<image x='50' y='-30' width='20' height='20' preserveAspectRatio='none' transform='scale(1 -1)' href='" +
             uri + "'/>");
    const QImage page = renderPage();
    // Ten pixels a millimetre, with rows counted from the page's top, as in renderPage.
    auto at = [&](double xMm, double yMm) { return page.pixelColor(int(xMm * 10), int(yMm * 10)); };
    EXPECT_GT(at(20, 12).red(), 230) << "the picture's top row at the top";
    EXPECT_GT(at(20, 28).blue(), 230);
    EXPECT_GT(at(60, 12).blue(), 230) << "turned over by its transform";
    EXPECT_GT(at(60, 28).red(), 230);
}

TEST_F(SvgContent, LinkedPicturesOnlyFromTheDrawingsFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"art/sub"_qs));
    savePng(dir.filePath(u"art/pic.png"_qs), 8, 8);
    savePng(dir.filePath(u"art/sub/deep pic.png"_qs), 8, 8);
    savePng(dir.filePath(u"outside.png"_qs), 8, 8);
    // A link inside the folder that points outside it.
    QFile::link(dir.filePath(u"outside.png"_qs), dir.filePath(u"art/link.png"_qs));
    const QString abs = dir.filePath(u"art/pic.png"_qs);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 100 100'>"
                           "<rect width='1' height='1'/>"
                           "<image width='10' height='10' href='pic.png'/>"
                           "<image width='10' height='10' href='sub/deep%20pic.png'/>"
                           "<image width='10' height='10' href='sub/../pic.png'/>"
                           "<image width='10' height='10' href='../outside.png'/>"
                           "<image width='10' height='10' href='link.png'/>"
                           "<image width='10' height='10' href='" +
                           abs.toUtf8() +
                           "'/>"
                           "<image width='10' height='10' href='file://" +
                           abs.toUtf8() +
                           "'/>"
                           "<image width='10' height='10' href='http://127.0.0.1:9/pic.png'/>"
                           "<image width='10' height='10' href='missing.png'/>"
                           "</svg>";
    const ShapeRange r = ImportSvgFile(layer, write(svg, u"art/a.svg"_qs));
    EXPECT_EQ(r.Count(), 4) << "the rectangle and the three pictures inside the folder";
    EXPECT_EQ(r.FindShapes({.Type = 5}).Count(), 3);
    // From memory without a folder: no files at all.
    EXPECT_EQ(ImportSvgData(layer, svg).Count(), 1);
}

TEST_F(SvgContent, ClipPathsBecomePowerClips) {
    const ShapeRange r = importMm(R"(
      <defs>
        <clipPath id='c'><rect x='10' y='10' width='20' height='20'/></clipPath>
        <clipPath id='box' clipPathUnits='objectBoundingBox'><circle cx='.5' cy='.5' r='.5'/></clipPath>
        <rect id='sq' width='10' height='10'/>
        <clipPath id='u'><use href='#sq' transform='translate(5 5)'/></clipPath>
        <clipPath id='two'><rect width='10' height='10'/><rect x='5' y='5' width='10' height='10'/></clipPath>
        <clipPath id='none'/>
      </defs>
      <rect width='100' height='100' fill='#f00' clip-path='url(#c)'/>
      <rect x='50' y='50' width='40' height='20' clip-path='url(#box)'/>
      <g clip-path='url(#u)'><rect width='100' height='100'/><rect width='50' height='50'/></g>
      <rect width='100' height='100' style='clip-path: url("#two")' transform='translate(60 0)'/>
      <rect width='100' height='100' clip-path='url(#none)'/>
      <rect width='3' height='3' clip-path='url(#missing)'/>)");
    // The empty clip path 'none' clips to nothing, so its rectangle is dropped; the missing
    // reference leaves its rectangle unclipped.
    ASSERT_EQ(r.Count(), 5) << "the one clipped to nothing is left out";
    const Shape a = r.Item(1);
    // The container is a rectangle of the clip's area with no fill or outline (type 0 for each),
    // and the clipped rectangle goes inside it whole.
    EXPECT_EQ(a.Type(), 3);
    EXPECT_EQ(a.Fill().Type(), 0);
    EXPECT_EQ(a.Outline().Type(), 0);
    EXPECT_TRUE(boxIs(a, pageTop(), {10, 10, 20, 20}));
    ASSERT_FALSE(a.PowerClip().IsNull());
    ASSERT_EQ(a.PowerClip().Shapes().Count(), 1);
    const Shape inside = a.PowerClip().Shapes().Item(1);
    EXPECT_TRUE(boxIs(inside, pageTop(), {0, 0, 100, 100}));
    EXPECT_TRUE(rgbIs(inside.Fill().UniformColor(), 255, 0, 0));
    // objectBoundingBox scales the circle to the rectangle's own 40 × 20 box, which makes it an
    // ellipse.
    EXPECT_TRUE(boxIs(r.Item(2), pageTop(), {50, 50, 40, 20})) << "box units: the ellipse over the rectangle";
    // The use adds translate(5 5), so the container sits at 5, 5 with the 10 × 10 square's size.
    EXPECT_TRUE(boxIs(r.Item(3), pageTop(), {5, 5, 10, 10}));
    EXPECT_EQ(r.Item(3).PowerClip().Shapes().Item(1).Type(), 7) << "a clipped group stays a group";
    // The two clip rectangles together span 0 to 15, and the element's translate(60 0) moves the
    // clip with it to x 60.
    EXPECT_TRUE(boxIs(r.Item(4), pageTop(), {60, 0, 15, 15})) << "clip in the element's user space";
    EXPECT_TRUE(boxIs(r.Item(5), pageTop(), {0, 0, 3, 3})) << "a missing clip path clips nothing";

    const QImage img = renderPage();
    // Pixel (200, 200) is 20 mm in, inside the clip; (400, 400) is 40 mm in, outside it.
    const QColor in = img.pixelColor(200, 200), out = img.pixelColor(400, 400);
    EXPECT_TRUE(in.red() > 230 && in.green() < 30);
    EXPECT_TRUE(out.red() > 230 && out.green() > 230) << "the rest of the red rectangle is cut";
}

// Shapes that share a clip path each get the area their own place gives; where that
// area is the same, changing one shape's container leaves the others' alone, and the
// fill and outline shapes drawn from one path stay apart the same way.
TEST_F(SvgContent, ShapesSharingAClipPathEachKeepTheirOwnArea) {
    const ShapeRange r = importMm(R"(
      <defs>
        <clipPath id='u'><rect x='10' y='10' width='20' height='20'/></clipPath>
        <clipPath id='b' clipPathUnits='objectBoundingBox'><rect width='.5' height='1'/></clipPath>
      </defs>
      <rect width='100' height='100' clip-path='url(#u)'/>
      <rect width='100' height='100' fill='#f00' clip-path='url(#u)'/>
      <g transform='translate(50 0)'><rect width='100' height='100' clip-path='url(#u)'/></g>
      <rect x='0' y='40' width='20' height='10' clip-path='url(#b)'/>
      <rect x='0' y='60' width='40' height='10' clip-path='url(#b)'/>
      <rect x='0' y='40' width='20' height='10' clip-path='url(#b)'/>
      <rect x='40' y='80' width='10' height='10' fill='#f00' fill-opacity='.5' stroke='#00f' stroke-width='1'/>
      <clipPath id='half'><rect width='50%' height='50%'/></clipPath>
      <rect width='100' height='100' clip-path='url(#half)'/>
      <svg x='50' y='50' width='40' height='40' overflow='visible'>
        <rect width='100' height='100' clip-path='url(#half)'/>
      </svg>)");
    // Nine shapes: six clipped rectangles, the fill-and-outline pair, and the two uses of the
    // percentage clip 'half'.
    ASSERT_EQ(r.Count(), 9);
    // 50 % of the 100 mm page viewport gives 50 × 50; inside the nested 40 × 40 viewport at 50, 50
    // the same clip gives 20 × 20.
    EXPECT_TRUE(boxIs(r.Item(8), pageTop(), {0, 0, 50, 50}));
    EXPECT_TRUE(boxIs(r.Item(9), pageTop(), {50, 50, 20, 20})) << "the same clip path in another viewport";
    // Item 3's group moves the user-space clip to x 60. The box-unit clip keeps the left half of
    // each rectangle's own box, so 20 wide becomes 10 and 40 wide becomes 20.
    const struct {
        int item;
        Box box;
    } rows[] = {
        {1, {10, 10, 20, 20}}, {2, {10, 10, 20, 20}}, {3, {60, 10, 20, 20}},
        {4, {0, 40, 10, 10}},  {5, {0, 60, 20, 10}},  {6, {0, 40, 10, 10}},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(boxIs(r.Item(row.item), pageTop(), row.box)) << row.item;
        EXPECT_FALSE(r.Item(row.item).PowerClip().IsNull()) << row.item;
    }
    // Items 1 and 2 have clips of the same area, and so do items 4 and 6; moving one of each pair
    // must not move the other.
    r.Item(1).Move(5, 0);
    r.Item(4).Move(0, -5);
    EXPECT_TRUE(boxIs(r.Item(1), pageTop(), {15, 10, 20, 20}));
    EXPECT_TRUE(boxIs(r.Item(2), pageTop(), {10, 10, 20, 20})) << "the other container of the same area stays";
    EXPECT_TRUE(boxIs(r.Item(4), pageTop(), {0, 45, 10, 10}));
    EXPECT_TRUE(boxIs(r.Item(6), pageTop(), {0, 40, 10, 10}));

    const Shape pair = r.Item(7);
    ASSERT_EQ(pair.Type(), 7);
    ASSERT_EQ(pair.Shapes().Count(), 2);
    const Shape fill = pair.Shapes().Item(1), outline = pair.Shapes().Item(2);
    // The stroked, half-transparent rectangle came in as a group of a fill shape and an outline
    // shape, and moving the fill leaves the outline where it was.
    fill.Move(10, 0);
    EXPECT_TRUE(boxIs(fill, pageTop(), {50, 80, 10, 10}));
    EXPECT_TRUE(boxIs(outline, pageTop(), {40, 80, 10, 10})) << "the outline's shape stays where it was";

    // Undoing the three moves returns every shape to where the import put it.
    doc.Undo(3);
    EXPECT_TRUE(boxIs(r.Item(1), pageTop(), {10, 10, 20, 20}));
    EXPECT_TRUE(boxIs(r.Item(4), pageTop(), {0, 40, 10, 10}));
    EXPECT_TRUE(boxIs(fill, pageTop(), {40, 80, 10, 10}));
    EXPECT_TRUE(boxIs(outline, pageTop(), {40, 80, 10, 10}));
}

TEST_F(SvgContent, MasksCutLikeClipPathsOfWhatTheyPaint) {
    const ShapeRange r = importMm(R"(
      <mask id='m'><rect width='100' height='100' fill='black'/><rect x='10' y='10' width='20' height='20' fill='white'/></mask>
      <mask id='soft'><g opacity='1'><rect width='60' height='60' fill='#fff' opacity='.5'/></g></mask>
      <linearGradient id='fade'><stop offset='0' stop-color='#fff'/><stop offset='1' stop-color='#000'/></linearGradient>
      <mask id='ramp' maskContentUnits='objectBoundingBox'><rect width='1' height='1' fill='url(#fade)'/></mask>
      <mask id='dark'><rect width='100' height='100'/></mask>
      <rect width='100' height='100' fill='#f00' mask='url(#m)'/>
      <rect width='50' height='50' mask='url(#soft)'/>
      <rect x='70' width='20' height='10' mask='url(#ramp)'/>
      <rect width='5' height='5' mask='url(#dark)'/>)");
    // Mask 'dark' is a black rectangle, since black is the default fill; it shows nothing, so its
    // shape is dropped.
    ASSERT_EQ(r.Count(), 3) << "a mask that shows nothing leaves its shape out";
    // In mask m, black parts hide and white parts show, so the container is the white square and
    // the contents keep full opacity (transparency 0).
    EXPECT_TRUE(boxIs(r.Item(1), pageTop(), {10, 10, 20, 20})) << "the black shape hides; it cuts nothing free";
    ASSERT_FALSE(r.Item(1).PowerClip().IsNull());
    EXPECT_EQ(r.Item(1).PowerClip().Shapes().Item(1).TransparencyUniform(), 0);
    // The mask's own rectangle (by default 10 % beyond the shape's box) cuts its area.
    EXPECT_TRUE(boxIs(r.Item(2), pageTop(), {0, 0, 55, 55}));
    // The mask's half opacity becomes transparency 50.
    EXPECT_EQ(r.Item(2).PowerClip().Shapes().Item(1).TransparencyUniform(), 50);
    EXPECT_TRUE(boxIs(r.Item(3), pageTop(), {70, 0, 20, 10}));
    // The ramp from white to black averages to half, which gives transparency 50.
    EXPECT_EQ(r.Item(3).PowerClip().Shapes().Item(1).TransparencyUniform(), 50) << "a ramp lets half through";
}

TEST_F(SvgContent, PictureMasksBecomeThePicturesAlpha) {
    // Left half white, right half black: the picture keeps its left half.
    QImage half(4, 2, QImage::Format_RGB32);
    half.fill(Qt::black);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) half.setPixelColor(x, y, Qt::white);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    half.save(&buf, "PNG");
    const QByteArray maskUri = "data:image/png;base64," + buf.data().toBase64();
    const QByteArray red = pngDataUri(4, 2, Qt::red);
    const ShapeRange r = importMm("<defs><image id='m' width='4' height='2' href='" + maskUri +
                                  "'/></defs>"
                                  "<mask id='soft'><use href='#m'/></mask>"
                                  "<mask id='apart'><image x='50' width='40' height='20' href='" +
                                  maskUri +
                                  "'/></mask>"
                                  "<image width='4' height='2' href='" +
                                  red +
                                  "' mask='url(#soft)' transform='matrix(10 0 0 10 10 10)'/>"
                                  "<g mask='url(#apart)'><rect width='100' height='100'/></g>");
    // The first mask reaches the red picture through a use and becomes the picture's alpha; the
    // second masks a group with a picture placed elsewhere.
    ASSERT_EQ(r.Count(), 2);
    const Shape picture = r.Item(1);
    ASSERT_EQ(picture.Type(), 5) << "no PowerClip: the mask went into the picture";
    // matrix(10 0 0 10 10 10) scales the 4 × 2 picture to 40 × 20 at 10, 10.
    EXPECT_TRUE(boxIs(picture, pageTop(), {10, 10, 40, 20}));
    const QImage img = picture.Bitmap().Image();
    // Column 0 lies under the white half of the mask, and column 3 under the black half.
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(img.pixelColor(3, 1).alpha(), 0);
    EXPECT_EQ(img.pixelColor(0, 0).red(), 255);
    // Elsewhere a picture mask cuts to its place, faded by its mean lightness.
    EXPECT_TRUE(boxIs(r.Item(2), pageTop(), {50, 0, 40, 20}));
    EXPECT_EQ(r.Item(2).PowerClip().Shapes().Item(1).TransparencyUniform(), 50);
}

// pdftocairo writes glyphs as symbols drawn by <use>, clip paths, pictures as data URIs
// and rgb(%) colours: the page comes in at its size, each thing where the PDF has it.
TEST_F(SvgContent, PdftocairoOutputComesInAtItsPageSize) {
    const QString tool = QStandardPaths::findExecutable(u"pdftocairo"_qs);
    // The test needs the external pdftocairo tool and is skipped without it.
    if (tool.isEmpty()) GTEST_SKIP() << "poppler's pdftocairo is not installed";
    const QString pdf = dir.filePath(u"in.pdf"_qs), svg = dir.filePath(u"out.svg"_qs);
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A6)); // 105 × 148 mm
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(254); // ten dots a millimetre
        QPainter p(&w);
        p.fillRect(QRectF(0, 0, 1050, 1480), QColor(255, 255, 200));
        // At ten dots a millimetre, this rectangle spans 20 to 60 mm across and 30 to 50 mm down.
        p.fillRect(QRectF(200, 300, 400, 200), Qt::red); // 20 mm in, 30 mm down, 40 × 20 mm
        QFont f(u"DejaVu Sans"_qs);
        f.setPixelSize(80);
        p.setFont(f);
        p.setPen(Qt::black);
        // The baseline is 80 mm down with 8 mm glyphs, so the ink falls in the band counted at the
        // end.
        p.drawText(QPointF(200, 800), u"Hi there"_qs);
        p.save();
        p.setClipRect(QRectF(200, 1000, 200, 200)); // a disc cut to a 20 mm square
        p.setBrush(Qt::blue);
        p.setPen(Qt::NoPen);
        // The disc spans 10 to 70 mm across and 90 to 150 mm down, centred at (40, 120); the clip
        // keeps 20 to 40 across and 100 to 120 down.
        p.drawEllipse(QRectF(100, 900, 600, 600));
        p.restore();
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::green);
        p.drawImage(QRectF(600, 1000, 200, 200), img);
        QImage dot(16, 16, QImage::Format_ARGB32); // cairo writes its alpha as a mask
        dot.fill(Qt::transparent);
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) dot.setPixelColor(x, y, Qt::magenta);
        // The 16 pixels cover 60 to 76 mm across and 125 to 141 mm down at 1 mm each, so the
        // opaque middle, pixels 4 to 11, spans 64 to 72 mm across and 129 to 137 mm down.
        p.drawImage(QRectF(600, 1250, 160, 160), dot);
    }
    QProcess run;
    run.start(tool, {u"-svg"_qs, pdf, svg});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The output must contain what this test is about: glyph symbols drawn through use, and clip
    // paths.
    ASSERT_TRUE(text.contains("<use") && text.contains("<symbol") && text.contains("clip-path"));

    const ShapeRange r = ImportSvgFile(layer, svg);
    ASSERT_GT(r.Count(), 0);
    // The page's pale yellow fill covers the whole A6 sheet, so the joint box of the imported
    // shapes should be 105 × 148, with its top left at the page's.
    const Rect all = r.BoundingBox();
    EXPECT_NEAR(all.x(), 0, 0.1);
    EXPECT_NEAR(pageTop() - (all.y() + all.Height()), 0, 0.1) << "the page's top left on the page's";
    EXPECT_NEAR(all.Width(), 105, 0.2);
    EXPECT_NEAR(all.Height(), 148, 0.2);

    // Every shape, inside groups and PowerClips.
    QList<Shape> shapes;
    // Walks every level, group members and PowerClip contents alike, so each shape can be found
    // wherever the import nested it.
    std::function<void(const Shape&)> collect = [&](const Shape& s) {
        shapes << s;
        for (const Shape& m : s.Shapes().All().items()) collect(m);
        if (!s.PowerClip().IsNull())
            for (const Shape& m : s.PowerClip().Shapes().All().items()) collect(m);
    };
    for (const Shape& s : r.items()) collect(s);
    auto filled = [](const Shape& s, int red, int green, int blue) {
        return s.Type() == 3 && s.Fill().Type() == 1 && rgbIs(s.Fill().UniformColor(), red, green, blue, 3);
    };
    Shape redRect, disc, picture, dot;
    for (const Shape& s : shapes) {
        if (filled(s, 255, 0, 0)) redRect = s;
        if (filled(s, 0, 0, 255)) disc = s;
        // The picture with an alpha channel is taken as the dot, and the other picture as the
        // green square.
        if (s.Type() == 5) (s.Bitmap().Image().hasAlphaChannel() ? dot : picture) = s;
    }
    ASSERT_FALSE(redRect.IsNull());
    EXPECT_TRUE(boxIs(redRect, pageTop(), {20, 30, 40, 20}, 0.1));
    ASSERT_FALSE(disc.IsNull());
    bool clipped = false;
    // The disc's container is the 20 mm clip square that starts at x 20.
    for (const Shape& s : shapes)
        if (!s.PowerClip().IsNull() && std::abs(s.SizeWidth() - 20) < 0.1 && std::abs(s.LeftX() - 20) < 0.1)
            clipped = true;
    EXPECT_TRUE(clipped) << "a 20 mm PowerClip holds the disc";
    ASSERT_FALSE(picture.IsNull());
    EXPECT_TRUE(boxIs(picture, pageTop(), {60, 100, 20, 20}, 0.1));
    ASSERT_FALSE(dot.IsNull());
    EXPECT_TRUE(boxIs(dot, pageTop(), {60, 125, 16, 16}, 0.1));
    EXPECT_EQ(dot.Bitmap().Image().pixelColor(0, 0).alpha(), 0) << "transparent where the PDF's picture is";
    EXPECT_EQ(dot.Bitmap().Image().pixelColor(8, 8).alpha(), 255);

    // Rendered: red where the rectangle is, blue only inside the clip, glyph ink where
    // the text is.
    const QImage img = renderPage();
    auto at = [&](double xMm, double yMm) { return img.pixelColor(int(xMm * 10), int(yMm * 10)); };
    EXPECT_TRUE(at(40, 40).red() > 230 && at(40, 40).green() < 30);
    EXPECT_TRUE(at(30, 110).blue() > 230 && at(30, 110).red() < 30);
    // x = 15 lies inside the disc but left of the clip, so the pale page shows there with its red
    // near 255.
    EXPECT_GT(at(15, 110).red(), 230) << "the disc is cut at the clip's left edge";
    EXPECT_GT(at(70, 110).green(), 230);
    // (68, 133) falls in the dot's opaque magenta middle.
    EXPECT_TRUE(at(68, 133).red() > 230 && at(68, 133).blue() > 230 && at(68, 133).green() < 30);
    // The dot's corner is transparent, so the page's pale yellow, which is high in green, shows
    // through.
    EXPECT_GT(at(61, 126).green(), 230) << "the dot's transparent corner shows the page";
    int dark = 0;
    // Counts dark pixels in the band 20 to 50 mm across and 72 to 80 mm down, just above the
    // baseline; more than 200 means glyphs were drawn.
    for (int y = 720; y < 800; ++y)
        for (int x = 200; x < 500; ++x) dark += img.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 200);
}
