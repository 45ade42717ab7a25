#pragma once
// The reading order as its queries define it, run plainly on the host: the reference the
// indexed reading is compared with.
#include "automation/draw/ShapeRange.h"
#include "common/B_SortShapeRange.h"

namespace qv::test {

inline draw::Shape referenceFirst(const draw::ShapeRange& range, int order, double tolerance) {
    if (range.Count() <= 1) return range.Count() ? range.Shapes(1) : draw::Shape();
    draw::ShapeRange c = range.Clone();
    for (;;) {
        const draw::Shape seed = FindCornerShape(c, order, QStringLiteral("0.01"));
        c.RemoveRange(draw::ShapeRange({seed}));
        c = c.FindShapes(draw::FindArgs{
            .Query = ReadingOrderQuery(order, seed.LeftX(), seed.TopY(), seed.RightX(), seed.BottomY(), tolerance)});
        if (c.Count() == 0) return seed;
        if (c.Count() == 1) return c.Shapes(1);
    }
}

} // namespace qv::test
