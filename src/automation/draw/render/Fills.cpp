// Fills of paths. A pattern's back colour goes under its front pattern (an unassigned
// back colour leaves the back clear); fills the renderer has no picture of (texture,
// PostScript, mesh) show as light grey. Paths of thousands of sub-paths are filled tile
// by tile of the device (Bands.cpp).
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/ColorValue.h"

#include <QPainter>

namespace qv::draw::render {

using namespace internal;

namespace {

void fillOnce(QPainter& p, const QPainterPath& path, const FillData& fill, const QRectF& box) {
    switch (fill.type) {
    case FillUniform: p.fillPath(path, ToQColor(fill.uniform)); return;
    case FillFountain: paintFountain(p, path, fill.fountain.get(), box); return;
    case FillPattern:
        if (fill.pattern->back.model != ColorNone) p.fillPath(path, ToQColor(fill.pattern->back));
        p.fillPath(path, QBrush(ToQColor(fill.pattern->front), Qt::Dense4Pattern));
        return;
    case FillTexture:
    case FillPostScript:
    case FillMesh: p.fillPath(path, QColor(Qt::lightGray)); return;
    default: return;
    }
}

} // namespace

void paintFill(QPainter& p, const QPainterPath& path, const FillData& fill, const QRectF& box) {
    if (path.isEmpty()) return;
    if (!paintInBands(p, path, 1, [&](const QPainterPath& part) { fillOnce(p, part, fill, box); }))
        fillOnce(p, path, fill, box);
}

} // namespace qv::draw::render
