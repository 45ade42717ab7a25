// A transparent shape reaches the page as one layer: where its own parts overlap (fill
// under outline, members of a group) the page shows through once, not twice. Raster
// devices get that exactly through an offscreen picture of the shape's area at device
// resolution. PDF has no such groups through QPainter, so there each part is drawn at the
// opacity and stays vector.
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/internal/Geometry.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

namespace qv::draw::render {

using namespace internal;

namespace {

// What may reach past the node's box when painted: the widest outline inside (miters and
// caps) and, where there are texts (in tables and symbols too), their glyphs' overhang.
struct Reach {
    double outline = 0;
    bool glyphs = false;
};

Reach reachOf(const ShapeNode& n) {
    Reach r{n.d.outline.type != 0 ? n.d.outline.width : 0,
            n.d.type == TypeText || n.d.type == TypeCustom || n.d.type == TypeSymbol};
    if (n.d.type == TypeText)
        for (const auto& run : n.d.text->runs) r.outline = std::max(r.outline, run.format.outline.width);
    if (n.d.type == TypeCustom)
        for (const auto& cell : n.d.table->cells)
            for (const auto& b : cell.borders) r.outline = std::max(r.outline, b.width);
    for (const auto& c : n.children)
        if (c->alive) {
            const Reach inner = reachOf(*c);
            r.outline = std::max(r.outline, inner.outline);
            r.glyphs |= inner.glyphs;
        }
    return r;
}

} // namespace

void paintAsLayer(QPainter& p, const ShapeNode& node, double opacity,
                  const std::function<void(QPainter&)>& paint) {
    const QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) {
        p.save();
        p.setOpacity(p.opacity() * opacity);
        paint(p);
        p.restore();
        return;
    }
    // The node's area on the device, grown for outlines and for glyphs that overhang the
    // text box, cut to the device and the current clip.
    QRectF box = shapeBoxWithOutline(node);
    // A miter reaches at most two widths from its corner (the pen's limit of 4).
    const Reach reach = reachOf(node);
    const double grow = 2 * reach.outline + (reach.glyphs ? 0.1 * std::max(box.width(), box.height()) : 0);
    box.adjust(-grow, -grow, grow, grow);
    const QTransform toDevice = p.deviceTransform();
    QRectF area = toDevice.mapRect(box).adjusted(-2, -2, 2, 2);
    const double dpr = p.device()->devicePixelRatio();
    area &= QRectF(0, 0, p.device()->width() * dpr, p.device()->height() * dpr);
    if (p.hasClipping()) area &= toDevice.mapRect(p.clipBoundingRect());
    const QRect pixels = area.toAlignedRect();
    if (pixels.isEmpty()) return;

    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        lp.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        paint(lp);
    }
    p.save();
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr)); // device pixels
    p.setOpacity(p.opacity() * opacity);
    p.drawImage(pixels.topLeft(), layer);
    p.restore();
}

} // namespace qv::draw::render
