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

namespace qv::test {

// The sort by area as its two partition queries define it, run plainly on the host.
inline void referenceSortByArea(draw::ShapeRange& range) {
    struct Part {
        draw::ShapeRange shapes;
        bool sorted;
    };
    QList<Part> pending{{range.Clone(), false}};
    QList<draw::ShapeRange> done;
    while (!pending.isEmpty()) {
        Part part = pending.takeFirst();
        if (part.sorted || part.shapes.Count() <= 1) {
            done << part.shapes;
            continue;
        }
        draw::ShapeRange& r = part.shapes;
        const int n = r.Count();
        const draw::Shape a = r.Shapes(1), b = r.Shapes((n + 1) / 2), c = r.Shapes(n);
        const auto area = [](const draw::Shape& s) { return s.SizeWidth() * s.SizeHeight(); };
        const double x = area(a), y = area(b), z = area(c);
        const draw::Shape pivot = ((x <= y && y <= z) || (z <= y && y <= x))   ? b
                                  : ((y <= x && x <= z) || (z <= x && x <= y)) ? a
                                                                               : c;
        const QString text = PlainDecimalText(area(pivot));
        draw::ShapeRange equal = r.FindShapes(draw::FindArgs{
            .Query = QStringLiteral("(@width.value * @height.value - 0") + text + QStringLiteral(").abs<=0 or @com.staticid=") +
                     QString::number(pivot.StaticID())});
        draw::ShapeRange greater =
            r.FindShapes(draw::FindArgs{.Query = QStringLiteral("@width.value * @height.value> 0") + text});
        greater.RemoveRange(equal);
        r.RemoveRange(greater);
        r.RemoveRange(equal);
        pending.prepend({r, false});
        pending.prepend({equal, true});
        pending.prepend({greater, false});
    }
    range.RemoveAll();
    for (const draw::ShapeRange& r : done) range.AddRange(r);
}

} // namespace qv::test
