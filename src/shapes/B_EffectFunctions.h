#pragma once
// Module B_EffectFunctions: searches for shapes by their effects on CDRActiveDoc. No
// command calls them; they stand beside the select-same catalogue, whose effect rows
// read the same members. Host errors go to the caller.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QStringList>

namespace qv {

// The queries FindShapesByEffectTypes runs, in its order: extrusions of type 0 to 5,
// contours of direction 0 to 2, of corner type 0 to 5 and of end cap 0 to 2, drop
// shadows of type 0 to 4.
QStringList EffectTypeQueries();
// Runs every query of EffectTypeQueries over the shapes of the active page and keeps
// none of the results.
void FindShapesByEffectTypes();
// The distortion types of the active shape's effects, as the host evaluates
// "@com.effects.toArray.foreach(array(), $item.distortion.type)"; "" without an
// active shape.
QString GetDistortionTypes();
// The shapes of the active page with a lens, and among them those whose lens is of
// type 1 (the answer).
draw::ShapeRange FindLensShapes();

} // namespace qv
