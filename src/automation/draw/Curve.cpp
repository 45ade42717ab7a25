#include "automation/draw/Curve.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <QLineF>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
const std::shared_ptr<CurveSlot>& need(const std::shared_ptr<CurveSlot>& s) {
    if (!s) throw HostError(u"The curve is Nothing"_s);
    return s;
}
double u(const std::shared_ptr<CurveSlot>& s, double mm) { return fromMm(s->document(), mm); }
double mm(const std::shared_ptr<CurveSlot>& s, double v) { return toMm(s->document(), v); }

Rect rectOf(const std::shared_ptr<CurveSlot>& s, const QRectF& b) {
    return Rect(u(s, b.left()), u(s, b.top()), u(s, b.width()), u(s, b.height()));
}

const SubPathData& subPathAt(const CurveData& c, int index) {
    if (index < 0 || index >= int(c.subPaths.size())) throw HostError(u"The sub-path does not exist"_s);
    return c.subPaths[size_t(index)];
}

double pathLength(const QPainterPath& p) { return p.length(); }
} // namespace

SubPath Curve::CreateSubPath(double x, double y) {
    CurveData c = need(m_slot)->get();
    SubPathData sp;
    sp.elements.push_back({{}, {}, QPointF(mm(m_slot, x), mm(m_slot, y)), false});
    c.subPaths.push_back(sp);
    m_slot->set(c);
    return SubPath(m_slot, int(c.subPaths.size()) - 1);
}

Collection<SubPath> Curve::SubPaths() const {
    QList<SubPath> out;
    const int n = SubPathCount();
    for (int i = 0; i < n; ++i) out << SubPath(m_slot, i);
    return Collection<SubPath>(out);
}

int Curve::SubPathCount() const { return int(need(m_slot)->get().subPaths.size()); }

Collection<CurveNode> Curve::Nodes() const {
    QList<CurveNode> out;
    for (const auto& sp : need(m_slot)->get().subPaths)
        for (const auto& e : sp.elements) out << CurveNode{u(m_slot, e.p.x()), u(m_slot, e.p.y()), e.cubic};
    return Collection<CurveNode>(out);
}

int Curve::NodeCount() const {
    int n = 0;
    for (const auto& sp : need(m_slot)->get().subPaths) n += int(sp.elements.size());
    return n;
}

bool Curve::Closed() const {
    const CurveData c = need(m_slot)->get();
    if (c.subPaths.empty()) return false;
    for (const auto& sp : c.subPaths)
        if (!sp.closed) return false;
    return true;
}

Rect Curve::BoundingBox() const { return rectOf(m_slot, curvePath(need(m_slot)->get()).boundingRect()); }
double Curve::Length() const { return u(m_slot, pathLength(curvePath(need(m_slot)->get()))); }

void Curve::AppendCurve(const Curve& other) {
    CurveData c = need(m_slot)->get();
    const CurveData o = need(other.m_slot)->get();
    c.subPaths.insert(c.subPaths.end(), o.subPaths.begin(), o.subPaths.end());
    m_slot->set(c);
}

Curve Curve::WeldWith(const Curve& other) const {
    QPainterPath a = curvePath(need(m_slot)->get()), b = curvePath(need(other.m_slot)->get());
    a.setFillRule(Qt::WindingFill);
    b.setFillRule(Qt::WindingFill);
    auto out = std::make_shared<FreeCurveSlot>();
    if (DocNode* d = m_slot->document()) out->doc = d->shared_from_this();
    out->value = curveFromPath(a.united(b).simplified());
    return Curve(out);
}

QPainterPath Curve::path() const { return curvePath(need(m_slot)->get()); }

void SubPath::AppendLineSegment(double x, double y) {
    CurveData c = need(m_slot)->get();
    subPathAt(c, m_index);
    c.subPaths[size_t(m_index)].elements.push_back({{}, {}, QPointF(mm(m_slot, x), mm(m_slot, y)), false});
    m_slot->set(c);
}

void SubPath::AppendCurveSegment(double x, double y, double c1x, double c1y, double c2x, double c2y) {
    CurveData c = need(m_slot)->get();
    subPathAt(c, m_index);
    c.subPaths[size_t(m_index)].elements.push_back({QPointF(mm(m_slot, c1x), mm(m_slot, c1y)),
                                                    QPointF(mm(m_slot, c2x), mm(m_slot, c2y)),
                                                    QPointF(mm(m_slot, x), mm(m_slot, y)), true});
    m_slot->set(c);
}

bool SubPath::Closed() const { return subPathAt(need(m_slot)->get(), m_index).closed; }

void SubPath::SetClosed(bool closed) {
    CurveData c = need(m_slot)->get();
    subPathAt(c, m_index);
    c.subPaths[size_t(m_index)].closed = closed;
    m_slot->set(c);
}

int SubPath::NodeCount() const { return int(subPathAt(need(m_slot)->get(), m_index).elements.size()); }

namespace {
QPainterPath onePath(const std::shared_ptr<CurveSlot>& s, int index) {
    CurveData one;
    one.subPaths.push_back(subPathAt(need(s)->get(), index));
    return curvePath(one);
}
} // namespace

Rect SubPath::BoundingBox() const { return rectOf(m_slot, onePath(m_slot, m_index).boundingRect()); }
double SubPath::Length() const { return u(m_slot, pathLength(onePath(m_slot, m_index))); }
double SubPath::StartX() const {
    const auto& sp = subPathAt(need(m_slot)->get(), m_index);
    return sp.elements.empty() ? 0 : u(m_slot, sp.elements.front().p.x());
}
double SubPath::StartY() const {
    const auto& sp = subPathAt(need(m_slot)->get(), m_index);
    return sp.elements.empty() ? 0 : u(m_slot, sp.elements.front().p.y());
}

Collection<CrossPoint> SubPath::GetIntersections(const SubPath& other) const {
    QList<CrossPoint> out;
    const QList<QPolygonF> as = onePath(m_slot, m_index).toSubpathPolygons();
    const QList<QPolygonF> bs = onePath(other.m_slot, other.m_index).toSubpathPolygons();
    for (const QPolygonF& a : as)
        for (const QPolygonF& b : bs)
            for (qsizetype i = 0; i + 1 < a.size(); ++i) {
                const QLineF la(a[i], a[i + 1]);
                for (qsizetype j = 0; j + 1 < b.size(); ++j) {
                    QPointF p;
                    if (la.intersects(QLineF(b[j], b[j + 1]), &p) == QLineF::BoundedIntersection)
                        out << CrossPoint{u(m_slot, p.x()), u(m_slot, p.y())};
                }
            }
    return Collection<CrossPoint>(out);
}

} // namespace qv::draw
