#pragma once
// Effects applied to a shape (blend, extrude, contour, drop shadow, ...) and the effect
// groups (types 10, 11, 13, 16) that hold their generated shapes. A lens or a distortion
// generates no shapes: the shape itself carries it, and its Effect has no group.
#include "automation/draw/Collection.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
struct EffectData;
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
    // The shape's own effect number `index` (0-based) of a lens or distortion.
    Effect(std::shared_ptr<internal::ShapeNode> shape, int index) : m_shape(std::move(shape)), m_index(index) {}
    bool IsNull() const { return !m_group && !m_shape; }
    int Type() const;    // EffectKind
    // Extrude type, contour direction, drop-shadow type, lens type, distortion type.
    int SubType() const;
    // Contours: the corner type and the end-cap type of the contour lines (0 elsewhere).
    int CornerType() const;
    int EndCapType() const;
    // Contours: corner type 0 bevel, 2 round, 4 mitre; end caps of open lines 0 butt,
    // 1 round, 2 square; the mitre limit is an angle in degrees (corners sharper than it
    // are bevelled). Setting one draws the contour's shapes again (one undo step);
    // HostError on an effect that is not a contour.
    void SetCornerType(int cornerType) const;
    void SetEndCapType(int endCapType) const;
    double MiterLimit() const;
    void SetMiterLimit(double degrees) const;
    double Offset() const; // contours: the distance between steps (document unit)
    int Steps() const;
    Shape Group() const; // the effect group shape; null for a lens or a distortion
    Shape Control() const;
    // Breaks the effect apart: its generated shapes go onto the layer; answers them.
    // HostError for a lens or a distortion, which generate no shapes.
    ShapeRange Separate();

private:
    const internal::EffectData& data() const;
    std::shared_ptr<internal::ShapeNode> m_group;
    std::shared_ptr<internal::ShapeNode> m_shape; // the carrier of an own effect
    int m_index = 0;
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
