#pragma once
// The two layout computations the alignment, page, sort and variable-data tools share:
// the offset of the n-th cell of a grid, and shapes laid out in rows or columns and
// centred in a rectangle. Document units, y up. Host failures pass to the caller, which
// runs the layout inside its command bracket.
#include "automation/draw/ShapeRange.h"
#include "common/B_Math.h"

#include <QtGlobal>

namespace qv {

// The offset of cell n (from 1) of a grid filled row by row (RowFirst) or column by
// column, with the gaps added to the cell sizes: row first X = (position in the row, from
// 1) × width and Y = −(row, from 0) × height; column first X = (column, from 0) × width and
// Y = −(position in the column, from 1) × height. The last index of a line gets position
// PerLine; n = 0 gives the position PerLine of line −1.
// Throws std::domain_error for PerLine 0 and std::overflow_error where the division
// overflows (n = −2147483648, PerLine −1).
void GetGridCellOffset(qint32 n, double CellWidth, double CellHeight, double& OffsetX, double& OffsetY,
                       qint32 PerLine, float GapX, float GapY, bool RowFirst);

// Lays Range's shapes out in lines of PerLine shapes (rows when Horizontal, else
// columns), taken in reading order 1 (rows) or 0 (columns): each shape's top-left corner
// at a cursor that starts at the range's top-left corner and steps by the shape's size
// plus the gap; the next line starts the gap beyond the line's largest shape. Each
// finished line is centred on the range's former centre across the lines when
// CentreLines, and its shapes are aligned on their centres to the line's last shape
// (vertical centres for rows, horizontal centres for columns). Finally the block is
// centred in Rect in the directions asked. One shape is only centred. PerLine 0 or less
// puts every shape into one line. Range ends empty.
void ArrangeShapesInRect(draw::ShapeRange& Range, const DoubleRect& Rect, bool Horizontal, qint32 PerLine,
                         bool CentreVertically, bool CentreHorizontally, double GapX, double GapY, bool CentreLines);

} // namespace qv
