// Renders checked at probe points: the colour where a shape must be, and where it must
// not be.
#include "DrawTestSupport.h"

#include "automation/draw/formats/Export.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QImage>
#include <QPainter>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// Each test adds shapes to the fixture's document, paints its active page into a small image and
// reads colours at page points given in millimetres.
class Render : public DrawTest {
protected:
    // The page's bottom-left 100 × 100 mm at 1 pixel a millimetre (y up → row 99 - y).
    QImage renderPage() {
        // The gray start differs from paper white and from every test colour, so a probe that
        // still reads gray shows the page painted nothing there; white at an empty point means the
        // paper itself was drawn.
        QImage img(100, 100, QImage::Format_ARGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        RenderOptions o;
        // The transform maps page (x, y) to pixel (x, 100 - y), turning the page's y-up into image
        // rows: page y = 0 lands on the image's bottom edge and y = 100 on row 0.
        ShapeRenderer(QTransform(1, 0, 0, -1, 0, 100)).paintPage(p, doc.ActivePage(), o);
        return img;
    }
    static QColor at(const QImage& img, double xMm, double yMm) {
        // Truncating 100 - y - 0.5 picks the row just above the page line y: for y = 20 the row is
        // int(79.5) = 79, which covers page y 20 to 21. x is truncated the same way.
        return img.pixelColor(int(xMm), int(100 - yMm - 0.5));
    }
    Color rgb(int r, int g, int b) { return app.CreateRGBColor(r, g, b); }
};

// Each of red, green and blue must lie within tol of its target and alpha is ignored; the default
// 12 leaves room for blended edge pixels.
bool near(const QColor& c, int r, int g, int b, int tol = 12) {
    return std::abs(c.red() - r) <= tol && std::abs(c.green() - g) <= tol && std::abs(c.blue() - b) <= tol;
}

} // namespace

TEST_F(Render, UniformFillAndOutlineLandWhereTheShapeIs) {
    Shape r = rect(u"red"_qs, 10, 10, 40, 30);
    r.Fill().ApplyUniformFill(rgb(255, 0, 0));
    r.Outline().SetWidth(2);
    const QImage img = renderPage();
    EXPECT_TRUE(near(at(img, 25, 20), 255, 0, 0));
    // x = 10 lies on the rectangle's left edge, where the 2 mm outline straddles the boundary; the
    // looser 40 allows for its pixels being blended at one pixel a millimetre.
    EXPECT_TRUE(near(at(img, 10, 20), 0, 0, 0, 40)) << "the outline on the left edge";
    EXPECT_TRUE(near(at(img, 60, 60), 255, 255, 255)) << "paper elsewhere";
}

TEST_F(Render, PowerClipContentsAreCutToTheContainer) {
    Shape container = rect(u"c"_qs, 20, 20, 40, 40);
    // Without an outline the container adds no dark edge, so only the blue contents and the paper
    // can show.
    container.Outline().SetWidth(0);
    Shape inside = rect(u"blue"_qs, 0, 0, 90, 90);
    inside.Fill().ApplyUniformFill(rgb(0, 0, 255));
    inside.AddToPowerClip(container);
    const QImage img = renderPage();
    EXPECT_TRUE(near(at(img, 30, 30), 0, 0, 255));
    // The blue rectangle covers this point, but the point lies outside the container, so only
    // paper may show.
    EXPECT_TRUE(near(at(img, 60, 60), 255, 255, 255)) << "contents outside the container are cut";
    EXPECT_TRUE(near(at(img, 10, 10), 255, 255, 255));
}

TEST_F(Render, FountainChangesColourAlongItsAxis) {
    Shape r = rect(u"f"_qs, 0, 40, 100, 60);
    // A linear fountain (type 1) at angle 0 runs from the start colour on the left to the end
    // colour on the right: x = 3 is mostly red, x = 97 mostly blue and the middle a mix of both.
    r.Fill().ApplyFountainFill(rgb(255, 0, 0), rgb(0, 0, 255), 1, 0);
    Shape v = rect(u"v"_qs, 0, 0, 20, 30);
    // At 90 the same fill runs upward, so in this 30 mm tall rectangle y = 2 keeps the green start
    // and y = 28 has nearly reached black.
    v.Fill().ApplyFountainFill(rgb(0, 255, 0), rgb(0, 0, 0), 1, 90);
    const QImage img = renderPage();
    const QColor left = at(img, 3, 50), right = at(img, 97, 50), mid = at(img, 50, 50);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
    EXPECT_TRUE(mid.red() > 80 && mid.blue() > 80);
    EXPECT_GT(at(img, 10, 2).green(), 200) << "90°: the start colour at the bottom";
    EXPECT_LT(at(img, 10, 28).green(), 40);
}

TEST_F(Render, RadialFountainHasItsEndColourInTheCentre) {
    Shape r = rect(u"r"_qs, 0, 0, 60, 60);
    // Type 2 spreads the colours from the centre outward: black, the end colour, at the middle
    // point (30, 30) and white, the start colour, near the corner (1, 1).
    r.Fill().ApplyFountainFill(rgb(255, 255, 255), rgb(0, 0, 0), 2, 0);
    const QImage img = renderPage();
    EXPECT_LT(at(img, 30, 30).red(), 30);
    EXPECT_GT(at(img, 1, 1).red(), 200);
}

TEST_F(Render, TextsGroupsSymbolsAndTablesPaint) {
    Shape t = layer.CreateArtisticText(5, 80, u"HHHH"_qs, 0, 0, u"DejaVu Sans"_qs, 40);
    t.Fill().ApplyUniformFill(rgb(0, 128, 0));
    Shape a = rect(u"a"_qs, 60, 60, 70, 70), b = rect(u"b"_qs, 80, 60, 90, 70);
    a.Fill().ApplyUniformFill(rgb(255, 0, 0));
    b.Fill().ApplyUniformFill(rgb(255, 0, 0));
    ShapeRange(QList<Shape>{a, b}).Group();
    // A 2 × 2 table in which only the cell at row 1, column 1 gets a fill. The probes find it at
    // the top left, while a point in another cell stays paper.
    Shape table = layer.CreateCustomShape(u"Table"_qs, 10, 40, 50, 10, 2, 2);
    table.Custom().Cell(1, 1).Fill().ApplyUniformFill(rgb(0, 0, 255));
    const QImage img = renderPage();
    // Glyph shapes depend on the installed font, so the loop counts text-green pixels across the
    // band x 5–59, y 80–94 rather than probing one point. The wider tolerance of 30 allows for
    // blended ink.
    int green = 0;
    for (int x = 5; x < 60; ++x)
        for (int y = 80; y < 95; ++y)
            if (near(at(img, x, y), 0, 128, 0, 30)) ++green;
    EXPECT_GT(green, 20) << "glyphs in the text's colour";
    // Both members keep their own fill after grouping.
    EXPECT_TRUE(near(at(img, 65, 65), 255, 0, 0));
    EXPECT_TRUE(near(at(img, 85, 65), 255, 0, 0));
    EXPECT_TRUE(near(at(img, 20, 32), 0, 0, 255)) << "top-left cell";
    EXPECT_TRUE(near(at(img, 40, 15), 255, 255, 255)) << "other cells unfilled";
}

TEST_F(Render, BitmapTransparencyShowsThrough) {
    QImage pic(10, 10, QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    // Columns 0 to 4 are opaque magenta; the right half stays fully transparent.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) pic.setPixelColor(x, y, QColor(255, 0, 255));
    Shape back = rect(u"back"_qs, 0, 0, 50, 50);
    back.Fill().ApplyUniformFill(rgb(0, 0, 0));
    // The 10 × 10 picture spans x 10 to 30 and y 10 to 30, so each picture column is 2 mm wide. x
    // = 14 falls in the opaque half, and x = 26 falls in the clear half over the black rectangle.
    layer.CreateBitmap(pic, 10, 30, 30, 10);
    const QImage img = renderPage();
    EXPECT_TRUE(near(at(img, 14, 20), 255, 0, 255)) << "opaque left half";
    EXPECT_TRUE(near(at(img, 26, 20), 0, 0, 0)) << "the black rectangle through the clear half";
}

TEST_F(Render, CurveOfThousandsOfSubPathsPaintsAsOneFill) {
    // Squares on a grid, squares overlapping them (even-odd holes), a frame around all
    // and a Bézier ring across many rows: filled band by band, the picture must be that
    // of one fill of the same outline.
    doc.SetUnit(UnitMillimeter);
    // Each sub-path goes both into the curve c and, through the same lambda, into a Qt path with
    // the odd-even rule, so the two hold the same outline and the same holes.
    Curve c = doc.CreateCurve();
    QPainterPath reference;
    reference.setFillRule(Qt::OddEvenFill);
    auto square = [&](double x, double y, double side) {
        SubPath sp = c.CreateSubPath(x, y);
        sp.AppendLineSegment(x + side, y);
        sp.AppendLineSegment(x + side, y + side);
        sp.AppendLineSegment(x, y + side);
        sp.SetClosed(true);
        reference.moveTo(x, y);
        reference.lineTo(x + side, y);
        reference.lineTo(x + side, y + side);
        reference.lineTo(x, y + side);
        reference.closeSubpath();
    };
    // The grid is 100 columns by 60 rows at a 1.5 mm pitch, so x runs from 2 to 151.5 and y from 2
    // to 91.5.
    for (int i = 0; i < 6000; ++i) square((i % 100) * 1.5 + 2, (i / 100) * 1.5 + 2, 1);
    // Every seventh square gets a 1.2 mm square shifted by 0.5 and 0.3, so the overlaps become
    // holes under odd-even.
    for (int i = 0; i < 6000; i += 7) square((i % 100) * 1.5 + 2.5, (i / 100) * 1.5 + 2.3, 1.2);
    // The frame from 0.5 to 155.5 encloses every square, which flips the parity of every area
    // inside it.
    square(0.5, 0.5, 155);
    SubPath ring = c.CreateSubPath(40, 80);
    // The arguments are the end point followed by the two control points. This segment ends at
    // (110, 80) with controls (40, 130) and (110, 130), matching the cubicTo below.
    ring.AppendCurveSegment(110, 80, 40, 130, 110, 130);
    ring.AppendCurveSegment(40, 80, 110, 30, 40, 30);
    ring.SetClosed(true);
    reference.moveTo(40, 80);
    reference.cubicTo(40, 130, 110, 130, 110, 80);
    reference.cubicTo(110, 30, 40, 30, 40, 80);
    reference.closeSubpath();
    Shape s = layer.CreateCurve(c);
    s.Fill().ApplyUniformFill(rgb(0, 0, 255));
    s.Outline().SetNoOutline();

    // 4 pixels a millimetre, y up, the page's bottom-left 160 × 160 mm; filled, then also
    // outlined (a thick mitred outline reaches into the neighbouring bands).
    const QTransform toDevice(4, 0, 0, -4, 0, 640);
    // The first pass fills only. The second adds a 0.6 mm black outline, drawn on the reference
    // with the same flat cap and miter join, so outline pixels that reach across band edges are
    // compared too.
    for (const double outline : {0.0, 0.6}) {
        QPen pen(Qt::NoPen);
        if (outline > 0) {
            s.Outline().SetWidth(outline);
            s.Outline().SetLineJoin(0);
            s.Outline().Color().RGBAssign(0, 0, 0);
            pen = QPen(Qt::black, outline, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        }
        QImage banded(640, 640, QImage::Format_RGB32), whole(640, 640, QImage::Format_RGB32);
        banded.fill(Qt::white);
        whole.fill(Qt::white);
        {
            QPainter p(&banded);
            ShapeRange one;
            one.Add(s);
            ShapeRenderer(toDevice).paintShapes(p, one, true);
        }
        {
            QPainter p(&whole);
            // The reference is drawn anti-aliased so its edge pixels can be compared with the
            // renderer's.
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setTransform(toDevice);
            p.fillPath(reference, QColor(0, 0, 255));
            if (outline > 0) p.strokePath(reference, pen);
        }
        int differing = 0, worst = 0, dark = 0;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 640; ++x) {
                // Pixels are compared by gray level. A gap of more than 2 counts as a difference,
                // and the largest gap goes into the failure message.
                const int d = std::abs(qGray(banded.pixel(x, y)) - qGray(whole.pixel(x, y)));
                differing += d > 2;
                worst = std::max(worst, d);
                dark += qGray(whole.pixel(x, y)) < 128;
            }
        EXPECT_EQ(differing, 0) << "outline " << outline << ", worst difference " << worst;
        // At least 640 × 640 / 10 = 40960 dark pixels are required, so two blank images cannot
        // pass the comparison above.
        EXPECT_GT(dark, 640 * 640 / 10); // the picture holds something to compare
    }
}
