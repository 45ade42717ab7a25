#include "automation/draw/internal/ShapeAreas.h"

#include "automation/draw/internal/Geometry.h"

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
