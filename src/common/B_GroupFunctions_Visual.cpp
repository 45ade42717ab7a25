// The visual split: one cluster of overlapping boxes into the groups whose outlines
// really cross or nest.
#include "common/B_GroupFunctions.h"

#include "common/B_SortShapeRange.h"

#include <QList>
#include <vector>

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {

struct Cluster {
    ShapeRange shapes;
    draw::Curve outline;
};

double area(const draw::Rect& r) { return r.Width() * r.Height(); }

bool within(const draw::Rect& small, const draw::Rect& large) {
    return small.Left() >= large.Left() && small.Top() <= large.Top() && small.Right() <= large.Right() &&
           small.Bottom() >= large.Bottom();
}

// Closed rectangles meet when they share a point; an outline of no width or height (a
// straight line) still has a box that meets the others it crosses.
bool meets(const draw::Rect& a, const draw::Rect& b) {
    return a.Left() <= b.Right() && b.Left() <= a.Right() && a.Bottom() <= b.Top() && b.Bottom() <= a.Top();
}

bool belongTogether(const Cluster& a, const Cluster& f) {
    const draw::Rect ba = a.outline.BoundingBox(), bf = f.outline.BoundingBox();
    const bool aLarger = area(ba) >= area(bf);
    if (aLarger ? within(bf, ba) : within(ba, bf)) return true;
    return meets(ba, bf) && CurvesIntersect(a.outline, f.outline);
}

} // namespace

std::optional<ShapeRange> SplitByVisualIntersection(ShapeRange& Range) {
    if (Range.Count() == 0) return std::nullopt;
    std::vector<Cluster> clusters;
    QList<Shape> inOrder;
    while (Range.Count() > 0) {
        const Shape s = GetFirstShapeInOrder(Range, 1, 0);
        Range.RemoveRange(ShapeRange({s}));
        inOrder << s;
        clusters.push_back({ShapeRange({s}), GetOutlineCurve(s)});
    }
    for (const Shape& s : inOrder) Range.Add(s);

    // Positions of the clusters still present, in reading order.
    QList<int> present;
    for (int k = 0; k < int(clusters.size()); ++k) present << k;
    int i = 0;
    while (i < present.size() - 1) {
        int merged = -1;
        for (int p = present.size() - 1; p >= 0; --p) {
            if (p == i) continue;
            if (belongTogether(clusters[size_t(present[i])], clusters[size_t(present[p])])) {
                merged = p;
                break;
            }
        }
        if (merged < 0) {
            ++i;
            continue;
        }
        Cluster& a = clusters[size_t(present[i])];
        const Cluster& f = clusters[size_t(present[merged])];
        a.outline = a.outline.WeldWith(f.outline);
        a.shapes.AddRange(f.shapes);
        // The cursor keeps its position: when f stood before it, that position now holds
        // the cluster after a.
        present.removeAt(merged);
    }

    ShapeRange result;
    for (int k : present) result.Add(clusters[size_t(k)].shapes.Group());
    return result;
}

} // namespace qv
