// Béziers fitted back onto flattened outlines: straight edges stay lines, curved runs
// become a few cubic segments that stay within the tolerance of the polygon they replace.
#include "automation/draw/internal/CurveFitting.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/PolyGeometry.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace qv::draw::internal {
namespace {

QPainterPath pathOf(const SubPathData& sp) {
    CurveData curve;
    curve.append(sp);
    return curvePath(curve);
}

size_t cubics(const SubPathData& sp) {
    return size_t(std::count_if(sp.elements.begin(), sp.elements.end(), [](const PathElement& e) { return e.cubic; }));
}

// Straight segments, the closing line back to the start included.
size_t lines(const SubPathData& sp) {
    const bool closingLine = sp.closed && sp.elements.back().p != sp.elements.front().p;
    return sp.elements.size() - 1 - cubics(sp) + (closingLine ? 1 : 0);
}

// The points of a closed outline flattened as the geometry flattens, and its exact
// distance function.
struct Outline {
    const char* name;
    QPainterPath path;
    std::function<double(QPointF)> distance; // from the exact outline
    size_t lines;                            // straight edges the fit must keep
    size_t maxCubics;
};

double roundedSquareDistance(QPointF p) { // the square 0..20 with corners of radius 5
    const double x = std::clamp(p.x(), 5.0, 15.0), y = std::clamp(p.y(), 5.0, 15.0);
    return std::abs(std::hypot(p.x() - x, p.y() - y) - 5);
}

TEST(CurveFitting, CurvedRunsBecomeFewCubicsWithinTheTolerance) {
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 30, 30);
    QPainterPath small;
    small.addEllipse(QPointF(0, 0), 1.5, 1.5);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, 20, 20), 5, 5);
    QPainterPath square;
    square.addRect(QRectF(0, 0, 20, 20));
    const Outline cases[] = {
        {"circle r 30", circle, [](QPointF p) { return std::abs(std::hypot(p.x(), p.y()) - 30); }, 0, 16},
        {"disc r 1.5", small, [](QPointF p) { return std::abs(std::hypot(p.x(), p.y()) - 1.5); }, 0, 8},
        {"rounded square", rounded, roundedSquareDistance, 4, 16},
        {"square", square, [](QPointF) { return 0.0; }, 4, 0},
    };
    for (const Outline& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FlatPath> flat = flattenPath(c.path);
        ASSERT_EQ(flat.size(), 1u);
        const SubPathData fitted = fitSubPath(flat.front().points, true);
        EXPECT_TRUE(fitted.closed);
        EXPECT_LE(cubics(fitted), c.maxCubics);
        EXPECT_EQ(lines(fitted), c.lines);
        // Every point of the fitted curve stays near the exact outline.
        double worst = 0;
        for (const FlatPath& f : flattenPath(pathOf(fitted), 0.001))
            for (const QPointF& p : f.points) worst = std::max(worst, c.distance(p));
        EXPECT_LE(worst, kFitTolerance + kFlatness);
        const double exact = std::abs(areaSize(areaOfPath(c.path)));
        EXPECT_NEAR(std::abs(areaSize(areaOfPath(pathOf(fitted)))), exact, exact * 0.005);
    }
}

TEST(CurveFitting, CornersStayCornersAndOpenEndsStay) {
    // A zigzag: every node turns by more than the corner angle.
    const std::vector<QPointF> zigzag = {{0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 0}};
    const SubPathData z = fitSubPath(zigzag, false);
    EXPECT_FALSE(z.closed);
    ASSERT_EQ(z.elements.size(), zigzag.size());
    for (size_t i = 0; i < zigzag.size(); ++i) {
        EXPECT_EQ(z.elements[i].p, zigzag[i]);
        EXPECT_FALSE(z.elements[i].cubic);
    }
    // An open arc keeps its ends where they were.
    std::vector<QPointF> arc;
    for (int i = 0; i <= 90; ++i) {
        const double a = std::numbers::pi * i / 180;
        arc.emplace_back(10 * std::cos(a), 10 * std::sin(a));
    }
    const SubPathData a = fitSubPath(arc, false);
    EXPECT_EQ(a.elements.front().p, arc.front());
    EXPECT_EQ(a.elements.back().p, arc.back());
    EXPECT_LE(cubics(a), 2u);
    EXPECT_EQ(a.elements.size(), cubics(a) + 1);
}

TEST(CurveFitting, AWavyRingOfManyNodesKeepsItsArea) {
    // The offset benchmark's shape: 10,000 nodes on a ring of radius 50 waving by 2 mm.
    std::vector<QPointF> ring;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n, r = 50 + 2 * std::sin(a * 40);
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const SubPathData fitted = fitSubPath(ring, true);
    EXPECT_LT(fitted.elements.size(), size_t(n / 10));
    QPainterPath original;
    original.addPolygon(QPolygonF(QList<QPointF>(ring.begin(), ring.end())));
    original.closeSubpath();
    const double exact = std::abs(areaSize(areaOfPath(original)));
    EXPECT_NEAR(std::abs(areaSize(areaOfPath(pathOf(fitted)))), exact, exact * 0.001);
}

} // namespace
} // namespace qv::draw::internal
