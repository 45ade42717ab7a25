// The chain, union and containment engines of the grouping module.
#include "common/B_GroupFunctions.h"

#include "common/B_GroupFunctions_Box.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Index.h"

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

} // namespace

std::optional<ShapeRange> GroupByChainIntersection(ShapeRange& Range, double Left, double Top, double Right,
                                                   double Bottom, bool Visual) {
    if (Range.Count() == 0) return std::nullopt;
    const Tolerances tol{Left, Top, Right, Bottom};
    ShapeRange result;
    try {
        // Each cluster's frontier is read in reading order while shapes come to it and leave
        // it: one index of the boxes of every shape the engine may meet serves them all.
        ReadingOrderIndex frontierOrder(Range.items(), 1, false);
        const auto firstOf = [&](const ShapeRange& frontier) {
            return frontierOrder.usable() ? frontierOrder.first(frontier, 0) : GetFirstShapeInOrder(frontier, 1, 0);
        };
        while (Range.Count() > 0) {
            const Shape seed = GetFirstShapeInOrder(Range, 1, 0);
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
                const Shape f = firstOf(frontier);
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
        while (Range.Count() > 0) {
            ShapeRange cluster;
            const Shape seed = GetFirstShapeInOrder(Range, 1, 0);
            ShapeRange found = touching(Range, grouping::boxOf(seed).grown(tol));
            Range.RemoveRange(found);
            cluster.AddRange(found);
            if (Range.Count() == 0) {
                result.Add(groupOrSingle(cluster));
                break;
            }
            while (found.Count() > 0) {
                found = touching(Range, grouping::boxOf(cluster).grown(tol));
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
        while (Range.Count() > 0) {
            const Shape seed = GetFirstShapeInOrder(Range, 1, 0);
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
