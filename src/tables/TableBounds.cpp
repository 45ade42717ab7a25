#include "tables/TableBounds.h"

#include "automation/draw/Shape.h"
#include "automation/draw/Table.h"
#include "tables/C_Table.h"

namespace qv {

TableBounds ReadTableBounds(const draw::Shape& TableShape) {
    const draw::Table table = TableShape.Custom();
    TableBounds b;
    b.R = table.RowCount();
    b.C = table.ColumnCount();
    if (table.SeparatedBorders()) {
        b.sx = table.CellSpacingX();
        b.sy = table.CellSpacingY();
    }
    for (const draw::TableLine& row : table.Rows())
        b.heights << row.Height();
    for (const draw::TableLine& column : table.Columns())
        b.widths << column.Width();
    b.Y.resize(b.R + 1);
    b.X.resize(b.C + 1);
    b.Y[0] = TableShape.TopY();
    for (int k = 1; k <= b.R; ++k) {
        b.Y[k] = b.Y[k - 1] - b.heights[k - 1];
        if (k == 1)
            b.Y[k] -= b.sy / 2;
        if (k == b.R)
            b.Y[k] -= b.sy / 2;
    }
    b.X[0] = TableShape.LeftX();
    for (int k = 1; k <= b.C; ++k) {
        b.X[k] = b.X[k - 1] + b.widths[k - 1];
        if (k == 1)
            b.X[k] += b.sx / 2;
        if (k == b.C)
            b.X[k] += b.sx / 2;
    }
    return b;
}

double MergedCellRight(const TableBounds& b, int ci, double w) {
    if (ci == 1)
        return b.X[0] + w + b.sx + b.sx / 2;
    if (ci == b.C)
        return b.X[b.C] - b.sx / 2;
    return b.X[ci - 1] + w + b.sx;
}

double MergedCellBottom(const TableBounds& b, int ri, double h) {
    if (ri == 1)
        return b.Y[0] - h - b.sy - b.sy / 2;
    if (ri == b.R)
        return b.Y[b.R] + b.sy / 2;
    return b.Y[ri - 1] - h - b.sy;
}

bool MergedCellEndColumn(const TableBounds& b, int ci, double w, int& endColumn) {
    const double p = MergedCellRight(b, ci, w);
    double q = b.X[b.C] - b.sx / 2;
    for (int k = b.C; k >= ci; --k) {
        if (IsSameValue(q, p)) {
            endColumn = k;
            return true;
        }
        q -= b.widths[k - 1];
    }
    return false;
}

bool MergedCellEndRow(const TableBounds& b, int ri, double h, int& endRow) {
    const double p = MergedCellBottom(b, ri, h);
    double q = b.Y[b.R] + b.sy / 2;
    for (int k = b.R; k >= ri; --k) {
        if (IsSameValue(q, p)) {
            endRow = k;
            return true;
        }
        q += b.heights[k - 1];
    }
    return false;
}

} // namespace qv
