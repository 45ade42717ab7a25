#pragma once
// The new places of the super sort's objects (C_EasySort.h): each in its cell of the sorted
// line, the last at the end of the selection's outline box, the others spaced evenly
// between the first and the last.
#include "automation/draw/Shape.h"
#include "common/B_Math.h"

#include <QList>
#include <vector>

namespace qv {

// A shape's geometric box as GetBoundingBox hands it out (X, Y: its left and bottom).
struct SortedBox {
    double X = 0, Y = 0, Width = 0, Height = 0;
};
SortedBox SortedBoxOf(const draw::Shape& Shape);

// InOrder: the objects in reading order; Boxes: their boxes in the same order, read before
// anything moved, while each object was at hand (not read again before it moves); Rank:
// each one's place in the sorted list, 1 to n. Column or row; SLeft, STop: the selection's
// top left; KWidth, KHeight: the reference object's size, the cells' steps times n;
// Outline: the selection's outline box. The objects stand in cells GetGridCellOffset gives
// (one a line for a column, n for a row), for a column by their left and centre, for a row
// by their centre and top; the last one's bottom (column) or right side (row) then on the
// outline box; then Distribute 24 (column) or 3 (row). Nested: some object lies inside
// another one (a member moves with its group); the objects are then read as the moves
// leave them, and Boxes may be empty. Host failures pass to the caller.
void PlaceSortedLine(const QList<draw::Shape>& InOrder, const std::vector<SortedBox>& Boxes,
                     const std::vector<qint32>& Rank, bool Column, bool Nested, double SLeft, double STop,
                     double KWidth, double KHeight, const DoubleRect& Outline);

} // namespace qv
