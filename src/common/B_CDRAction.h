#pragma once
// Symbol instances turned back into ordinary shapes (nested symbols included), and a
// rotation about one of a shape's anchor points that no command calls.
#include "automation/draw/ShapeRange.h"

#include <QPointF>
#include <optional>

namespace qv {

// Reverts every symbol of Range, which is consumed (empty afterwards), and answers the
// shapes that took their places. Nothing when Range is empty. A shape that is not a
// symbol stops the work: the answer is what was reverted before it.
std::optional<draw::ShapeRange> RevertSymbolsToShapes(draw::ShapeRange& Range);

// Anchors 0..8 row by row from the top left: 0 top left, 1 top centre, 2 top right,
// 3 middle left, 4 centre, 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right
// (the shape's box, document unit).
QPointF GetAnchorPoint(const draw::Shape& Shape, qint32 Anchor);
void RotateAboutAnchor(draw::Shape& Shape, double Angle, qint32 Anchor);

} // namespace qv
