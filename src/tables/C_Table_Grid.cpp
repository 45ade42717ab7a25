/*
 * Loads a grid from cell records and ascending row and column lines, all between BeginLoad and
 * EndLoad. It resizes the grid and sets heights and widths from the gaps between neighbouring
 * lines. It then applies each cell's span and text.
 */
#include "common/FlexGrid.h"
#include "tables/C_Table.h"

namespace qv {

void FillGridFromCells(const QVector<CellBox>& Cells, const RowLines& Rows,
                       const ColumnLines& Columns, FlexGrid* Grid) {
    if (!Grid || Rows.size() < 1 || Columns.size() < 1)
        return;
    const int r = static_cast<int>(Rows.size() - 1);
    const int c = static_cast<int>(Columns.size() - 1);
    Grid->BeginLoad();
    Grid->clearSpans();
    Grid->SetRows(1);
    Grid->SetCols(1);
    Grid->SetRows(r + 1);
    Grid->SetCols(c + 1);
    for (int row = 1; row <= r; ++row)
        Grid->SetRowHeight(row, MmToGridUnits(Rows[r - row + 1] - Rows[r - row]));
    for (int col = 1; col <= c; ++col)
        Grid->SetColWidth(col, MmToGridUnits(Columns[col] - Columns[col - 1]));
    for (const CellBox& cell : Cells) {
        const bool inside = cell.StartRow >= 1 && cell.StartColumn >= 1 && cell.StartRow <= r
                            && cell.StartColumn <= c;
        // The first cell whose start lies outside rows 1..r or columns 1..c, or whose span does
        // not fit, ends the loop. No later cell is applied, but EndLoad still runs.
        if (!inside)
            break;
        if (cell.Spans()) {
            if (cell.EndRow > r || cell.EndColumn > c || cell.EndRow < cell.StartRow
                || cell.EndColumn < cell.StartColumn)
                break;
            Grid->setSpan(cell.StartRow, cell.StartColumn, cell.EndRow - cell.StartRow + 1,
                          cell.EndColumn - cell.StartColumn + 1);
        }
        if (!cell.CellText.isEmpty())
            Grid->SetCellText(cell.StartRow, cell.StartColumn, cell.CellText);
    }
    Grid->EndLoad();
}

} // namespace qv
