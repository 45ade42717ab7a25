#pragma once
// The first table of the clipboard's HTML (office suites and browsers put a copied table
// there beside RTF), read with Qt's rich-text reader: rows, columns, spans, texts, cell
// backgrounds, fonts and text colours, and the column widths the HTML fixes.
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class QMimeData;

namespace qv::draw::internal {

struct ClipboardCell {
    int row = 0, column = 0; // from 0
    int rowSpan = 1, columnSpan = 1;
    QString text;            // paragraphs joined by CR
    QColor back;             // invalid: no background
    QString font;            // "" when the HTML names none
    double size = 0;         // points; 0 when the HTML gives none
    QColor fore;             // invalid: the automatic colour
};

struct ClipboardTable {
    int rows = 0, columns = 0;
    std::vector<double> widths;  // mm per column
    std::vector<double> heights; // mm per row
    std::vector<ClipboardCell> cells; // row by row, each cell once at its top-left position
};

// Null when the data holds no HTML table.
std::optional<ClipboardTable> ReadClipboardTable(const QMimeData* data);

} // namespace qv::draw::internal
