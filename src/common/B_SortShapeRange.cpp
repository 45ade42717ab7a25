#include "common/B_SortShapeRange.h"

#include "common/B_SortShapeRange_Index.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {
// The plain decimal text of |x| (finite) into out, which holds 400 characters; answers the
// length. Engines write several numbers into every query: no allocation until the end.
int plainDecimal(double x, char* out) {
    x = std::fabs(x);
    if (x == 0) {
        out[0] = '0';
        return 1;
    }
    // "d.dddddddddddddde±X": fifteen significant digits, whatever the locale (to_chars is
    // the C locale's and far quicker than a Qt round trip for every number of a query).
    char sci[32];
    const char* end = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific, 14).ptr;
    const char* e = std::find(static_cast<const char*>(sci), end, 'e');
    char digits[16];
    int nd = 0;
    digits[nd++] = sci[0];
    for (const char* p = sci + 2; p < e; ++p) digits[nd++] = *p;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    while (nd > 1 && digits[nd - 1] == '0') --nd;
    const int before = exponent + 1; // digits in front of the point
    int n = 0;
    if (before <= 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -before; ++i) out[n++] = '0';
        for (int i = 0; i < nd; ++i) out[n++] = digits[i];
    } else if (before >= nd) {
        for (int i = 0; i < nd; ++i) out[n++] = digits[i];
        for (int i = nd; i < before; ++i) out[n++] = '0';
    } else {
        for (int i = 0; i < before; ++i) out[n++] = digits[i];
        out[n++] = '.';
        for (int i = before; i < nd; ++i) out[n++] = digits[i];
    }
    return n;
}
} // namespace

QString PlainDecimalText(double x) {
    if (!std::isfinite(x)) return QString::number(x);
    char buf[400];
    return QString::fromLatin1(buf, plainDecimal(x, buf));
}

QString QueryNumberText(double x) {
    QString out;
    AppendQueryNumberText(out, x);
    return out;
}

void AppendQueryNumberText(QString& out, double x) {
    if (!std::isfinite(x)) {
        out += (x < 0 ? u"-0"_s : u"0"_s) + PlainDecimalText(x);
        return;
    }
    char buf[404];
    int n = 0;
    if (x < 0) buf[n++] = '-';
    buf[n++] = '0';
    n += plainDecimal(x, buf + n);
    out += QLatin1StringView(buf, n);
}

double QueryNumberValue(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    char text[32];
    // A number whose shortest exact form has at most fifteen significant digits is that
    // form rounded to fifteen, which reads back as the number itself: the numbers of a
    // drawing (millimetres to a few decimals) nearly all are, and the shortest form costs a
    // fraction of a rounding to a fixed number of digits.
    const char* shortest = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific).ptr;
    int digits = 0;
    for (const char* p = text; p < shortest && *p != 'e'; ++p)
        digits += *p >= '0' && *p <= '9';
    if (digits <= 15) return x;
    // Else the text's digits are those of the scientific form with fourteen decimals.
    const char* end = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14).ptr;
    double v = 0;
    std::from_chars(text, end, v);
    return v;
}

void CheckReadingOrder(qint32 order) {
    if (order < 0 || order > 7) throw std::out_of_range("阅读顺序" + std::to_string(order) + "不在0到7之间");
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

Shape medianByArea(const ShapeRange& r) {
    const int n = r.Count();
    const Shape a = r.Shapes(1), b = r.Shapes((n + 1) / 2), c = r.Shapes(n);
    const auto area = [](const Shape& s) { return s.SizeWidth() * s.SizeHeight(); };
    const double x = area(a), y = area(b), z = area(c);
    if ((x <= y && y <= z) || (z <= y && y <= x)) return b;
    if ((y <= x && x <= z) || (z <= x && x <= y)) return a;
    return c;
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

namespace {

Shape plainFirstInOrder(const ShapeRange& Range, qint32 Order, double Tolerance) {
    // Narrowing the caller's range first and dropping the seed from the answer finds the
    // same shapes as dropping the seed from a copy first, without copying a large range.
    // The seed is the corner shape of what is left (on the order's edge, and of those the
    // one on the next edge), so the answer does not depend on the order the range holds
    // its shapes in, and a row is not walked one shape a query from its far end.
    ShapeRange candidates = Range;
    for (;;) {
        const Shape seed = FindCornerShape(candidates, Order, u"0.01"_s);
        if (seed.IsNull()) throw std::runtime_error("没有对象位于范围的边上");
        const QString query =
            narrowingQuery(Order, seed.LeftX(), seed.TopY(), seed.RightX(), seed.BottomY(), Tolerance);
        candidates = candidates.FindShapes(draw::FindArgs{.Query = query});
        candidates.RemoveRange(single(seed));
        const int left = candidates.Count();
        if (left == 0) return seed;
        if (left == 1) return candidates.Shapes(1);
    }
}

// Callers read a whole range by asking for its first shape and removing that shape (or a
// cluster around it), again and again. Each plain answer costs queries over the range's
// first row or column (a whole row of a sheet), so a range gets an index of its boxes when
// first seen, kept while the range only loses shapes between calls. A range that changed
// otherwise (a shape added, a member moved or resized) is read plainly until it has been
// seen only losing shapes again: a caller that changes its range between calls never pays
// for an index at every call.
struct DrainSlot {
    std::weak_ptr<const void> range;
    const void* key = nullptr;
    qint32 order = -1;
    quint64 others = 0; // the range's changes other than losses, when last seen
    quint64 losses = 0;
    quint64 answer = 0; // key of the last answer
    int streak = 0;
    quint64 used = 0;
    std::unique_ptr<ReadingOrderIndex> index;
};
constexpr int kDrainSlots = 4;
constexpr int kStreakBeforeIndex = 2;
thread_local DrainSlot t_drains[kDrainSlots];
thread_local quint64 t_drainClock = 0;

// A range read to its end lets go of its index.
void forgetDrain(const ShapeRange& r) {
    for (DrainSlot& s : t_drains)
        if (s.key == r.data().get()) s = DrainSlot{};
}

DrainSlot& drainSlotFor(const ShapeRange& r, qint32 order) {
    const void* key = r.data().get();
    DrainSlot* oldest = &t_drains[0];
    for (DrainSlot& s : t_drains) {
        if (s.key && s.range.expired()) s = DrainSlot{}; // its range is gone: free its index
        if (s.key == key && s.order == order) return s;
        if (s.used < oldest->used) oldest = &s;
    }
    *oldest = DrainSlot{};
    oldest->range = r.data();
    oldest->key = key;
    oldest->order = order;
    oldest->streak = -1; // not seen yet
    return *oldest;
}

} // namespace

Shape GetFirstShapeInOrder(const ShapeRange& Range, qint32 Order, double Tolerance) {
    CheckReadingOrder(Order);
    const int n = Range.Count();
    if (n <= 1) {
        forgetDrain(Range);
        return n ? Range.Shapes(1) : Shape();
    }
    DrainSlot& slot = drainSlotFor(Range, Order);
    slot.used = ++t_drainClock;
    const ShapeRange::Changes changes = Range.changes();
    const bool firstSight = slot.streak < 0;
    bool onlyLost = !firstSight && changes.all - changes.losses == slot.others;
    if (onlyLost && slot.index && slot.index->usable()) onlyLost = slot.index->sameUnit();
    if (onlyLost) {
        if (changes.losses != slot.losses) ++slot.streak;
    } else {
        slot.streak = 0;
        slot.index.reset();
    }
    if (slot.index && changes.losses != slot.losses) {
        // The index holds exactly the range's shapes while the only shape to leave is
        // each time the last answer; else each shape it meets is asked about.
        const bool answerLeft = changes.losses - slot.losses == 1 && !Range.containsKey(slot.answer);
        if (!answerLeft || !slot.index->releaseLastAnswer()) slot.index->setHeldAreTheRange(false);
    }
    if (!slot.index && (firstSight || slot.streak >= kStreakBeforeIndex)) {
        // Kept even when it cannot serve (mixed units): no second build while the drain goes on.
        slot.index = std::make_unique<ReadingOrderIndex>(Range.items(), Order, true);
        slot.index->setHeldAreTheRange(true);
    }
    Shape answer;
    if (slot.index && slot.index->usable()) answer = slot.index->first(Range, Tolerance);
    else answer = plainFirstInOrder(Range, Order, Tolerance);
    const ShapeRange::Changes after = Range.changes();
    slot.others = after.all - after.losses;
    slot.losses = after.losses;
    slot.answer = ShapeRange::keyOf(answer);
    return answer;
}

namespace {

void plainSortByArea(ShapeRange& Range) {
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
        // The median of the first, middle and last areas: no input order makes the sort
        // quadratic (the first shape as pivot did so on sorted ranges).
        const Shape pivot = medianByArea(r);
        const QString area = PlainDecimalText(pivot.SizeWidth() * pivot.SizeHeight());
        // The pivot and the shapes of its area, in the range's order: ties keep their order.
        ShapeRange equal = r.FindShapes(draw::FindArgs{.Query = u"(@width.value * @height.value - 0"_s + area +
                                                                u").abs<=0 or @com.staticid="_s +
                                                                QString::number(pivot.StaticID())});
        ShapeRange greater = r.FindShapes(draw::FindArgs{.Query = u"@width.value * @height.value> 0"_s + area});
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

// The partition queries' comparisons, on areas read once: "(a - P).abs<=0" holds within
// 1e-9 of the pivot's area P as written (absolute), "a> P" beyond a margin of 1e-9 relative
// to the larger. Where an area lies so close to either limit that the rounding of the
// product could tip it, the query itself decides for that shape.
enum class AreaClass { Greater, Equal, Smaller };

struct Areal {
    double area;
    qint32 id;
    int shape; // place in the range as it was
};

// pText: the pivot's area as written into the queries (only read when they must decide).
AreaClass classifyNear(const Areal& e, double P, const char* pText, int pLen, qint32 pivotId,
                       const QList<Shape>& shapes);

// The common case without a branch that depends on the area: the slow path only for an
// area at a margin's edge or a static id as large as the margin.
inline AreaClass classify(const Areal& e, double P, const char* pText, int pLen, qint32 pivotId,
                          const QList<Shape>& shapes) {
    const double x = e.area, d = x - P, scale = std::max(1.0, std::max(std::abs(x), std::abs(P)));
    const double err = 1e-13 * scale, ad = std::abs(d), margin = 1e-9 * scale;
    const bool plainIds = std::abs(double(pivotId)) < 1e8 && std::abs(double(e.id)) < 1e8;
    const bool equal = (plainIds && e.id == pivotId) | (ad <= 1e-9 - err);
    const bool clear = plainIds & ((ad > 1e-9 + err) | equal) & ((d > margin + err) | (d < margin - err) | equal);
    if (!clear) return classifyNear(e, P, pText, pLen, pivotId, shapes);
    return equal ? AreaClass::Equal : d > margin ? AreaClass::Greater : AreaClass::Smaller;
}

AreaClass classifyNear(const Areal& e, double P, const char* pText, int pLen, qint32 pivotId,
                       const QList<Shape>& shapes) {
    const auto holds = [&](const QString& head, const QString& tail) {
        const QString query = head + QString::fromLatin1(pText, pLen) + tail;
        return ShapeRange({shapes[e.shape]}).FindShapes(draw::FindArgs{.Query = query}).Count() == 1;
    };
    const double x = e.area, d = x - P, scale = std::max(1.0, std::max(std::abs(x), std::abs(P)));
    const double err = 1e-13 * scale;
    // "@com.staticid=" compares as numbers do, with the relative margin.
    const double di = double(e.id), dp = double(pivotId);
    bool equal = std::abs(di - dp) <= 1e-9 * std::max(1.0, std::max(std::abs(di), std::abs(dp)));
    if (!equal) {
        const double ad = std::abs(d);
        if (ad <= 1e-9 - err) equal = true;
        else if (ad <= 1e-9 + err) equal = holds(u"(@width.value * @height.value - 0"_s, u").abs<=0"_s);
    }
    if (equal) return AreaClass::Equal;
    const double margin = 1e-9 * scale;
    if (d > margin + err) return AreaClass::Greater;
    if (d < margin - err) return AreaClass::Smaller;
    return holds(u"@width.value * @height.value> 0"_s, QString()) ? AreaClass::Greater : AreaClass::Smaller;
}

} // namespace

void SortShapesByArea(ShapeRange& Range) {
    // The partitions of the query-driven sort (pivot: the median of the first, middle and
    // last areas; the larger ones, then the pivot's equals in order, then the smaller ones),
    // decided on areas read once instead of two queries over each part. Each part is
    // partitioned in place (stably, through a second buffer), so the buffer ends up in the
    // order the parts' walk would have gathered them.
    const QList<Shape> shapes = Range.items();
    const qsizetype n = shapes.size();
    if (n <= 1) return;
    std::vector<Areal> at(static_cast<size_t>(n)), spare(static_cast<size_t>(n));
    std::vector<AreaClass> kinds(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const Shape& s = shapes[i];
        at[size_t(i)] = {s.SizeWidth() * s.SizeHeight(), s.StaticID(), int(i)};
        if (!std::isfinite(at[size_t(i)].area)) return plainSortByArea(Range);
    }
    struct Part {
        size_t from, to;
    };
    std::vector<Part> pending{{0, size_t(n)}};
    while (!pending.empty()) {
        const Part p = pending.back();
        pending.pop_back();
        const size_t m = p.to - p.from;
        if (m <= 1) continue;
        const Areal &a = at[p.from], &b = at[p.from + (m + 1) / 2 - 1], &c = at[p.to - 1];
        const double x = a.area, y = b.area, z = c.area;
        const Areal& pivot = ((x <= y && y <= z) || (z <= y && y <= x))   ? b
                             : ((y <= x && x <= z) || (z <= x && x <= y)) ? a
                                                                          : c;
        // The pivot's area as the queries read it back from its text.
        char digits[400];
        const int len = plainDecimal(pivot.area, digits);
        double P = 0;
        std::from_chars(digits, digits + len, P);
        const qint32 pivotId = pivot.id;
        AreaClass* kind = &kinds[p.from];
        size_t counts[3] = {0, 0, 0};
        for (size_t k = 0; k < m; ++k) {
            kind[k] = classify(at[p.from + k], P, digits, len, pivotId, shapes);
            ++counts[int(kind[k])];
        }
        const size_t greaterEnd = p.from + counts[0], equalEnd = greaterEnd + counts[1];
        size_t next[3] = {p.from, greaterEnd, equalEnd};
        for (size_t k = 0; k < m; ++k) spare[next[int(kind[k])]++] = at[p.from + k];
        std::copy(spare.begin() + std::ptrdiff_t(p.from), spare.begin() + std::ptrdiff_t(p.to),
                  at.begin() + std::ptrdiff_t(p.from));
        // The equal part is in its final order; the others are sorted in turn.
        pending.push_back({equalEnd, p.to});
        pending.push_back({p.from, greaterEnd});
    }
    // The range holds the same shapes in the new order.
    std::vector<int> ranks(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) ranks[size_t(i)] = at[size_t(i)].shape;
    Range.reorder(ranks);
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
