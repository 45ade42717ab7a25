#pragma once
// The cells of a table read from loose shapes: each time the first shape left in reading
// order, with the shapes left whose boxes overlap its box with a positive area (the box
// query with touch), makes one cell: its box is the cells' joint box grown by the
// tolerances, its text the texts of its shapes (inside groups too) joined by CR LF in
// reading order.
//
// The answers are those of the host's queries. The shapes' boxes are read once and kept in
// a grid, so that finding a cell's shapes costs a look at its neighbours instead of a query
// over every shape left; a shape lying so close to the box that the query's fuzzy
// comparison (1e-9) or the rounding of its numbers could tip it is decided by the query
// itself, on that shape alone. Shapes of other units than millimetres, or whose boxes are
// no finite numbers, are read by the queries throughout.
#include "tables/C_Table.h"

namespace qv {

namespace draw {
class ShapeRange;
}

// Appends the cells (their boxes and texts; lines and numbers are left to the caller) and
// takes every cell shape out of Shapes. Host failures pass to the caller, Shapes then
// holding the shapes of no cell yet.
void ReadLooseCells(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, qint32 ReadingOrder, double TolLeft,
                    double TolRight, double TolTop, double TolBottom);

} // namespace qv
