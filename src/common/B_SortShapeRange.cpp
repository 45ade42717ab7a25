#include "common/B_SortShapeRange.h"

#include <QList>
#include <charconv>
#include <cmath>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;

QString PlainDecimalText(double x) {
    if (!std::isfinite(x)) return QString::number(x);
    x = std::fabs(x);
    if (x == 0) return u"0"_s;
    // "d.dddddddddddddde±X": fifteen significant digits, whatever the locale (to_chars is
    // the C locale's and far quicker than a Qt round trip for every number of a query).
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14).ptr;
    const QString e = QString::fromLatin1(buf, end - buf);
    const qsizetype at = e.indexOf(u'e');
    QString digits = e.left(1) + e.mid(2, at - 2);
    const int exponent = e.mid(at + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
    const int before = exponent + 1; // digits in front of the point
    if (before <= 0) return u"0."_s + QString(-before, u'0') + digits;
    if (before >= digits.size()) return digits + QString(before - digits.size(), u'0');
    return digits.left(before) + u'.' + digits.mid(before);
}

QString QueryNumberText(double x) {
    return (x < 0 ? u"-0"_s : u"0"_s) + PlainDecimalText(x);
}

void CheckReadingOrder(qint32 order) {
    if (order < 0 || order > 7) throw std::out_of_range("reading order " + std::to_string(order) + " is not 0 to 7");
}

namespace {

enum class Edge { Left, Top, Right, Bottom };

Edge edgeOf(qint32 order) {
    switch (order) {
    case 0:
    case 4: return Edge::Left;
    case 1:
    case 3: return Edge::Top;
    case 2:
    case 6: return Edge::Right;
    default: return Edge::Bottom;
    }
}

double rangeEdge(const ShapeRange& r, Edge e) {
    switch (e) {
    case Edge::Left: return r.LeftX();
    case Edge::Top: return r.TopY();
    case Edge::Right: return r.RightX();
    default: return r.BottomY();
    }
}

QString edgeQuery(Edge e, double at, const QString& tolerance) {
    static const char16_t* const heads[] = {u"(@left.value-", u"(@top.value-", u"(@right.value-",
                                            u"(@bottom.value-"};
    return QString::fromUtf16(heads[int(e)]) + QueryNumberText(at) + u").abs<="_s + tolerance;
}

Shape findOnEdge(const ShapeRange& r, Edge e, const QString& tolerance) {
    return r.FindShape(draw::FindArgs{.Query = edgeQuery(e, rangeEdge(r, e), tolerance)});
}

QString narrowingQuery(qint32 order, double left, double top, double right, double bottom, double t) {
    const double cx = (left + right) / 2, cy = (bottom + top) / 2;
    const auto q = [](double v) { return QueryNumberText(v); };
    switch (order) {
    case 0: return u"@left.value<="_s + q(cx) + u" and @top.value>="_s + q(top - t);
    case 1: return u"@top.value>="_s + q(cy) + u" and @left.value<="_s + q(left + t);
    case 2: return u"@right.value>="_s + q(cx) + u" and @top.value>="_s + q(top - t);
    case 3: return u"@top.value>="_s + q(cy) + u" and @right.value>="_s + q(right - t);
    case 4: return u"@left.value<="_s + q(cx) + u" and @bottom.value<="_s + q(bottom + t);
    case 5: return u"@bottom.value<="_s + q(cy) + u" and @left.value<="_s + q(left + t);
    case 6: return u"@right.value>="_s + q(cx) + u" and @bottom.value<="_s + q(bottom + t);
    default: return u"@bottom.value<="_s + q(cy) + u" and @right.value>="_s + q(right - t);
    }
}

ShapeRange single(const Shape& s) {
    ShapeRange r;
    r.Add(s);
    return r;
}

} // namespace

QString RangeEdgeQuery(qint32 Order, double Edge, const QString& Tolerance) {
    CheckReadingOrder(Order);
    return edgeQuery(edgeOf(Order), Edge, Tolerance);
}

QString ReadingOrderQuery(qint32 Order, double Left, double Top, double Right, double Bottom, double Tolerance) {
    CheckReadingOrder(Order);
    return narrowingQuery(Order, Left, Top, Right, Bottom, Tolerance);
}

Shape FindShapeOnRangeEdge(const ShapeRange& Range, qint32 Order, const QString& Tolerance) {
    CheckReadingOrder(Order);
    return findOnEdge(Range, edgeOf(Order), Tolerance);
}

Shape GetFirstShapeInOrder(const ShapeRange& Range, qint32 Order, double Tolerance) {
    CheckReadingOrder(Order);
    const int n = Range.Count();
    if (n == 0) return {};
    if (n == 1) return Range.Shapes(1);
    // Narrowing the caller's range first and dropping the seed from the answer finds the
    // same shapes as dropping the seed from a copy first, without copying a large range.
    ShapeRange candidates = Range;
    for (;;) {
        const Shape seed = FindShapeOnRangeEdge(candidates, Order, u"0.01"_s);
        if (seed.IsNull()) throw std::runtime_error("no shape lies on the range's edge");
        const QString query =
            narrowingQuery(Order, seed.LeftX(), seed.TopY(), seed.RightX(), seed.BottomY(), Tolerance);
        candidates = candidates.FindShapes(draw::FindArgs{.Query = query});
        candidates.RemoveRange(single(seed));
        const int left = candidates.Count();
        if (left == 0) return seed;
        if (left == 1) return candidates.Shapes(1);
    }
}

void SortShapesByArea(ShapeRange& Range) {
    // In-order walk over the partitions with an explicit stack: the same queries as the
    // recursive sort, without a call level per pivot on ranges that are sorted already.
    struct Part {
        ShapeRange shapes;
        bool sorted;
    };
    QList<Part> pending{{Range.Clone(), false}};
    QList<ShapeRange> done;
    while (!pending.isEmpty()) {
        Part part = pending.takeFirst();
        if (part.sorted || part.shapes.Count() <= 1) {
            done << part.shapes;
            continue;
        }
        ShapeRange& r = part.shapes;
        const Shape pivot = r.Shapes(1);
        const QString area = PlainDecimalText(pivot.SizeWidth() * pivot.SizeHeight());
        r.Remove(1);
        ShapeRange equal = single(pivot);
        ShapeRange greater = r.FindShapes(draw::FindArgs{.Query = u"@width.value * @height.value> 0"_s + area});
        equal.AddRange(r.FindShapes(draw::FindArgs{.Query = u"(@width.value * @height.value - 0"_s + area + u").abs<=0"_s}));
        greater.RemoveRange(equal);
        r.RemoveRange(greater);
        r.RemoveRange(equal);
        pending.prepend({r, false});
        pending.prepend({equal, true});
        pending.prepend({greater, false});
    }
    Range.RemoveAll();
    for (const ShapeRange& r : done) Range.AddRange(r);
}

Shape FindCornerShape(const ShapeRange& Range, qint32 Order, const QString& Tolerance) {
    if (Order < 0 || Order > 7) return {};
    static const Edge firsts[] = {Edge::Left, Edge::Top, Edge::Right, Edge::Top,
                                  Edge::Left, Edge::Bottom, Edge::Right, Edge::Bottom};
    static const Edge seconds[] = {Edge::Top, Edge::Left, Edge::Top, Edge::Right,
                                   Edge::Bottom, Edge::Left, Edge::Bottom, Edge::Right};
    const Edge first = firsts[Order];
    const ShapeRange onEdge =
        Range.FindShapes(draw::FindArgs{.Query = edgeQuery(first, rangeEdge(Range, first), Tolerance)});
    return findOnEdge(onEdge, seconds[Order], Tolerance);
}

void KeepShapesFacingLine(ShapeRange& Range, double Line, const ShapeRange& Obstacles, qint32 Order) {
    CheckReadingOrder(Order);
    const int n = Obstacles.Count();
    const auto q = [](double v) { return QueryNumberText(v); };
    ShapeRange blocked;
    for (const Shape& x : Range.items()) {
        const double left = x.LeftX(), top = x.TopY(), right = x.RightX(), bottom = x.BottomY();
        QString query;
        switch (Order) {
        case 0:
        case 4:
            query = u"@bottom.value-"_s + q(top) + u">=0 or @top.value-"_s + q(bottom) + u"<=0 or @right.value-"_s +
                    q(Line) + u"<=0 or @left.value-"_s + q(left) + u">=0"_s;
            break;
        case 1:
        case 3:
            query = u"@bottom.value-"_s + q(Line) + u">=0 or @top.value-"_s + q(top) + u"<=0 or @right.value-"_s +
                    q(left) + u"<=0 or @left.value-"_s + q(right) + u">=0"_s;
            break;
        case 2:
        case 6:
            query = u"@bottom.value-"_s + q(top) + u">=0 or @top.value-"_s + q(bottom) + u"<=0 or @right.value-"_s +
                    q(right) + u"<=0 or @left.value-"_s + q(Line) + u">=0"_s;
            break;
        default:
            query = u"@bottom.value-"_s + q(bottom) + u">=0 or @top.value-"_s + q(Line) + u"<=0 or @right.value-"_s +
                    q(left) + u"<=0 or @left.value-"_s + q(right) + u">=0"_s;
            break;
        }
        if (Obstacles.FindShapes(draw::FindArgs{.Query = query}).Count() < n) blocked.Add(x);
    }
    Range.RemoveRange(blocked);
}

} // namespace qv
