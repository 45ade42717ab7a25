#include "automation/draw/internal/PolyGeometry.h"

#include "automation/draw/internal/CurveFitting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::draw::internal {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

// A Bézier's control points within the tolerance of its chord keep the whole segment
// within it (the curve lies in the control points' hull).
void flattenCubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double tol, int depth,
                  std::vector<QPointF>& out) {
    if (depth >= 18 || (distanceToSegment(c1, p0, p3) <= tol && distanceToSegment(c2, p0, p3) <= tol)) {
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

// The raw edge of a ring moved by d grid units to the right of its direction (outwards for
// the engine's outer rings), with bevelled corners: the two moved edges joined straight
// where the corner opens, and through the node itself where it closes (the loop that
// leaves is undone by the union that follows). The engine's own offset works alike but
// has no bevel.
void bevelRing(const Path& ring, double d, Area& out) {
    const size_t n = ring.size();
    if (n < 3) return;
    std::vector<QPointF> normal(n);
    for (size_t i = 0; i < n; ++i) {
        const double dx = double(ring[(i + 1) % n].X - ring[i].X), dy = double(ring[(i + 1) % n].Y - ring[i].Y);
        const double len = std::sqrt(dx * dx + dy * dy);
        normal[i] = len > 0 ? QPointF(dy / len, -dx / len) : QPointF();
    }
    Path moved;
    moved.reserve(2 * n);
    auto push = [&](const IntPoint& p, const QPointF& nrm) {
        moved.emplace_back(p.X + cInt(std::llround(nrm.x() * d)), p.Y + cInt(std::llround(nrm.y() * d)));
    };
    for (size_t j = 0; j < n; ++j) {
        const QPointF& a = normal[(j + n - 1) % n];
        const QPointF& b = normal[j];
        const double sinA = a.x() * b.y() - b.x() * a.y();
        const double cosA = a.x() * b.x() + a.y() * b.y();
        if (std::abs(sinA * d) < 1.0 && cosA > 0) { // no corner to speak of
            push(ring[j], a);
            continue;
        }
        push(ring[j], a);
        if (sinA * d < 0) moved.push_back(ring[j]);
        push(ring[j], b);
    }
    out.push_back(std::move(moved));
}

// The moved rings united: positive windings for a growing edge; a shrinking one the
// engine's way, inside a frame of the opposite sense, which is then dropped.
Area uniteMoved(const Area& moved, bool growing) {
    Area out;
    ClipperLib::Clipper c;
    c.AddPaths(moved, ClipperLib::ptSubject, true);
    if (growing) {
        c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftPositive, ClipperLib::pftPositive);
        return out;
    }
    const ClipperLib::IntRect r = c.GetBounds();
    c.AddPath({IntPoint(r.left - 10, r.bottom + 10), IntPoint(r.right + 10, r.bottom + 10),
               IntPoint(r.right + 10, r.top - 10), IntPoint(r.left - 10, r.top - 10)},
              ClipperLib::ptSubject, true);
    c.ReverseSolution(true);
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNegative, ClipperLib::pftNegative);
    if (!out.empty()) out.erase(out.begin());
    return out;
}

// The pen of width 2·d along closed rings with bevelled corners: each ring moved to both
// sides, the band between them filled.
Area bevelPen(const Area& rings, double d) {
    Area moved;
    const double g = d * kGridPerMm;
    for (const Path& ring : rings) {
        bevelRing(ring, g, moved);
        Path back(ring.rbegin(), ring.rend());
        bevelRing(back, g, moved);
    }
    return uniteMoved(moved, true);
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

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    const double t = len2 > 0 ? std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2, 0.0, 1.0) : 0;
    const double dx = p.x() - (a.x() + t * d.x()), dy = p.y() - (a.y() + t * d.y());
    return std::sqrt(dx * dx + dy * dy);
}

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

namespace {

struct Box {
    cInt left = 0, bottom = 0, right = -1, top = -1;
    bool empty() const { return right < left; }
    bool meets(const Box& o) const {
        return !empty() && !o.empty() && left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
    }
    void add(const Box& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        left = std::min(left, o.left), right = std::max(right, o.right);
        bottom = std::min(bottom, o.bottom), top = std::max(top, o.top);
    }
};

Box boxOf(const Path& ring) {
    Box b;
    for (const IntPoint& p : ring) b.add({p.X, p.Y, p.X, p.Y});
    return b;
}

} // namespace

namespace {

// Twice the signed area of the triangle a, b, c; exact while coordinates differ by less
// than 2^29.
inline cInt orient(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// Whether the small ring certainly neither crosses nor touches itself: every pair of its
// edges apart, adjacent edges not folding back. Anything on a line (zero orientation)
// counts as doubtful, so the engine decides.
bool plainlySimple(const Path& ring) {
    constexpr size_t kMostNodes = 64;
    constexpr cInt kMostSpan = cInt(1) << 29;
    const size_t n = ring.size();
    if (n < 3 || n > kMostNodes) return false;
    const Box b = boxOf(ring);
    if (b.right - b.left >= kMostSpan || b.top - b.bottom >= kMostSpan) return false;
    for (size_t i = 0; i < n; ++i) {
        const IntPoint &p1 = ring[i], &p2 = ring[(i + 1) % n];
        if (orient(p1, p2, ring[(i + 2) % n]) == 0) return false;
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // the edges meet at the first node
            const IntPoint &p3 = ring[j], &p4 = ring[(j + 1) % n];
            const cInt d1 = orient(p3, p4, p1), d2 = orient(p3, p4, p2);
            const cInt d3 = orient(p1, p2, p3), d4 = orient(p1, p2, p4);
            if (d1 == 0 || d2 == 0 || d3 == 0 || d4 == 0) return false;
            if ((d1 > 0) != (d2 > 0) && (d3 > 0) != (d4 > 0)) return false;
        }
    }
    return true;
}

} // namespace

Area areaOfPath(const QPainterPath& path) {
    Area rings;
    for (const FlatPath& f : flattenPath(path))
        if (f.closed) rings.push_back(toGrid(thinPolyline(f.points, true, kThinning)));
    if (rings.empty()) return {};
    // One plain ring is its own area under either rule once it turns counter-clockwise;
    // the engine is kept for everything else (most shapes read for a weld are such rings).
    if (rings.size() == 1 && plainlySimple(rings.front())) {
        if (!ClipperLib::Orientation(rings.front())) ClipperLib::ReversePath(rings.front());
        return rings;
    }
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


namespace {

// The boxes of one area's rings in a grid of cells over their extent: a box asks only the
// boxes of the cells it covers whether one meets it. Boxes spanning many cells (the outer
// ring of a large part) are asked always, and so are all of a few boxes.
class BoxGrid {
public:
    BoxGrid(const std::vector<Box>& boxes, const Box& all) : m_boxes(boxes), m_all(all) {
        if (boxes.size() <= kFewBoxes) {
            for (size_t i = 0; i < boxes.size(); ++i) m_large.push_back(i);
            return;
        }
        m_side = std::clamp<cInt>(cInt(std::sqrt(double(boxes.size()))), 1, 1024);
        m_cellW = std::max(1.0, double(all.right - all.left + 1) / double(m_side));
        m_cellH = std::max(1.0, double(all.top - all.bottom + 1) / double(m_side));
        m_cells.resize(size_t(m_side * m_side));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (b.empty()) continue;
            const auto [x0, x1, y0, y1] = cellsOf(b);
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
                m_large.push_back(i);
                continue;
            }
            for (cInt y = y0; y <= y1; ++y)
                for (cInt x = x0; x <= x1; ++x) m_cells[size_t(y * m_side + x)].push_back(i);
        }
    }

    bool meets(const Box& b) const {
        if (!b.meets(m_all)) return false;
        for (size_t i : m_large)
            if (m_boxes[i].meets(b)) return true;
        if (m_cells.empty()) return false;
        const auto [x0, x1, y0, y1] = cellsOf(b);
        for (cInt y = y0; y <= y1; ++y)
            for (cInt x = x0; x <= x1; ++x)
                for (size_t i : m_cells[size_t(y * m_side + x)])
                    if (m_boxes[i].meets(b)) return true;
        return false;
    }

private:
    static constexpr size_t kFewBoxes = 16;
    static constexpr cInt kMostCells = 16;
    struct CellRange {
        cInt x0, x1, y0, y1;
    };
    CellRange cellsOf(const Box& b) const {
        auto cell = [&](cInt v, cInt from, double size) {
            return std::clamp<cInt>(cInt(double(v - from) / size), 0, m_side - 1);
        };
        return {cell(b.left, m_all.left, m_cellW), cell(b.right, m_all.left, m_cellW),
                cell(b.bottom, m_all.bottom, m_cellH), cell(b.top, m_all.bottom, m_cellH)};
    }
    const std::vector<Box>& m_boxes;
    Box m_all;
    cInt m_side = 1;
    double m_cellW = 1, m_cellH = 1;
    std::vector<std::vector<size_t>> m_cells;
    std::vector<size_t> m_large;
};

} // namespace

// Why leaving rings out is sound: in a normalised area every point lies inside outer rings
// and holes that alternate, so its winding is 0 or 1. The other area lies within the boxes
// of its rings. A ring whose box meets none of them has its container's box around its
// own, so whenever a ring goes through the engine its containers do too; the rings that go
// in then give each point a winding of 0 or 1 of their own, the engine's union keeps it
// there away from the other area, and the rings left out add back what they added before.
// Near the other area no ring is left out.
Area uniteApart(Area a, Area b, std::vector<KeptRing>* kept) {
    std::vector<Box> boxesA, boxesB;
    Box allA, allB;
    for (const Path& r : a) allA.add(boxesA.emplace_back(boxOf(r)));
    for (const Path& r : b) allB.add(boxesB.emplace_back(boxOf(r)));
    Area out;
    ClipperLib::Clipper c;
    const BoxGrid gridA(boxesA, allA), gridB(boxesB, allB);
    auto sort = [&](int side, Area& rings, const std::vector<Box>& boxes, const BoxGrid& other) {
        for (size_t i = 0; i < rings.size(); ++i) {
            if (other.meets(boxes[i])) {
                c.AddPath(rings[i], ClipperLib::ptSubject, true);
            } else {
                out.push_back(std::move(rings[i]));
                if (kept) kept->push_back({side, i});
            }
        }
    };
    sort(0, a, boxesA, gridB);
    sort(1, b, boxesB, gridA);
    Area met;
    c.Execute(ClipperLib::ctUnion, met, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    out.insert(out.end(), std::make_move_iterator(met.begin()), std::make_move_iterator(met.end()));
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
        Area moved;
        for (const Path& ring : area) bevelRing(ring, delta * kGridPerMm, moved);
        return uniteMoved(moved, delta > 0);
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
        c.append(fitSubPath(fromGrid(ring), true));
    }
    return c;
}

std::vector<QPointF> thinPolyline(const std::vector<QPointF>& points, bool closed, double tolerance) {
    constexpr size_t kPiece = 256;
    const size_t n = points.size();
    if (n < 3) return points;
    std::vector<QPointF> line = points;
    if (closed) line.push_back(points.front());
    std::vector<QPointF> out;
    out.reserve(n);
    std::vector<QPointF> piece;
    for (size_t from = 0; from + 1 < line.size(); from += kPiece) {
        const size_t to = std::min(from + kPiece, line.size() - 1);
        piece.assign(line.begin() + ptrdiff_t(from), line.begin() + ptrdiff_t(to) + 1);
        const std::vector<QPointF> kept = simplifyPolyline(piece, false, tolerance);
        out.insert(out.end(), kept.begin(), kept.end() - 1); // the end starts the next piece
    }
    if (!closed) out.push_back(line.back());
    if (closed && out.size() < 3) return points;
    return out;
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
                const double d = distanceToSegment(points[i], points[a], points[b % n]);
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
