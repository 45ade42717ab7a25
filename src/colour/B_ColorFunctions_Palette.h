#pragma once
// RecolorShapesFromPalette of B_ColorFunctions: shapes recoloured from a list of target
// colours by their rank in the shapes' own palette. No command of the system calls it.
#include "automation/draw/ShapeRange.h"

#include <QString>

namespace qv {

// The range's palette (its render, 15 clusters) ranks the shapes: in mode "ColorGroup"
// each top-level shape with a uniform fill takes the target of the palette colour nearest
// its fill; in mode "Area" each top-level shape takes the target of the palette share
// nearest its share of the range's area (a range of no area changes nothing). The first
// palette index wins ties and is limited to the last target. Targets: the part of
// TargetText before any "||", split at "|", each "r,g,b". With ForceCMYK the new colour is
// made CMYK. Another mode does nothing. REQUIRES: CheckAppRun(true); host failures reach
// the caller.
void RecolorShapesFromPalette(const QString& TargetText, const draw::ShapeRange& Shapes, const QString& Mode,
                              bool ForceCMYK);

} // namespace qv
