// The chain, union and containment engines of the grouping module.
#include "common/B_GroupFunctions.h"

#include "common/B_GroupFunctions_Box.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Index.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;
using grouping::Box;
using grouping::Tolerances;

namespace {

ShapeRange touching(const ShapeRange& r, const Box& b) { return FindShapesInBox(r, b.Left, b.Top, b.Right, b.Bottom, true); }
ShapeRange inside(const ShapeRange& r, const Box& b) { return FindShapesInBox(r, b.Left, b.Top, b.Right, b.Bottom, false); }

// A cluster of several shapes becomes a group; a lone shape stays as it is.
Shape groupOrSingle(ShapeRange& cluster) { return cluster.Count() > 1 ? cluster.Group() : cluster.Shapes(1); }

void addSplit(ShapeRange& result, ShapeRange& cluster) {
    if (const auto parts = SplitByVisualIntersection(cluster)) result.AddRange(*parts);
}

// The engine's range is read in reading order while the engine only takes shapes out of
// it: the boxes are read once and each seed costs a few walks down the index.
Shape firstIn(ReadingOrderIndex& index, const ShapeRange& r) {
    return index.usable() ? index.first(r, 0) : GetFirstShapeInOrder(r, 1, 0);
}

// A union cluster's box grows by a ring at each step; once the cluster is large, asking
// for everything touching the whole box again reads the whole box (a large part of the
// page) to find the few shapes in the new ring.
constexpr int kWideCluster = 32;

// touching(r, box), where every shape of r that touched `before` has been taken out of r:
// what is left of r can only touch box across a ring between before's sides and box's.
// Four strips along before's sides (reaching a little inside them, beyond any rounding of
// the query's numbers or its fuzzy comparison) find every such shape; the query on box then
// decides among them, in r's order, exactly as on the whole range.
ShapeRange touchingBeyond(const ShapeRange& r, const Box& box, const Box& before) {
    const auto in = [](double c) { return 1e-6 * std::max(1.0, std::abs(c)); };
    const Box strips[4] = {
        {box.Left, box.Top, before.Left + in(before.Left), box.Bottom},
        {before.Right - in(before.Right), box.Top, box.Right, box.Bottom},
        {box.Left, box.Top, box.Right, before.Top - in(before.Top)},
        {box.Left, before.Bottom + in(before.Bottom), box.Right, box.Bottom},
    };
    QList<Shape> near;
    QSet<const void*> seen;
    for (const Box& strip : strips)
        for (const Shape& s : touching(r, strip).items())
            if (!seen.contains(s.node().get())) {
                seen.insert(s.node().get());
                near << s;
            }
    if (near.isEmpty()) return {};
    std::vector<std::pair<int, int>> byRank;
    byRank.reserve(size_t(near.size()));
    for (qsizetype i = 0; i < near.size(); ++i) byRank.emplace_back(r.IndexOf(near[i]), int(i));
    std::sort(byRank.begin(), byRank.end());
    QList<Shape> ordered;
    ordered.reserve(near.size());
    for (const auto& [rank, i] : byRank) ordered << near[i];
    return touching(ShapeRange(ordered), box);
}

} // namespace

std::optional<ShapeRange> GroupByChainIntersection(ShapeRange& Range, double Left, double Top, double Right,
                                                   double Bottom, bool Visual) {
    if (Range.Count() == 0) return std::nullopt;
    const Tolerances tol{Left, Top, Right, Bottom};
    ShapeRange result;
    try {
        // Each cluster's frontier is read in reading order too, while shapes come to it and
        // leave it: one more index over the same boxes serves every cluster.
        ReadingOrderIndex seeds(Range.items(), 1, true);
        ReadingOrderIndex frontierOrder(seeds, false);
        while (Range.Count() > 0) {
            const Shape seed = firstIn(seeds, Range);
            const Box reach = grouping::boxOf(seed).grown(tol);
            ShapeRange cluster = touching(Range, reach);
            cluster.Add(seed);
            Range.RemoveRange(cluster);
            if (Range.Count() == 0) {
                result.Add(groupOrSingle(cluster));
                break;
            }
            // Members lying inside the reach of the shape that brought them in add nothing
            // beyond it; the others reach further with their own grown boxes.
            ShapeRange frontier = cluster.Clone();
            frontier.RemoveRange(inside(cluster, reach));
            const QList<Shape> start = frontier.items();
            for (const Shape& s : start) frontierOrder.hold(s);
            while (frontier.Count() > 0 && Range.Count() > 0) {
                const Shape f = firstIn(frontierOrder, frontier);
                frontier.RemoveRange(ShapeRange({f}));
                frontierOrder.release(f);
                const Box fReach = grouping::boxOf(f).grown(tol);
                const ShapeRange found = touching(Range, fReach);
                if (found.Count() == 0) continue;
                cluster.AddRange(found);
                Range.RemoveRange(found);
                ShapeRange reaching = found.Clone();
                reaching.RemoveRange(inside(found, fReach));
                frontier.AddRange(reaching);
                const QList<Shape> more = reaching.items();
                for (const Shape& s : more) frontierOrder.hold(s);
            }
            const QList<Shape> left = frontier.items();
            for (const Shape& s : left) frontierOrder.release(s);
            if (Visual) addSplit(result, cluster);
            else result.Add(groupOrSingle(cluster));
        }
    } catch (...) {
        // Stop here: what is grouped stays grouped, the rest stays loose.
    }
    return result;
}

std::optional<ShapeRange> GroupByUnionIntersection(ShapeRange& Range, double Left, double Top, double Right,
                                                   double Bottom, bool Visual) {
    if (Range.Count() == 0) return std::nullopt;
    const Tolerances tol{Left, Top, Right, Bottom};
    ShapeRange result;
    try {
        ReadingOrderIndex seeds(Range.items(), 1, true);
        while (Range.Count() > 0) {
            ShapeRange cluster;
            const Shape seed = firstIn(seeds, Range);
            Box asked = grouping::boxOf(seed).grown(tol);
            ShapeRange found = touching(Range, asked);
            Range.RemoveRange(found);
            cluster.AddRange(found);
            if (Range.Count() == 0) {
                result.Add(groupOrSingle(cluster));
                break;
            }
            while (found.Count() > 0) {
                const Box grown = grouping::boxOf(cluster).grown(tol);
                found = cluster.Count() < kWideCluster ? touching(Range, grown) : touchingBeyond(Range, grown, asked);
                asked = grown;
                Range.RemoveRange(found);
                cluster.AddRange(found);
            }
            // A seed its own box query cannot find leaves the cluster empty, and grouping
            // nothing fails: the engine stops there.
            if (Visual) addSplit(result, cluster);
            else result.Add(cluster.Group());
        }
    } catch (...) {
    }
    return result;
}

std::optional<ShapeRange> GroupByContainment(ShapeRange& Range, double Left, double Top, double Right, double Bottom,
                                             bool Visual) {
    if (Range.Count() == 0) return std::nullopt;
    const Tolerances tol{Left, Top, Right, Bottom};
    const auto q = [](double v) { return QueryNumberText(v); };
    ShapeRange result;
    try {
        ReadingOrderIndex seeds(Range.items(), 1, true);
        while (Range.Count() > 0) {
            const Shape seed = firstIn(seeds, Range);
            const Box s = grouping::boxOf(seed);
            const QString query = u"@bottom.value-"_s + q(s.Bottom + Bottom) + u"<=0 and  @top.value-"_s +
                                  q(s.Top - Top) + u">=0 and @right.value-"_s + q(s.Right - Right) +
                                  u">=0 and @left.value-"_s + q(s.Left + Left) + u"<=0"_s;
            ShapeRange containers = Range.FindShapes(draw::FindArgs{.Recursive = true, .Query = query});
            containers.Add(seed);
            if (containers.Count() == 1) {
                ShapeRange inner = inside(Range, s.grown(tol));
                inner.Add(seed);
                Range.RemoveRange(inner);
                result.Add(inner.Group());
                continue;
            }
            ShapeRange inner = inside(Range, grouping::boxOf(containers).grown(tol));
            inner.Add(seed);
            Range.RemoveRange(inner);
            if (Visual) addSplit(result, inner);
            else result.Add(inner.Group());
        }
    } catch (...) {
    }
    return result;
}

} // namespace qv
