// Areas read from paths and united apart: the short cuts (a plain ring taken as it is, the
// rings away from the other area kept out of the engine) give what the engine gives.
#include "automation/draw/internal/PolyGeometry.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <numbers>

namespace qv::draw::internal {
namespace {

QPainterPath polygon(std::initializer_list<QPointF> points, Qt::FillRule rule) {
    QPainterPath p;
    p.setFillRule(rule);
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// The same rings through the engine, without any short cut.
Area engineArea(const QPainterPath& path) {
    Area rings;
    for (const FlatPath& f : flattenPath(path))
        if (f.closed) rings.push_back(toGrid(f.points));
    return areaOfRings(rings, path.fillRule() == Qt::WindingFill);
}

TEST(PolyGeometry, OneRingReadsAsTheEngineReadsIt) {
    // The five-pointed star: 10 points on a circle of radius 10, joined every second one.
    QList<QPointF> star;
    for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star << QPointF(10 * std::cos(a), 10 * std::sin(a));
    }
    struct Case {
        const char* name;
        QPainterPath path;
        double area;
    } const cases[] = {
        {"square, counter-clockwise", polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Qt::OddEvenFill), 100},
        {"square, clockwise", polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, Qt::WindingFill), 100},
        {"bow tie", polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, Qt::OddEvenFill), 50},
        {"node on an edge", polygon({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, Qt::OddEvenFill), -1},
        {"star, even-odd", polygon({star[0], star[1], star[2], star[3], star[4]}, Qt::OddEvenFill), -1},
        {"star, non-zero", polygon({star[0], star[1], star[2], star[3], star[4]}, Qt::WindingFill), -1},
        {"flat", polygon({{0, 0}, {10, 0}, {20, 0}}, Qt::WindingFill), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Area read = areaOfPath(c.path);
        const double expected = c.area >= 0 ? c.area : areaSize(engineArea(c.path));
        EXPECT_NEAR(areaSize(read), expected, 1e-6);
        for (const ClipperLib::Path& ring : read) EXPECT_GE(ring.size(), 3u);
    }
    // The star's centre is filled only by the non-zero rule.
    EXPECT_GT(areaSize(areaOfPath(cases[5].path)), areaSize(areaOfPath(cases[4].path)) + 10);
}

TEST(PolyGeometry, UniteApartGivesTheEnginesUnion) {
    // Two sets of discs drawn from the same field, one of them also holding a frame with a
    // disc in its hole: their boxes cover each other, their rings meet only here and there.
    QRandomGenerator rng(11);
    auto discs = [&](int n, double side) {
        QPainterPath p;
        p.setFillRule(Qt::WindingFill);
        for (int i = 0; i < n; ++i) p.addEllipse(QPointF(rng.bounded(side), rng.bounded(side)), 1.5, 1.5);
        return areaOfPath(p);
    };
    Area a = discs(300, 60), b = discs(300, 60);
    QPainterPath frame;
    frame.addRect(100, 0, 30, 30);
    frame.addRect(110, 10, 10, 10);
    frame.addEllipse(QPointF(115, 15), 2, 2);
    const Area framed = areaOfPath(frame);
    a.insert(a.end(), framed.begin(), framed.end());
    QPainterPath bar;
    bar.addRect(125, 12, 20, 6); // reaches into the frame's band only
    const Area barArea = areaOfPath(bar);
    b.insert(b.end(), barArea.begin(), barArea.end());

    const Area engine = unite(a, b);
    std::vector<KeptRing> kept;
    const Area apart = uniteApart(a, b, &kept);
    EXPECT_NEAR(areaSize(apart), areaSize(engine), 1e-6);
    EXPECT_FALSE(kept.empty()); // rings away from the other set stayed out of the engine
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(apart[i], (kept[i].area ? b : a)[kept[i].ring]);
    // The hole of the frame and the disc inside it are still there.
    const Area probe = areaOfPath(polygon({{112, 12}, {113, 12}, {113, 13}, {112, 13}}, Qt::WindingFill));
    EXPECT_NEAR(areaSize(subtract(probe, apart)), 1, 1e-9);
    const Area centre = areaOfPath(polygon({{115, 15}, {115.5, 15}, {115.5, 15.5}, {115, 15.5}}, Qt::WindingFill));
    EXPECT_NEAR(areaSize(subtract(centre, apart)), 0, 1e-9);
}

} // namespace
} // namespace qv::draw::internal
