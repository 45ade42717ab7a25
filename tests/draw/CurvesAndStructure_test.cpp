// Curves (weld, crossings, boxes) and structural undo on a large layer.
#include "DrawTestSupport.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QTemporaryDir>
#include <QImage>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// The helpers make free curves from doc.CreateCurve; a curve reaches the layer only where a test
// places it.
class CurvesAndStructure : public DrawTest {
protected:
    // A closed square of four nodes from (x, y) with sides of length side.
    Curve square(double x, double y, double side) {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(x, y);
        sp.AppendLineSegment(x + side, y);
        sp.AppendLineSegment(x + side, y + side);
        sp.AppendLineSegment(x, y + side);
        sp.SetClosed(true);
        return c;
    }
    // An open curve of one straight segment.
    Curve line(double x1, double y1, double x2, double y2) {
        Curve c = doc.CreateCurve();
        c.CreateSubPath(x1, y1).AppendLineSegment(x2, y2);
        return c;
    }
};

TEST_F(CurvesAndStructure, WeldJoinsAreasAndKeepsLines) {
    // Squares 0..10 and 5..15 overlap, so their union is one outline 15 wide.
    const Curve w = square(0, 0, 10).WeldWith(square(5, 5, 10));
    EXPECT_EQ(w.SubPathCount(), 1);
    EXPECT_DOUBLE_EQ(w.BoundingBox().Width(), 15);
    // Crossing open lines have no area to join; they stay two sub-paths, and their box covers
    // 0..10 both ways.
    const Curve lines = line(0, 0, 10, 10).WeldWith(line(0, 10, 10, 0));
    EXPECT_EQ(lines.SubPathCount(), 2);
    EXPECT_DOUBLE_EQ(lines.BoundingBox().Width(), 10);
    EXPECT_FALSE(lines.BoundingBox().IsEmpty());
}

TEST_F(CurvesAndStructure, IntersectionsCountCrossingTouchingAndOverlap) {
    // Only the first sub-path of each curve is compared.
    auto count = [](const Curve& a, const Curve& b) {
        return a.SubPaths().First().GetIntersections(b.SubPaths().First()).Count();
    };
    // The two diagonals cross once, at (5, 5).
    EXPECT_EQ(count(line(0, 0, 10, 10), line(0, 10, 10, 0)), 1);
    EXPECT_GT(count(line(0, 0, 10, 0), line(5, 0, 5, 10)), 0);   // an end on the other
    EXPECT_GT(count(line(0, 0, 10, 0), line(5, 0, 20, 0)), 0);   // collinear overlap
    EXPECT_EQ(count(line(0, 0, 10, 0), line(0, 1, 10, 1)), 0);   // parallel apart
    // A square wholly inside another has no crossing edges, so containment counts as no
    // intersection.
    EXPECT_EQ(count(square(0, 0, 10), square(2, 2, 2)), 0);      // wholly inside
    EXPECT_GT(count(square(0, 0, 10), square(5, 5, 10)), 0);
}

TEST_F(CurvesAndStructure, GroupUndoOnALargeLayerRestoresTheExactOrder) {
    QList<Shape> all;
    for (int i = 0; i < 300; ++i) {
        Shape s = layer.CreateRectangle(i, 1, i + 1, 0);
        s.SetName(QString::number(i));
        all << s;
    }
    const QStringList before = names(layer.Shapes().All());
    doc.BeginCommandGroup(u"groups"_s);
    // Steps of 7 while i + 3 < 300 pair shapes (0, 3), (7, 10) up to (294, 297): 43 groups, each
    // taking two shapes off the layer. The later shape goes in first, so the restore cannot rely
    // on the range's order.
    for (int i = 0; i + 3 < 300; i += 7) {
        ShapeRange r;
        r.Add(all[i + 3]);
        r.Add(all[i]);
        r.Group();
    }
    doc.EndCommandGroup();
    EXPECT_LT(layer.Shapes().Count(), 300);
    doc.Undo();
    EXPECT_EQ(names(layer.Shapes().All()), before);
    // After undo the member belongs to no group.
    EXPECT_TRUE(all[3].ParentGroup().IsNull());
}

TEST_F(CurvesAndStructure, DisplayCurveAndSubPathBoxes) {
    Shape r = layer.CreateRectangle(0, 20, 10, 0);
    const Curve c = r.DisplayCurve();
    EXPECT_TRUE(c.Closed());
    EXPECT_DOUBLE_EQ(c.BoundingBox().Height(), 20);
    // Rect takes x, y, width and height: 5..25 against the rectangle's 0..10 overlaps by 5.
    Rect a = c.SubPaths().First().BoundingBox(), b(5, 5, 20, 20);
    EXPECT_DOUBLE_EQ(a.Intersect(b).Width(), 5);
    EXPECT_TRUE(a.Intersect(Rect(50, 50, 1, 1)).IsEmpty());
    Shape text = layer.CreateArtisticText(0, 0, u"Ab"_s, 0, 0, u"Arial"_s, 24);
    text.ConvertToCurves();
    EXPECT_EQ(text.Type(), 3);
    // The counter of the "A" and the "b" give the converted text more than one sub-path.
    EXPECT_GT(text.Curve().SubPathCount(), 1); // glyph outlines with holes
}

TEST_F(CurvesAndStructure, CurveOfManyClosedSubPathsPlacedFilledSizedAndSaved) {
    // A QR code's shape: one curve of 15,000 small squares on a 150 × 100 grid with gaps.
    Curve c = doc.CreateCurve();
    for (int i = 0; i < 15000; ++i) {
        // Columns step 2 across and rows 2 down, each square of side 1, leaving 1-wide gaps
        // between them.
        const double x = (i % 150) * 2, y = -(i / 150) * 2;
        SubPath sp = c.CreateSubPath(x, y);
        sp.AppendLineSegment(x + 1, y);
        sp.AppendLineSegment(x + 1, y - 1);
        sp.AppendLineSegment(x, y - 1);
        sp.SetClosed(true);
    }
    EXPECT_EQ(c.SubPathCount(), 15000);
    EXPECT_EQ(c.NodeCount(), 60000);
    // Item is 1-based: Item(15000) is i = 14999, column 149 and row 99, so it starts at (298,
    // -198).
    EXPECT_DOUBLE_EQ(c.SubPaths().Item(15000).StartX(), 298);
    EXPECT_DOUBLE_EQ(c.SubPaths().Item(15000).StartY(), -198);
    EXPECT_TRUE(c.SubPaths().Item(15000).Closed());
    // The box is the union of the sub-paths' boxes.
    Rect all = c.SubPaths().Item(1).BoundingBox();
    // Items 1 and 15000 are opposite corners, so the union runs x 0..299 and y -199..0: Rect(0,
    // -199, 299, 199), with y the lower edge.
    for (int i : {150, 151, 14850, 15000}) all = all.Union(c.SubPaths().Item(i).BoundingBox());
    EXPECT_EQ(c.BoundingBox(), all);
    EXPECT_EQ(all, Rect(0, -199, 299, 199));

    const Shape s = layer.CreateCurve(c);
    EXPECT_EQ(s.Curve().SubPathCount(), 15000);
    s.Fill().ApplyUniformFill(app.CreateCMYKColor(0, 0, 0, 100));
    s.Outline().SetNoOutline();
    // The 299 × 199 box is scaled to 29.9 × 19.9, a factor of 0.1 each way.
    s.SetSize(29.9, 19.9);
    EXPECT_DOUBLE_EQ(s.SizeWidth(), 29.9);
    EXPECT_DOUBLE_EQ(s.SizeHeight(), 19.9);
    c.CreateSubPath(500, 500).AppendLineSegment(501, 501); // the placed copy stays as it was
    EXPECT_EQ(s.Curve().SubPathCount(), 15000);

    // Rendered at 40 pixels a millimetre: every square (now 0.1 mm on a 0.2 mm pitch) is
    // dark at its centre and the gaps between them stay white; separate squares of one
    // curve fill even-odd without holes.
    double bx = 0, by = 0, bw = 0, bh = 0;
    s.GetBoundingBox(bx, by, bw, bh);
    constexpr double px = 40;
    // 29.9 × 40 and 19.9 × 40 round up to an image of 1196 by 796 pixels.
    QImage img(int(std::ceil(bw * px)), int(std::ceil(bh * px)), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        ShapeRange one;
        one.Add(s);
        // Maps x to (x - bx) × 40 and flips y, so the box's top edge, by + bh, lands on row 0.
        ShapeRenderer(QTransform(px, 0, 0, -px, -bx * px, (by + bh) * px)).paintShapes(p, one, false);
    }
    auto pixel = [&](double xOriginal, double yOriginal) { // in the units the squares were drawn in
        // Applies the 0.1 scale; adding 199 puts the lowest original y, -199, on the box's bottom
        // and original x 0 on its left.
        const double x = bx + xOriginal * 0.1, y = by + (yOriginal + 199) * 0.1;
        // The inverse of the render transform, from document units back to a pixel.
        return qGray(img.pixel(int(x * px - bx * px), int((by + bh - y) * px)));
    };
    for (int i : {0, 1, 149, 150, 7577, 14850, 14999}) {
        const double x = (i % 150) * 2, y = -(i / 150) * 2;
        EXPECT_LT(pixel(x + 0.5, y - 0.5), 40) << "square " << i;
        // The last column has no gap after it.
        if (i % 150 != 149) {
            EXPECT_GT(pixel(x + 1.5, y - 0.5), 215) << "gap after square " << i;
        }
        // Only rows before the last one, i < 14850, have a gap below.
        if (i < 14850) {
            EXPECT_GT(pixel(x + 0.5, y - 1.5), 215) << "gap below square " << i;
        }
    }

    const QTemporaryDir dir;
    const QString file = dir.filePath(u"many_subpaths.qvd"_s);
    doc.SaveAs(file);
    // The reopened file keeps every sub-path and the scaled width.
    Document again = app.OpenDocument(file);
    const Shape back = again.ActivePage().Shapes().Item(1);
    EXPECT_EQ(back.Curve().SubPathCount(), 15000);
    EXPECT_NEAR(back.SizeWidth(), 29.9, 1e-6);
}

} // namespace
} // namespace qv::draw::test
