#include "automation/draw/formats/svg/SvgAreas.h"

#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <vector>

namespace qv::draw::svg {

namespace {

double signedArea(const QPainterPath& sub) {
    double a = 0;
    const int n = sub.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element p = sub.elementAt(i), q = sub.elementAt((i + 1) % n);
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

std::vector<QPainterPath> subPaths(const QPainterPath& path) {
    std::vector<QPainterPath> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || out.empty()) {
            out.emplace_back();
            out.back().moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            out.back().lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), p = path.elementAt(i + 2);
            out.back().cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(p.x, p.y));
            i += 2;
        }
    }
    return out;
}

// Whether a sub-path's outline crosses itself (a star drawn in one stroke): then its
// middle is covered twice and the two fill rules differ there. Segments are swept along
// x, so only those whose boxes meet are compared; neighbours share their end point.
bool crossesItself(const QPainterPath& sub) {
    const QList<QPolygonF> rings = sub.toSubpathPolygons();
    if (rings.isEmpty()) return false;
    // The ring without repeated points, so that neighbouring segments are neighbours by
    // their numbers.
    QPolygonF ring;
    for (const QPointF& p : rings.front())
        if (ring.isEmpty() || ring.back() != p) ring << p;
    while (ring.size() > 1 && ring.back() == ring.front()) ring.removeLast();
    const qsizetype n = ring.size();
    if (n < 4) return false;
    struct Segment {
        QPointF a, b;
        double left, right;
        qsizetype index;
    };
    std::vector<Segment> segments;
    segments.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = ring[i], b = ring[(i + 1) % n];
        segments.push_back({a, b, std::min(a.x(), b.x()), std::max(a.x(), b.x()), i});
    }
    std::sort(segments.begin(), segments.end(), [](const Segment& x, const Segment& y) { return x.left < y.left; });
    const auto side = [](QPointF o, QPointF p, QPointF q) {
        const double c = (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    const qsizetype m = n;
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size() && segments[j].left <= segments[i].right; ++j) {
            const Segment &s = segments[i], &t = segments[j];
            const qsizetype gap = std::abs(s.index - t.index);
            if (gap <= 1 || gap == m - 1) continue; // neighbours meet at their shared point
            if (std::max(s.a.y(), s.b.y()) < std::min(t.a.y(), t.b.y()) ||
                std::max(t.a.y(), t.b.y()) < std::min(s.a.y(), s.b.y()))
                continue;
            const int d1 = side(s.a, s.b, t.a), d2 = side(s.a, s.b, t.b);
            const int d3 = side(t.a, t.b, s.a), d4 = side(t.a, t.b, s.b);
            if (d1 * d2 <= 0 && d3 * d4 <= 0) return true;
        }
    return false;
}

// Qt flattens curves when it combines areas, into more pieces the larger the path is;
// working at a large scale keeps the flattening finer than any print will show.
template <class F> QPainterPath atLargeScale(const QPainterPath& a, const QPainterPath& b, F f) {
    const QRectF box = a.controlPointRect() | b.controlPointRect();
    const double extent = std::max(box.width(), box.height());
    const double scale = extent > 0 ? 10000 / extent : 1;
    const QTransform up = QTransform::fromScale(scale, scale), down = QTransform::fromScale(1 / scale, 1 / scale);
    QPainterPath out = down.map(f(up.map(a), up.map(b)));
    out.setFillRule(Qt::OddEvenFill);
    return out;
}

} // namespace

QPainterPath EvenOddEquivalent(const QPainterPath& path) {
    // One sub-path that does not cross itself (most shapes of clip paths, drawn for every
    // use) is the same by either rule; found without copying it apart.
    int moves = 0;
    for (int i = 1; i < path.elementCount() && moves == 0; ++i) moves += path.elementAt(i).isMoveTo();
    std::vector<QPainterPath> subs;
    if (moves == 0) {
        if (!crossesItself(path)) return path;
    } else {
        subs = subPaths(path);
    }
    bool differs = moves == 0;
    for (size_t i = 0; i < subs.size() && !differs; ++i) differs = crossesItself(subs[i]);
    if (!differs && subs.size() < 2) return path;
    struct Sub {
        QRectF box;
        bool positive;
        size_t index;
    };
    std::vector<Sub> order;
    order.reserve(subs.size());
    for (size_t i = 0; i < subs.size(); ++i)
        order.push_back({subs[i].controlPointRect(), signedArea(subs[i]) > 0, i});
    std::sort(order.begin(), order.end(), [](const Sub& a, const Sub& b) { return a.box.left() < b.box.left(); });
    // Sweep along x: only sub-paths whose boxes meet can overlap.
    for (size_t i = 0; i < order.size() && !differs; ++i)
        for (size_t j = i + 1; j < order.size() && order[j].box.left() <= order[i].box.right(); ++j) {
            const Sub &a = order[i], &b = order[j];
            if (a.positive != b.positive || a.box.top() > b.box.bottom() || b.box.top() > a.box.bottom()) continue;
            if (subs[a.index].intersects(subs[b.index])) {
                differs = true;
                break;
            }
        }
    if (!differs) return path;
    return atLargeScale(path, QPainterPath(), [](QPainterPath a, const QPainterPath&) {
        a.setFillRule(Qt::WindingFill);
        return a.simplified();
    });
}

QPainterPath UniteAreas(const QPainterPath& a, const QPainterPath& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty() || !a.controlPointRect().intersects(b.controlPointRect())) {
        QPainterPath out = a;
        out.addPath(b);
        return out;
    }
    return atLargeScale(a, b, [](const QPainterPath& x, const QPainterPath& y) { return x.united(y); });
}

QPainterPath IntersectAreas(const QPainterPath& a, const QPainterPath& b) {
    if (a.isEmpty() || b.isEmpty() || !a.controlPointRect().intersects(b.controlPointRect())) return {};
    return atLargeScale(a, b, [](const QPainterPath& x, const QPainterPath& y) { return x.intersected(y); });
}

QPainterPath SubtractAreas(const QPainterPath& a, const QPainterPath& b) {
    if (a.isEmpty() || b.isEmpty() || !a.controlPointRect().intersects(b.controlPointRect())) return a;
    return atLargeScale(a, b, [](const QPainterPath& x, const QPainterPath& y) { return x.subtracted(y); });
}

} // namespace qv::draw::svg
