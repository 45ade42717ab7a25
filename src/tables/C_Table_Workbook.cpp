// The editable grid saved as a workbook file.
#include "common/FlexGrid.h"
#include "tables/C_Table.h"
#include "tables/XlsxWriter.h"

#include <QFileInfo>
#include <QSet>

namespace qv {

// Grid row and column 0 are left out, so sheet row r is grid row r. A grid of 5 rows and 3 columns
// gives 4 rows and 2 columns. A null grid gives false; otherwise the result is
// WriteXlsxWorkbook's.
bool WriteGridWorkbook(const FlexGrid* Grid, const QString& Path) {
    if (!Grid)
        return false;
    XlsxSheet sheet;
    // std::max keeps an empty grid at 0 rows rather than -1.
    sheet.Rows = std::max(Grid->Rows() - 1, 0);
    sheet.Columns = std::max(Grid->Cols() - 1, 0);
    for (int r = 1; r <= sheet.Rows; ++r)
        sheet.RowHeights.append(Grid->RowHeight(r));
    for (int c = 1; c <= sheet.Columns; ++c)
        sheet.ColumnWidths.append(Grid->ColWidth(c));
    // A span answers at every position it covers; row by row, its top-left comes first.
    QSet<QPair<int, int>> covered;
    for (int r = 1; r <= sheet.Rows; ++r)
        for (int c = 1; c <= sheet.Columns; ++c) {
            if (covered.contains({r, c}))
                continue;
            const int rows = Grid->rowSpan(r, c), cols = Grid->columnSpan(r, c);
            if (rows > 1 || cols > 1) {
                // A span reaching past the sheet is cut at its edge. A 3-row span starting at row
                // 4 of 5 ends at row 5.
                const int lastRow = std::min(r + rows - 1, sheet.Rows);
                const int lastCol = std::min(c + cols - 1, sheet.Columns);
                sheet.Merges.append({r, c, lastRow, lastCol});
                for (int rr = r; rr <= lastRow; ++rr)
                    for (int cc = c; cc <= lastCol; ++cc)
                        covered.insert({rr, cc});
            }
            // Positions covered by an earlier span were skipped above, so only a span's top-left
            // and unmerged cells give text.
            const QString text = Grid->CellText(r, c);
            if (!text.isEmpty())
                sheet.Texts.insert({r, c}, text);
        }
    return WriteXlsxWorkbook(Path, sheet);
}

// Returns Folder/Stem plus the extension if no such file exists. Otherwise it returns Stem-2,
// Stem-3 and so on, the first name free when checked.
QString NewWorkbookPath(const QString& Folder, const QString& Stem) {
    const QString ext = QString::fromUtf16(WorkbookExtension);
    QString path = Folder + u'/' + Stem + ext;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = Folder + u'/' + Stem + u'-' + QString::number(n) + ext;
    return path;
}

} // namespace qv
