// Corner cuts of a range: Fillet, Scallop and Chamfer. Rectangles keep their kind and get
// a corner radius and kind; curves get their cusp nodes replaced by an arc or a line.
// docs/draw-host.md ("Corners") has the geometry.
#include "automation/draw/ShapeRange.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/RangeData.h"

#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

enum class Corner { Round = 0, Scallop = 1, Chamfer = 2 };

// One segment in document space; a line keeps its control points on its ends.
struct Seg {
    QPointF p0, c1, c2, p1;
    bool cubic = false;
};

double len(const QPointF& v) { return std::hypot(v.x(), v.y()); }
QPointF unit(const QPointF& v) {
    const double l = len(v);
    return l > 0 ? v / l : QPointF();
}
double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

QPainterPath pathOf(const Seg& s) {
    QPainterPath p(s.p0);
    if (s.cubic) p.cubicTo(s.c1, s.c2, s.p1);
    else p.lineTo(s.p1);
    return p;
}
double lengthOf(const Seg& s) { return s.cubic ? pathOf(s).length() : len(s.p1 - s.p0); }

// Directions of travel where the segment starts and where it ends.
QPointF startDir(const Seg& s) {
    if (s.cubic) {
        for (const QPointF& q : {s.c1, s.c2, s.p1})
            if (len(q - s.p0) > 1e-12) return unit(q - s.p0);
        return {};
    }
    return unit(s.p1 - s.p0);
}
QPointF endDir(const Seg& s) {
    if (s.cubic) {
        for (const QPointF& q : {s.c2, s.c1, s.p0})
            if (len(s.p1 - q) > 1e-12) return unit(s.p1 - q);
        return {};
    }
    return unit(s.p1 - s.p0);
}

// The part of a cubic between parameters a <= b (de Casteljau twice).
Seg cubicPart(const Seg& s, double a, double b) {
    auto split = [](const Seg& c, double t, Seg& left, Seg& right) {
        const QPointF p01 = c.p0 + (c.c1 - c.p0) * t, p12 = c.c1 + (c.c2 - c.c1) * t, p23 = c.c2 + (c.p1 - c.c2) * t;
        const QPointF q0 = p01 + (p12 - p01) * t, q1 = p12 + (p23 - p12) * t;
        const QPointF m = q0 + (q1 - q0) * t;
        left = {c.p0, p01, q0, m, true};
        right = {m, q1, p23, c.p1, true};
    };
    Seg left, right, out = s;
    if (b < 1) {
        split(out, b, left, right);
        out = left;
    }
    if (a > 0) {
        split(out, b > 0 ? a / b : 0, left, right);
        out = right;
    }
    return out;
}

// The segment less `fromStart` of its length at the start and `fromEnd` at the end.
Seg trimmed(const Seg& s, double fromStart, double fromEnd) {
    const double l = lengthOf(s);
    if (l <= 0 || (fromStart <= 0 && fromEnd <= 0)) return s;
    if (!s.cubic) {
        const QPointF d = unit(s.p1 - s.p0);
        Seg out = s;
        out.p0 = s.p0 + d * fromStart;
        out.p1 = s.p1 - d * fromEnd;
        out.c1 = out.p0, out.c2 = out.p1;
        return out;
    }
    const QPainterPath p = pathOf(s);
    const double a = fromStart > 0 ? p.percentAtLength(fromStart) : 0;
    const double b = fromEnd > 0 ? p.percentAtLength(l - fromEnd) : 1;
    return cubicPart(s, a, std::max(a, b));
}

// The piece that replaces the node `v` between the cut points p1 (arriving in direction
// u1) and p2 (leaving in direction u2).
Seg cornerPiece(Corner kind, const QPointF& v, const QPointF& p1, const QPointF& u1, const QPointF& p2,
                const QPointF& u2) {
    Seg s{p1, p1, p2, p2, false};
    if (kind == Corner::Chamfer) return s;
    if (kind == Corner::Round) {
        // A circle tangent to both directions: the turn φ, radius from the chord.
        const double phi = std::acos(std::clamp(dot(u1, u2), -1.0, 1.0));
        const double chord = len(p2 - p1);
        if (phi <= 1e-9 || chord <= 0) return s;
        const double r = chord / (2 * std::sin(phi / 2));
        const double h = 4.0 / 3.0 * std::tan(phi / 4) * r;
        return {p1, p1 + u1 * h, p2 - u2 * h, p2, true};
    }
    // Scallop: the arc about the node itself, bulging towards it.
    const QPointF a = p1 - v, b = p2 - v;
    const double ra = len(a), rb = len(b);
    if (ra <= 0 || rb <= 0) return s;
    const double alpha = std::acos(std::clamp(dot(a, b) / (ra * rb), -1.0, 1.0));
    const double h = 4.0 / 3.0 * std::tan(alpha / 4) * (ra + rb) / 2;
    QPointF t1(-a.y(), a.x()), t2(-b.y(), b.x());
    t1 = unit(t1), t2 = unit(t2);
    if (dot(t1, p2 - p1) < 0) t1 = -t1;
    if (dot(t2, p2 - p1) < 0) t2 = -t2;
    return {p1, p1 + t1 * h, p2 - t2 * h, p2, true};
}

// A node is cut when the path turns there (neither straight on nor straight back).
bool isCusp(const QPointF& in, const QPointF& out) {
    if (len(in) == 0 || len(out) == 0) return false;
    const double turn = std::acos(std::clamp(dot(in, out), -1.0, 1.0));
    return turn > 1e-6 && turn < M_PI - 1e-6;
}

// Cuts the cusps of one sub-path (document space) into `cutOut`. True when anything changed.
bool cutSubPath(const SubPathView& sp, const QTransform& toDoc, Corner kind, double d1, double d2,
                SubPathData& cutOut) {
    if (sp.size() < 2) return false;
    std::vector<Seg> segs;
    for (size_t i = 1; i < sp.size(); ++i) {
        const PathElement e = sp[i];
        const QPointF p0 = toDoc.map(sp.point(i - 1)), p1 = toDoc.map(e.p);
        if (e.cubic) segs.push_back({p0, toDoc.map(e.c1), toDoc.map(e.c2), p1, true});
        else segs.push_back({p0, p0, p1, p1, false});
    }
    const bool closed = sp.closed();
    if (closed && len(segs.back().p1 - segs.front().p0) > 1e-9)
        segs.push_back({segs.back().p1, segs.back().p1, segs.front().p0, segs.front().p0, false});
    // Segments of no length make no corners of their own.
    segs.erase(std::remove_if(segs.begin(), segs.end(), [](const Seg& s) { return lengthOf(s) <= 1e-12; }),
               segs.end());
    const size_t n = segs.size();
    if (n < 2) return false;
    // Corner j lies where segment j starts, between segment j-1 and segment j (closed:
    // corner 0 between the last and the first; open: no corner at either end).
    std::vector<char> cut(n, 0);
    for (size_t j = 0; j < n; ++j) {
        if (j == 0 && !closed) continue;
        cut[j] = isCusp(endDir(segs[(j + n - 1) % n]), startDir(segs[j]));
    }
    if (std::none_of(cut.begin(), cut.end(), [](char c) { return c; })) return false;
    std::vector<double> lengths(n), atStart(n, 0), atEnd(n, 0);
    for (size_t i = 0; i < n; ++i) lengths[i] = lengthOf(segs[i]);
    // What a corner may take of a segment: half when the segment's other end is cut too.
    auto room = [&](size_t seg, bool otherEndCut) { return otherEndCut ? lengths[seg] / 2 : lengths[seg]; };
    for (size_t j = 0; j < n; ++j) {
        if (!cut[j]) continue;
        const size_t in = (j + n - 1) % n, out = j;
        const bool outOtherCut = j + 1 < n ? cut[j + 1] : (closed && cut[0]);
        double takeIn = std::min(d1, room(in, cut[in]));
        double takeOut = std::min(d2, room(out, outOtherCut));
        // A round or scalloped corner is cut alike on both sides.
        if (kind != Corner::Chamfer) takeIn = takeOut = std::min(takeIn, takeOut);
        atEnd[in] = std::max(0.0, takeIn);
        atStart[out] = std::max(0.0, takeOut);
    }
    std::vector<Seg> out;
    for (size_t i = 0; i < n; ++i) {
        const Seg piece = trimmed(segs[i], atStart[i], atEnd[i]);
        out.push_back(piece);
        const size_t j = (i + 1) % n;
        if ((j == 0 && !closed) || !cut[j]) continue;
        const Seg next = trimmed(segs[j], atStart[j], atEnd[j]);
        out.push_back(cornerPiece(kind, segs[i].p1, piece.p1, endDir(piece), next.p0, startDir(next)));
    }
    const QTransform back = toDoc.inverted();
    SubPathData result;
    result.closed = closed;
    // A closed path whose first corner was cut starts where the first segment now starts.
    result.elements.push_back({{}, {}, back.map(out.front().p0), false});
    for (const Seg& s : out) {
        if (s.cubic) result.elements.push_back({back.map(s.c1), back.map(s.c2), back.map(s.p1), true});
        else result.elements.push_back({{}, {}, back.map(s.p1), false});
    }
    cutOut = std::move(result);
    return true;
}

void cutCorners(DocNode* doc, const ShapePtr& node, Corner kind, double d1, double d2) {
    ShapeNode& n = *node;
    if (n.d.type == TypeGroup) {
        const ShapeList members = n.children;
        for (const auto& m : members) cutCorners(doc, m, kind, d1, d2);
        return;
    }
    if (n.d.type == TypeRectangle) {
        saveShape(doc, &n);
        const double scale = std::sqrt(std::abs(n.d.xf.determinant()));
        const QRectF r = n.d.rect;
        const double radius = std::min(d1 / (scale > 0 ? scale : 1), std::min(r.width(), r.height()) / 2);
        RectangleData& rd = n.d.extras.mut().rectangle;
        for (double& x : rd.radius) x = std::max(0.0, radius);
        rd.cornerType = int(kind);
        n.invalidateBox();
        return;
    }
    if (n.d.type != TypeCurve && n.d.type != TypeEllipse && n.d.type != TypePolygon && n.d.type != TypePerfectShape)
        return;
    // Work on a copy first: a shape without a cusp (a whole ellipse) stays what it is.
    CurveData curve;
    QTransform toDoc;
    if (n.d.type == TypeCurve) {
        curve = n.d.curve.get();
        toDoc = n.d.xf;
    } else {
        curve = curveFromPath(n.d.xf.map(localPath(n)));
    }
    if (!toDoc.isInvertible()) return;
    bool changed = false;
    CurveData cut;
    cut.nonZero = curve.nonZero;
    for (const SubPathView sp : curve.subPaths()) {
        SubPathData piece;
        if (cutSubPath(sp, toDoc, kind, d1, d2, piece)) {
            cut.append(piece);
            changed = true;
        } else {
            cut.append(sp);
        }
    }
    if (!changed) return;
    curve = std::move(cut);
    if (n.d.type != TypeCurve) convertToCurves(doc, &n);
    saveShape(doc, &n);
    n.d.curve = Cow<CurveData>(std::move(curve));
    n.invalidateBox();
}

void cornerChange(const ShapeRange& range, const QString& name, Corner kind, double d1, double d2) {
    const QList<Shape> shapes = range.items();
    if (shapes.isEmpty()) return;
    if (!std::isfinite(d1) || !std::isfinite(d2)) throw HostError(u"角的距离不是数字"_s);
    DocNode* doc = shapes.front().live().doc;
    const double mm1 = toMm(doc, d1), mm2 = toMm(doc, d2);
    if (mm1 <= 0 && mm2 <= 0) return;
    ChangeScope scope(doc, name);
    for (const Shape& s : shapes) {
        s.live();
        cutCorners(doc, s.node(), kind, std::max(0.0, mm1), std::max(0.0, mm2));
    }
}

} // namespace

void ShapeRange::Fillet(double radius, bool) const { cornerChange(*this, u"Fillet"_s, Corner::Round, radius, radius); }
void ShapeRange::Scallop(double radius, bool) const {
    cornerChange(*this, u"Scallop"_s, Corner::Scallop, radius, radius);
}
void ShapeRange::Chamfer(double distance1, double distance2, bool) const {
    cornerChange(*this, u"Chamfer"_s, Corner::Chamfer, distance1, distance2);
}

} // namespace qv::draw
