#pragma once
// The areas shapes cover in document space (millimetres, y up), as polygon areas
// (internal/PolyGeometry.h): what the boundary, the contour and the weld work on.
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/internal/PolyGeometry.h"

namespace qv::draw::internal {

// The shape's outline path in document space: glyph outlines for texts, the box for
// bitmaps, tables and symbols; a group's members together (non-zero), effect groups too.
QPainterPath geometryPath(const ShapeNode& node);
// The area inside the shape's closed sub-paths (its fill area, whether or not it is
// filled); a group's is its members' united.
Area fillArea(const ShapeNode& node);
// Everything the shape paints: its fill area and the area its outline's pen covers
// (width, joins and caps; half the pen only, outside, when it lies behind the fill).
// Bitmaps count by their box, groups and effect groups by their members.
Area inkArea(const ShapeNode& node);
// Open sub-paths of the shape (and its members), flattened, in document space.
std::vector<FlatPath> openPaths(const ShapeNode& node);

} // namespace qv::draw::internal
