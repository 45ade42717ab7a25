/*
 * Curve and SubPath are handles over a shared CurveSlot. Each read goes through the slot's read or
 * get, and each change goes through one edit call. Coordinates are turned into millimetres on the
 * way in (mm) and back into the document's unit on the way out (u). A SubPath holds a zero-based
 * index into its curve's sub-paths, and that index is checked again on every access. Lengths,
 * boxes and points along a path come from the painter path that curvePath builds, except that
 * straight sub-paths are walked directly. WeldWith returns a new free slot tied to the same
 * document.
 */
#include "automation/draw/Curve.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
// Throws on an empty handle and hands the pointer back, so a call can chain as
// need(m_slot)->edit(...).
const std::shared_ptr<CurveSlot>& need(const std::shared_ptr<CurveSlot>& s) {
    if (!s) throw HostError(u"曲线为空"_s);
    return s;
}
// u turns millimetres into the slot's document unit, and mm turns a document-unit value into
// millimetres.
double u(const std::shared_ptr<CurveSlot>& s, double mm) { return fromMm(s->document(), mm); }
double mm(const std::shared_ptr<CurveSlot>& s, double v) { return toMm(s->document(), v); }

// Each of left, top, width and height is converted on its own, so the Rect keeps its
// left/top/width/height form in document units.
Rect rectOf(const std::shared_ptr<CurveSlot>& s, const QRectF& b) {
    return Rect(u(s, b.left()), u(s, b.top()), u(s, b.width()), u(s, b.height()));
}

// Valid indices are 0 to count − 1: with two sub-paths, index 2 or −1 throws.
void needSubPath(const CurveData& c, int index) {
    if (index < 0 || index >= int(c.subPaths().size())) throw HostError(u"子路径不存在"_s);
}

// The index is checked first, then the view is returned by value.
SubPathView subPathAt(const CurveData& c, int index) {
    needSubPath(c, index);
    return c.subPaths()[size_t(index)];
}

double pathLength(const QPainterPath& p) { return p.length(); }
} // namespace

// The start point is converted before the edit. The index that startSubPath reports becomes the
// handle's index, so the SubPath works on this curve's own slot.
SubPath Curve::CreateSubPath(double x, double y) {
    const QPointF start(mm(need(m_slot), x), mm(m_slot, y));
    int index = 0;
    m_slot->edit([&](CurveData& c) { index = int(c.startSubPath(start)); });
    return SubPath(m_slot, index);
}

// One edit holds the whole batch, so thousands of quads make a single change. Storage is reserved
// once before the loop, and each corner is converted to millimetres as it is appended.
void Curve::AppendQuads(const std::vector<CurveQuad>& quads) {
    need(m_slot)->edit([&](CurveData& c) {
        c.reserve(quads.size(), 2 * quads.size());
        for (const CurveQuad& q : quads)
            c.appendQuad(mm(m_slot, q.x1), mm(m_slot, q.y1), mm(m_slot, q.x2), mm(m_slot, q.y2));
    });
}

// The count is taken first, and handles 0 … n − 1 are made from it. A handle stores only an index,
// so it refers to whatever sub-path sits at that index when it is used.
Collection<SubPath> Curve::SubPaths() const {
    QList<SubPath> out;
    const int n = SubPathCount();
    for (int i = 0; i < n; ++i) out << SubPath(m_slot, i);
    return Collection<SubPath>(out);
}

int Curve::SubPathCount() const {
    int n = 0;
    need(m_slot)->read([&](const CurveData& c) { n = int(c.subPaths().size()); });
    return n;
}

// The points of all sub-paths are flattened into one list in sub-path order. Each carries whether
// the segment ending at it is cubic.
Collection<CurveNode> Curve::Nodes() const {
    QList<CurveNode> out;
    need(m_slot)->read([&](const CurveData& c) {
        for (const SubPathView sp : c.subPaths())
            for (size_t i = 0; i < sp.size(); ++i)
                out << CurveNode{u(m_slot, sp.point(i).x()), u(m_slot, sp.point(i).y()), sp.cubic(i)};
    });
    return Collection<CurveNode>(out);
}

int Curve::NodeCount() const {
    int n = 0;
    need(m_slot)->read([&](const CurveData& c) { n = int(c.nodeCount()); });
    return n;
}

bool Curve::Closed() const {
    bool closed = false;
    need(m_slot)->read([&](const CurveData& c) { closed = c.allClosed(); });
    return closed;
}

// The bounding rectangle of the painter path built from a copy of the data, in millimetres,
// converted to document units.
Rect Curve::BoundingBox() const { return rectOf(m_slot, curvePath(need(m_slot)->get()).boundingRect()); }
double Curve::Length() const { return u(m_slot, pathLength(curvePath(need(m_slot)->get()))); }

// The other curve's data is copied into a local before this slot is edited, so appending a curve
// to itself appends its sub-paths as they were before the call.
void Curve::AppendCurve(const Curve& other) {
    const CurveData o = need(other.m_slot)->get();
    need(m_slot)->edit([&](CurveData& c) { c.append(o); });
}

// Closed sub-paths of both curves are merged by a painter-path union. The open ones from both
// curves are then appended unchanged after the merged outline.
Curve Curve::WeldWith(const Curve& other) const {
    // Closed sub-paths join as areas; open ones (lines) stay as they are, as the weld of
    // open curves keeps them.
    CurveData closedA, closedB, open;
    // Both handles are checked before either slot is read.
    need(m_slot), need(other.m_slot);
    const CurveData a = m_slot->get(), b = other.m_slot->get();
    // Closed sub-paths go into a bucket for each curve, while open ones from both curves share one
    // bucket.
    for (const SubPathView sp : a.subPaths()) (sp.closed() ? closedA : open).append(sp);
    for (const SubPathView sp : b.subPaths()) (sp.closed() ? closedB : open).append(sp);
    QPainterPath pa = curvePath(closedA), pb = curvePath(closedB);
    // Winding fill makes overlapping closed sub-paths within one curve count as inside, instead of
    // leaving odd-even holes before the union.
    pa.setFillRule(Qt::WindingFill);
    pb.setFillRule(Qt::WindingFill);
    CurveData result;
    // The union runs only when at least one closed sub-path exists; otherwise the result holds
    // just the open sub-paths.
    if (!closedA.subPaths().empty() || !closedB.subPaths().empty())
        result = curveFromPath(pa.united(pb).simplified());
    result.append(open);
    // The new free slot keeps a shared reference to this curve's document when it has one, so its
    // unit conversions match.
    auto out = std::make_shared<FreeCurveSlot>();
    if (DocNode* d = m_slot->document()) out->doc = d->shared_from_this();
    out->value = Cow<CurveData>(std::move(result));
    return Curve(out);
}

// Returned in millimetres, with no unit conversion.
QPainterPath Curve::path() const { return curvePath(need(m_slot)->get()); }

// The point is converted before the edit. The index is checked inside the edit because the curve
// may have lost sub-paths since the handle was made.
void SubPath::AppendLineSegment(double x, double y) {
    const QPointF p(mm(need(m_slot), x), mm(m_slot, y));
    m_slot->edit([&](CurveData& c) {
        needSubPath(c, m_index);
        c.appendNode(size_t(m_index), {{}, {}, p, false});
    });
}

void SubPath::AppendCurveSegment(double x, double y, double c1x, double c1y, double c2x, double c2y) {
    const QPointF c1(mm(need(m_slot), c1x), mm(m_slot, c1y)), c2(mm(m_slot, c2x), mm(m_slot, c2y)),
        p(mm(m_slot, x), mm(m_slot, y));
    m_slot->edit([&](CurveData& c) {
        needSubPath(c, m_index);
        c.appendNode(size_t(m_index), {c1, c2, p, true});
    });
}

bool SubPath::Closed() const {
    bool closed = false;
    need(m_slot)->read([&](const CurveData& c) { closed = subPathAt(c, m_index).closed(); });
    return closed;
}

void SubPath::SetClosed(bool closed) {
    need(m_slot)->edit([&](CurveData& c) {
        needSubPath(c, m_index);
        c.setClosed(size_t(m_index), closed);
    });
}

int SubPath::NodeCount() const {
    int n = 0;
    need(m_slot)->read([&](const CurveData& c) { n = int(subPathAt(c, m_index).size()); });
    return n;
}

namespace {
// A single sub-path is copied into a fresh CurveData so that Qt measures it alone.
QPainterPath onePath(const std::shared_ptr<CurveSlot>& s, int index) {
    CurveData one;
    need(s)->read([&](const CurveData& c) { one.append(subPathAt(c, index)); });
    return curvePath(one);
}

// The first point of a sub-path, millimetres; (0, 0) for one without points.
QPointF startOf(const std::shared_ptr<CurveSlot>& s, int index) {
    QPointF p;
    need(s)->read([&](const CurveData& c) {
        const SubPathView sp = subPathAt(c, index);
        if (!sp.empty()) p = sp.point(0);
    });
    return p;
}
} // namespace

Rect SubPath::BoundingBox() const { return rectOf(m_slot, onePath(m_slot, m_index).boundingRect()); }
double SubPath::Length() const { return u(m_slot, pathLength(onePath(m_slot, m_index))); }
double SubPath::StartX() const { return u(m_slot, startOf(m_slot, m_index).x()); }
double SubPath::StartY() const { return u(m_slot, startOf(m_slot, m_index).y()); }

namespace {
// Qt's percentages follow the Bézier parameter, not the length: percentAtLength maps an
// arc length onto them.
double fractionAt(const std::shared_ptr<CurveSlot>& s, const QPainterPath& path, double offset, bool relative) {
    // A relative offset scales the path length, so 0.5 on a 40 mm path gives 20 mm; an absolute
    // offset is converted from document units. Zero or less maps to 0, and reaching the length
    // maps to 1. The clamp guards Qt's result against rounding.
    if (!std::isfinite(offset)) throw HostError(u"偏移量不是数字"_s);
    const double length = path.length();
    const double along = relative ? offset * length : mm(s, offset);
    if (length <= 0 || along <= 0) return 0;
    if (along >= length) return 1;
    return std::clamp(path.percentAtLength(along), 0.0, 1.0);
}
} // namespace

namespace {
// The point and the direction of travel at an offset along a sub-path of straight
// segments, walked directly (millimetres); false when a segment is a Bézier, which the
// painter path measures. Copies laid along paths ask for thousands of points of the
// sides of rectangles and polygons.
bool alongStraight(const std::shared_ptr<CurveSlot>& s, int index, double offset, bool relative, QPointF& at,
                   QPointF& dir) {
    // Falls back to the painter path when any node is cubic or the sub-path has fewer than two
    // points.
    bool straight = true;
    need(s)->read([&](const CurveData& c) {
        const SubPathView sp = subPathAt(c, index);
        for (size_t i = 0; i < sp.size(); ++i) straight = straight && !sp.cubic(i);
        if (!straight || sp.size() < 2) {
            straight = false;
            return;
        }
        const size_t n = sp.size() + (sp.closed() ? 1 : 0); // points, the closing one repeated
        auto point = [&](size_t i) { return i < sp.size() ? sp.point(i) : sp.point(0); };
        double total = 0;
        // For a closed 10 mm square, the four points become n = 5 and total = 40.
        for (size_t i = 1; i < n; ++i) total += QLineF(point(i - 1), point(i)).length();
        double along = relative ? offset * total : mm(s, offset);
        // The clamp makes offsets beyond either end land on the end points.
        along = std::clamp(along, 0.0, total);
        // The last segment with a length is the direction at the very end.
        for (size_t i = 1; i < n; ++i) {
            const QLineF seg(point(i - 1), point(i));
            const double l = seg.length();
            // Zero-length segments are skipped, so the direction never divides by zero.
            if (l <= 0) continue;
            // Past this segment's end, the point is its end. When the loop runs out, the last
            // segment with length therefore gives the end point and the direction. On the square,
            // along 25 passes two sides (left 5) and lands at the middle of the third side.
            at = seg.pointAt(std::min(along / l, 1.0));
            dir = (seg.p2() - seg.p1()) / l;
            if (along <= l) return;
            along -= l;
        }
        // When all points coincide, every segment was skipped, so the start point and +x are set
        // here.
        if (total <= 0) at = sp.point(0), dir = QPointF(1, 0);
    });
    return straight;
}
} // namespace

void SubPath::GetPointPositionAt(double& x, double& y, double offset, bool relative) const {
    if (!std::isfinite(offset)) throw HostError(u"偏移量不是数字"_s);
    QPointF at, dir;
    if (!alongStraight(m_slot, m_index, offset, relative, at, dir)) {
        const QPainterPath path = onePath(m_slot, m_index);
        // A painter path with fewer than two elements has nothing to measure, so the start point
        // is used.
        at = path.elementCount() < 2 ? startOf(m_slot, m_index)
                                     : path.pointAtPercent(fractionAt(m_slot, path, offset, relative));
    }
    x = u(m_slot, at.x());
    y = u(m_slot, at.y());
}

double SubPath::GetPerpendicularAt(double offset, bool relative) const {
    if (!std::isfinite(offset)) throw HostError(u"偏移量不是数字"_s);
    QPointF at, dir;
    double tangent = 0;
    if (alongStraight(m_slot, m_index, offset, relative, at, dir)) {
        // With a direction of (0, 1) the tangent is 90, so the result is 180.
        tangent = std::atan2(dir.y(), dir.x()) * 180 / M_PI;
    } else {
        const QPainterPath path = onePath(m_slot, m_index);
        // A sub-path with nothing to measure reports 90, which is the normal of a tangent along
        // +x.
        if (path.elementCount() < 2) return 90;
        // Qt measures its angles with y pointing down; the document's y points up.
        tangent = -path.angleAtPercent(fractionAt(m_slot, path, offset, relative));
    }
    // fmod keeps the sign, so a tangent of −135 gives −45, which then becomes 315.
    double a = std::fmod(tangent + 90, 360.0);
    if (a < 0) a += 360;
    return a;
}

namespace {
double cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }
double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

// Where two segments meet: crossing, an end on the other segment, or a collinear overlap
// (its first point). False when they do not meet.
bool segmentsMeet(const QPointF& p1, const QPointF& p2, const QPointF& q1, const QPointF& q2, QPointF& at) {
    const QPointF r = p2 - p1, s = q2 - q1, qp = q1 - p1;
    // The tolerance scales with the square of the largest coordinate span, because a cross product
    // is a product of two lengths. The 1e-12 floor keeps it above zero for tiny segments.
    const double len = std::max({std::abs(r.x()), std::abs(r.y()), std::abs(s.x()), std::abs(s.y()), 1e-12});
    const double eps = 1e-9 * len * len;
    const double d = cross(r, s);
    if (std::abs(d) > eps) {
        // t is the fraction along p and u the fraction along q. With p from (0,0) to (2,0) and q
        // from (1,−1) to (1,1), d = 4 and t = u = 0.5, so they meet at (1,0).
        const double t = cross(qp, s) / d, u = cross(qp, r) / d;
        const double tol = 1e-9;
        if (t < -tol || t > 1 + tol || u < -tol || u > 1 + tol) return false;
        at = p1 + t * r;
        return true;
    }
    if (std::abs(cross(qp, r)) > eps) return false; // parallel, apart
    const double rr = dot(r, r);
    // When p has zero length, no meeting is reported here.
    if (rr <= 0) return false;
    // Both ends of q are projected onto p as fractions of p. They overlap when that interval meets
    // 0..1, and the start of the overlap, clamped to p1, is reported.
    double t0 = dot(qp, r) / rr, t1 = dot(q2 - p1, r) / rr;
    if (t0 > t1) std::swap(t0, t1);
    if (t1 < -1e-9 || t0 > 1 + 1e-9) return false;
    at = p1 + std::max(0.0, t0) * r;
    return true;
}
} // namespace

// Both sub-paths are flattened into polygons. Pairs whose bounding boxes are apart are skipped,
// and every segment pair of the rest is tested. Points are not merged, and they are converted with
// this curve's document even for the other curve.
Collection<CrossPoint> SubPath::GetIntersections(const SubPath& other) const {
    QList<CrossPoint> out;
    const QList<QPolygonF> as = onePath(m_slot, m_index).toSubpathPolygons();
    const QList<QPolygonF> bs = onePath(other.m_slot, other.m_index).toSubpathPolygons();
    for (const QPolygonF& a : as)
        for (const QPolygonF& b : bs) {
            const QRectF ba = a.boundingRect(), bb = b.boundingRect();
            if (ba.right() < bb.left() || bb.right() < ba.left() || ba.bottom() < bb.top() || bb.bottom() < ba.top())
                continue;
            for (qsizetype i = 0; i + 1 < a.size(); ++i)
                for (qsizetype j = 0; j + 1 < b.size(); ++j) {
                    QPointF p;
                    if (segmentsMeet(a[i], a[i + 1], b[j], b[j + 1], p))
                        out << CrossPoint{u(m_slot, p.x()), u(m_slot, p.y())};
                }
        }
    return Collection<CrossPoint>(out);
}

} // namespace qv::draw
