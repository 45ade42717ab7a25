#pragma once
// The last steps of every table drawn as curves: a standard table broken apart, its
// closed curves (the cells' rectangles) and open curves (the lines) told apart and kept
// or deleted, the free cell texts grouped.
#include "automation/draw/ShapeRange.h"

namespace qv {

// Breaks the standard table into curves (inside groups too): Closed gets the closed
// curves, Lines every other piece. Host failures pass to the caller.
void BreakTableIntoCurves(const draw::Shape& Table, draw::ShapeRange& Closed, draw::ShapeRange& Lines);

// BreakTableIntoCurves, then the rectangles grouped and kept when KeepRects, else the
// group deleted; the lines likewise with KeepLines; the texts grouped (an empty range
// makes no group). Host failures pass to the caller.
void FinishLineTable(const draw::Shape& Table, bool KeepLines, bool KeepRects, const draw::ShapeRange& Texts);

} // namespace qv
