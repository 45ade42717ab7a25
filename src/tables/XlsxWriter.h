#pragma once
// A small writer of one-sheet Office Open XML workbooks (.xlsx): cell texts, merged
// ranges, column widths and row heights. No office program is needed to write one; any
// spreadsheet program opens it. The table tools save their grids with it.
#include <QHash>
#include <QString>
#include <QVector>

namespace qv {

// The workbook files' extension, one constant for every table export.
inline constexpr const char16_t* WorkbookExtension = u".xlsx";

struct XlsxMerge {
    int FirstRow = 1, FirstColumn = 1, LastRow = 1, LastColumn = 1; // 1-based, inclusive
};

struct XlsxSheet {
    QString Name = QStringLiteral("Sheet1");
    int Rows = 0, Columns = 0;
    // Texts by (row, column), 1-based; a cell not held is empty. Line breaks (CR LF, CR or
    // LF) become line breaks of the cell, which then wraps; every other character reads
    // back as it is (control characters travel as the format's "_xHHHH_" escapes).
    QHash<QPair<int, int>, QString> Texts;
    QVector<XlsxMerge> Merges;
    // Sizes in pixels at 96 dpi, index 0 = row or column 1; a missing or negative entry
    // keeps the program's default, 0 hides the row or column.
    QVector<int> RowHeights, ColumnWidths;
};

// The archive's bytes (deflated entries).
QByteArray XlsxWorkbookBytes(const XlsxSheet& Sheet);

// Writes the workbook to Path atomically (nothing is left behind on failure). False when
// the file cannot be written; an existing file is replaced only by a whole new one.
bool WriteXlsxWorkbook(const QString& Path, const XlsxSheet& Sheet);

} // namespace qv
