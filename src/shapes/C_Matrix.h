#pragma once
// The matrix alignment engine: shapes roughly placed in a row, a column or a table are
// recognised as bands (rows or columns), aligned, spaced and placed; or laid out anew as
// a grid of columns × rows. Document units (millimetres in every command), y up.
//
// Shared arguments:
//   Order      1 rows first (reading order 1: rows from the top, each from the left),
//              0 columns first (reading order 0); also the order shapes are taken in.
//   RowMode, ColMode  0: the value is a gap between neighbours' edges; 1: a distance
//              between their centres.
//   RowAlign   0 top, 1 middle, 2 bottom (host alignment types 4, 12, 8).
//   ColAlign   0 left, 1 centre, 2 right (types 1, 3, 2). Other codes align nothing.
//   Transpose  rows are laid out as columns and columns as rows.
//   TableMode  the selection is a table: shapes are aligned but not spaced inside a
//              band; the columns (or rows) across the bands are aligned and placed.
//
// A line lies horizontally when (Order 0 and Transpose) or (Order 1 and not Transpose).
// Which value spaces what:
//   horizontal lines: shapes inside a band by ColValue with RowMode, the bands (stacked
//     downwards) by RowValue with RowMode, table columns by ColValue with ColMode;
//   otherwise: shapes inside a band by RowValue with ColMode, the bands (placed
//     rightwards) by ColValue with ColMode, table rows by RowValue with RowMode.
// So RowValue always spaces vertically and ColValue horizontally.
#include "automation/draw/ShapeRange.h"

#include <QtGlobal>

namespace qv {

// Aligns and spaces Range as one line, its first shape in reading order Order staying
// where it is: each next shape is placed after the one before by Spacing (horizontal
// lines: by RowMode, rightwards; otherwise by ColMode, downwards), nothing being spaced
// in TableMode; then every shape is aligned to that first shape (horizontal lines by
// RowAlign, otherwise by ColAlign). Range afterwards holds the same shapes in reading
// order. A failure of the host ends the procedure quietly: what moved stays moved, and
// Range still holds all its shapes.
void AlignSingleLine(draw::ShapeRange& Range, double Spacing, qint32 Order, qint32 RowMode, qint32 ColMode,
                     qint32 RowAlign, qint32 ColAlign, bool Transpose, bool TableMode);

// Recognises the bands of Range (rows with Order 1, columns with Order 0, whatever
// Transpose says): the first shape left in reading order, and with it every shape left
// that overlaps the strip through its box across the whole selection; aligns each band
// as a line, places the bands one after another from the selection's top or left, and
// then either (TableMode) aligns and places the columns across the bands, formed by
// position (ByPosition: the strips across, read before anything moves) or by sequence
// (the k-th shape of every band), or aligns each band to the selection's side or centre.
// Range is not changed. A failure of the host ends the procedure quietly at that point:
// what moved stays moved, the rest stays where it was.
void AlignAsMatrix(const draw::ShapeRange& Range, double RowValue, double ColValue, qint32 Order, qint32 RowMode,
                   qint32 ColMode, qint32 RowAlign, qint32 ColAlign, bool Transpose, bool TableMode,
                   bool ByPosition);

// Lays Range out as a grid of ColCount columns × RowCount rows from its top-left corner,
// shapes taken in reading order Order: Order 1 fills rows (each shape's top-left corner
// at the cursor, the cursor moving right by the shape's width + GapX; the next row lower
// by the row's tallest shape + GapY), Order 0 fills columns (down by height + GapY; the
// next column right by the widest shape + GapX).
// Nothing moves, and both counts stay, when the grid is 1 × 1. Otherwise, when
// ColCount × RowCount is below the number of shapes, the free count (RowCount with
// Order 1, ColCount with Order 0; 0 included) is raised to what holds them all and
// written back.
// Range keeps its shapes.
// Throws std::domain_error, before anything moves and with both counts as they were,
// when the fixed count is 0 and the grid is too small; host failures pass to the caller
// (what moved stays moved).
void ArrangeAsMatrix(draw::ShapeRange& Range, qint32& ColCount, qint32& RowCount, double GapX, double GapY,
                     qint32 Order);

// The host alignment type of a row alignment code (0 → 4, 1 → 12, 2 → 8) and of a
// column alignment code (0 → 1, 1 → 3, 2 → 2); 0 for any other code.
int RowAlignType(qint32 RowAlign);
int ColAlignType(qint32 ColAlign);

} // namespace qv
