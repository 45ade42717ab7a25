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

namespace {

// Where a ring of a union came from: ring `ring` of the tree's leaf `leaf` that no union
// touched, or nowhere known (leaf -1).
struct RingOrigin {
    int leaf = -1;
    size_t ring = 0;
};

struct TreePart {
    Area area;
    std::vector<RingOrigin> from; // one a ring
};

TreePart unitePair(TreePart&& a, TreePart&& b) {
    std::vector<KeptRing> kept;
    TreePart out{uniteApart(std::move(a.area), std::move(b.area), &kept), {}};
    out.from.resize(out.area.size());
    for (size_t i = 0; i < kept.size(); ++i)
        out.from[i] = (kept[i].area ? b : a).from[kept[i].ring];
    return out;
}

} // namespace

std::pair<Area, CurveData> uniteInPairs(const std::vector<const ShapeNode*>& nodes) {
    // The fitted sub-paths of remembered leaves, one a ring in order; null when not known.
    std::vector<const CurveData*> fitted(nodes.size(), nullptr);
    std::vector<TreePart> level;
    level.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        TreePart& part = level.emplace_back();
        if (const Remembered* r = remembered().get(*nodes[i])) {
            part.area = r->area;
            if (r->xf.isIdentity() && r->curve->subPaths().size() == r->area.size())
                fitted[i] = &r->curve.get();
        } else {
            part.area = fillArea(*nodes[i]);
        }
        part.from.resize(part.area.size());
        if (fitted[i])
            for (size_t k = 0; k < part.from.size(); ++k) part.from[k] = {int(i), k};
    }
    while (level.size() > 1) {
        std::vector<TreePart> next;
        next.reserve(level.size() / 2 + 1);
        for (size_t i = 0; i + 1 < level.size(); i += 2) next.push_back(unitePair(std::move(level[i]), std::move(level[i + 1])));
        if (level.size() % 2 == 1) next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    if (level.empty()) return {};
    TreePart& all = level.front();
    CurveData curve;
    curve.nonZero = true;
    curve.reserve(all.area.size(), 0);
    for (size_t i = 0; i < all.area.size(); ++i) {
        const RingOrigin& o = all.from[i];
        if (o.leaf >= 0) curve.append(fitted[size_t(o.leaf)]->subPaths()[o.ring]);
        else if (all.area[i].size() >= 3) curve.append(fitSubPath(fromGrid(all.area[i]), true));
    }
    return {std::move(all.area), std::move(curve)};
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
