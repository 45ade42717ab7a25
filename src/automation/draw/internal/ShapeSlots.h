#pragma once
// Slots that read and write inside a document: a shape's fill, outline and curve, a
// document's named fill and outline styles, free curves.
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/Slots.h"

#include <QString>
#include <functional>
#include <memory>

namespace qv::draw::internal {

struct CurveSlot {
    virtual ~CurveSlot() = default;
    // The curve in document space (millimetres).
    virtual CurveData get() const = 0;
    virtual void set(const CurveData& v) = 0;
    virtual DocNode* document() const = 0;
    // Changes the curve through get and set; a free curve changes in place, so that
    // building one sub-path after another costs only the points added.
    virtual void edit(const std::function<void(CurveData&)>& change) {
        CurveData c = get();
        change(c);
        set(c);
    }
    // Looks at the curve; a free curve without a copy.
    virtual void read(const std::function<void(const CurveData&)>& look) const { look(get()); }
    // The curve as a shape keeps it; a free curve shares its data until either changes.
    virtual Cow<CurveData> share() const { return Cow<CurveData>(get()); }
};

struct FreeCurveSlot : CurveSlot {
    Cow<CurveData> value;
    std::shared_ptr<DocNode> doc;
    CurveData get() const override { return value.get(); }
    void set(const CurveData& v) override { value = Cow<CurveData>(v); }
    void edit(const std::function<void(CurveData&)>& change) override { change(value.mut()); }
    void read(const std::function<void(const CurveData&)>& look) const override { look(value.get()); }
    Cow<CurveData> share() const override { return value; }
    DocNode* document() const override;
};

std::shared_ptr<FillSlot> shapeFillSlot(const ShapePtr& shape);
std::shared_ptr<OutlineSlot> shapeOutlineSlot(const ShapePtr& shape);
std::shared_ptr<CurveSlot> shapeCurveSlot(const ShapePtr& shape);
std::shared_ptr<CurveSlot> freeCurveSlot(const std::shared_ptr<DocNode>& doc);
std::shared_ptr<FillSlot> namedFillSlot(const std::shared_ptr<DocNode>& doc, const QString& name);
std::shared_ptr<OutlineSlot> namedOutlineSlot(const std::shared_ptr<DocNode>& doc, const QString& name);
// The fill or outline of the characters [start, end) of a text shape; reads the first
// character's, writes all of them.
std::shared_ptr<FillSlot> textFillSlot(const ShapePtr& shape, int start, int end);
std::shared_ptr<OutlineSlot> textOutlineSlot(const ShapePtr& shape, int start, int end);
// A table cell's fill (0-based grid index).
std::shared_ptr<FillSlot> cellFillSlot(const ShapePtr& table, int index);
std::shared_ptr<OutlineSlot> cellBorderSlot(const ShapePtr& table, int index, int side);

// Writes a fill / outline onto a shape (groups: onto their members).
void applyFill(DocNode* doc, ShapeNode* node, const FillData& fill);
void applyOutline(DocNode* doc, ShapeNode* node, const OutlineData& outline);

// Text runs: splits runs so that [start, end) is covered by whole runs; answers their range.
std::pair<size_t, size_t> splitRuns(TextData& text, int start, int end);
void mergeRuns(TextData& text);

} // namespace qv::draw::internal
