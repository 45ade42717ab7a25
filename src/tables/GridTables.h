#pragma once
// The editable grid drawn into the drawing host: as a standard table, or as a table of
// curves with one free text per cell (a "line table"). Engines for every window that
// keeps a table in a FlexGrid: the table window's "创建CDR表格" and the calendar's month.
//
// The grid: row 0 and column 0 are its headers and are not drawn; rows 1..Rows()-1 and
// columns 1..Cols()-1 are the table. Sizes are the grid's own units, taken ÷ 2.54 as
// millimetres; a row or column of size 0 (hidden) keeps the table's default size. Merged
// ranges come from the grid's spans (the user's selection is not moved). Per cell the
// engines read the text, the font name (and, for the standard table, the size), the back
// colour (every cell range is filled from it through the document's reusable fill
// "CellFill", white ones too) and the fore colour of the text.
//
// REQUIRES: App has an active document and layer; the caller holds a command group (which
// sets the document's unit to millimetres) around the call; the grid has at least one
// data row and column.
//
// Both work on the active layer, the table's top-left corner on the page's origin, and
// trap nothing: a refused host call ends them with its qv::draw::HostError, and what was
// drawn so far stays in the document. The grid's redraw is switched off while its cells
// are read and back on, with a refresh, on every way out. Nothing is answered.
#include "automation/draw/Forward.h"

namespace qv {

class FlexGrid;

// A standard table: row heights and column widths from the grid (at least 4 mm), each
// cell range filled and, where it is a merged range of the grid and the host allows it,
// merged; each non-empty text written into its range's top-left cell with margins 0.2 mm,
// centred both ways, in the cell's font name, size and fore colour. Empty cells get no
// text and no margins. The last three arguments are taken and not used.
void GridToStandardTable(FlexGrid* Grid, const draw::Application& App, bool ToArtistic, bool KeepLines,
                         bool KeepRects);

// The same table broken into curves. Each non-empty cell text becomes a paragraph text at
// the grid's own place and size of the cell (sums of the grid's sizes, so a row drawn at
// the 4 mm minimum no longer lines up with its text), size 10, the cell's font name and
// fore colour, centred both ways, artistic with ToArtistic. Afterwards: the cell
// rectangles (closed curves) grouped, the group kept only with KeepRects; the lines (open
// curves) grouped, kept only with KeepLines; the texts grouped (a grid without any text
// makes no text group and no failure).
void GridToLineTable(FlexGrid* Grid, const draw::Application& App, bool ToArtistic, bool KeepLines,
                     bool KeepRects);

} // namespace qv
