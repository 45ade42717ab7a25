// Points and directions along sub-paths (GetPointPositionAt, GetPerpendicularAt), the
// members that lay copies along paths.
#include "DrawTestSupport.h"

#include "automation/draw/Curve.h"
#include "automation/draw/HostError.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

class SubPathPoints : public DrawTest {
protected:
    // Builds a polyline, open or closed, from the first point through the rest, places it on the
    // layer and returns the placed shape's first sub-path (items count from 1). The list must hold
    // at least one point, since its first is read without a check.
    SubPath path(std::initializer_list<QPointF> points, bool closed = false) {
        Curve c = doc.CreateCurve();
        auto it = points.begin();
        SubPath sp = c.CreateSubPath(it->x(), it->y());
        for (++it; it != points.end(); ++it)
            sp.AppendLineSegment(it->x(), it->y());
        sp.SetClosed(closed);
        return layer.CreateCurve(c).Curve().SubPaths().Item(1);
    }
};

TEST_F(SubPathPoints, PointsByRelativeAndAbsoluteOffsets) {
    // 10 right, then 30 up: 40 long.
    const SubPath sp = path({{0, 0}, {10, 0}, {10, 30}});
    // The path is 40 long. Relative 0.25 is 10 along, the corner (10, 0), and 0.5 is 20 along, 10
    // up the second side. Absolute 25 is 15 up that side. Offsets past the path, -3 and 99, stop
    // at its ends.
    const struct {
        double offset;
        bool relative;
        double x, y;
    } cases[] = {
        {0, true, 0, 0},      {0.25, true, 10, 0}, {0.5, true, 10, 10}, {1, true, 10, 30},
        {5, false, 5, 0},     {25, false, 10, 15}, {-3, true, 0, 0},    {99, false, 10, 30},
    };
    for (const auto& c : cases) {
        // Starting both outputs at -1 makes a call that leaves them unwritten fail.
        double x = -1, y = -1;
        sp.GetPointPositionAt(x, y, c.offset, c.relative);
        EXPECT_NEAR(x, c.x, 1e-6) << c.offset << c.relative;
        EXPECT_NEAR(y, c.y, 1e-6) << c.offset << c.relative;
    }
    double x = 0, y = 0;
    EXPECT_THROW(sp.GetPointPositionAt(x, y, std::nan(""), true), HostError);
}

TEST_F(SubPathPoints, ThePerpendicularIsLeftOfTheTravel) {
    const SubPath sp = path({{0, 0}, {10, 0}, {10, 30}, {0, 30}});
    const struct {
        double offset;
        double angle;
    } cases[] = {{0.1, 90}, {0.5, 180}, {0.9, 270}};
    // The path is 50 long: 0.1 lies on the rightward side (normal 90), 0.5 on the upward side
    // (180) and 0.9 on the leftward top (270). Angles are degrees anticlockwise from +x.
    for (const auto& c : cases)
        EXPECT_NEAR(sp.GetPerpendicularAt(c.offset, true), c.angle, 1e-6) << c.offset;
    // Going left: the normal points down.
    const SubPath back = path({{10, 0}, {0, 0}});
    EXPECT_NEAR(back.GetPerpendicularAt(0.5, true), 270, 1e-6);
}

TEST_F(SubPathPoints, ClosedPathsAndCurvesGoByArcLength) {
    // A closed square: its closing side counts, and the end is the start.
    const SubPath square = path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    double x = 0, y = 0;
    // The perimeter is 40, so 0.875 is 35 along: 5 down the closing side from (0, 10) to (0, 0).
    square.GetPointPositionAt(x, y, 0.875, true);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 5, 1e-6);
    square.GetPointPositionAt(x, y, 1, true);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // A circle: equal offsets are equal arcs.
    const Shape circle = layer.CreateEllipse(-10, 10, 10, -10);
    const SubPath round = circle.DisplayCurve().SubPaths().Item(1);
    QList<QPointF> points;
    for (int i = 0; i < 8; ++i) {
        round.GetPointPositionAt(x, y, i / 8.0, true);
        points << QPointF(x, y);
        // The ellipse from (-10, 10) to (10, -10) is a circle of radius 10 about the origin.
        EXPECT_NEAR(std::hypot(x, y), 10, 0.01);
    }
    for (int i = 0; i < 8; ++i) {
        const QPointF a = points[i], b = points[(i + 1) % 8];
        // Eight equal arcs of a radius-10 circle have chords of 2 · 10 · sin(π/8) ≈ 7.65.
        EXPECT_NEAR(std::hypot(a.x() - b.x(), a.y() - b.y()), 2 * 10 * std::sin(M_PI / 8), 0.01) << i;
    }
}

} // namespace
} // namespace qv::draw::test
