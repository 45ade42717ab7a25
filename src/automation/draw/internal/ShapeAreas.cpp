#include "automation/draw/internal/ShapeAreas.h"

#include "automation/draw/internal/CurveFitting.h"
#include "automation/draw/internal/Geometry.h"

#include <unordered_map>

namespace qv::draw::internal {

QPainterPath geometryPath(const ShapeNode& node) {
    if (node.isGroupLike()) {
        QPainterPath p;
        p.setFillRule(Qt::WindingFill);
        for (const auto& c : node.children)
            if (c->alive) p.addPath(geometryPath(*c));
        return p;
    }
    if (node.d.type == TypeText) {
        QPainterPath p = node.d.xf.map(textLocalPath(node.d.text.get()));
        p.setFillRule(Qt::WindingFill);
        return p;
    }
    return docPath(node);
}

Area fillArea(const ShapeNode& node) {
    if (node.isGroupLike()) {
        std::vector<Area> parts;
        for (const auto& c : node.children)
            if (c->alive) parts.push_back(fillArea(*c));
        return uniteAll(parts);
    }
    return areaOfPath(geometryPath(node));
}

namespace {

struct Remembered {
    Cow<CurveData> curve; // held, so that any change to the shape's curve copies it
    QTransform xf;
    Area area;
};

// By node address. An entry counts only for a curve shape whose curve is still the very one
// held here, with the same transform: a node that died and whose address came back holds
// another curve (or a copy of this one, with the same area). Entries whose curve no one
// else holds any more are swept out whenever the table has doubled.
class RememberedAreas {
public:
    void put(const ShapeNode& node, Area area) {
        if (m_table.size() >= m_sweepAt) sweep();
        m_table.insert_or_assign(&node, Remembered{node.d.curve, node.d.xf, std::move(area)});
    }
    const Remembered* get(const ShapeNode& node) const {
        const auto it = m_table.find(&node);
        if (it == m_table.end()) return nullptr;
        const Remembered& r = it->second;
        if (node.d.type != TypeCurve || !node.d.curve.shares(r.curve) || node.d.xf != r.xf) return nullptr;
        return &r;
    }

private:
    void sweep() {
        std::erase_if(m_table, [](const auto& e) { return e.second.curve.alone(); });
        m_sweepAt = std::max<size_t>(1024, 2 * m_table.size());
    }
    std::unordered_map<const ShapeNode*, Remembered> m_table;
    size_t m_sweepAt = 1024;
};

RememberedAreas& remembered() {
    static RememberedAreas table;
    return table;
}

} // namespace

void rememberArea(const ShapeNode& node, Area area) {
    // A small area is read again faster than the table keeps it.
    constexpr size_t kRememberFrom = 128;
    size_t nodes = 0;
    for (const ClipperLib::Path& ring : area) nodes += ring.size();
    if (nodes >= kRememberFrom) remembered().put(node, std::move(area));
}

Area unionArea(const ShapeNode& node) {
    if (const Remembered* r = remembered().get(node)) return r->area;
    return fillArea(node);
}

std::pair<Area, CurveData> uniteShapes(const ShapeNode& a, const ShapeNode& b) {
    struct Side {
        Area own;                     // read from the shape when nothing was remembered
        const Area* area = nullptr;   // the remembered area, or own
        const CurveData* fitted = nullptr; // one sub-path a ring, in order; null when not known
    } sides[2];
    for (int i = 0; i < 2; ++i) {
        const ShapeNode& n = i ? b : a;
        Side& side = sides[i];
        if (const Remembered* r = remembered().get(n)) {
            side.area = &r->area;
            if (r->xf.isIdentity() && r->curve->subPaths.size() == r->area.size()) side.fitted = &r->curve.get();
        } else {
            side.own = fillArea(n);
            side.area = &side.own;
        }
    }
    std::vector<KeptRing> kept;
    Area area = uniteApart(*sides[0].area, *sides[1].area, &kept);
    CurveData curve;
    curve.nonZero = true;
    curve.subPaths.reserve(area.size());
    for (size_t i = 0; i < area.size(); ++i) {
        const Side* from = i < kept.size() ? &sides[kept[i].area] : nullptr;
        if (from && from->fitted) curve.subPaths.push_back(from->fitted->subPaths[kept[i].ring]);
        else if (area[i].size() >= 3) curve.subPaths.push_back(fitSubPath(fromGrid(area[i]), true));
    }
    return {std::move(area), std::move(curve)};
}

Area inkArea(const ShapeNode& node) {
    if (node.isGroupLike()) {
        std::vector<Area> parts;
        for (const auto& c : node.children)
            if (c->alive) parts.push_back(inkArea(*c));
        return uniteAll(parts);
    }
    const QPainterPath path = geometryPath(node);
    Area fill = areaOfPath(path);
    const OutlineData& o = node.d.outline;
    if (o.type == 0 || !(o.width > 0) || node.d.type == TypeBitmap) return fill;
    // A pen behind the fill covers the same together with the fill.
    return unite(fill, strokeArea(path, o.width, o.lineJoin, o.lineCaps));
}

std::vector<FlatPath> openPaths(const ShapeNode& node) {
    std::vector<FlatPath> out;
    if (node.isGroupLike()) {
        for (const auto& c : node.children)
            if (c->alive) {
                std::vector<FlatPath> part = openPaths(*c);
                out.insert(out.end(), part.begin(), part.end());
            }
        return out;
    }
    for (FlatPath& f : flattenPath(geometryPath(node)))
        if (!f.closed && f.points.size() >= 2) out.push_back(std::move(f));
    return out;
}

} // namespace qv::draw::internal
