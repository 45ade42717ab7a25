#pragma once
// The row and column boundaries of a standard table as the readers compute them from the
// host's sizes: with separated borders each outer boundary lies half the spacing further
// out, so that the edges of merged cells on the outer rows and columns meet one.
#include "automation/draw/Forward.h"

#include <QVector>

namespace qv {

struct TableBounds {
    int R = 0, C = 0;
    double sx = 0, sy = 0; // cell spacing with separated borders, else 0
    QVector<double> X;      // C + 1 boundaries, mm, left to right
    QVector<double> Y;      // R + 1 boundaries, mm, y up, top to bottom
    QVector<double> widths, heights; // columns 1..C and rows 1..R at [k - 1]
};

// Host failures pass to the caller.
TableBounds ReadTableBounds(const draw::Shape& TableShape);

// The right and bottom edge of a merged cell at column ci and row ri of width w and
// height h (the host's Cell.Width and Height).
double MergedCellRight(const TableBounds& b, int ci, double w);
double MergedCellBottom(const TableBounds& b, int ri, double h);

// The last column and row of that merged cell: the boundaries counted back from the outer
// edge until one equals its edge (IsSameValue). False for a direction where none does.
bool MergedCellEndColumn(const TableBounds& b, int ci, double w, int& endColumn);
bool MergedCellEndRow(const TableBounds& b, int ri, double h, int& endRow);

} // namespace qv
