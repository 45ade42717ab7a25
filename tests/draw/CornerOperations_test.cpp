// Fillet, Scallop and Chamfer: rectangles keep their kind and get corners, curves get
// their cusps cut; the cut's geometry, the limits of short segments and the undo step.
#include "DrawTestSupport.h"

#include "automation/draw/Curve.h"
#include "automation/draw/internal/Nodes.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class Corners : public DrawTest {
protected:
    // An open L: (0, 0) → (20, 0) → (20, 20).
    Shape corner() {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(0, 0);
        sp.AppendLineSegment(20, 0);
        sp.AppendLineSegment(20, 20);
        Shape s = layer.CreateCurve(c);
        s.SetName(u"L"_s);
        return s;
    }
    static QList<CurveElement> info(const Shape& s) { return s.Curve().GetCurveInfo(); }
};

TEST_F(Corners, RectanglesGetRadiusAndKind) {
    const Shape r = rect(u"r"_s, 0, 0, 40, 20);
    for (int cut : {0, 1, 2}) {
        const ShapeRange range({r});
        if (cut == 0) range.Fillet(5);
        else if (cut == 1) range.Scallop(5);
        else range.Chamfer(5, 5);
        EXPECT_EQ(r.Type(), 1);
        EXPECT_EQ(r.node()->d.extras->rectangle.cornerType, cut);
        // Every kind takes the corner point away: (0, 0) is no longer on the shape.
        EXPECT_EQ(r.IsOnShape(0.2, 0.2, 0.1), 0) << cut;
        EXPECT_NE(r.IsOnShape(20, 0, 0.1), 0) << cut; // the middle of an edge stays
    }
    // The radius is at most half the shorter side.
    ShapeRange({r}).Fillet(50);
    EXPECT_NEAR(r.SizeWidth(), 40, 1e-9);
    EXPECT_NE(r.IsOnShape(20, 10, 0.1), 0);
}

TEST_F(Corners, AChamferCutsTheCuspByTheDistances) {
    const Shape s = corner();
    ShapeRange({s}).Chamfer(5, 3);
    const QList<CurveElement> e = info(s);
    ASSERT_EQ(e.size(), 4);
    EXPECT_NEAR(e[0].PositionX, 0, 1e-9);
    EXPECT_NEAR(e[1].PositionX, 15, 1e-9); // 5 before the corner on the arriving segment
    EXPECT_NEAR(e[1].PositionY, 0, 1e-9);
    EXPECT_NEAR(e[2].PositionX, 20, 1e-9); // 3 after it on the leaving one
    EXPECT_NEAR(e[2].PositionY, 3, 1e-9);
    EXPECT_EQ(e[2].ElementType, ElementLine);
    EXPECT_NEAR(e[3].PositionY, 20, 1e-9);
}

TEST_F(Corners, AFilletIsTangentAndAScallopBulgesToTheCorner) {
    const Shape f = corner(), sc = corner();
    ShapeRange({f}).Fillet(5);
    ShapeRange({sc}).Scallop(5);
    const QList<CurveElement> e = info(f);
    // start, line to (15, 0), two control points, curve to (20, 5), line to (20, 20).
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[4].ElementType, ElementCurve);
    EXPECT_NEAR(e[4].PositionX, 20, 1e-9);
    EXPECT_NEAR(e[4].PositionY, 5, 1e-9);
    // Handles along the segments: the first leaves along x, the second arrives along y.
    EXPECT_NEAR(e[2].PositionY, 0, 1e-9);
    EXPECT_NEAR(e[3].PositionX, 20, 1e-9);
    // The round corner's middle lies 5 mm from (15, 5), the arc's centre.
    const QPainterPath round = f.Curve().path();
    const QPointF mid = round.pointAtPercent(round.percentAtLength(15 + 5 * M_PI / 4));
    EXPECT_NEAR(std::hypot(mid.x() - 15, mid.y() - 5), 5, 0.01);
    // The scallop's middle lies 5 mm from the corner itself, inside the L.
    const QPainterPath scallop = sc.Curve().path();
    const QPointF smid = scallop.pointAtPercent(scallop.percentAtLength(15 + 5 * M_PI / 4));
    EXPECT_NEAR(std::hypot(smid.x() - 20, smid.y()), 5, 0.01);
    EXPECT_LT(smid.x(), 20);
}

TEST_F(Corners, ShortSegmentsTakeWhatFits) {
    // A closed square of side 4: each corner takes at most half a side.
    Curve c = doc.CreateCurve();
    SubPath sp = c.CreateSubPath(0, 0);
    sp.AppendLineSegment(4, 0);
    sp.AppendLineSegment(4, 4);
    sp.AppendLineSegment(0, 4);
    sp.SetClosed(true);
    const Shape square = layer.CreateCurve(c);
    ShapeRange({square}).Chamfer(10, 10);
    const QList<CurveElement> e = info(square);
    // Every corner cut at 2 along both sides: a diamond through the sides' middles.
    QList<QPointF> points;
    for (const CurveElement& x : e)
        points << QPointF(x.PositionX, x.PositionY);
    for (const QPointF& p : points)
        EXPECT_TRUE(std::abs(p.x() - 2) < 1e-9 || std::abs(p.y() - 2) < 1e-9) << p.x() << ',' << p.y();
    EXPECT_NEAR(square.Curve().Length(), 4 * std::sqrt(8.0), 1e-6);
    EXPECT_TRUE(square.Curve().Closed());
}

TEST_F(Corners, OtherShapesAndTheUndoStep) {
    const Shape whole = layer.CreateEllipse(0, 10, 10, 0);
    const Shape tri = [&] {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(50, 0);
        sp.AppendLineSegment(60, 0);
        sp.AppendLineSegment(55, 8);
        sp.SetClosed(true);
        return layer.CreateCurve(c);
    }();
    const Shape member = rect(u"m"_s, 100, 0, 110, 10);
    const Shape group = ShapeRange({member}).Group();
    const int steps = int(doc.UndoList().size());
    ShapeRange({whole, tri, group}).Fillet(1);
    // A whole ellipse has no cusp and stays an ellipse; the triangle gets three arcs; a
    // group's members are reached.
    EXPECT_EQ(whole.Type(), 2);
    int curves = 0;
    for (const CurveElement& e : info(tri))
        curves += e.ElementType == ElementCurve;
    EXPECT_EQ(curves, 3);
    EXPECT_EQ(member.IsOnShape(100.05, 0.05, 0.01), 0);
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    doc.Undo();
    EXPECT_EQ(info(tri).size(), 4);
    EXPECT_NE(member.IsOnShape(100, 0, 0.01), 0);
}

} // namespace
} // namespace qv::draw::test
