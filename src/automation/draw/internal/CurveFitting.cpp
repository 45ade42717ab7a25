#include "automation/draw/internal/CurveFitting.h"

#include "automation/draw/internal/PolyGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace qv::draw::internal {

namespace {

// The most edges one fitted piece spans: each trial fit reads every node of its piece, so
// a bound keeps the whole fitting linear in the nodes.
constexpr size_t kMaxPieceEdges = 256;

double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }
// Plain root of the squares: coordinates are millimetres, far from overflow, and hypot's
// care costs more than the whole fit.
double length(const QPointF& v) { return std::sqrt(v.x() * v.x() + v.y() * v.y()); }
QPointF unit(const QPointF& v) {
    const double l = length(v);
    return l > 0 ? v / l : QPointF();
}

struct Cubic {
    QPointF p0, c1, c2, p3;
    QPointF at(double t) const {
        const double s = 1 - t;
        return p0 * (s * s * s) + c1 * (3 * s * s * t) + c2 * (3 * s * t * t) + p3 * (t * t * t);
    }
    QPointF d1(double t) const {
        const double s = 1 - t;
        return (c1 - p0) * (3 * s * s) + (c2 - c1) * (6 * s * t) + (p3 - c2) * (3 * t * t);
    }
    QPointF d2(double t) const { return (c2 - c1 * 2 + p0) * (6 * (1 - t)) + (p3 - c2 * 2 + c1) * (6 * t); }
};

// The polyline from its first break on, a closed ring ending on its start again, with what
// the fitting needs to know of each node and edge.
class Fitter {
public:
    Fitter(const std::vector<QPointF>& points, bool closed, double tolerance)
        : m_closed(closed), m_tol(tolerance) {
        const size_t n = points.size();
        const size_t edges = closed ? n : n - 1;
        const double cornerCos = std::cos(kFitCornerDegrees * std::numbers::pi / 180);
        std::vector<char> corner(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (!closed && (i == 0 || i + 1 == n)) {
                corner[i] = 1;
                continue;
            }
            const QPointF a = points[i] - points[(i + n - 1) % n], b = points[(i + 1) % n] - points[i];
            const double la = length(a), lb = length(b);
            corner[i] = la <= 0 || lb <= 0 || dot(a, b) < cornerCos * la * lb;
        }
        std::vector<double> len(edges);
        for (size_t e = 0; e < edges; ++e) len[e] = length(points[(e + 1) % n] - points[e]);
        std::vector<char> straight(edges, 0);
        for (size_t e = 0; e < edges; ++e) {
            const bool hasPrev = closed || e > 0, hasNext = closed || e + 1 < edges;
            const double prev = hasPrev ? len[(e + edges - 1) % edges] : 0;
            const double next = hasNext ? len[(e + 1) % edges] : 0;
            straight[e] = (corner[e] && corner[(e + 1) % n]) ||
                          (len[e] > kFitStraightRatio * prev && len[e] > kFitStraightRatio * next);
        }
        // A break: a corner or an end of a straight edge. Pieces never run across one.
        auto isBreak = [&](size_t i) {
            return corner[i] || straight[i % edges] || (closed || i > 0 ? straight[(i + edges - 1) % edges] : false);
        };
        size_t start = 0;
        if (closed)
            for (size_t i = 0; i < n; ++i)
                if (isBreak(i)) {
                    start = i;
                    break;
                }
        const size_t count = closed ? n + 1 : n;
        m_p.reserve(count);
        m_corner.reserve(count);
        m_break.reserve(count);
        m_straight.reserve(edges);
        for (size_t k = 0; k < count; ++k) {
            const size_t i = (start + k) % n;
            m_p.push_back(points[i]);
            m_corner.push_back(corner[i]);
            m_break.push_back(char(isBreak(i)));
            if (k < edges) m_straight.push_back(straight[(start + k) % edges]);
        }
        if (closed) m_break.back() = m_break.front() = 1; // a ring ends where it began
    }

    SubPathData fit() {
        SubPathData sp;
        sp.closed = m_closed;
        sp.elements.push_back({{}, {}, m_p[0], false});
        const size_t edges = m_straight.size();
        size_t k = 0;
        while (k < edges) {
            if (m_straight[k]) {
                sp.elements.push_back({{}, {}, m_p[k + 1], false});
                ++k;
                continue;
            }
            size_t runEnd = k + 1;
            while (runEnd < edges && !m_break[runEnd] && !m_straight[runEnd]) ++runEnd;
            for (size_t s = k; s < runEnd;) {
                const auto [e, piece] = longestPiece(s, runEnd);
                if (piece) sp.elements.push_back({piece->c1, piece->c2, m_p[e], true});
                else sp.elements.push_back({{}, {}, m_p[e], false});
                s = e;
            }
            k = runEnd;
        }
        // A closed sub-path's line back to its start is implicit.
        if (m_closed && sp.elements.size() > 1 && !sp.elements.back().cubic) sp.elements.pop_back();
        return sp;
    }

private:
    size_t last() const { return m_p.size() - 1; }

    // The node's neighbour before and after, across a closed ring's seam.
    QPointF before(size_t k) const { return k > 0 ? m_p[k - 1] : m_p[last() - 1]; }
    QPointF after(size_t k) const { return k < last() ? m_p[k + 1] : m_p[1]; }
    bool straightBefore(size_t k) const {
        return k > 0 ? m_straight[k - 1] : (m_closed && m_straight.back());
    }
    bool straightAfter(size_t k) const { return k < m_straight.size() ? m_straight[k] : (m_closed && m_straight[0]); }

    // The direction of the outline through the node: along its straight neighbour edge,
    // or the chord of its two neighbours.
    QPointF smoothTangent(size_t k) const {
        if (straightBefore(k)) return unit(m_p[k] - before(k));
        if (straightAfter(k)) return unit(after(k) - m_p[k]);
        return unit(after(k) - before(k));
    }
    // Leaving node k forwards, and arriving at node k (pointing back).
    QPointF tangentOut(size_t k) const { return m_corner[k] ? unit(m_p[k + 1] - m_p[k]) : smoothTangent(k); }
    QPointF tangentIn(size_t k) const { return m_corner[k] ? unit(m_p[k - 1] - m_p[k]) : -smoothTangent(k); }

    // The longest piece from s towards runEnd that fits: its end and its cubic, or a line
    // for one edge that no cubic fits.
    std::pair<size_t, std::optional<Cubic>> longestPiece(size_t s, size_t runEnd) {
        const size_t limit = std::min(runEnd, s + kMaxPieceEdges);
        std::optional<Cubic> best = fitPiece(s, s + 1);
        size_t good = s + 1;
        if (!best) return {good, std::nullopt};
        size_t bad = limit + 1;
        for (size_t span = 2; good < limit; span *= 2) {
            const size_t e = std::min(s + span, limit);
            if (auto c = fitPiece(s, e)) {
                good = e;
                best = c;
            } else {
                bad = e;
                break;
            }
        }
        while (bad <= limit && bad - good > 1) {
            const size_t mid = good + (bad - good) / 2;
            if (auto c = fitPiece(s, mid)) {
                good = mid;
                best = c;
            } else {
                bad = mid;
            }
        }
        return {good, best};
    }

    // Least squares for the handle lengths along the end tangents at the parameters u
    // (Schneider's fitting).
    Cubic solve(size_t s, size_t e, const QPointF& t0, const QPointF& t1) const {
        const QPointF p0 = m_p[s], p3 = m_p[e];
        double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
        for (size_t i = 1; i + 1 < m_u.size(); ++i) {
            const double t = m_u[i], r = 1 - t;
            const double b0 = r * r * r, b1 = 3 * r * r * t, b2 = 3 * r * t * t, b3 = t * t * t;
            const QPointF a1 = t0 * b1, a2 = t1 * b2;
            const QPointF rest = m_p[s + i] - (p0 * (b0 + b1) + p3 * (b2 + b3));
            c11 += dot(a1, a1);
            c12 += dot(a1, a2);
            c22 += dot(a2, a2);
            x1 += dot(a1, rest);
            x2 += dot(a2, rest);
        }
        const double chord = length(p3 - p0);
        double alpha1 = chord / 3, alpha2 = chord / 3;
        const double det = c11 * c22 - c12 * c12;
        if (std::abs(det) > 1e-12 * std::max(1.0, c11 * c22)) {
            const double a1 = (x1 * c22 - x2 * c12) / det, a2 = (c11 * x2 - c12 * x1) / det;
            if (a1 > 1e-6 * chord && a2 > 1e-6 * chord) alpha1 = a1, alpha2 = a2;
        }
        return {p0, p0 + t0 * alpha1, p3 + t1 * alpha2, p3};
    }

    // The farthest the cubic strays from the nodes it replaces and from its edges' middles.
    double error(const Cubic& c, size_t s, size_t e) const {
        double worst = 0;
        for (size_t i = 1; i + s < e; ++i) worst = std::max(worst, length(c.at(m_u[i]) - m_p[s + i]));
        for (size_t i = 0; i + s < e; ++i) {
            const QPointF mid = c.at((m_u[i] + m_u[i + 1]) / 2);
            worst = std::max(worst, distanceToSegment(mid, m_p[s + i], m_p[s + i + 1]));
        }
        return worst;
    }

    std::optional<Cubic> fitPiece(size_t s, size_t e) {
        const QPointF t0 = tangentOut(s), t1 = tangentIn(e);
        if (t0.isNull() || t1.isNull()) return std::nullopt;
        m_u.assign(e - s + 1, 0.0);
        for (size_t i = 1; i < m_u.size(); ++i) m_u[i] = m_u[i - 1] + length(m_p[s + i] - m_p[s + i - 1]);
        const double total = m_u.back();
        if (!(total > 0)) return std::nullopt;
        for (double& u : m_u) u /= total;
        Cubic c = solve(s, e, t0, t1);
        double err = error(c, s, e);
        if (err > m_tol && err < 4 * m_tol && e - s > 1) {
            // One Newton step brings each node's parameter nearer its closest point.
            for (size_t i = 1; i + 1 < m_u.size(); ++i) {
                const QPointF d = c.at(m_u[i]) - m_p[s + i], v = c.d1(m_u[i]);
                const double den = dot(v, v) + dot(d, c.d2(m_u[i]));
                if (den > 0) m_u[i] = std::clamp(m_u[i] - dot(d, v) / den, 0.0, 1.0);
            }
            c = solve(s, e, t0, t1);
            err = error(c, s, e);
        }
        if (err > m_tol) return std::nullopt;
        return c;
    }

    bool m_closed;
    double m_tol;
    std::vector<QPointF> m_p;     // nodes from the start; a ring's start again at the end
    std::vector<char> m_corner;   // per node
    std::vector<char> m_break;    // per node: pieces end here
    std::vector<char> m_straight; // per edge (node k to k + 1)
    std::vector<double> m_u;      // the parameters of the piece being fitted
};

} // namespace

SubPathData fitSubPath(const std::vector<QPointF>& points, bool closed, double tolerance) {
    if (points.size() < (closed ? 3u : 2u)) {
        SubPathData sp;
        sp.closed = closed;
        for (const QPointF& p : points) sp.elements.push_back({{}, {}, p, false});
        return sp;
    }
    return Fitter(points, closed, tolerance).fit();
}

} // namespace qv::draw::internal
