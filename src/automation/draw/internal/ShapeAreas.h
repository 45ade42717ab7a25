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
// A curve made from an area (a weld, a boundary, a contour, an outline turned into an
// object) keeps that area, before its curves were fitted, for as long as its curve and its
// place stay as they are: the next union starts from the exact area again, neither read
// nor normalised anew, and fitting does not add up over a tree of welds. Areas of fewer
// than 128 nodes are not kept: reading them again costs less.
void rememberArea(const ShapeNode& node, Area area);
// The shape's fill area for a union or an offset: the remembered area, else fillArea.
Area unionArea(const ShapeNode& node);
// The union of the shapes' fill areas and its curve, united in a balanced tree of pairs in
// their order ((1, 2), (3, 4)…, then those unions in pairs, an odd last one carried up),
// each union `uniteApart`. The curve is fitted once, at the end: rings no union touched
// keep their fitted sub-paths when their shape's area was remembered; only the rings the
// engine made are fitted. The unions between are never seen, so they stay polygons.
std::pair<Area, CurveData> uniteInPairs(const std::vector<const ShapeNode*>& nodes);
// Everything the shape paints: its fill area and the area its outline's pen covers
// (width, joins and caps; half the pen only, outside, when it lies behind the fill).
// Bitmaps count by their box, groups and effect groups by their members.
Area inkArea(const ShapeNode& node);
// Open sub-paths of the shape (and its members), flattened, in document space.
std::vector<FlatPath> openPaths(const ShapeNode& node);

} // namespace qv::draw::internal
