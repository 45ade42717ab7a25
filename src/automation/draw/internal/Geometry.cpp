#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ReadAhead.h"

#include "automation/draw/internal/Core.h"

#include <QLineF>
#include <QScopeGuard>
#include <algorithm>
#include <climits>
#include <cmath>

namespace qv::draw::internal {

QPainterPath curvePath(const CurveData& curve) {
    QPainterPath path;
    path.setFillRule(curve.nonZero ? Qt::WindingFill : Qt::OddEvenFill);
    path.reserve(int(std::min<size_t>(curve.nodeCount() + curve.subPaths().size(), INT_MAX)));
    for (const SubPathView sp : curve.subPaths()) {
        if (sp.empty()) continue;
        path.moveTo(sp.point(0));
        for (size_t i = 1; i < sp.size(); ++i) {
            if (sp.cubic(i)) {
                const PathElement e = sp[i];
                path.cubicTo(e.c1, e.c2, e.p);
            } else {
                path.lineTo(sp.point(i));
            }
        }
        if (sp.closed()) path.closeSubpath();
    }
    return path;
}

CurveData curveFromPath(const QPainterPath& path) {
    CurveData out;
    // One sub-path at a time, its buffer kept for the next.
    SubPathData cur;
    bool started = false;
    // A sub-path back at its start is closed. A closing line is implicit in the model and
    // dropped; a closing Bézier (glyph outlines end so) is a real segment and stays.
    auto finish = [&] {
        if (!started) return;
        auto& els = cur.elements;
        if (els.size() >= 2 && els.front().p == els.back().p) {
            cur.closed = true;
            if (!els.back().cubic) els.pop_back();
        }
        out.append(cur);
        els.clear();
        cur.closed = false;
        started = false;
    };
    size_t subPaths = 0, nodes = 0; // a Bézier is three elements, one node
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        subPaths += e.isMoveTo();
        nodes += e.isMoveTo() || e.isLineTo() || e.isCurveTo();
    }
    out.reserve(subPaths, nodes);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            finish();
            started = true;
            cur.elements.push_back({{}, {}, QPointF(e.x, e.y), false});
        } else if (e.isLineTo()) {
            if (!started) continue;
            cur.elements.push_back({{}, {}, QPointF(e.x, e.y), false});
        } else if (e.isCurveTo()) {
            if (!started || i + 2 >= path.elementCount()) continue;
            const QPainterPath::Element c2 = path.elementAt(i + 1), p = path.elementAt(i + 2);
            cur.elements.push_back({QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(p.x, p.y), true});
            i += 2;
        }
    }
    finish();
    return out;
}

namespace {

// One corner of a rectangle, from the current point `from` on the edge before the corner
// point `c` to `to` on the edge after it: a quarter circle about the inner centre (round),
// about the corner point itself (scallop), or a straight cut (chamfer).
void rectangleCorner(QPainterPath& p, const QPointF& c, const QPointF& from, const QPointF& to, int kind) {
    constexpr double k = 0.5522847498; // a quarter circle's handles, as a share of its radius
    if (from == c) return;
    switch (kind) {
    case 1: p.cubicTo(from + (to - c) * k, to + (from - c) * k, to); break;
    case 2: p.lineTo(to); break;
    default: p.cubicTo(from + (c - from) * k, to + (c - to) * k, to); break;
    }
}

QPainterPath rectanglePath(const QRectF& r, const RectangleData& rd) {
    QPainterPath p;
    const double maxR = std::min(r.width(), r.height()) / 2;
    // radius order: top-left, top-right, bottom-left, bottom-right (y up: top = y + h).
    const double tl = std::clamp(rd.radius[0], 0.0, maxR), tr = std::clamp(rd.radius[1], 0.0, maxR),
                 bl = std::clamp(rd.radius[2], 0.0, maxR), br = std::clamp(rd.radius[3], 0.0, maxR);
    const double l = r.left(), b = r.top(), rt = r.right(), t = r.bottom(); // QRectF y = bottom
    if (tl <= 0 && tr <= 0 && bl <= 0 && br <= 0) {
        p.moveTo(l, b);
        p.lineTo(rt, b);
        p.lineTo(rt, t);
        p.lineTo(l, t);
        p.closeSubpath();
        return p;
    }
    const int kind = rd.cornerType;
    p.moveTo(l + bl, b);
    p.lineTo(rt - br, b);
    rectangleCorner(p, {rt, b}, {rt - br, b}, {rt, b + br}, kind);
    p.lineTo(rt, t - tr);
    rectangleCorner(p, {rt, t}, {rt, t - tr}, {rt - tr, t}, kind);
    p.lineTo(l + tl, t);
    rectangleCorner(p, {l, t}, {l + tl, t}, {l, t - tl}, kind);
    p.lineTo(l, b + bl);
    rectangleCorner(p, {l, b}, {l, b + bl}, {l + bl, b}, kind);
    p.closeSubpath();
    return p;
}

QPainterPath ellipsePath(const QRectF& r, const EllipseData& e) {
    QPainterPath p;
    if (e.type == 0 || std::fmod(std::abs(e.endAngle - e.startAngle), 360.0) == 0) {
        p.addEllipse(r);
        return p;
    }
    // QPainterPath measures angles towards -y, which is clockwise when y points up.
    double sweep = std::fmod(e.endAngle - e.startAngle, 360.0);
    if (sweep <= 0) sweep += 360;
    const QPointF c = r.center();
    if (e.type == 2) p.moveTo(c);
    p.arcMoveTo(r, e.startAngle);
    if (e.type == 2) {
        QPainterPath q;
        q.moveTo(c);
        QPainterPath tmp;
        tmp.arcMoveTo(r, e.startAngle);
        q.lineTo(tmp.currentPosition());
        q.arcTo(r, e.startAngle, sweep);
        q.closeSubpath();
        return q;
    }
    p = QPainterPath();
    p.arcMoveTo(r, e.startAngle);
    p.arcTo(r, e.startAngle, sweep);
    return p;
}

QPainterPath polygonPath(const QRectF& r, const PolygonData& pd) {
    QPainterPath p;
    const int n = std::max(3, pd.sides);
    const QPointF c = r.center();
    const double rx = r.width() / 2, ry = r.height() / 2;
    const bool star = pd.type != 0;
    const int count = star ? 2 * n : n;
    const double inner = star ? std::clamp(1.0 - pd.sharpness / 100.0, 0.1, 0.95) : 1.0;
    for (int i = 0; i < count; ++i) {
        const double a = M_PI / 2 + 2 * M_PI * i / count;
        const double k = (star && (i % 2)) ? inner : 1.0;
        const QPointF pt(c.x() + rx * k * std::cos(a), c.y() + ry * k * std::sin(a));
        if (i == 0) p.moveTo(pt);
        else p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QRectF guideBox(const ShapeNode& node) {
    double w = 210, h = 297;
    if (node.doc && !node.doc->pages.empty()) w = node.doc->pages[0]->width, h = node.doc->pages[0]->height;
    const GuideData& g = node.d.extras->guide;
    const double a = std::fmod(std::fmod(g.angle, 180.0) + 180.0, 180.0);
    if (a == 0) return QRectF(0, g.point.y(), w, 0);
    if (a == 90) return QRectF(g.point.x(), 0, 0, h);
    const double half = std::hypot(w, h);
    const double dx = std::cos(a * M_PI / 180) * half, dy = std::sin(a * M_PI / 180) * half;
    return QRectF(QPointF(g.point.x() - dx, g.point.y() - dy), QPointF(g.point.x() + dx, g.point.y() + dy))
        .normalized();
}

QRectF symbolLocalBox(const ShapeNode& node) {
    // A definition holding an instance of itself would be measured without end: files
    // with one are refused, and the walk stops here all the same.
    static thread_local int depth = 0;
    if (!node.doc || depth >= kSymbolNesting) return {};
    ++depth;
    const auto leave = qScopeGuard([] { --depth; });
    for (const auto& s : node.doc->symbols)
        if (s.id == node.d.symbolId) return unitedBox(s.shapes);
    return {};
}

} // namespace

QPainterPath localPath(const ShapeNode& node) {
    const ShapeData& d = node.d;
    switch (d.type) {
    case TypeRectangle: return rectanglePath(d.rect, d.extras->rectangle);
    case TypeEllipse: return ellipsePath(d.rect, d.extras->ellipse);
    case TypePolygon: return polygonPath(d.rect, d.extras->polygon);
    case TypeCurve:
    case TypeArtisticMedia:
    case TypeConnector:
    case TypeDimension:
        return curvePath(d.curve.get());
    case TypeText: {
        QPainterPath p;
        p.addRect(textLocalBox(d.text.get()));
        return p;
    }
    case TypeGuideline: {
        QPainterPath p;
        const QRectF b = guideBox(node);
        p.moveTo(b.left(), b.top());
        p.lineTo(b.right(), b.bottom());
        return p;
    }
    case TypeSymbol: {
        QPainterPath p;
        p.addRect(symbolLocalBox(node));
        return p;
    }
    default: {
        QPainterPath p;
        if (!d.rect.isNull()) p.addRect(d.rect);
        return p;
    }
    }
}

QPainterPath docPath(const ShapeNode& node) {
    if (node.isGroupLike()) {
        QPainterPath p;
        p.setFillRule(Qt::OddEvenFill);
        for (const auto& c : node.children)
            if (c->alive) p.addPath(docPath(*c));
        return p;
    }
    if (node.d.type == TypeGuideline) return localPath(node);
    return node.d.xf.map(localPath(node));
}

namespace {

// The box of a curve made of straight segments only, from its nodes: what the painter
// path's bounding rectangle gives, without building the path (codes are curves of
// thousands of nodes, and their boxes are asked for at every move). False for curves
// with Bézier segments and for projective transforms.
bool lineCurveBox(const ShapeNode& node, QRectF& box) {
    const ShapeData& d = node.d;
    if (d.type != TypeCurve || d.xf.type() > QTransform::TxShear)
        return false;
    const CurveData& c = d.curve.get();
    // A painter path replaces a lone start point by the next sub-path's start: such a
    // point counts only when it ends the curve.
    const auto subPaths = c.subPaths();
    size_t last = subPaths.size();
    while (last > 0 && subPaths[last - 1].empty())
        --last;
    // A move or a scaling keeps the axes apart and each in its order: the box of the mapped
    // nodes is that of the nodes with its corners mapped, two maps instead of one a node.
    const bool upright = d.xf.type() <= QTransform::TxScale;
    double l = 0, t = 0, r = 0, btm = 0;
    bool any = false;
    for (size_t k = 0; k < last; ++k) {
        const SubPathView sp = subPaths[k];
        if (sp.empty() || (sp.size() == 1 && k + 1 != last))
            continue;
        for (size_t i = 0; i < sp.size(); ++i) {
            if (sp.cubic(i))
                return false;
            const QPointF p = upright ? sp.point(i) : d.xf.map(sp.point(i));
            if (!any) {
                l = r = p.x();
                t = btm = p.y();
                any = true;
            } else {
                l = std::min(l, p.x()), r = std::max(r, p.x());
                t = std::min(t, p.y()), btm = std::max(btm, p.y());
            }
        }
    }
    if (any && upright) {
        const QPointF a = d.xf.map(QPointF(l, t)), z = d.xf.map(QPointF(r, btm));
        l = std::min(a.x(), z.x()), r = std::max(a.x(), z.x());
        t = std::min(a.y(), z.y()), btm = std::max(a.y(), z.y());
    }
    box = any ? QRectF(l, t, r - l, btm - t) : QRectF();
    return true;
}

} // namespace

const QRectF& shapeBox(const ShapeNode& node) {
    if (node.boxValid) return node.box;
    QRectF b;
    const ShapeData& d = node.d;
    if (node.isGroupLike()) {
        b = unitedBox(node.children);
    } else if (d.type == TypeGuideline) {
        b = guideBox(node);
    } else {
        const bool rectLike = d.type == TypeRectangle || d.type == TypeBitmap || d.type == TypeCustom ||
                              d.type == TypePerfectShape || d.type == TypeOLE || d.type == TypeEPS ||
                              (d.type == TypeEllipse && d.extras->ellipse.type == 0);
        QRectF local;
        if (rectLike) local = d.rect;
        else if (d.type == TypeText) local = textLocalBox(d.text.get());
        else if (d.type == TypeSymbol) local = symbolLocalBox(node);
        if ((rectLike || d.type == TypeText || d.type == TypeSymbol) && d.xf.type() <= QTransform::TxScale)
            b = d.xf.mapRect(local);
        else if (!lineCurveBox(node, b))
            b = docPath(node).boundingRect();
    }
    node.box = b.normalized();
    node.boxValid = true;
    return node.box;
}

QRectF shapeBoxWithOutline(const ShapeNode& node) {
    if (node.isGroupLike()) return unitedBox(node.children, true);
    QRectF b = shapeBox(node);
    const OutlineData& o = node.d.outline;
    if (o.type != 0 && o.width > 0 && node.d.type != TypeGuideline && node.d.type != TypeBitmap) {
        const double h = o.width / 2;
        b.adjust(-h, -h, h, h);
    }
    return b;
}

namespace {
template <class NodeAt> QRectF unitedBoxOf(size_t count, NodeAt&& nodeAt, bool withOutline) {
    bool first = true;
    double l = 0, b = 0, r = 0, t = 0;
    const BoxReadAhead ahead(withOutline);
    for (size_t i = 0; i < count; ++i) {
        ahead.step(i, count, nodeAt);
        const ShapeNode* n = nodeAt(i);
        if (!n || !n->alive) continue;
        const QRectF x = withOutline ? shapeBoxWithOutline(*n) : shapeBox(*n);
        if (first) {
            l = x.left(), b = x.top(), r = x.right(), t = x.bottom();
            first = false;
        } else {
            l = std::min(l, x.left()), b = std::min(b, x.top());
            r = std::max(r, x.right()), t = std::max(t, x.bottom());
        }
    }
    return first ? QRectF() : QRectF(l, b, r - l, t - b);
}
} // namespace

QRectF unitedBox(const ShapeList& nodes, bool withOutline) {
    return unitedBoxOf(nodes.size(), [&](size_t i) { return nodes[i].get(); }, withOutline);
}

QRectF unitedBox(const KeyList& keys, bool withOutline) {
    return unitedBoxOf(keys.size(), [&](size_t i) { return NodeKeys::find(keys[i]); }, withOutline);
}

QTransform scaleAbout(const QPointF& a, double sx, double sy) {
    return QTransform::fromTranslate(-a.x(), -a.y()) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(a.x(), a.y());
}

QTransform rotateAbout(const QPointF& c, double degrees) {
    QTransform r;
    r.rotate(degrees);
    return QTransform::fromTranslate(-c.x(), -c.y()) * r * QTransform::fromTranslate(c.x(), c.y());
}

void transformShape(DocNode* doc, ShapeNode* node, const QTransform& t) {
    ShapeData& d = node->d;
    // A guideline keeps its place in its extras; every other shape in xf and its rotation
    // centre alone, and a group's place is its members'.
    if (d.type == TypeGuideline)
        saveShape(doc, node);
    else if (!node->isGroupLike() || d.hasRotationCenter)
        savePlace(doc, node);
    else
        markChanged(doc);
    if (d.type == TypeGuideline) {
        GuideData& guide = d.extras.mut().guide;
        guide.point = t.map(guide.point);
        const QLineF dir = t.map(QLineF(QPointF(0, 0), QPointF(std::cos(guide.angle * M_PI / 180),
                                                               std::sin(guide.angle * M_PI / 180))));
        guide.angle = std::fmod(std::atan2(dir.dy(), dir.dx()) * 180 / M_PI + 360, 180.0);
    } else if (!node->isGroupLike()) {
        d.xf = d.xf * t;
    }
    if (d.hasRotationCenter) d.rotationCenter = t.map(d.rotationCenter);
    node->invalidateBox();
    for (auto& c : node->children) transformShape(doc, c.get(), t);
    for (auto& c : node->clip) transformShape(doc, c.get(), t);
}

} // namespace qv::draw::internal
