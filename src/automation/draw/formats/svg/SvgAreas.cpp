#include "automation/draw/formats/svg/SvgAreas.h"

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
    // One sub-path (most shapes of clip paths, drawn for every use) is the same by either
    // rule; found without copying it apart.
    int moves = 0;
    for (int i = 1; i < path.elementCount() && moves == 0; ++i) moves += path.elementAt(i).isMoveTo();
    if (moves == 0) return path;
    std::vector<QPainterPath> subs = subPaths(path);
    if (subs.size() < 2) return path;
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
    bool differs = false;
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
