// A curve's node list as element records. The model keeps a closed sub-path's closing
// segment implicit; the records spell it out, so that the list alone redraws the curve.
#include "automation/draw/Curve.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

struct Segment {
    QPointF c1, c2, end;
    bool cubic = false;
};

double length(const QPointF& v) { return std::hypot(v.x(), v.y()); }

// The kind of node where a segment ending in `in` meets one leaving along `out` (both
// pointing the way the path runs). Nodes between two lines have no handles to align.
int nodeTypeOf(const QPointF& in, bool inCubic, const QPointF& out, bool outCubic) {
    if (!inCubic && !outCubic) return NodeCusp;
    const double a = length(in), b = length(out);
    if (a <= 0 || b <= 0) return NodeCusp;
    // Relative tolerances: the points come through unit conversions.
    constexpr double tol = 1e-6;
    const double cross = in.x() * out.y() - in.y() * out.x();
    const double dot = in.x() * out.x() + in.y() * out.y();
    if (std::abs(cross) > tol * a * b || dot <= 0) return NodeCusp;
    if (inCubic && outCubic && std::abs(a - b) <= tol * std::max(a, b)) return NodeSymmetrical;
    return NodeSmooth;
}

// Direction of a segment arriving at its end, and leaving its start.
QPointF arriving(const Segment& s, const QPointF& from) { return s.end - (s.cubic ? s.c2 : from); }
QPointF leaving(const Segment& s, const QPointF& from) { return (s.cubic ? s.c1 : s.end) - from; }

void appendSubPath(QList<CurveElement>& out, const SubPathView& sp, DocNode* doc) {
    if (sp.empty()) return;
    const QPointF start = sp.point(0);
    std::vector<Segment> segs;
    segs.reserve(sp.size());
    for (size_t i = 1; i < sp.size(); ++i) {
        const PathElement e = sp[i];
        segs.push_back({e.c1, e.c2, e.p, e.cubic});
    }
    if (sp.closed() && !segs.empty() && segs.back().end != start) segs.push_back({{}, {}, start, false});

    const size_t n = segs.size();
    // from[i]: where segment i starts.
    std::vector<QPointF> from(n);
    for (size_t i = 0; i < n; ++i) from[i] = i == 0 ? start : segs[i - 1].end;
    // types[i]: node at the end of segment i; the start node of a closed sub-path is the
    // same node as its last one.
    std::vector<int> types(n, NodeCusp);
    for (size_t i = 0; i + 1 < n; ++i)
        types[i] = nodeTypeOf(arriving(segs[i], from[i]), segs[i].cubic, leaving(segs[i + 1], from[i + 1]),
                              segs[i + 1].cubic);
    const bool closed = sp.closed() && n > 0;
    int startType = NodeCusp;
    if (closed) {
        startType = nodeTypeOf(arriving(segs[n - 1], from[n - 1]), segs[n - 1].cubic, leaving(segs[0], from[0]),
                               segs[0].cubic);
        types[n - 1] = startType;
    }

    const int flags = ElementFlagValid | (closed ? ElementFlagClosed : 0);
    auto add = [&](const QPointF& p, int element, int node) {
        out << CurveElement{fromMm(doc, p.x()), fromMm(doc, p.y()), element, node, flags};
    };
    add(start, ElementStart, startType);
    for (size_t i = 0; i < n; ++i) {
        if (segs[i].cubic) {
            add(segs[i].c1, ElementControl, NodeCusp);
            add(segs[i].c2, ElementControl, NodeCusp);
            add(segs[i].end, ElementCurve, types[i]);
        } else {
            add(segs[i].end, ElementLine, types[i]);
        }
    }
}

} // namespace

QList<CurveElement> Curve::GetCurveInfo() const {
    if (!m_slot) throw HostError(u"曲线为空"_s);
    const CurveData c = m_slot->get();
    QList<CurveElement> out;
    for (const SubPathView sp : c.subPaths()) appendSubPath(out, sp, m_slot->document());
    return out;
}

} // namespace qv::draw
