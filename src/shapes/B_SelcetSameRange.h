#pragma once
// Module B_SelcetSameRange: the shapes of a range by a list of host type numbers.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <optional>

namespace qv {

// The top-level shapes of Range whose type (Shape::Type) is one of TypeList, a list of
// type numbers joined by "|", in the range's order. An item that is not one of "0" to
// "27" counts as 0, which no shape has. Nothing for an empty list. Host errors go to the
// caller.
std::optional<draw::ShapeRange> FindShapesOfTypes(const draw::ShapeRange& Range, const QString& TypeList);

} // namespace qv
