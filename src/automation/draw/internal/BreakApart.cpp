/*
 * Splits one shape into several. Texts split along layout spans, curves split one per sub-path,
 * and custom shapes are split as tables into cell rectangles, border lines and cell texts. Each
 * helper only builds the pieces and returns an empty list when the shape does not fall apart.
 * breakApart then places the pieces just above the shape in its owner or layer, swaps them into
 * the selection, deletes the shape and makes the last piece active.
 */
#include "automation/draw/internal/BreakApart.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/TextLayout.h"

namespace qv::draw::internal {

namespace {

// [start, end) of a text with its runs, as a one-line artistic text at origin.
TextData textPiece(const TextData& whole, int start, int end, const QPointF& origin) {
    // Starts from a copy so formats, alignment, fill, outline and transformation carry over; the
    // resets below detach the piece from any frame, container, path or editing state.
    TextData t = whole;
    t.text = whole.text.mid(start, end - start);
    t.runs.clear();
    for (TextRun run : whole.runs) {
        // Each run is clipped to the span and rebased. For example, a run at 2 of length 5 covers
        // [2,7); span [4,10) gives a=4, b=7, so the run becomes start 0, length 3.
        const int a = std::max(start, run.start), b = std::min(end, run.start + run.length);
        if (a >= b) continue;
        run.start = a - start;
        run.length = b - a;
        t.runs.push_back(std::move(run));
    }
    mergeRuns(t);
    t.paragraph = false;
    t.origin = origin;
    t.frame = QRectF();
    t.containerId = 0;
    t.fittedToPath = false;
    t.editing = false;
    t.selStart = t.selLength = 0;
    return t;
}

ShapeList textPieces(DocNode* doc, const ShapeNode& node) {
    const TextData& text = node.d.text.get();
    std::vector<TextSpan> spans;
    // Levels are tried from 0 upward, stopping at the first one that yields two or more spans.
    for (int level = 0; level < 3 && spans.size() <= 1; ++level) spans = textBreakSpans(text, level);
    ShapeList out;
    // One span or none means nothing to break; breakApart then keeps the shape.
    if (spans.size() <= 1) return out;
    for (const TextSpan& span : spans) {
        ShapePtr piece = cloneShape(doc, node);
        piece->d.text = Cow<TextData>(textPiece(text, span.start, span.end, span.origin));
        piece->d.artistic = true;
        out.push_back(std::move(piece));
    }
    return out;
}

ShapeList curvePieces(DocNode* doc, const ShapeNode& node) {
    const CurveData& curve = node.d.curve.get();
    ShapeList out;
    // A single sub-path gives no pieces, so the original stays.
    if (curve.subPaths().size() <= 1) return out;
    for (const SubPathView sp : curve.subPaths()) {
        ShapePtr piece = cloneShape(doc, node);
        CurveData one;
        one.append(sp);
        piece->d.curve = Cow<CurveData>(std::move(one));
        out.push_back(std::move(piece));
    }
    return out;
}

CurveData pathThrough(std::initializer_list<QPointF> points, bool closed) {
    SubPathData sp;
    for (const QPointF& pt : points) {
        PathElement e;
        e.p = pt;
        sp.elements.push_back(e);
    }
    sp.closed = closed;
    CurveData c;
    c.append(sp);
    return c;
}

ShapePtr tablePiece(DocNode* doc, const ShapeNode& table, CurveData curve) {
    ShapePtr piece = newShape(doc, TypeCurve);
    piece->d.xf = table.d.xf;
    piece->d.curve = Cow<CurveData>(std::move(curve));
    return piece;
}

// A standard table: one closed rectangle per visible cell (the cell's fill, no outline),
// then every border segment once as an open line with that border's outline (top and left
// sides of each cell, bottom and right sides along the table's edges), then the cell
// texts that hold something, so that no text is lost.
ShapeList tablePieces(DocNode* doc, const ShapeNode& node) {
    const TableData& t = node.d.table.get();
    if (t.cols() < 1 || t.rows() < 1) return {};
    ShapeList rects, lines, texts;
    // Rows run from rect.bottom() by subtracting their heights, so y decreases row by row.
    const double left = node.d.rect.left(), top = node.d.rect.bottom();
    double y = top;
    for (int r = 0; r < t.rows(); ++r) {
        double x = left;
        for (int c = 0; c < t.cols(); ++c) {
            // Cells are row-major, and the same index picks the cell's text among node.children.
            const size_t i = size_t(r * t.cols() + c);
            const TableCellData& cell = t.cells[i];
            // Only cells with ownerCol < 0 draw anything; covered cells just advance x.
            if (cell.ownerCol < 0) {
                double w = 0, h = 0;
                // Spans are cut at the table's edge: colSpan 3 at c=2 of 4 columns sums the widths
                // of columns 2 and 3.
                for (int k = 0; k < cell.colSpan && c + k < t.cols(); ++k) w += t.colWidths[size_t(c + k)];
                for (int k = 0; k < cell.rowSpan && r + k < t.rows(); ++k) h += t.rowHeights[size_t(r + k)];
                const QPointF tl(x, y), tr(x + w, y), br(x + w, y - h), bl(x, y - h);
                ShapePtr rect = tablePiece(doc, node, pathThrough({tl, tr, br, bl}, true));
                rect->d.fill = cell.fill;
                rects.push_back(std::move(rect));
                auto line = [&](const QPointF& a, const QPointF& b, const OutlineData& border) {
                    ShapePtr l = tablePiece(doc, node, pathThrough({a, b}, false));
                    l->d.outline = border;
                    lines.push_back(std::move(l));
                };
                // Every cell draws its top (borders[1]) and left (borders[0]); bottom (3) and
                // right (2) are drawn only on the last row or column, so shared edges appear once.
                line(tl, tr, cell.borders[1]);
                line(tl, bl, cell.borders[0]);
                if (r + cell.rowSpan >= t.rows()) line(bl, br, cell.borders[3]);
                if (c + cell.colSpan >= t.cols()) line(tr, br, cell.borders[2]);
                // Guards against a table with fewer children than cells.
                if (i < node.children.size()) {
                    const ShapeNode& text = *node.children[i];
                    if (text.alive && text.d.type == TypeText && !text.d.text.get().text.isEmpty())
                        texts.push_back(cloneShape(doc, text));
                }
            }
            x += t.colWidths[size_t(c)];
        }
        y -= t.rowHeights[size_t(r)];
    }
    // Rectangles first, then lines, then texts, so fills lie at the back and texts in front.
    ShapeList out = std::move(rects);
    for (auto& l : lines) out.push_back(std::move(l));
    for (auto& tx : texts) out.push_back(std::move(tx));
    return out;
}

} // namespace

ShapeList breakApart(DocNode* doc, const ShapePtr& node) {
    ShapeList pieces;
    if (node->d.type == TypeText) pieces = textPieces(doc, *node);
    else if (node->d.type == TypeCurve) pieces = curvePieces(doc, *node);
    else if (node->d.type == TypeCustom) pieces = tablePieces(doc, *node);
    if (pieces.empty()) return {node};
    // Read before inserting, while the shape is still in place.
    const int index = indexInContainer(node.get());
    // Each piece goes in front of the one before, so the first lies at the back.
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Piece i goes to index+1+i, directly above the ones before and above the shape; the shape
        // is deleted only afterwards.
        if (node->parent) insertIntoOwner(doc, node->parent, node->inClip, pieces[i], index + 1 + int(i));
        else insertIntoLayer(doc, node->layer, pieces[i], index + 1 + int(i));
    }
    // The selection is updated before deletion so the pieces take the shape's place in it.
    replaceInSelection(doc, {node}, pieces);
    deleteMany(doc, {node});
    setActiveShape(doc, pieces.back());
    return pieces;
}

} // namespace qv::draw::internal
