/*
 * Paints a page, or a chosen set of shapes, through QPainter, first combining the page-to-device
 * transform with the painter's own. paintPage paints in this order: the paper, the master page's
 * normal layers, the page's own layers, the master's desktop layers, then the master's visible
 * guide layers. paintShapes sends the top-level shapes through paintPage with an `only` filter, so
 * they keep their stacking order. It then paints the shapes that sit inside groups on top of them.
 * Each public method saves and restores the painter, so the caller's state is unchanged.
 */
#include "automation/draw/render/ShapeRenderer.h"

#include "automation/draw/internal/Geometry.h"
#include "automation/draw/render/PaintNodes.h"

#include <QPainter>
#include <algorithm>

namespace qv::draw {

using namespace internal;

namespace {

void paintLayer(QPainter& p, const LayerNode& layer, const RenderOptions& o) {
    // A hidden layer is skipped whole; with printableOnly, so is a layer that does not print.
    if (!layer.visible || (o.printableOnly && !layer.printable)) return;
    for (const auto& s : layer.shapes) { // back to front
        // Guidelines never paint as shapes here; only paintGuides draws them, with its own pen.
        if (!s->alive || s->d.type == TypeGuideline) continue;
        if (o.only && !o.only->contains(s.get())) continue;
        // The shape's box is grown by 1 mm on each side before the test, so a shape just outside
        // the visible area still paints.
        if (!o.visibleMm.isEmpty() &&
            !shapeBoxWithOutline(*s).adjusted(-1, -1, 1, 1).intersects(o.visibleMm))
            continue;
        render::paintNode(p, *s);
    }
}

void paintGuides(QPainter& p, const LayerNode& layer) {
    QPen pen(QColor(0, 0, 255), 0, Qt::DashLine);
    // A zero-width cosmetic pen is one device pixel wide at any zoom.
    pen.setCosmetic(true);
    p.setPen(pen);
    for (const auto& s : layer.shapes)
        if (s->alive && s->d.type == TypeGuideline) p.drawPath(docPath(*s));
}

} // namespace

void ShapeRenderer::paintPage(QPainter& painter, const Page& page, const RenderOptions& options) const {
    const PageNode& pn = page.live();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, options.antialias);
    // With combine true, m_toDevice maps millimetres into the caller's existing transform rather
    // than replacing it.
    painter.setTransform(m_toDevice, true);
    const QRectF paper(0, 0, pn.width, pn.height);
    if (options.paper) {
        painter.fillRect(paper, Qt::white);
        QPen frame(Qt::black, 0);
        frame.setCosmetic(true);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(paper);
    }
    const PageNode* master = pn.doc ? pn.doc->masterPage.get() : nullptr;
    auto masterLayers = [&](auto pick) {
        // When the page is itself the master, its layers would otherwise paint twice.
        if (!master || master == &pn) return;
        for (const auto& l : master->layers)
            if (pick(*l)) paintLayer(painter, *l, options);
    };
    masterLayers([](const LayerNode& l) { return l.kind == LayerNormal; });
    for (const auto& l : pn.layers) paintLayer(painter, *l, options);
    masterLayers([](const LayerNode& l) { return l.kind == LayerDesktop; });
    // Only the master's guide layers are drawn, so guidelines on any other layer never show.
    if (options.guides && master)
        for (const auto& l : master->layers)
            if (l->kind == LayerGuides && l->visible) paintGuides(painter, *l);
    painter.restore();
}

void ShapeRenderer::paintShapes(QPainter& painter, const ShapeRange& shapes, bool antialias) const {
    const QList<Shape> items = shapes.items();
    if (items.isEmpty()) return;
    QSet<const ShapeNode*> top, nested;
    const PageNode* page = nullptr;
    for (const Shape& s : items) {
        const ShapeNode& n = s.live();
        if (n.parent || !n.layer || !n.layer->page) nested.insert(&n);
        else top.insert(&n), page = page ? page : n.layer->page;
    }
    if (page) {
        RenderOptions o;
        o.paper = false;
        o.only = &top;
        o.antialias = antialias;
        // Page is built from a shared pointer, which shared_from_this gives only on a non-const
        // node.
        paintPage(painter, Page(const_cast<PageNode*>(page)->shared_from_this()), o);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setTransform(m_toDevice, true);
    // These run in reverse of the order items() returns, and after every top-level shape, so they
    // land above them.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (nested.contains(&it->live())) render::paintNode(painter, it->live());
    painter.restore();
}

void ShapeRenderer::paintShape(QPainter& painter, const Shape& shape) const {
    painter.save();
    // Antialiasing is always on here; there is no option to turn it off.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(m_toDevice, true);
    render::paintNode(painter, shape.live());
    painter.restore();
}

} // namespace qv::draw
