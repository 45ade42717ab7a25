#pragma once
// Where a Color, Fill or Outline handle reads and writes: a free value of its own, or a
// place inside a shape (its fill, its outline, a fountain stop, a text range, a table
// cell). Writing through a shape's slot is a change of the document (undo, dirty flag).
#include "automation/draw/internal/ShapeData.h"

#include <memory>

namespace qv::draw::internal {

struct DocNode;
struct ShapeNode;

struct ColorSlot {
    virtual ~ColorSlot() = default;
    virtual ColorValue get() const = 0;
    virtual void set(const ColorValue& v) = 0;
};

struct FreeColorSlot : ColorSlot {
    ColorValue value;
    ColorValue get() const override { return value; }
    void set(const ColorValue& v) override { value = v; }
};

struct FillSlot {
    virtual ~FillSlot() = default;
    virtual FillData get() const = 0;
    virtual void set(const FillData& v) = 0;
};

struct FreeFillSlot : FillSlot {
    FillData value;
    FillData get() const override { return value; }
    void set(const FillData& v) override { value = v; }
};

struct OutlineSlot {
    virtual ~OutlineSlot() = default;
    virtual OutlineData get() const = 0;
    virtual void set(const OutlineData& v) = 0;
    // Document whose unit converts the width; null for a free outline (millimetres).
    virtual DocNode* document() const = 0;
    // The shape whose own outline this is; null for other outlines.
    virtual std::shared_ptr<ShapeNode> owner() const { return nullptr; }
};

struct FreeOutlineSlot : OutlineSlot {
    OutlineData value;
    std::shared_ptr<DocNode> doc; // its unit converts the width
    OutlineData get() const override { return value; }
    void set(const OutlineData& v) override { value = v; }
    DocNode* document() const override;
};

// The colours of a fill.
enum class FillColorPart { Uniform, FountainStart, FountainEnd, FountainMid, PatternFront, PatternBack };

struct FillColorSlot : ColorSlot {
    std::shared_ptr<FillSlot> fill;
    FillColorPart part = FillColorPart::Uniform;
    int mid = 0; // index into FountainData::mids
    ColorValue get() const override;
    void set(const ColorValue& v) override;
};

struct OutlineColorSlot : ColorSlot {
    std::shared_ptr<OutlineSlot> outline;
    ColorValue get() const override { return outline->get().color; }
    void set(const ColorValue& v) override {
        OutlineData o = outline->get();
        o.color = v;
        outline->set(o);
    }
};

} // namespace qv::draw::internal
