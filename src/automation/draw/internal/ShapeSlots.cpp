/*
 * Compares fills, outlines and character formats, applies a fill or outline down through groups,
 * and wraps each place a fill, outline or curve can live (a shape, a named style, a span of text,
 * a table cell) in a slot object that reads and writes it. Every shape setter opens a ChangeScope,
 * then calls saveShape, and only then writes through Cow::mut(), so the undo snapshot keeps the
 * old value and other holders of the shared part see no change. Text edits run splitRuns, change
 * the runs inside the range, then mergeRuns.
 */
#include "automation/draw/internal/ShapeSlots.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

// Null when there is no document or it is no longer alive.
DocNode* FreeCurveSlot::document() const { return doc && doc->alive ? doc.get() : nullptr; }

// Compares only what the shared type uses: for a fountain, the uniform colour and the fields
// steps, edgePad, midPoint, blendType and the centre offsets take no part. Types with no case
// (none, PostScript, texture, mesh) are equal once their types match.
bool FillData::operator==(const FillData& o) const {
    if (type != o.type) return false;
    switch (type) {
    case FillUniform: return uniform == o.uniform;
    case FillFountain: {
        // get() answers a static default when the Cow is empty, so a fountain fill without data
        // compares as a default FountainData.
        const FountainData &a = fountain.get(), &b = o.fountain.get();
        if (a.type != b.type || a.angle != b.angle || !(a.start == b.start) || !(a.end == b.end) ||
            a.mids.size() != b.mids.size() || a.startOpacity != b.startOpacity || a.endOpacity != b.endOpacity ||
            a.framed != b.framed)
            return false;
        // The frame, focal circle and spread count only for framed ramps.
        if (a.framed && (a.frame != b.frame || a.focalX != b.focalX || a.focalY != b.focalY ||
                         a.focalRadius != b.focalRadius || a.spread != b.spread))
            return false;
        // The sizes of mids were found equal above, so b.mids[i] is in range.
        for (size_t i = 0; i < a.mids.size(); ++i)
            if (!(a.mids[i].color == b.mids[i].color) || a.mids[i].position != b.mids[i].position ||
                a.mids[i].opacity != b.mids[i].opacity)
                return false;
        return true;
    }
    case FillPattern:
        return pattern->front == o.pattern->front && pattern->back == o.pattern->back;
    default: return true;
    }
}

bool OutlineData::operator==(const OutlineData& o) const {
    return type == o.type && width == o.width && color == o.color && dashStyle == o.dashStyle &&
           scaleWithShape == o.scaleWithShape && behindFill == o.behindFill && lineCaps == o.lineCaps &&
           lineJoin == o.lineJoin && dashes == o.dashes && dashOffset == o.dashOffset;
}

// mergeRuns joins neighbouring runs only when this holds, so every field counts here, fill and
// outline through their own ==.
bool CharFormat::sameLook(const CharFormat& o) const {
    return font == o.font && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
           charSet == o.charSet && languageId == o.languageId && fill == o.fill && outline == o.outline;
}

// A group takes no change itself: the fill reaches every leaf below it.
void applyFill(DocNode* doc, ShapeNode* node, const FillData& fill) {
    if (node->isGroupLike()) {
        for (auto& c : node->children) applyFill(doc, c.get(), fill);
        return;
    }
    // Saved before the write, so the snapshot holds the old fill.
    saveShape(doc, node);
    // A text's fill lives in its runs: each run gets it, and d.fill is left as it was.
    if (node->d.type == TypeText) {
        TextData& t = node->d.text.mut();
        for (auto& r : t.runs) r.format.fill = fill;
        return;
    }
    node->d.fill = fill;
}

void applyOutline(DocNode* doc, ShapeNode* node, const OutlineData& outline) {
    if (node->isGroupLike()) {
        for (auto& c : node->children) applyOutline(doc, c.get(), outline);
        return;
    }
    saveShape(doc, node);
    if (node->d.type == TypeText) {
        TextData& t = node->d.text.mut();
        for (auto& r : t.runs) r.format.outline = outline;
        return;
    }
    node->d.outline = outline;
}

namespace {

// The shape whose look a group reports: its first leaf.
const ShapeNode* lookNode(const ShapeNode* n) {
    while (n->isGroupLike() && !n->children.empty()) n = n->children.back().get();
    return n;
}

// get reads one leaf (found by lookNode), but set changes every leaf of a group. For a text, get
// answers the first run's fill, or a default when there are no runs.
struct ShapeFillSlot : FillSlot {
    ShapePtr shape;
    FillData get() const override {
        const ShapeNode* n = lookNode(&liveShape(shape));
        if (n->d.type == TypeText) {
            const auto& runs = n->d.text->runs;
            return runs.empty() ? FillData{} : runs.front().format.fill;
        }
        return n->d.fill;
    }
    void set(const FillData& v) override {
        ShapeNode& n = liveShape(shape);
        ChangeScope scope(n.doc, u"Fill"_s);
        applyFill(n.doc, &n, v);
    }
};

struct ShapeOutlineSlot : OutlineSlot {
    ShapePtr shape;
    ShapePtr owner() const override { return shape; }
    OutlineData get() const override {
        const ShapeNode* n = lookNode(&liveShape(shape));
        if (n->d.type == TypeText) {
            const auto& runs = n->d.text->runs;
            return runs.empty() ? OutlineData{} : runs.front().format.outline;
        }
        return n->d.outline;
    }
    void set(const OutlineData& v) override {
        ShapeNode& n = liveShape(shape);
        ChangeScope scope(n.doc, u"Outline"_s);
        applyOutline(n.doc, &n, v);
    }
    DocNode* document() const override { return liveShape(shape).doc; }
};

// The curve in document space: with an identity transform the stored curve is already that,
// otherwise its path is mapped through xf and turned back into a curve.
struct ShapeCurveSlot : CurveSlot {
    ShapePtr shape;
    CurveData get() const override {
        const ShapeNode& n = liveShape(shape);
        if (n.d.xf.isIdentity()) return n.d.curve.get();
        return curveFromPath(n.d.xf.map(curvePath(n.d.curve.get())));
    }
    // Hands over the stored curve without a copy when no mapping is needed.
    void read(const std::function<void(const CurveData&)>& look) const override {
        const ShapeNode& n = liveShape(shape);
        if (n.d.xf.isIdentity()) look(n.d.curve.get());
        else look(get());
    }
    // The given curve is taken as document space: xf goes back to identity so it is not mapped
    // twice, and the box is dropped because it was found from the old curve.
    void set(const CurveData& v) override {
        ShapeNode& n = liveShape(shape);
        ChangeScope scope(n.doc, u"Edit Curve"_s);
        saveShape(n.doc, &n);
        n.d.curve = Cow<CurveData>(v);
        n.d.xf = QTransform();
        n.invalidateBox();
    }
    DocNode* document() const override { return liveShape(shape).doc; }
};

// value() answers a default FillData for an unknown name; set adds or replaces. Neither goes
// through a ChangeScope or saveShape.
struct NamedFillSlot : FillSlot {
    std::shared_ptr<DocNode> doc;
    QString name;
    FillData get() const override { return liveDoc(doc).namedFills.value(name); }
    void set(const FillData& v) override { liveDoc(doc).namedFills.insert(name, v); }
};

struct NamedOutlineSlot : OutlineSlot {
    std::shared_ptr<DocNode> doc;
    QString name;
    OutlineData get() const override { return liveDoc(doc).namedOutlines.value(name); }
    void set(const OutlineData& v) override { liveDoc(doc).namedOutlines.insert(name, v); }
    DocNode* document() const override { return doc && doc->alive ? doc.get() : nullptr; }
};

// Throws HostError for any shape that is not a text.
const TextData& liveText(const ShapePtr& shape) {
    const ShapeNode& n = liveShape(shape);
    if (n.d.type != TypeText) throw HostError(u"对象不是文本"_s);
    return n.d.text.get();
}

// The run covering pos, else the last run's format (pos == text.size() lands there), else a static
// default when the text has no runs.
const CharFormat& formatAt(const TextData& t, int pos) {
    static const CharFormat none;
    for (const auto& r : t.runs)
        if (pos >= r.start && pos < r.start + r.length) return r.format;
    return t.runs.empty() ? none : t.runs.back().format;
}

// An end below 0 means the end of the text. Example: "Hello" in one run [0, 5), start 1, end 3:
// splitRuns makes [0, 1), [1, 3), [3, 5) and answers (1, 2), so only [1, 3) changes; mergeRuns
// joins them again if the change left the formats the same.
template <class F> void editRuns(const ShapePtr& shape, int start, int end, F f) {
    ShapeNode& n = liveShape(shape);
    ChangeScope scope(n.doc, u"Format Text"_s);
    saveShape(n.doc, &n);
    TextData& t = n.d.text.mut();
    const int e = end < 0 ? int(t.text.size()) : end;
    auto [a, b] = splitRuns(t, start, e);
    for (size_t i = a; i < b; ++i) f(t.runs[i].format);
    // An empty text has no run of length above 0, so splitRuns answers an empty range; changing
    // every run still lets an empty text take a format.
    if (t.text.isEmpty())
        for (auto& r : t.runs) f(r.format);
    mergeRuns(t);
    // Fonts and sizes set the layout, so the cached box is dropped.
    n.invalidateBox();
}

struct TextFillSlot : FillSlot {
    ShapePtr shape;
    int start, end;
    FillData get() const override { return formatAt(liveText(shape), start).fill; }
    void set(const FillData& v) override {
        editRuns(shape, start, end, [&](CharFormat& f) { f.fill = v; });
    }
};

struct TextOutlineSlot : OutlineSlot {
    ShapePtr shape;
    int start, end;
    OutlineData get() const override { return formatAt(liveText(shape), start).outline; }
    void set(const OutlineData& v) override {
        editRuns(shape, start, end, [&](CharFormat& f) { f.outline = v; });
    }
    DocNode* document() const override { return liveShape(shape).doc; }
};

// Checks kind and cell index before anything reads a cell, and throws HostError on either failure.
const TableData& liveTable(const ShapePtr& shape, int index) {
    const ShapeNode& n = liveShape(shape);
    if (n.d.type != TypeCustom) throw HostError(u"对象不是表格"_s);
    if (index < 0 || index >= int(n.d.table->cells.size())) throw HostError(u"没有这个单元格"_s);
    return n.d.table.get();
}

struct CellFillSlot : FillSlot {
    ShapePtr table;
    int index;
    FillData get() const override { return liveTable(table, index).cells[size_t(index)].fill; }
    void set(const FillData& v) override {
        // Called only for its checks; the cell is written through the shared part's private copy
        // after saveShape.
        liveTable(table, index);
        ShapeNode& n = *table;
        ChangeScope scope(n.doc, u"Cell Fill"_s);
        saveShape(n.doc, &n);
        n.d.table.mut().cells[size_t(index)].fill = v;
    }
};

struct CellBorderSlot : OutlineSlot {
    ShapePtr table;
    int index, side;
    OutlineData get() const override { return liveTable(table, index).cells[size_t(index)].borders[side]; }
    void set(const OutlineData& v) override {
        liveTable(table, index);
        ShapeNode& n = *table;
        ChangeScope scope(n.doc, u"Cell Border"_s);
        saveShape(n.doc, &n);
        n.d.table.mut().cells[size_t(index)].borders[side] = v;
    }
    DocNode* document() const override { return liveShape(table).doc; }
};

} // namespace

// Each slot keeps its shape pointer and looks it up through liveShape again on every get or set.
std::shared_ptr<FillSlot> shapeFillSlot(const ShapePtr& shape) {
    auto s = std::make_shared<ShapeFillSlot>();
    s->shape = shape;
    return s;
}
std::shared_ptr<OutlineSlot> shapeOutlineSlot(const ShapePtr& shape) {
    auto s = std::make_shared<ShapeOutlineSlot>();
    s->shape = shape;
    return s;
}
std::shared_ptr<CurveSlot> shapeCurveSlot(const ShapePtr& shape) {
    auto s = std::make_shared<ShapeCurveSlot>();
    s->shape = shape;
    return s;
}
std::shared_ptr<CurveSlot> freeCurveSlot(const std::shared_ptr<DocNode>& doc) {
    auto s = std::make_shared<FreeCurveSlot>();
    s->doc = doc;
    return s;
}
std::shared_ptr<FillSlot> namedFillSlot(const std::shared_ptr<DocNode>& doc, const QString& name) {
    auto s = std::make_shared<NamedFillSlot>();
    s->doc = doc, s->name = name;
    return s;
}
std::shared_ptr<OutlineSlot> namedOutlineSlot(const std::shared_ptr<DocNode>& doc, const QString& name) {
    auto s = std::make_shared<NamedOutlineSlot>();
    s->doc = doc, s->name = name;
    return s;
}
std::shared_ptr<FillSlot> textFillSlot(const ShapePtr& shape, int start, int end) {
    auto s = std::make_shared<TextFillSlot>();
    s->shape = shape, s->start = start, s->end = end;
    return s;
}
std::shared_ptr<OutlineSlot> textOutlineSlot(const ShapePtr& shape, int start, int end) {
    auto s = std::make_shared<TextOutlineSlot>();
    s->shape = shape, s->start = start, s->end = end;
    return s;
}
std::shared_ptr<FillSlot> cellFillSlot(const ShapePtr& table, int index) {
    auto s = std::make_shared<CellFillSlot>();
    s->table = table, s->index = index;
    return s;
}
std::shared_ptr<OutlineSlot> cellBorderSlot(const ShapePtr& table, int index, int side) {
    auto s = std::make_shared<CellBorderSlot>();
    s->table = table, s->index = index, s->side = side;
    return s;
}

// Cuts runs so that start and end fall on run edges, then answers the half-open range [a, b) of
// runs with length above 0 lying wholly inside [start, end). Example: one run [0, 10), start 3,
// end 7 gives [0, 3), [3, 7), [7, 10) and answers (1, 2).
std::pair<size_t, size_t> splitRuns(TextData& t, int start, int end) {
    auto splitAt = [&](int pos) {
        for (size_t i = 0; i < t.runs.size(); ++i) {
            TextRun& r = t.runs[i];
            // Only a position strictly inside a run cuts it: one already on an edge needs no cut.
            if (pos > r.start && pos < r.start + r.length) {
                TextRun tail = r;
                tail.start = pos;
                tail.length = r.start + r.length - pos;
                r.length = pos - r.start;
                t.runs.insert(t.runs.begin() + long(i) + 1, tail);
                return;
            }
        }
    };
    splitAt(start);
    splitAt(end);
    size_t a = t.runs.size(), b = 0;
    for (size_t i = 0; i < t.runs.size(); ++i) {
        const TextRun& r = t.runs[i];
        if (r.length > 0 && r.start >= start && r.start + r.length <= end) {
            a = std::min(a, i);
            b = std::max(b, i + 1);
        }
    }
    // No run inside: a stayed at runs.size() and b at 0, so the answer becomes the empty (0, 0).
    if (a > b) a = b = 0;
    return {a, b};
}

// Compacts the runs in place: out counts the runs kept so far and each kept run is moved down to
// index out - 1.
void mergeRuns(TextData& t) {
    // In place: every edit of a text ends here.
    std::vector<TextRun>& runs = t.runs;
    size_t out = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        TextRun& r = runs[i];
        // Zero-length runs go, except the first when the text is empty, which keeps the empty
        // text's format.
        if (r.length == 0 && !(t.text.isEmpty() && out == 0)) continue;
        // Joins a run to the kept one before it when they look alike and touch: [0, 3) A, [3, 7)
        // A, [7, 10) B become [0, 7) A, [7, 10) B.
        if (out > 0 && runs[out - 1].format.sameLook(r.format) && runs[out - 1].start + runs[out - 1].length == r.start)
            runs[out - 1].length += r.length;
        else if (out++ != i)
            runs[out - 1] = std::move(r);
    }
    // Reached when there were no runs or none was kept; one run is left in their place so that a
    // run always remains.
    if (out == 0) {
        // Nothing kept, nothing moved: the first run's format stays the text's.
        TextRun r;
        if (!runs.empty()) r.format = runs.front().format;
        runs.assign(1, r);
        return;
    }
    runs.resize(out);
}

} // namespace qv::draw::internal
