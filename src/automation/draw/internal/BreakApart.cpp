#include "automation/draw/internal/BreakApart.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/ShapeSlots.h"
#include "automation/draw/internal/TextLayout.h"

namespace qv::draw::internal {

namespace {

// [start, end) of a text with its runs, as a one-line artistic text at origin.
TextData textPiece(const TextData& whole, int start, int end, const QPointF& origin) {
    TextData t = whole;
    t.text = whole.text.mid(start, end - start);
    t.runs.clear();
    for (TextRun run : whole.runs) {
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
    for (int level = 0; level < 3 && spans.size() <= 1; ++level) spans = textBreakSpans(text, level);
    ShapeList out;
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
    if (curve.subPaths.size() <= 1) return out;
    for (const SubPathData& sp : curve.subPaths) {
        ShapePtr piece = cloneShape(doc, node);
        CurveData one;
        one.subPaths.push_back(sp);
        piece->d.curve = Cow<CurveData>(std::move(one));
        out.push_back(std::move(piece));
    }
    return out;
}

} // namespace

ShapeList breakApart(DocNode* doc, const ShapePtr& node) {
    ShapeList pieces;
    if (node->d.type == TypeText) pieces = textPieces(doc, *node);
    else if (node->d.type == TypeCurve) pieces = curvePieces(doc, *node);
    if (pieces.empty()) return {node};
    const int index = indexInContainer(node.get());
    // Each piece goes in front of the one before, so the first lies at the back.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (node->parent) insertIntoOwner(doc, node->parent, node->inClip, pieces[i], index + 1 + int(i));
        else insertIntoLayer(doc, node->layer, pieces[i], index + 1 + int(i));
    }
    replaceInSelection(doc, {node}, pieces);
    deleteMany(doc, {node});
    setActiveShape(doc, pieces.back());
    return pieces;
}

} // namespace qv::draw::internal
