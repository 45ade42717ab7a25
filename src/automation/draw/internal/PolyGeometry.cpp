#include "automation/draw/internal/PolyGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::draw::internal {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

double distanceToLine(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    if (len2 <= 0) return std::hypot(p.x() - a.x(), p.y() - a.y());
    double t = ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * d.x()), p.y() - (a.y() + t * d.y()));
}

// A Bézier's control points within the tolerance of its chord keep the whole segment
// within it (the curve lies in the control points' hull).
void flattenCubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double tol, int depth,
                  std::vector<QPointF>& out) {
    if (depth >= 18 || (distanceToLine(c1, p0, p3) <= tol && distanceToLine(c2, p0, p3) <= tol)) {
        out.push_back(p3);
        return;
    }
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF ab = (a + b) / 2, bc = (b + c) / 2, m = (ab + bc) / 2;
    flattenCubic(p0, a, ab, m, tol, depth + 1, out);
    flattenCubic(m, bc, c, p3, tol, depth + 1, out);
}

inline cInt grid(double mm) { return cInt(std::llround(mm * kGridPerMm)); }

ClipperLib::JoinType joinOf(int corner) {
    switch (corner) {
    case CornerRound: return ClipperLib::jtRound;
    case CornerBevel: return ClipperLib::jtSquare;
    default: return ClipperLib::jtMiter;
    }
}

// The engine's mitre limit is the longest mitre in offsets; a corner of angle a has a
// mitre of 1 / sin(a / 2) offsets.
double mitreRatio(double limitDegrees) {
    const double a = std::clamp(limitDegrees, 1.0, 179.0) * std::numbers::pi / 180.0;
    return 1.0 / std::sin(a / 2);
}

// Arc tolerance in grid units: round joins and caps within the flatness.
constexpr double kArcTolerance = kFlatness * kGridPerMm;

void addPiece(std::vector<QPointF> pts, Area& out) {
    Path p = toGrid(pts);
    if (p.size() < 3) return;
    if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
    out.push_back(std::move(p));
}

// The pen of width 2·d along closed rings with bevelled corners: a band along each edge
// and, at each node, the triangle either side that fills the corner's outer gap.
Area bevelPen(const Area& rings, double d) {
    Area pieces;
    for (const Path& ring : rings) {
        const std::vector<QPointF> pts = fromGrid(ring);
        const size_t n = pts.size();
        if (n < 2) continue;
        std::vector<QPointF> normals(n);
        for (size_t i = 0; i < n; ++i) {
            const QPointF e = pts[(i + 1) % n] - pts[i];
            const double len = std::hypot(e.x(), e.y());
            normals[i] = len > 0 ? QPointF(-e.y() / len, e.x() / len) : QPointF();
        }
        for (size_t i = 0; i < n; ++i) {
            const QPointF& a = pts[i];
            const QPointF& b = pts[(i + 1) % n];
            const QPointF nd = normals[i] * d;
            if (nd.isNull()) continue;
            addPiece({a + nd, b + nd, b - nd, a - nd}, pieces);
            const QPointF prev = normals[(i + n - 1) % n] * d;
            if (prev.isNull()) continue;
            addPiece({a, a + prev, a + nd}, pieces);
            addPiece({a, a - prev, a - nd}, pieces);
        }
    }
    Area out;
    ClipperLib::Clipper c;
    c.AddPaths(pieces, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Area clip(ClipperLib::ClipType type, const Area& a, const Area& b) {
    Area out;
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

} // namespace

std::vector<FlatPath> flattenPath(const QPainterPath& path, double tolerance) {
    std::vector<FlatPath> out;
    auto finish = [&] {
        if (out.empty()) return;
        FlatPath& f = out.back();
        if (f.points.size() >= 3 && f.points.front() == f.points.back()) {
            f.closed = true;
            f.points.pop_back();
        }
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || out.empty()) {
            finish();
            out.emplace_back();
            out.back().points.push_back(QPointF(e.x, e.y));
            if (e.isMoveTo()) continue;
        }
        std::vector<QPointF>& pts = out.back().points;
        if (e.isLineTo()) {
            if (QPointF(e.x, e.y) != pts.back()) pts.push_back(QPointF(e.x, e.y));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), p = path.elementAt(i + 2);
            flattenCubic(pts.back(), QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(p.x, p.y), tolerance, 0, pts);
            i += 2;
        }
    }
    finish();
    return out;
}

Path toGrid(const std::vector<QPointF>& points) {
    Path p;
    p.reserve(points.size());
    for (const QPointF& q : points) {
        const IntPoint ip(grid(q.x()), grid(q.y()));
        if (p.empty() || !(p.back() == ip)) p.push_back(ip);
    }
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    return p;
}

std::vector<QPointF> fromGrid(const Path& ring) {
    std::vector<QPointF> out;
    out.reserve(ring.size());
    for (const IntPoint& p : ring) out.emplace_back(double(p.X) / kGridPerMm, double(p.Y) / kGridPerMm);
    return out;
}

Area areaOfRings(const Area& rings, bool nonZero) {
    Area out;
    ClipperLib::Clipper c;
    c.AddPaths(rings, ClipperLib::ptSubject, true);
    const auto rule = nonZero ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
    c.Execute(ClipperLib::ctUnion, out, rule, rule);
    return out;
}

Area areaOfPath(const QPainterPath& path) {
    Area rings;
    for (const FlatPath& f : flattenPath(path))
        if (f.closed) rings.push_back(toGrid(f.points));
    if (rings.empty()) return {};
    return areaOfRings(rings, path.fillRule() == Qt::WindingFill);
}

Area unite(const Area& a, const Area& b) { return clip(ClipperLib::ctUnion, a, b); }

Area uniteAll(const std::vector<Area>& areas) {
    Area out;
    ClipperLib::Clipper c;
    for (const Area& a : areas) c.AddPaths(a, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Area subtract(const Area& a, const Area& b) { return clip(ClipperLib::ctDifference, a, b); }

Area outerRings(const Area& area) {
    ClipperLib::Clipper c;
    c.AddPaths(area, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Area out;
    for (const ClipperLib::PolyNode* n : tree.Childs)
        if (!n->IsOpen()) out.push_back(n->Contour);
    return out;
}

double areaSize(const Area& area) {
    double sum = 0;
    for (const Path& p : area) sum += ClipperLib::Area(p);
    return sum / (kGridPerMm * kGridPerMm);
}

Area strokeArea(const QPainterPath& path, double width, int lineJoin, int lineCaps, double miterLimit) {
    if (!(width > 0)) return {};
    ClipperLib::ClipperOffset co(std::max(2.0, miterLimit), kArcTolerance);
    const ClipperLib::JoinType jt = lineJoin == 1 ? ClipperLib::jtRound
                                    : lineJoin == 2 ? ClipperLib::jtSquare
                                                    : ClipperLib::jtMiter;
    const ClipperLib::EndType open = lineCaps == 1 ? ClipperLib::etOpenRound
                                     : lineCaps == 2 ? ClipperLib::etOpenSquare
                                                     : ClipperLib::etOpenButt;
    Area closedRings;
    for (const FlatPath& f : flattenPath(path)) {
        Path p = toGrid(f.points);
        if (p.empty()) continue;
        if (f.closed && p.size() >= 3) closedRings.push_back(std::move(p));
        else co.AddPath(p, jt, p.size() == 1 ? ClipperLib::etOpenRound : open);
    }
    Area out;
    if (lineJoin == 2) {
        // Bevelled corners are the engine's squared ones only where the corner is square;
        // the pen is built from its pieces instead.
        out = bevelPen(closedRings, width / 2);
    } else {
        co.AddPaths(closedRings, jt, ClipperLib::etClosedLine);
    }
    Area rest;
    co.Execute(rest, width / 2 * kGridPerMm);
    return out.empty() ? rest : unite(out, rest);
}

Area offsetArea(const Area& area, double delta, int corner, double miterLimitDegrees) {
    if (area.empty() || delta == 0) return area;
    if (corner == CornerBevel) {
        const Area pen = bevelPen(area, std::abs(delta));
        return delta > 0 ? unite(area, pen) : subtract(area, pen);
    }
    ClipperLib::ClipperOffset co(mitreRatio(miterLimitDegrees), kArcTolerance);
    co.AddPaths(area, joinOf(corner), ClipperLib::etClosedPolygon);
    Area out;
    co.Execute(out, delta * kGridPerMm);
    return out;
}

Area widenOpenPaths(const std::vector<FlatPath>& open, double delta, int corner, int endCap,
                    double miterLimitDegrees) {
    if (open.empty() || !(delta > 0)) return {};
    ClipperLib::ClipperOffset co(mitreRatio(miterLimitDegrees), kArcTolerance);
    const ClipperLib::EndType end = endCap == 1 ? ClipperLib::etOpenRound
                                    : endCap == 2 ? ClipperLib::etOpenSquare
                                                  : ClipperLib::etOpenButt;
    for (const FlatPath& f : open) co.AddPath(toGrid(f.points), joinOf(corner), end);
    Area out;
    co.Execute(out, delta * kGridPerMm);
    return out;
}

CurveData curveOfArea(const Area& area) {
    CurveData c;
    c.nonZero = true;
    for (const Path& ring : area) {
        if (ring.size() < 3) continue;
        SubPathData sp;
        sp.closed = true;
        sp.elements.reserve(ring.size());
        for (const QPointF& p : fromGrid(ring)) sp.elements.push_back({{}, {}, p, false});
        c.subPaths.push_back(std::move(sp));
    }
    return c;
}

std::vector<QPointF> simplifyPolyline(const std::vector<QPointF>& points, bool closed, double tolerance) {
    const size_t n = points.size();
    if (n < 3 || !(tolerance > 0)) return points;
    std::vector<char> keep(n, 0);
    // A closed ring is split at its first point and the point farthest from it.
    size_t last = n - 1;
    if (closed) {
        double best = -1;
        for (size_t i = 1; i < n; ++i) {
            const double d = std::hypot(points[i].x() - points[0].x(), points[i].y() - points[0].y());
            if (d > best) best = d, last = i;
        }
    }
    std::vector<std::pair<size_t, size_t>> stack;
    auto run = [&](size_t from, size_t to) {
        keep[from] = keep[to % n] = 1;
        stack.emplace_back(from, to);
        while (!stack.empty()) {
            const auto [a, b] = stack.back();
            stack.pop_back();
            if (b <= a + 1) continue;
            double worst = -1;
            size_t at = a;
            for (size_t i = a + 1; i < b; ++i) {
                const double d = distanceToLine(points[i], points[a], points[b % n]);
                if (d > worst) worst = d, at = i;
            }
            if (worst > tolerance) {
                keep[at] = 1;
                stack.emplace_back(a, at);
                stack.emplace_back(at, b);
            }
        }
    };
    run(0, last);
    if (closed) run(last, n);
    std::vector<QPointF> out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(points[i]);
    if (closed && out.size() < 3) return points;
    return out;
}

} // namespace qv::draw::internal

namespace qv::draw::internal {

SubPathData smoothSubPath(const std::vector<QPointF>& points, bool closed, double cuspDegrees) {
    SubPathData sp;
    sp.closed = closed;
    const size_t n = points.size();
    if (n == 0) return sp;
    const double cuspCos = std::cos(std::clamp(cuspDegrees, 0.0, 180.0) * std::numbers::pi / 180.0);
    // The handle direction at each node: along the chord of its neighbours where the node
    // is smooth, none at a cusp.
    std::vector<QPointF> tangent(n);
    std::vector<char> smooth(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i + 1 == n)) continue;
        const QPointF prev = points[(i + n - 1) % n], next = points[(i + 1) % n];
        const QPointF a = points[i] - prev, b = next - points[i];
        const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
        if (la <= 0 || lb <= 0) continue;
        const double turnCos = (a.x() * b.x() + a.y() * b.y()) / (la * lb);
        if (turnCos < cuspCos) continue; // turns more than the limit: a cusp
        smooth[i] = 1;
        tangent[i] = (next - prev) / 6.0;
    }
    sp.elements.push_back({{}, {}, points[0], false});
    const size_t segments = closed ? n : n - 1;
    for (size_t k = 0; k < segments; ++k) {
        const size_t i = k, j = (k + 1) % n;
        if (!smooth[i] && !smooth[j]) {
            sp.elements.push_back({{}, {}, points[j], false});
            continue;
        }
        // A handle towards a cusp neighbour is a third of the way along the chord.
        const QPointF chord = points[j] - points[i];
        const QPointF c1 = points[i] + (smooth[i] ? tangent[i] : chord / 3.0);
        const QPointF c2 = points[j] - (smooth[j] ? tangent[j] : chord / 3.0);
        sp.elements.push_back({c1, c2, points[j], true});
    }
    // A closed sub-path's last segment ends on its start: a line back is implicit, a
    // Bézier back stays.
    if (closed && !sp.elements.back().cubic) sp.elements.pop_back();
    return sp;
}

} // namespace qv::draw::internal
