#pragma once
// Effect groups: a group-like shape (blend 10, extrude 11, contour 13, bevel 15, drop
// shadow 16) holding the shapes an effect generated from its control shape.
#include "automation/draw/internal/Nodes.h"

namespace qv::draw::internal {

// Type number of the effect group for an effect kind (EffectKind), 0 when none.
int effectGroupType(int kind);
// Makes an effect group of the generated shapes (detached nodes) right behind the
// control shape; a blend also names its end shape. REQUIRES: inside a ChangeScope.
ShapePtr makeEffectGroup(DocNode* doc, const ShapePtr& control, int kind, int subType, const ShapeList& generated,
                         const ShapePtr& endControl = nullptr);
// The live effect groups the shape controls (a blend's end shape controls its blend too).
ShapeList effectsOf(const ShapeNode& control);
// The live control shapes of an effect group: its control, and a blend's end shape.
ShapeList controlsOf(const ShapeNode& group);
// Gives the shape an effect that generates no shapes (a lens, a distortion): the shape
// carries it. REQUIRES: inside a ChangeScope.
void addOwnEffect(DocNode* doc, ShapeNode* shape, const EffectData& effect);

} // namespace qv::draw::internal
