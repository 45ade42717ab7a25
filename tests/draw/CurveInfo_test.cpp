// A curve's node list as element records: element order, node kinds, flags, units.
#include "DrawTestSupport.h"

#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

using Row = std::tuple<double, double, int, int, int>; // x, y, element, node, flags

std::vector<Row> rows(const QList<CurveElement>& info) {
    std::vector<Row> out;
    for (const auto& e : info) out.emplace_back(e.PositionX, e.PositionY, e.ElementType, e.NodeType, e.Flags);
    return out;
}

class CurveInfo : public DrawTest {};

TEST_F(CurveInfo, LinesAndBeziersInAClosedAndAnOpenSubPath) {
    Curve c = doc.CreateCurve();
    // Closed: a line, then a Bézier leaving along the line (smooth), closed by a line.
    SubPath a = c.CreateSubPath(0, 0);
    a.AppendLineSegment(10, 0);
    a.AppendCurveSegment(10, 10, 14, 0, 10, 6);
    a.SetClosed(true);
    // Open: two Béziers with equal opposite handles (symmetrical), then a line.
    SubPath b = c.CreateSubPath(20, 0);
    b.AppendCurveSegment(30, 0, 20, 5, 27, -3);
    b.AppendCurveSegment(40, 0, 33, 3, 38, -2);
    b.AppendLineSegment(50, 0);

    const int closed = ElementFlagValid | ElementFlagClosed, open = ElementFlagValid;
    const std::vector<Row> expected = {
        {0, 0, ElementStart, NodeCusp, closed},      // line–line with the closing segment
        {10, 0, ElementLine, NodeSmooth, closed},    // line into a handle along it
        {14, 0, ElementControl, NodeCusp, closed},
        {10, 6, ElementControl, NodeCusp, closed},
        {10, 10, ElementCurve, NodeCusp, closed},    // handle up, closing line down-left
        {0, 0, ElementLine, NodeCusp, closed},       // the closing segment, spelled out
        {20, 0, ElementStart, NodeCusp, open},
        {20, 5, ElementControl, NodeCusp, open},
        {27, -3, ElementControl, NodeCusp, open},
        {30, 0, ElementCurve, NodeSymmetrical, open},
        {33, 3, ElementControl, NodeCusp, open},
        {38, -2, ElementControl, NodeCusp, open},
        {40, 0, ElementCurve, NodeCusp, open},       // handle (2, 2) against a line (10, 0)
        {50, 0, ElementLine, NodeCusp, open},        // open end
    };
    EXPECT_EQ(rows(c.GetCurveInfo()), expected);
    // A curve shape's own curve answers the same.
    EXPECT_EQ(rows(layer.CreateCurve(c).Curve().GetCurveInfo()), expected);
}

TEST_F(CurveInfo, ClosedSubPathEndingOnItsStartGetsNoExtraSegment) {
    Curve c = doc.CreateCurve();
    SubPath sp = c.CreateSubPath(0, 0);
    sp.AppendCurveSegment(10, 0, 0, -5, 10, -5);
    sp.AppendCurveSegment(0, 0, 10, 5, 0, 5);
    sp.SetClosed(true);
    const QList<CurveElement> info = c.GetCurveInfo();
    ASSERT_EQ(info.size(), 7);
    // The start node joins the last Bézier and the first: handles (0, -5) both ways.
    EXPECT_EQ(info.front().NodeType, NodeSymmetrical);
    EXPECT_EQ(info.back().ElementType, ElementCurve);
    EXPECT_EQ(info.back().NodeType, NodeSymmetrical);
    EXPECT_EQ(info[3].NodeType, NodeSymmetrical);
}

TEST_F(CurveInfo, NodeKindFromTheHandlesEitherSide) {
    // Two segments meeting at (10, 0); `in` is the arriving handle (or the previous node
    // for a line), `out` the leaving one (or the next node).
    struct Case {
        const char* what;
        bool inCubic;
        QPointF in;
        bool outCubic;
        QPointF out;
        int node;
    };
    const Case cases[] = {
        {"lines in a straight row", false, {0, 0}, false, {20, 0}, NodeCusp},
        {"equal handles in a row", true, {7, 0}, true, {13, 0}, NodeSymmetrical},
        {"unequal handles in a row", true, {7, 0}, true, {16, 0}, NodeSmooth},
        {"handle folded back", true, {7, 0}, true, {7, 0}, NodeCusp},
        {"handles at an angle", true, {7, 0}, true, {13, 1}, NodeCusp},
        {"handle on the node", true, {10, 0}, true, {13, 0}, NodeCusp},
        {"line into a handle of its length", false, {0, 0}, true, {20, 0}, NodeSmooth},
        {"handle into a line", true, {9, 0}, false, {11, 0}, NodeSmooth},
    };
    for (const Case& k : cases) {
        Curve c = doc.CreateCurve();
        SubPath sp = c.CreateSubPath(0, 0);
        if (k.inCubic) sp.AppendCurveSegment(10, 0, 2, 3, k.in.x(), k.in.y());
        else sp.AppendLineSegment(10, 0);
        if (k.outCubic) sp.AppendCurveSegment(20, 0, k.out.x(), k.out.y(), 18, 3);
        else sp.AppendLineSegment(k.out.x(), k.out.y());
        const QList<CurveElement> info = c.GetCurveInfo();
        const auto node = std::find_if(info.begin(), info.end(), [](const CurveElement& e) {
            return e.ElementType != ElementControl && e.PositionX == 10 && e.PositionY == 0;
        });
        ASSERT_NE(node, info.end()) << k.what;
        EXPECT_EQ(node->NodeType, k.node) << k.what;
    }
}

// Segments added to a sub-path after later ones were started stay in it, lines and
// Béziers alike, in any order of the calls; the native file gives the curve back as it
// was, with the later sub-paths' handles where they were.
TEST_F(CurveInfo, SegmentsAddedToEarlierSubPathsStayInThem) {
    Curve late = doc.CreateCurve(), inOrder = doc.CreateCurve();
    SubPath a = late.CreateSubPath(0, 0), b = late.CreateSubPath(20, 0), c = late.CreateSubPath(40, 0);
    c.AppendCurveSegment(50, 0, 42, 5, 48, 5);
    a.AppendLineSegment(10, 0);                // the first gets a line, then its first Bézier
    b.AppendCurveSegment(30, 0, 22, 3, 28, 3); // the middle one its first Bézier
    a.AppendCurveSegment(10, 10, 14, 2, 12, 8);
    c.AppendLineSegment(50, 10);
    b.AppendLineSegment(30, 10);
    a.SetClosed(true);
    SubPath x = inOrder.CreateSubPath(0, 0);
    x.AppendLineSegment(10, 0);
    x.AppendCurveSegment(10, 10, 14, 2, 12, 8);
    x.SetClosed(true);
    SubPath y = inOrder.CreateSubPath(20, 0);
    y.AppendCurveSegment(30, 0, 22, 3, 28, 3);
    y.AppendLineSegment(30, 10);
    SubPath z = inOrder.CreateSubPath(40, 0);
    z.AppendCurveSegment(50, 0, 42, 5, 48, 5);
    z.AppendLineSegment(50, 10);

    const std::vector<Row> expected = rows(inOrder.GetCurveInfo());
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_EQ(rows(late.GetCurveInfo()), expected);
    EXPECT_EQ(late.NodeCount(), 9);
    EXPECT_EQ(late.SubPaths().Item(2).NodeCount(), 3);
    EXPECT_DOUBLE_EQ(late.SubPaths().Item(3).StartX(), 40);

    layer.CreateCurve(late);
    const QTemporaryDir dir;
    const QString file = dir.filePath(u"curve_info.qvd"_s);
    doc.SaveAs(file);
    Document again = app.OpenDocument(file);
    EXPECT_EQ(rows(again.ActivePage().Shapes().Item(1).Curve().GetCurveInfo()), expected);
}

// Quads put in at once are sub-paths like any other: segments added to them, and opened.
TEST_F(CurveInfo, QuadsTakeSegmentsAndOpenAsAnySubPath) {
    Curve quads = doc.CreateCurve(), calls = doc.CreateCurve();
    quads.AppendQuads({{0, 0, 10, -5}, {20, 0, 30, -5}, {40, 0, 50, -5}});
    for (double x : {0, 20, 40}) {
        SubPath sp = calls.CreateSubPath(x, 0);
        sp.AppendLineSegment(x + 10, 0);
        sp.AppendLineSegment(x + 10, -5);
        sp.AppendLineSegment(x, -5);
        sp.SetClosed(true);
    }
    for (Curve* c : {&quads, &calls}) {
        c->SubPaths().Item(1).AppendLineSegment(5, 5);
        c->SubPaths().Item(2).AppendCurveSegment(25, 5, 20, 2, 22, 5);
        c->SubPaths().Item(3).SetClosed(false);
    }
    EXPECT_EQ(rows(quads.GetCurveInfo()), rows(calls.GetCurveInfo()));
    EXPECT_EQ(quads.NodeCount(), 14);
    EXPECT_FALSE(quads.Closed());
    EXPECT_EQ(layer.CreateCurve(quads).Curve().NodeCount(), 14);
}

TEST_F(CurveInfo, PositionsInTheDocumentUnit) {
    Curve c = doc.CreateCurve();
    c.CreateSubPath(25.4, 50.8).AppendLineSegment(0, 0);
    doc.SetUnit(UnitInch);
    const QList<CurveElement> info = c.GetCurveInfo();
    ASSERT_EQ(info.size(), 2);
    EXPECT_DOUBLE_EQ(info[0].PositionX, 1);
    EXPECT_DOUBLE_EQ(info[0].PositionY, 2);
    EXPECT_TRUE(Curve().IsNull());
    EXPECT_THROW(Curve().GetCurveInfo(), HostError);
}

// Quads put into a curve at once make the sub-paths a member call each makes, in any
// document unit, after sub-paths made either way.
TEST_F(CurveInfo, QuadsAtOnceMakeTheSubPathsOfOneCallEach) {
    for (int unit : {3, 1, 0}) {
        doc.SetUnit(unit);
        Curve once = doc.CreateCurve(), each = doc.CreateCurve();
        std::vector<CurveQuad> quads;
        unsigned seed = 99;
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double x = (seed >> 8) % 1000 / 7.0, y = -double((seed >> 4) % 900) / 3.0;
            quads.push_back({x, y, x + 1 + i % 3 * 0.25, y - 1.5});
        }
        for (Curve* c : {&once, &each}) c->CreateSubPath(-1, -1).AppendLineSegment(2, 3); // open, made before
        once.AppendQuads(quads);
        for (const CurveQuad& q : quads) {
            SubPath sp = each.CreateSubPath(q.x1, q.y1);
            sp.AppendLineSegment(q.x2, q.y1);
            sp.AppendLineSegment(q.x2, q.y2);
            sp.AppendLineSegment(q.x1, q.y2);
            sp.SetClosed(true);
        }
        EXPECT_EQ(once.SubPathCount(), 301) << unit;
        EXPECT_EQ(rows(once.GetCurveInfo()), rows(each.GetCurveInfo())) << unit;
        const Shape a = layer.CreateCurve(once), b = layer.CreateCurve(each);
        EXPECT_EQ(a.LeftX(), b.LeftX()) << unit;
        EXPECT_EQ(a.BottomY(), b.BottomY()) << unit;
    }
}

} // namespace
} // namespace qv::draw::test
