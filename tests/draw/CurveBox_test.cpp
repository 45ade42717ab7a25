// Boxes of curves of straight segments, read from their nodes, agree with the drawn path.
#include "automation/draw/Curve.h"
#include "automation/draw/Layer.h"
#include "support/DrawDocumentFixture.h"

#include <cmath>

using namespace qv;
using namespace qv::test;

TEST_F(DrawDocumentFixture, StraightCurveBoxesFollowMovesScalesAndRotations) {
    draw::Curve c = doc.CreateCurve();
    // A lone start point followed by another sub-path is no part of the drawn path.
    c.CreateSubPath(-50, -50);
    draw::SubPath a = c.CreateSubPath(0, 0);
    a.AppendLineSegment(10, 0);
    a.AppendLineSegment(10, 10);
    a.AppendLineSegment(0, 10);
    a.SetClosed(true);
    draw::SubPath b = c.CreateSubPath(20, 0);
    b.AppendLineSegment(30, 10);
    const draw::Shape s = layer.CreateCurve(c);
    EXPECT_NEAR(s.LeftX(), 0, 1e-9);
    EXPECT_NEAR(s.RightX(), 30, 1e-9);
    EXPECT_NEAR(s.TopY(), 10, 1e-9);
    EXPECT_NEAR(s.BottomY(), 0, 1e-9);
    s.SetSize(60, 5);
    EXPECT_NEAR(s.SizeWidth(), 60, 1e-9);
    EXPECT_NEAR(s.SizeHeight(), 5, 1e-9);
    s.Move(5, 7);
    EXPECT_NEAR(s.CenterX(), 20, 1e-9);
    // Mirrored both ways about its centre: the same box.
    const double left = s.LeftX(), bottom = s.BottomY();
    s.Flip(3);
    EXPECT_DOUBLE_EQ(s.LeftX(), left);
    EXPECT_DOUBLE_EQ(s.BottomY(), bottom);
    EXPECT_NEAR(s.SizeWidth(), 60, 1e-9);
    EXPECT_NEAR(s.SizeHeight(), 5, 1e-9);

    // A rotated square: the box of its corners.
    draw::Curve sq = doc.CreateCurve();
    draw::SubPath p = sq.CreateSubPath(0, 0);
    p.AppendLineSegment(10, 0);
    p.AppendLineSegment(10, 10);
    p.AppendLineSegment(0, 10);
    p.SetClosed(true);
    const draw::Shape r = layer.CreateCurve(sq);
    r.Rotate(45);
    EXPECT_NEAR(r.SizeWidth(), 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.SizeHeight(), 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.CenterX(), 5, 1e-9);
    EXPECT_NEAR(r.CenterY(), 5, 1e-9);
}
