#pragma once
// Effects applied to a shape (blend, extrude, contour, drop shadow, ...) and the effect
// groups (types 10, 11, 13, 16) that hold their generated shapes.
#include "automation/draw/Collection.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

// Effect kinds as ClearEffect numbers them.
enum EffectKind : int {
    EffectBlend = 0,
    EffectExtrude = 1,
    EffectEnvelope = 2,
    EffectTextOnPath = 3,
    EffectDistortion = 4,
    EffectDropShadow = 5,
    EffectContour = 6,
    EffectPerspective = 7,
    EffectLens = 8,
    EffectBevel = 9,
};

class Effect {
public:
    Effect() = default;
    explicit Effect(std::shared_ptr<internal::ShapeNode> group) : m_group(std::move(group)) {}
    bool IsNull() const { return !m_group; }
    int Type() const;    // EffectKind
    int SubType() const; // extrude type, contour direction, drop-shadow type
    Shape Group() const; // the effect group shape
    Shape Control() const;
    // Breaks the effect apart: its generated shapes go onto the layer; answers them.
    ShapeRange Separate();

private:
    std::shared_ptr<internal::ShapeNode> m_group;
};

class Effects {
public:
    Effects() = default;
    explicit Effects(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    int Count() const;
    Effect Item(int i) const;
    Effect Find(int kind) const; // null when the shape has no effect of that kind

private:
    QList<Effect> list() const;
    std::shared_ptr<internal::ShapeNode> m_shape;
};

} // namespace qv::draw
