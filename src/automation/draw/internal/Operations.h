#pragma once
// Structural operations shared by Shape and ShapeRange members. REQUIRES: inside a
// ChangeScope of doc; nodes alive.
#include "automation/draw/internal/Nodes.h"

namespace qv::draw::internal {

// Back-to-front stacking key; a larger key lies in front.
std::vector<int> stackKey(const ShapeNode* node);
void sortBackToFront(ShapeList& nodes);

// A group of the nodes at the place of the front-most one. HostError when empty.
ShapePtr groupShapes(DocNode* doc, ShapeList nodes);
// The group's members take its place; answers them (back to front).
ShapeList ungroupShape(DocNode* doc, const ShapePtr& group);
// Ungroups nested groups too; answers the leaves.
ShapeList ungroupAll(DocNode* doc, const ShapePtr& node);
ShapePtr duplicateShape(DocNode* doc, const ShapePtr& node, double dxMm, double dyMm);
// A text whose runs look apart becomes a group of one curve per look, unless oneCurve
// (a curve about to be combined with others, which takes one look anyway).
void convertToCurves(DocNode* doc, ShapeNode* node, bool oneCurve = false);
void moveToLayer(DocNode* doc, const ShapePtr& node, LayerNode* layer);
// moveToLayer of each node in turn (back to front), with one detaching for them all.
void moveManyToLayer(DocNode* doc, const ShapeList& backToFront, LayerNode* layer);
// Replaces consumed selected shapes by the result in the selection.
void replaceInSelection(DocNode* doc, const ShapeList& consumed, const ShapeList& results);
// Curves (and convertible shapes) into one curve at the first's place; a range of texts
// only into one text, the second surviving with the others' stories appended.
ShapePtr combineShapes(DocNode* doc, const ShapeList& nodes);

} // namespace qv::draw::internal
