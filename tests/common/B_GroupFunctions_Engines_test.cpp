// The chain, union and containment engines and the visual split.
#include "common/B_GroupFunctions.h"

#include "common/B_GroupFunctions_Box.h"
#include "common/B_SortShapeRange.h"
#include "support/DrawDocumentFixture.h"
#include "support/ReadingOrderReference.h"

#include <QRandomGenerator>

using namespace qv;
using draw::Shape;
using draw::ShapeRange;
using test::namesOf;
using namespace Qt::Literals::StringLiterals;

namespace {

class Grouping : public test::DrawDocumentFixture {
protected:
    enum Engine { Chain, Union, Containment };

    static std::optional<ShapeRange> run(Engine e, ShapeRange r, double tol = 0, bool visual = false) {
        switch (e) {
        case Chain: return GroupByChainIntersection(r, tol, tol, tol, tol, visual);
        case Union: return GroupByUnionIntersection(r, tol, tol, tol, tol, visual);
        default: return GroupByContainment(r, tol, tol, tol, tol, visual);
        }
    }
    static QStringList groupsOf(const std::optional<ShapeRange>& r) { return r ? namesOf(*r) : QStringList{QStringLiteral("<none>")}; }
    static int typeOf(const ShapeRange& r, int i) { return r.Shapes(i).Type(); }
};

} // namespace

TEST_F(Grouping, ChainGroupsOverlapChainsAndLeavesLoneShapes) {
    // a overlaps b, b overlaps c, a and c apart; d and e only share an edge.
    const ShapeRange r({rect("a", 0, 30, 10, 40), rect("b", 8, 25, 20, 35), rect("c", 18, 20, 30, 30),
                        rect("d", 0, 0, 10, 10), rect("e", 10, 0, 20, 10)});
    ShapeRange input = r.Clone();
    const auto groups = GroupByChainIntersection(input, 0, 0, 0, 0, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(namesOf(*groups), QStringList({"a+b+c", "d", "e"}));
    EXPECT_EQ(typeOf(*groups, 1), 7);
    EXPECT_EQ(typeOf(*groups, 2), 1) << "a lone shape stays as it is";
    EXPECT_EQ(input.Count(), 0) << "the engine empties its range";
}

TEST_F(Grouping, TolerancesBridgeGaps) {
    const ShapeRange r({rect("a", 0, 0, 10, 10), rect("b", 11.5, 0, 20, 10)});
    EXPECT_EQ(groupsOf(run(Chain, r.Clone(), 0)), QStringList({"a", "b"}));
    EXPECT_EQ(groupsOf(run(Chain, r.Clone(), 2)), QStringList({"a+b"}));
}

TEST_F(Grouping, UnionPullsInWhatLiesInTheCornerOfTheClusterBoxChainDoesNot) {
    // An L of two overlapping bars; "corner" sits in the empty corner of their joint box.
    const auto page = [&] {
        return ShapeRange({rect("bar", 0, 20, 30, 30), rect("post", 0, 0, 10, 25), rect("corner", 20, 0, 30, 10)});
    };
    EXPECT_EQ(groupsOf(run(Union, page())), QStringList({"bar+corner+post"}));
    EXPECT_EQ(groupsOf(run(Chain, page())), QStringList({"bar+post", "corner"}));
}

TEST_F(Grouping, AShapeInsideItsBringersReachDoesNotReachFurther) {
    // Tolerance 2: "inner" lies inside the grown box of "seed"; "beyond" overlaps only the
    // grown box of "inner". The chain stops at "inner"; the union grows past it.
    const auto page = [&] {
        return ShapeRange({rect("seed", 0, 0, 10, 10), rect("inner", 9, 4, 11, 6), rect("beyond", 12.5, 4, 14, 6)});
    };
    EXPECT_EQ(groupsOf(run(Chain, page(), 2)), QStringList({"inner+seed", "beyond"}));
    EXPECT_EQ(groupsOf(run(Union, page(), 2)), QStringList({"beyond+inner+seed"}));
}

TEST_F(Grouping, UnionGroupsEveryClusterButALastLoneShape) {
    const ShapeRange r({rect("a", 0, 20, 10, 30), rect("b", 50, 20, 60, 30), rect("c", 0, 0, 10, 10)});
    const auto groups = run(Union, r);
    ASSERT_TRUE(groups);
    EXPECT_EQ(namesOf(*groups), QStringList({"a", "b", "c"}));
    EXPECT_EQ(typeOf(*groups, 1), 7) << "a cluster of one is grouped";
    EXPECT_EQ(typeOf(*groups, 2), 7);
    EXPECT_EQ(typeOf(*groups, 3), 1) << "the last one, alone, is not";
}

TEST_F(Grouping, UnionStopsAtASeedItsOwnQueryCannotFind) {
    const Shape flat = line("flat", 0, 50, 10, 50);
    const Shape low = rect("low", 0, 0, 10, 10);
    ShapeRange r({flat, low});
    const auto groups = GroupByUnionIntersection(r, 0, 0, 0, 0, false);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->Count(), 0) << "grouping the empty cluster failed: the engine stopped";
    EXPECT_EQ(r.Count(), 2);
    EXPECT_TRUE(flat.ParentGroup().IsNull());
    EXPECT_TRUE(low.ParentGroup().IsNull());
}

TEST_F(Grouping, ContainmentGroupsAFrameWithWhatItHoldsAndALoneShapeByItself) {
    const ShapeRange r({rect("t1", 5, 40, 30, 50), rect("frame", 0, 0, 100, 60), rect("t2", 5, 20, 30, 30),
                        rect("t3", 50, 5, 90, 15), rect("alone", 150, 0, 160, 10)});
    const auto groups = run(Containment, r);
    ASSERT_TRUE(groups);
    EXPECT_EQ(namesOf(*groups), QStringList({"frame+t1+t2+t3", "alone"}));
    EXPECT_EQ(typeOf(*groups, 2), 7) << "a group of its own";
}

TEST_F(Grouping, ContainmentStartingFromAShapeItsContainerHolds) {
    // Tolerance 6: "label" sticks out above "frame", so it is the seed, yet shrunk by the
    // tolerances it lies inside the frame; the frame's grown box then brings "logo".
    const ShapeRange r({rect("label", 10, 55, 40, 65), rect("frame", 0, 0, 100, 59.9), rect("logo", 60, 10, 90, 40),
                        rect("outside", 120, 0, 130, 10)});
    EXPECT_EQ(groupsOf(run(Containment, r, 6)), QStringList({"frame+label+logo", "outside"}));
}

TEST_F(Grouping, EmptyRangesGiveNoRange) {
    for (Engine e : {Chain, Union, Containment})
        EXPECT_FALSE(run(e, ShapeRange()).has_value()) << e;
    ShapeRange none;
    EXPECT_FALSE(SplitByVisualIntersection(none).has_value());
}

TEST_F(Grouping, VisualSplitKeepsNestedAndCrossingOutlinesTogether) {
    // A ring with a dot in its hole; two crossing diagonals; two circles whose boxes
    // overlap at a corner only.
    ShapeRange ring({ellipse("ring", 0, 0, 40, 40), ellipse("dot", 18, 18, 22, 22)});
    auto parts = SplitByVisualIntersection(ring);
    ASSERT_TRUE(parts);
    EXPECT_EQ(namesOf(*parts), QStringList({"dot+ring"}));

    ShapeRange cross({line("d1", 50, 0, 60, 10), line("d2", 52, 9, 62, 1)});
    parts = SplitByVisualIntersection(cross);
    ASSERT_TRUE(parts);
    EXPECT_EQ(namesOf(*parts), QStringList({"d1+d2"}));
    EXPECT_EQ(cross.Count(), 2) << "the split leaves its range holding the shapes";

    ShapeRange circles({ellipse("c1", 100, 0, 110, 10), ellipse("c2", 109, 9, 119, 19)});
    parts = SplitByVisualIntersection(circles);
    ASSERT_TRUE(parts);
    EXPECT_EQ(namesOf(*parts), QStringList({"c2", "c1"}));
    EXPECT_EQ(typeOf(*parts, 1), 7) << "each part is a group, even of one shape";
}

TEST_F(Grouping, EnginesSplitTheirClustersVisually) {
    // One box cluster: two circles whose boxes overlap at a corner and a bar across the
    // second circle.
    const ShapeRange r({ellipse("c1", 0, 10, 10, 20), ellipse("c2", 9, 1, 19, 11), rect("bar", 12, 5, 30, 7)});
    EXPECT_EQ(groupsOf(run(Chain, r.Clone(), 0, false)), QStringList({"bar+c1+c2"}));
    QStringList split = groupsOf(run(Chain, r.Clone(), 0, true));
    split.sort();
    EXPECT_EQ(split, QStringList({"bar+c2", "c1"}));
}

// ---- the engines on larger pages against their plain form ---------------------------------

namespace {

using test::referenceFirst;
using grouping::Box;

ShapeRange touchingIn(const ShapeRange& r, const Box& b) { return FindShapesInBox(r, b.Left, b.Top, b.Right, b.Bottom, true); }
ShapeRange insideOf(const ShapeRange& r, const Box& b) { return FindShapesInBox(r, b.Left, b.Top, b.Right, b.Bottom, false); }
Shape groupOrSingle(ShapeRange& c) { return c.Count() > 1 ? c.Group() : c.Shapes(1); }

// The three engines as their steps read, every seed and frontier shape found by the plain
// reading-order queries.
ShapeRange referenceChain(ShapeRange& range, const grouping::Tolerances& tol) {
    ShapeRange result;
    while (range.Count() > 0) {
        const Shape seed = referenceFirst(range, 1, 0);
        const Box reach = grouping::boxOf(seed).grown(tol);
        ShapeRange cluster = touchingIn(range, reach);
        cluster.Add(seed);
        range.RemoveRange(cluster);
        if (range.Count() == 0) {
            result.Add(groupOrSingle(cluster));
            break;
        }
        ShapeRange frontier = cluster.Clone();
        frontier.RemoveRange(insideOf(cluster, reach));
        while (frontier.Count() > 0 && range.Count() > 0) {
            const Shape f = referenceFirst(frontier, 1, 0);
            frontier.RemoveRange(ShapeRange({f}));
            const Box fReach = grouping::boxOf(f).grown(tol);
            const ShapeRange found = touchingIn(range, fReach);
            if (found.Count() == 0) continue;
            cluster.AddRange(found);
            range.RemoveRange(found);
            ShapeRange reaching = found.Clone();
            reaching.RemoveRange(insideOf(found, fReach));
            frontier.AddRange(reaching);
        }
        result.Add(groupOrSingle(cluster));
    }
    return result;
}

ShapeRange referenceUnion(ShapeRange& range, const grouping::Tolerances& tol) {
    ShapeRange result;
    while (range.Count() > 0) {
        ShapeRange cluster;
        const Shape seed = referenceFirst(range, 1, 0);
        ShapeRange found = touchingIn(range, grouping::boxOf(seed).grown(tol));
        range.RemoveRange(found);
        cluster.AddRange(found);
        if (range.Count() == 0) {
            result.Add(groupOrSingle(cluster));
            break;
        }
        while (found.Count() > 0) {
            found = touchingIn(range, grouping::boxOf(cluster).grown(tol));
            range.RemoveRange(found);
            cluster.AddRange(found);
        }
        result.Add(cluster.Group());
    }
    return result;
}

ShapeRange referenceContainment(ShapeRange& range, const grouping::Tolerances& tol) {
    const auto q = [](double v) { return QueryNumberText(v); };
    ShapeRange result;
    while (range.Count() > 0) {
        const Shape seed = referenceFirst(range, 1, 0);
        const Box s = grouping::boxOf(seed);
        ShapeRange containers = range.FindShapes(draw::FindArgs{
            .Recursive = true,
            .Query = u"@bottom.value-"_s + q(s.Bottom + tol.Bottom) + u"<=0 and  @top.value-"_s + q(s.Top - tol.Top) +
                     u">=0 and @right.value-"_s + q(s.Right - tol.Right) + u">=0 and @left.value-"_s +
                     q(s.Left + tol.Left) + u"<=0"_s});
        containers.Add(seed);
        ShapeRange inner = insideOf(range, (containers.Count() == 1 ? s : grouping::boxOf(containers)).grown(tol));
        inner.Add(seed);
        range.RemoveRange(inner);
        result.Add(inner.Group());
    }
    return result;
}

enum class Page { CardsInRows, SquareSheet, RandomOverlapping, NestedFrames, Comb };

// The page's shapes, named by their place, in creation order.
QList<Shape> buildPage(draw::Layer layer, Page kind) {
    QList<Shape> out;
    const auto add = [&](double l, double b, double r, double t) {
        Shape s = layer.CreateRectangle(l, t, r, b);
        s.SetName(u"s"_s + QString::number(out.size()));
        out << s;
    };
    switch (kind) {
    case Page::CardsInRows:
    case Page::SquareSheet: {
        const int perRow = kind == Page::CardsInRows ? 6 : 4;
        for (int i = 0; i < 16; ++i) {
            const double l = -100 + (i % perRow) * 100.0, t = 30 - (i / perRow) * 64.0;
            add(l, t - 54, l + 90, t);
            add(l + 5, t - 15, l + 50, t - 5);
            add(l + 65, t - 25, l + 85, t - 5);
            add(l + 5, t - 46, l + 85, t - 44);
        }
        break;
    }
    case Page::RandomOverlapping: {
        QRandomGenerator rng(41);
        for (int i = 0; i < 90; ++i) {
            const double l = rng.bounded(200) * 0.25, t = rng.bounded(200) * 0.25;
            const double w = 0.5 + rng.bounded(20) * 0.25, h = 0.5 + rng.bounded(20) * 0.25;
            add(l, t - h, l + w, t);
        }
        break;
    }
    case Page::NestedFrames:
        // Frames holding texts, a frame inside a frame, shapes poking out of their frames.
        for (int i = 0; i < 6; ++i) {
            const double l = (i % 3) * 50.0, t = -(i / 3) * 40.0;
            add(l, t - 35, l + 45, t);
            add(l + 2, t - 10, l + 20, t - 2);
            add(l + 22, t - 30, l + 43, t - 12);
            add(l + 24, t - 28, l + 30, t - 14);
            add(l + 40, t - 8, l + 48, t + 2);
        }
        break;
    case Page::Comb: {
        // A row of overlapping squares, one cluster that grows a square at a time, and
        // upright lines standing exactly on the right side of the cluster's box at some
        // step: they touch the next box only.
        for (int i = 0; i < 44; ++i) add(i * 1.5, 0, i * 1.5 + 2, 2);
        for (double x : {50.0, 60.5}) {
            Shape s = layer.CreateLineSegment(x, 0.5, x, 1.5);
            s.SetName(u"s"_s + QString::number(out.size()));
            out << s;
        }
        break;
    }
    }
    return out;
}

class EnginesAtScale : public Grouping {};

} // namespace

// Each engine on each page, tolerances 0 and 1: the groups (their members and their order)
// are those of the engine's steps run with the plain reading-order queries.
TEST_F(EnginesAtScale, GroupsAreThoseOfThePlainSteps) {
    for (Page page : {Page::CardsInRows, Page::SquareSheet, Page::RandomOverlapping, Page::NestedFrames, Page::Comb})
        for (Engine engine : {Chain, Union, Containment})
            for (double t : {0.0, 1.0}) {
                const grouping::Tolerances tol{t, t, t, t};
                draw::Document plain = app.CreateDocument();
                ShapeRange input(buildPage(plain.ActiveLayer(), page));
                const ShapeRange want = engine == Chain   ? referenceChain(input, tol)
                                        : engine == Union ? referenceUnion(input, tol)
                                                          : referenceContainment(input, tol);
                draw::Document indexed = app.CreateDocument();
                const auto got = run(engine, ShapeRange(buildPage(indexed.ActiveLayer(), page)), t);
                ASSERT_TRUE(got);
                EXPECT_EQ(namesOf(*got), namesOf(want))
                    << "page " << int(page) << " engine " << int(engine) << " tolerance " << t;
                plain.Close();
                indexed.Close();
            }
}
