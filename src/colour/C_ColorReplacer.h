#pragma once
// Module C_ColorReplacer: colour queries, the colour replacement engine and the colour
// under a click. Select-same, smart centring, the table and text tools and the colour
// windows take these operations from here.
//
// Colours are the drawing host's. A colour read from a shape (Fill.UniformColor,
// Outline.Color, fountain and pattern colours) is live: assigning into it recolours the
// shape, so callers that keep a colour answered here make a copy (CopyAssign/GetCopy).
// Lengths and points are in the document's unit, which the command wrapper leaves at
// millimetres.
#include "automation/draw/Color.h"

#include <QString>

namespace qv {

// ---- Colour queries -----------------------------------------------------------------------
//
// Pure text builders: they read the colour's model (Type) and channels as whole numbers
// and create, select or change nothing. Models served: 1 Pantone, 2 CMYK, 4 CMY,
// 5 RGB, 6 HSB, 7 HLS, 9 grayscale, 11 YIQ, 12 Lab, 14 Pantone hex, 20 Registration;
// any other model (0, 25, ...) gives "". Pantone, Pantone hex and Registration are
// matched by their CMYK equivalent, read from a copy: the colour passed in keeps its
// model (select-same passes a shape's own, live colour). A host error while reading the
// colour goes to the caller.

// The placeholder the tolerance templates hold where the caller's number goes.
inline constexpr char16_t ColorTolerancePlaceholder[] = u"QuorvillaX";

// The condition that matches the colour exactly (same model, same whole-number channels)
// in the place named by kind, compared case-sensitively: "Outline" (@outline.color),
// "Uniform" (@fill.color), "Fountain" (any stop of a fountain fill: start, middle stops,
// end), "Pattern" (front or back colour of a pattern fill). "" for another kind.
QString BuildColorQuery(const draw::Color& colour, const QString& kind);

// A template matching a fill colour (isFill) or outline colour (otherwise) of the same
// model whose every channel lies within the tolerance of the colour's. The tolerance is
// left as ColorTolerancePlaceholder, once per channel; the caller replaces it.
QString BuildColorToleranceQuery(const draw::Color& colour, bool isFill);

} // namespace qv
