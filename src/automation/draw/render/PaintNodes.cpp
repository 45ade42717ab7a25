// Painting of one shape node. Fills go under outlines unless the outline is set behind
// the fill; PowerClip contents are painted between the container's fill and its outline,
// clipped to the container. A shape with transparency paints as one layer, its fill,
// outline and contents together.
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/ColorValue.h"
#include "automation/draw/internal/Geometry.h"

#include <QPaintEngine>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>

namespace qv::draw::render {

using namespace internal;

namespace {

// Solid outlines of thousands of sub-paths go tile by tile like fills (Bands.cpp); a tile
// takes the sub-paths whose stroke reaches it: half the width, or the miter's reach.
// Dashes run on along a sub-path, so dashed outlines are stroked whole.
void stroke(QPainter& p, const QPainterPath& path, const QPen& pen) {
    if (pen.style() == Qt::SolidLine) {
        const QTransform& t = p.worldTransform();
        const double scale = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22());
        const double width = pen.isCosmetic() || pen.widthF() <= 0 ? 1 : pen.widthF() * scale;
        const double reach = width * ((pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin) ? std::max(1.0, pen.miterLimit()) : 1.0) + 2;
        if (paintInBands(p, path, reach, [&](const QPainterPath& part) { p.strokePath(part, pen); })) return;
    }
    p.strokePath(path, pen);
}

void fillAndStroke(QPainter& p, const QPainterPath& path, const FillData& fill, const OutlineData& outline,
                   const QRectF& box, const ShapeList* clip) {
    const QPen pen = outlinePen(outline);
    if (outline.behindFill && pen.style() != Qt::NoPen) stroke(p, path, pen);
    paintFill(p, path, fill, box);
    if (clip && !clip->empty()) {
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        for (const auto& c : *clip)
            if (c->alive) paintNode(p, *c);
        p.restore();
    }
    if (!outline.behindFill && pen.style() != Qt::NoPen) stroke(p, path, pen);
}

thread_local bool t_textAsText = false;

// A piece drawn as text over the same glyphs its outlines would cover. A uniform fill is
// the text's own colour; any other fill is painted on the outlines as on screen, with
// the text above it fully transparent, so that the words can still be found and copied.
// Outlines are stroked as paths in either case (a PDF text has no outline of its own that
// Qt writes).
void paintPieceAsText(QPainter& p, const ShapeNode& n, const TextPiece& piece, const QPainterPath& path) {
    const FillData& fill = piece.format->fill;
    const QPen pen = outlinePen(piece.format->outline);
    const bool outlined = pen.style() != Qt::NoPen;
    if (outlined && piece.format->outline.behindFill) stroke(p, path, pen);
    const bool uniform = fill.type == FillUniform;
    if (!uniform) paintFill(p, path, fill, path.boundingRect());
    p.save();
    p.setTransform(piece.designToLocal * n.d.xf * p.transform());
    p.setFont(piece.font);
    p.setPen(uniform ? ToQColor(fill.uniform) : QColor(0, 0, 0, 0));
    for (const auto& [x, chars] : piece.runs) p.drawText(QPointF(x, 0), chars);
    p.restore();
    if (outlined && !piece.format->outline.behindFill) stroke(p, path, pen);
}

void paintText(QPainter& p, const ShapeNode& n) {
    const TextData& t = n.d.text.get();
    const bool asText = t_textAsText && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
    for (const TextPiece& piece : textPieces(t)) {
        const QPainterPath path = n.d.xf.map(piece.path);
        if (asText) paintPieceAsText(p, n, piece, path);
        else fillAndStroke(p, path, piece.format->fill, piece.format->outline, path.boundingRect(), nullptr);
    }
}

thread_local PictureHook t_pictureHook;

void paintBitmap(QPainter& p, const ShapeNode& n) {
    const BitmapData& b = n.d.bitmap.get();
    if (b.image.isNull()) return;
    const QRectF r = n.d.rect;
    p.save();
    // The picture's top row is at the box's top (largest y).
    p.setTransform(QTransform(1, 0, 0, -1, r.left(), r.bottom()) * n.d.xf * p.transform());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (t_pictureHook) t_pictureHook(p, QRectF(0, 0, r.width(), r.height()), b);
    else p.drawImage(QRectF(0, 0, r.width(), r.height()), b.image);
    p.restore();
}

// The four edges of a box (y up, so QRectF's bottom is the box's top) in the order of the
// border arrays: left, top, right, bottom.
std::array<QLineF, 4> boxEdges(const QRectF& box) {
    return {QLineF(box.left(), box.top(), box.left(), box.bottom()),
            QLineF(box.left(), box.bottom(), box.right(), box.bottom()),
            QLineF(box.right(), box.top(), box.right(), box.bottom()),
            QLineF(box.left(), box.top(), box.right(), box.top())};
}

void strokeEdges(QPainter& p, const QRectF& box, const OutlineData (&borders)[4]) {
    const auto edges = boxEdges(box);
    for (int e = 0; e < 4; ++e) {
        const QPen pen = outlinePen(borders[e]);
        if (pen.style() == Qt::NoPen) continue;
        p.setPen(pen);
        p.drawLine(edges[size_t(e)]);
    }
}

// The table's own fill behind everything; each cell's fill and borders on its box, inset
// by half the cell spacing when the borders are separated; the table's own border on its
// outline last.
void paintTable(QPainter& p, const ShapeNode& n) {
    const TableData& t = n.d.table.get();
    const double left = n.d.rect.left(), top = n.d.rect.bottom();
    p.save();
    p.setTransform(n.d.xf * p.transform());
    double tableW = 0, tableH = 0;
    for (double w : t.colWidths) tableW += w;
    for (double h : t.rowHeights) tableH += h;
    const QRectF tableBox(left, top - tableH, tableW, tableH);
    if (t.fill.type != FillNone) {
        QPainterPath tablePath;
        tablePath.addRect(tableBox);
        paintFill(p, tablePath, t.fill, tableBox);
    }
    const double insetX = t.separatedBorders ? t.spacingX / 2 : 0;
    const double insetY = t.separatedBorders ? t.spacingY / 2 : 0;
    double y = top;
    for (int r = 0; r < t.rows(); ++r) {
        double x = left;
        for (int c = 0; c < t.cols(); ++c) {
            const TableCellData& cell = t.cells[size_t(r * t.cols() + c)];
            if (cell.ownerCol < 0) {
                double w = 0, h = 0;
                for (int k = 0; k < cell.colSpan && c + k < t.cols(); ++k) w += t.colWidths[size_t(c + k)];
                for (int k = 0; k < cell.rowSpan && r + k < t.rows(); ++k) h += t.rowHeights[size_t(r + k)];
                const QRectF box = QRectF(x, y - h, w, h).adjusted(insetX, insetY, -insetX, -insetY);
                if (cell.fill.type != FillNone) {
                    QPainterPath cellPath;
                    cellPath.addRect(box);
                    paintFill(p, cellPath, cell.fill, box);
                }
                strokeEdges(p, box, cell.borders);
            }
            x += t.colWidths[size_t(c)];
        }
        y -= t.rowHeights[size_t(r)];
    }
    strokeEdges(p, tableBox, t.frame);
    p.restore();
    for (const auto& c : n.children)
        if (c->alive) paintNode(p, *c);
}

void paintSymbol(QPainter& p, const ShapeNode& n) {
    static thread_local int depth = 0;
    if (!n.doc || depth >= kSymbolNesting) return;
    ++depth;
    const auto leave = qScopeGuard([] { --depth; });
    for (const auto& def : n.doc->symbols) {
        if (def.id != n.d.symbolId) continue;
        p.save();
        p.setTransform(n.d.xf * p.transform());
        for (const auto& s : def.shapes) paintNode(p, *s);
        p.restore();
        return;
    }
}

void paintContents(QPainter& p, const ShapeNode& n) {
    const ShapeData& d = n.d;
    if (n.isGroupLike()) {
        for (const auto& c : n.children)
            if (c->alive) paintNode(p, *c);
        if (!n.clip.empty()) {
            const QPainterPath path = docPath(n);
            fillAndStroke(p, path, FillData{}, OutlineData{}, shapeBox(n), &n.clip);
        }
        return;
    }
    switch (d.type) {
    case TypeGuideline: return;
    case TypeText: paintText(p, n); return;
    case TypeBitmap:
        paintBitmap(p, n);
        if (!n.clip.empty()) fillAndStroke(p, docPath(n), FillData{}, d.outline, shapeBox(n), &n.clip);
        return;
    case TypeCustom: paintTable(p, n); return;
    case TypeSymbol: paintSymbol(p, n); return;
    default: break;
    }
    const QPainterPath path = docPath(n);
    fillAndStroke(p, path, d.fill, d.outline, shapeBox(n), &n.clip);
}

} // namespace

// Fountain, pattern and texture transparencies are drawn at their amount as uniform ones.
void paintNode(QPainter& p, const ShapeNode& n) {
    const int amount = n.d.transparencyType != 0 ? std::clamp(n.d.transparencyUniform, 0, 100) : 0;
    if (amount == 0) paintContents(p, n);
    else if (amount < 100)
        paintAsLayer(p, n, (100 - amount) / 100.0, [&n](QPainter& layer) { paintContents(layer, n); });
}

void SetPictureHook(PictureHook hook) { t_pictureHook = std::move(hook); }

void SetTextAsText(bool on) { t_textAsText = on; }

} // namespace qv::draw::render
