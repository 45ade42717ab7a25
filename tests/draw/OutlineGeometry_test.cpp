// The geometry members that make new outlines: contours, welds, outlines turned into
// objects, the boundary command, bitmap tracing and node smoothing. Areas are compared
// within 0.5 %.
#include "DrawTestSupport.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Color.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Trace.h"
#include "automation/draw/internal/CurveFitting.h"
#include "automation/draw/internal/ShapeAreas.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

double areaOf(const Shape& s) { return internal::areaSize(internal::fillArea(*s.node())); }

void expectArea(const Shape& s, double expected) {
    ASSERT_FALSE(s.IsNull());
    EXPECT_NEAR(areaOf(s), expected, expected * 0.005) << qPrintable(s.Name());
}

class OutlineGeometry : public DrawTest {
protected:
    Color cmyk(int c, int m, int y, int k) { return app.CreateCMYKColor(c, m, y, k); }

    // The separated contour curve of a one-step contour.
    Shape contourOf(const Shape& s, int direction, double offset, int corner) {
        Effect e = s.CreateContour(direction, offset, 1, 0, cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0));
        e.SetCornerType(corner);
        e.SetMiterLimit(45);
        const ShapeRange parts = e.Separate();
        EXPECT_EQ(parts.Count(), 1);
        return parts.FirstShape();
    }

    // A square with a square hole: outer 0..30, hole 10..20.
    Shape frame() {
        ShapeRange both({rect(u"outer"_s, 0, 0, 30, 30), rect(u"hole"_s, 10, 10, 20, 20)});
        return both.Combine();
    }

    Shape pictureOf(const QImage& img) { return layer.CreateBitmap(img, 0, img.height() / 10.0, img.width() / 10.0, 0); }
};

TEST_F(OutlineGeometry, ContourAreasByCornerAndDirection) {
    struct Case {
        const char* name;
        int direction;
        double offset;
        int corner;
        double area;
    } const cases[] = {
        {"outwards mitre", 1, 10, 4, 1600},
        {"outwards round", 1, 10, 2, 400 + 800 + 100 * std::numbers::pi},
        {"outwards bevel", 1, 10, 0, 1400},
        {"inwards mitre", 0, 5, 4, 100},
        {"inwards round", 0, 5, 2, 100},
        {"inwards bevel", 0, 5, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape square = rect(QString::fromLatin1(c.name), 0, 0, 20, 20);
        const Shape contour = contourOf(square, c.direction, c.offset, c.corner);
        expectArea(contour, c.area);
        EXPECT_NE(contour.StaticID(), square.StaticID());
        EXPECT_TRUE(square.IsAlive());
    }
    // A hole shrinks as the outside grows: bevelled outer corners, the hole's corners sharp.
    expectArea(contourOf(frame(), 1, 2, 0), 34 * 34 - 4 * 2 - 6 * 6);
}

TEST_F(OutlineGeometry, ContourKeepsItsSettingsAndRefusesWhatMakesNothing) {
    const Shape square = rect(u"s"_s, 0, 0, 20, 20);
    Effect e = square.CreateContour(1, 10, 1, 0, cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0), 1, 2, 30);
    EXPECT_EQ(e.CornerType(), 2);
    EXPECT_EQ(e.EndCapType(), 1);
    EXPECT_DOUBLE_EQ(e.MiterLimit(), 30);
    EXPECT_EQ(square.GetLinkedShapes(8).Count(), 1);
    expectArea(e.Group().Shapes().Item(1), 400 + 800 + 100 * std::numbers::pi);

    EXPECT_THROW(square.CreateContour(1, 0, 1, 0, cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0)), HostError);
    EXPECT_THROW(square.CreateContour(0, 10, 1, 0, cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0)), HostError); // eats it all
}

TEST_F(OutlineGeometry, OpenLinesContourIntoBandsWithTheirEndCaps) {
    struct Case {
        int endCap;
        double area;
    } const cases[] = {{0, 20 * 4}, {1, 20 * 4 + 4 * std::numbers::pi}, {2, 24 * 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endCap);
        const Shape line = layer.CreateLineSegment(0, 0, 20, 0);
        Effect e = line.CreateContour(1, 2, 1, 0, cmyk(0, 0, 0, 100), cmyk(0, 0, 0, 0));
        e.SetEndCapType(c.endCap);
        expectArea(e.Separate().FirstShape(), c.area);
    }
}

TEST_F(OutlineGeometry, WeldUnitesAreasAndKeepsHoles) {
    // Touching squares join into one sub-path, squares apart stay two.
    const Shape a = rect(u"a"_s, 0, 0, 10, 10), b = rect(u"b"_s, 10, 0, 20, 10);
    const Shape joined = a.Weld(b);
    EXPECT_EQ(joined.Curve().SubPathCount(), 1);
    expectArea(joined, 200);
    EXPECT_FALSE(a.IsAlive() || b.IsAlive());

    const Shape c = rect(u"c"_s, 0, 50, 10, 60), d = rect(u"d"_s, 20, 50, 30, 60);
    d.Outline().SetWidth(1.5);
    const Shape apart = c.Weld(d, true, true);
    EXPECT_EQ(apart.Curve().SubPathCount(), 2);
    EXPECT_TRUE(c.IsAlive() && d.IsAlive());
    EXPECT_DOUBLE_EQ(apart.Outline().Width(), 1.5); // the target's look

    // A frame (hole kept) welded with a square reaching into its band.
    const Shape ring = frame();
    const Shape bar = rect(u"bar"_s, 25, 12, 40, 18);
    const Shape welded = ring.Weld(bar);
    EXPECT_EQ(welded.Curve().SubPathCount(), 2);
    expectArea(welded, 800 + 15 * 6 - 5 * 6);
    EXPECT_EQ(welded.IsOnShape(15, 15), 0); // the hole is still a hole
}

TEST_F(OutlineGeometry, WeldInPairsGivesTheChainsUnionWithTheLastShapesLook) {
    // A frame and a bar reaching into its band, a disc apart, an open line, and last a
    // square with a wide outline.
    const Shape ring = frame(), bar = rect(u"bar"_s, 25, 12, 40, 18);
    const Shape disc = layer.CreateEllipse(60, 10, 70, 0);
    const Shape line = layer.CreateLineSegment(0, 50, 20, 55);
    const Shape last = rect(u"last"_s, 80, 0, 90, 10);
    last.Outline().SetWidth(1.5);
    const ShapeRange all({ring, bar, disc, line, last});
    const Shape welded = all.WeldInPairs();

    expectArea(welded, 800 + 15 * 6 - 5 * 6 + 25 * std::numbers::pi + 100);
    EXPECT_EQ(welded.Curve().SubPathCount(), 5); // frame with bar, hole, disc, square, line
    EXPECT_EQ(welded.IsOnShape(15, 15), 0);
    EXPECT_EQ(welded.Name(), u"last"_s);
    EXPECT_DOUBLE_EQ(welded.Outline().Width(), 1.5);
    const ShapeRange stack = layer.Shapes().All();
    EXPECT_EQ(stack.IndexOf(welded) + 1, stack.IndexOf(last)); // right in front of the last
    for (const Shape& s : all.items()) EXPECT_TRUE(s.IsAlive());
    bool open = false;
    for (const internal::SubPathView sp : welded.node()->d.curve.get().subPaths())
        open = open || !sp.closed();
    EXPECT_TRUE(open);

    // A large weld used again keeps the sub-path of its ring that no union touches as it
    // was fitted, not fitted anew from its polygon.
    QList<Shape> row;
    for (int i = 0; i < 8; ++i) row << layer.CreateEllipse(i * 4.0, 203, i * 4.0 + 6, 197);
    const Shape chain = ShapeRange(row).WeldInPairs();
    ASSERT_EQ(chain.Curve().SubPathCount(), 1);
    const internal::SubPathData before = chain.node()->d.curve.get().subPaths().front().data();
    const Shape again = ShapeRange({chain, rect(u"far"_s, 100, 190, 110, 200)}).WeldInPairs();
    const internal::SubPathData kept = again.node()->d.curve.get().subPaths().front().data();
    ASSERT_EQ(kept.elements.size(), before.elements.size());
    for (size_t i = 0; i < kept.elements.size(); ++i) EXPECT_EQ(kept.elements[i].p, before.elements[i].p);

    EXPECT_THROW(ShapeRange().WeldInPairs(), HostError);
}

// Lines and cubic segments of a shape's curve.
std::pair<int, int> linesAndCubics(const Shape& s) {
    int lines = 0, cubics = 0;
    for (const internal::SubPathView sp : s.node()->d.curve.get().subPaths()) {
        for (size_t i = 1; i < sp.size(); ++i) ++(sp.cubic(i) ? cubics : lines);
        if (sp.closed() && sp.back().p != sp.front().p) ++lines; // the line back
    }
    return {lines, cubics};
}

// The farthest the shape's outline strays from an exact outline.
double farthestFrom(const Shape& s, const std::function<double(QPointF)>& distance) {
    double worst = 0;
    for (const auto& f : internal::flattenPath(internal::geometryPath(*s.node()), 0.001))
        for (const QPointF& p : f.points) worst = std::max(worst, distance(p));
    return worst;
}

TEST_F(OutlineGeometry, ResultsComeBackAsCurvesWithTheirLinesKept) {
    // Touching squares: four lines, no curve.
    const Shape joined = rect(u"a"_s, 0, 0, 10, 10).Weld(rect(u"b"_s, 10, 0, 20, 10));
    EXPECT_EQ(linesAndCubics(joined), std::make_pair(4, 0));

    // A square grown with round corners: its four sides stay lines, the corners are a few
    // cubics, all within the fitting tolerance of the exact rounded square.
    const Shape round = contourOf(rect(u"r"_s, 0, 0, 20, 20), 1, 10, 2);
    const auto [lines, cubics] = linesAndCubics(round);
    EXPECT_EQ(lines, 4);
    EXPECT_GE(cubics, 4);
    EXPECT_LE(cubics, 16);
    const double off = farthestFrom(round, [](QPointF p) {
        return std::abs(std::hypot(p.x() - std::clamp(p.x(), 0.0, 20.0), p.y() - std::clamp(p.y(), 0.0, 20.0)) - 10);
    });
    EXPECT_LE(off, internal::kFitTolerance + 2 * internal::kFlatness);

    // Welds of welds: 32 overlapping discs in a row, welded in a tree of pairs, keep the
    // area of their one union although each level flattens and fits again.
    QList<Shape> level;
    std::vector<internal::Area> discs;
    for (int i = 0; i < 32; ++i) {
        const Shape d = layer.CreateEllipse(i * 4.0, 103, i * 4.0 + 6, 97);
        discs.push_back(internal::fillArea(*d.node()));
        level << d;
    }
    const double united = internal::areaSize(internal::uniteAll(discs));
    while (level.size() > 1) {
        QList<Shape> next;
        for (qsizetype i = 0; i + 1 < level.size(); i += 2) next << level[i].Weld(level[i + 1]);
        level = next;
    }
    expectArea(level.front(), united);
    EXPECT_LT(linesAndCubics(level.front()).second, 32 * 8);
}

TEST_F(OutlineGeometry, GrownCircleStaysNearTheTrueCircle) {
    // Circles of 20 and 40 mm grown by 10 mm: the flattening (chords inside the curve on
    // the way in, and again on the way out) and the fitting add up, so the result lies
    // within the fitting tolerance plus a flatness of the true circle.
    for (const double radius : {10.0, 20.0}) {
        SCOPED_TRACE(radius);
        const Shape circle = layer.CreateEllipse(-radius, radius, radius, -radius);
        const Shape grown = contourOf(circle, 1, 10, 2);
        const double off =
            farthestFrom(grown, [&](QPointF p) { return std::abs(std::hypot(p.x(), p.y()) - (radius + 10)); });
        RecordProperty("deviation_um_r" + std::to_string(int(radius)), int(std::lround(off * 1000)));
        EXPECT_LE(off, internal::kFitTolerance + internal::kFlatness + 0.002);
        EXPECT_GT(off, 0.0);
    }
}

TEST_F(OutlineGeometry, OutlineBecomesAnObject) {
    struct Case {
        const char* name;
        bool line;
        int caps;
        bool behindFill;
        double area;
    } const cases[] = {
        {"square, centred pen", false, 0, false, 22 * 22 - 18 * 18},
        {"square, pen behind the fill", false, 0, true, 22 * 22 - 20 * 20},
        {"line, butt caps", true, 0, false, 20 * 2},
        {"line, round caps", true, 1, false, 20 * 2 + std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape s = c.line ? layer.CreateLineSegment(0, 0, 20, 0) : rect(u"s"_s, 0, 0, 20, 20);
        if (!c.line) s.ApplyUniformFill(cmyk(0, 100, 0, 0));
        Outline pen = s.Outline();
        pen.SetWidth(2);
        pen.SetLineCaps(c.caps);
        pen.SetBehindFill(c.behindFill);
        pen.Color().CMYKAssign(100, 0, 0, 0);
        const Shape object = pen.ConvertToObject();
        expectArea(object, c.area);
        EXPECT_EQ(object.Fill().UniformColor().ToString(), cmyk(100, 0, 0, 0).ToString());
        EXPECT_EQ(s.Outline().Type(), 0);
        EXPECT_THROW(s.Outline().ConvertToObject(), HostError);
    }
}

TEST_F(OutlineGeometry, BoundaryFollowsTheOuterEdgeOfEverythingPainted) {
    const Shape outlined = rect(u"outlined"_s, 0, 0, 20, 20);
    outlined.Outline().SetWidth(2);
    const Shape ring = frame();
    ring.Move(100, 0);
    ring.Outline().SetNoOutline();
    const Shape line = layer.CreateLineSegment(0, 100, 20, 100);
    line.Outline().SetWidth(1);
    const Shape guide = layer.CreateGuide(0, 0, 10, 10);

    struct Case {
        const char* name;
        ShapeRange range;
        double area;
        int subPaths;
    } const cases[] = {
        {"a pen counts", ShapeRange({outlined}), 22 * 22, 1},
        {"holes are left out", ShapeRange({ring}), 900, 1},
        {"a line by its pen", ShapeRange({line}), 20, 1},
        {"parts apart stay apart", ShapeRange({outlined, ring, guide}), 22 * 22 + 900, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.range.CreateSelection();
        app.FrameWork().Automation().InvokeItem(QString::fromUtf16(kBoundaryCommandId));
        const Shape b = app.ActiveShape();
        expectArea(b, c.area);
        EXPECT_EQ(b.Curve().SubPathCount(), c.subPaths);
        EXPECT_EQ(doc.SelectionRange().FirstShape(), b);
        EXPECT_EQ(b.Fill().Type(), 0);
    }
    EXPECT_THROW(app.FrameWork().Automation().InvokeItem(u"00000000-0000-0000-0000-000000000000"_s), HostError);
    ShapeRange({guide}).CreateSelection();
    EXPECT_THROW(app.FrameWork().Automation().InvokeItem(QString::fromUtf16(kBoundaryCommandId)), HostError);
}

TEST_F(OutlineGeometry, TracingFindsTheDiscAndNothingOnAFlatPicture) {
    QImage img(300, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(150, 150), 100, 100);
    }
    const Shape picture = pictureOf(img); // 30 × 30 mm: the disc's radius is 10 mm
    TraceSettings trace = picture.Bitmap().Trace(5);
    trace.SetDeleteOriginalObject(false);
    trace.SetRemoveEntireBackColor(true);
    const ShapeRange traced = trace.Finish();
    ASSERT_EQ(traced.Count(), 1);
    EXPECT_EQ(traced.FirstShape().Curve().SubPathCount(), 1);
    EXPECT_TRUE(traced.FirstShape().Curve().Closed());
    expectArea(traced.FirstShape(), 100 * std::numbers::pi);
    EXPECT_TRUE(picture.IsAlive());

    QImage flat(50, 50, QImage::Format_RGB32);
    flat.fill(QColor(20, 120, 40));
    TraceSettings none = pictureOf(flat).Bitmap().Trace(5);
    none.SetDeleteOriginalObject(false);
    EXPECT_EQ(none.Finish().Count(), 0);
    EXPECT_THROW(picture.Bitmap().Trace(3), HostError);
}

TEST_F(OutlineGeometry, TraceDialogCancelTracesNothing) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter(&img).fillRect(10, 10, 20, 20, Qt::black);
    const Shape picture = pictureOf(img);
    SetTraceDialog({});
    TraceSettings cancelled = picture.Bitmap().Trace(5);
    cancelled.SetDeleteOriginalObject(false);
    EXPECT_FALSE(cancelled.ShowDialog());
    EXPECT_EQ(cancelled.Finish().Count(), 0);

    SetTraceDialog([](int& detail, int& smoothness) {
        detail = 90;
        smoothness = 0;
        return true;
    });
    TraceSettings accepted = picture.Bitmap().Trace(5);
    accepted.SetDeleteOriginalObject(false);
    EXPECT_TRUE(accepted.ShowDialog());
    EXPECT_EQ(accepted.DetailLevelPercent(), 90);
    const ShapeRange traced = accepted.Finish();
    ASSERT_EQ(traced.Count(), 1);
    expectArea(traced.FirstShape(), 4);
    SetTraceDialog({});
}

TEST_F(OutlineGeometry, SmoothingDropsNodesWithinTheAmount) {
    // A circle of radius 10 with 400 nodes wobbling by ±0.02 mm.
    Curve c = doc.CreateCurve();
    const int n = 400;
    SubPath sp;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n, r = 10 + ((i % 2) ? 0.02 : -0.02);
        if (i == 0) sp = c.CreateSubPath(r * std::cos(a), r * std::sin(a));
        else sp.AppendLineSegment(r * std::cos(a), r * std::sin(a));
    }
    sp.SetClosed(true);
    const Shape noisy = layer.CreateCurve(c);
    const int before = noisy.Curve().NodeCount();
    noisy.Curve().Smoothen(20);
    const int after = noisy.Curve().NodeCount();
    EXPECT_LT(after, before / 4);
    // Every point of the smoothed curve stays within the amount (0.2 mm) of the circle,
    // allowing for the wobble.
    double worst = 0;
    for (const auto& f : internal::flattenPath(noisy.Curve().path()))
        for (const QPointF& p : f.points) worst = std::max(worst, std::abs(std::hypot(p.x(), p.y()) - 10));
    EXPECT_LE(worst, 0.2 + 0.02 + 0.01);
    expectArea(noisy, 100 * std::numbers::pi);
}

} // namespace
} // namespace qv::draw::test
