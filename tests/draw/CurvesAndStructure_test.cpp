// Curves (weld, crossings, boxes) and structural undo on a large layer.
#include "DrawTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class CurvesAndStructure : public DrawTest {
protected:
    Curve square(double x, double y, double side) {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(x, y);
        sp.AppendLineSegment(x + side, y);
        sp.AppendLineSegment(x + side, y + side);
        sp.AppendLineSegment(x, y + side);
        sp.SetClosed(true);
        return c;
    }
    Curve line(double x1, double y1, double x2, double y2) {
        Curve c = doc.CreateCurve();
        c.CreateSubPath(x1, y1).AppendLineSegment(x2, y2);
        return c;
    }
};

TEST_F(CurvesAndStructure, WeldJoinsAreasAndKeepsLines) {
    const Curve w = square(0, 0, 10).WeldWith(square(5, 5, 10));
    EXPECT_EQ(w.SubPathCount(), 1);
    EXPECT_DOUBLE_EQ(w.BoundingBox().Width(), 15);
    const Curve lines = line(0, 0, 10, 10).WeldWith(line(0, 10, 10, 0));
    EXPECT_EQ(lines.SubPathCount(), 2);
    EXPECT_DOUBLE_EQ(lines.BoundingBox().Width(), 10);
    EXPECT_FALSE(lines.BoundingBox().IsEmpty());
}

TEST_F(CurvesAndStructure, IntersectionsCountCrossingTouchingAndOverlap) {
    auto count = [](const Curve& a, const Curve& b) {
        return a.SubPaths().First().GetIntersections(b.SubPaths().First()).Count();
    };
    EXPECT_EQ(count(line(0, 0, 10, 10), line(0, 10, 10, 0)), 1);
    EXPECT_GT(count(line(0, 0, 10, 0), line(5, 0, 5, 10)), 0);   // an end on the other
    EXPECT_GT(count(line(0, 0, 10, 0), line(5, 0, 20, 0)), 0);   // collinear overlap
    EXPECT_EQ(count(line(0, 0, 10, 0), line(0, 1, 10, 1)), 0);   // parallel apart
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
    EXPECT_TRUE(all[3].ParentGroup().IsNull());
}

TEST_F(CurvesAndStructure, DisplayCurveAndSubPathBoxes) {
    Shape r = layer.CreateRectangle(0, 20, 10, 0);
    const Curve c = r.DisplayCurve();
    EXPECT_TRUE(c.Closed());
    EXPECT_DOUBLE_EQ(c.BoundingBox().Height(), 20);
    Rect a = c.SubPaths().First().BoundingBox(), b(5, 5, 20, 20);
    EXPECT_DOUBLE_EQ(a.Intersect(b).Width(), 5);
    EXPECT_TRUE(a.Intersect(Rect(50, 50, 1, 1)).IsEmpty());
    Shape text = layer.CreateArtisticText(0, 0, u"Ab"_s, 0, 0, u"Arial"_s, 24);
    text.ConvertToCurves();
    EXPECT_EQ(text.Type(), 3);
    EXPECT_GT(text.Curve().SubPathCount(), 1); // glyph outlines with holes
}

} // namespace
} // namespace qv::draw::test
