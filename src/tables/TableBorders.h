#pragma once
// Borders of a standard table: a flat look (inner lines and the table's own frame, each with
// its width and colour) and a 3D look (separated cells with light top-left and dark
// bottom-right borders, the table's own frame the other way round, a background fill).
// Widths in the document's unit; a width of 0 means no line. Host failures pass to the
// caller.
#include "automation/draw/Color.h"
#include "automation/draw/Shape.h"

namespace qv {

// With usec2 the table's own frame gets width2 in C2 on all four sides and the cells'
// borders are no longer separated; with usec1 the selected cells (or all) get width1 in C1
// on their inner lines. A set not used leaves its borders as they were.
void SetOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                 double width2, const draw::Color& C2);

// Separated borders with the spacing XSpace, YSpace; every cell's top and left borders in
// width1/C1 (none without usec1), its bottom and right in width2/C2 (none without usec2).
// With showOutside the table's own frame takes the reverse (bottom and right in C1, top and
// left in C2), else it has none. The table is filled with FC when usefc, else not at all.
void Set3dOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                   double width2, const draw::Color& C2, bool usefc, const draw::Color& FC, bool showOutside,
                   double XSpace, double YSpace);

} // namespace qv
