#pragma once
// The area a stroke covers, for strokes drawn as filled areas (masks, patterns on strokes).
#include "automation/draw/formats/svg/SvgStyle.h"

#include <QPainterPath>

namespace qv::draw::svg {

// The area `st`'s stroke covers along `path`, in the path's user space: its width, caps,
// joins and miter limit, its dashes, and the dots or squares that sub-paths of no length
// show with round or square caps. Filled non-zero; empty when the stroke shows nothing.
QPainterPath StrokedArea(const QPainterPath& path, const Style& st);

} // namespace qv::draw::svg
