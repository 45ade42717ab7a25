#pragma once
// Several pages of a PDF on one sheet, as vectors: the pages-per-sheet layouts that the
// spooler has no number-up for (8 pages, 4 × 2) and the slide handouts.
#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace qv {

// One sheet's layout: its size in points, the cells the pages fill in order (points,
// origin at the top left of the sheet), and drawing of its own on every sheet (PDF page
// content in points, origin at the bottom left; "" for none).
struct SheetLayout {
    QSizeF sheet;
    std::vector<QRectF> cells;
    QByteArray decoration;
};

// `columns` × `rows` cells filling the sheet inside `margin`, `gap` between cells, across
// first (left to right, then down).
SheetLayout GridLayout(QSizeF sheet, int columns, int rows, double margin = 0, double gap = 0);

// The handout of `slides` slides a sheet (1, 2, 3, 4, 6 or 9; across first) on a portrait
// sheet; the three-slide handout has ruled lines for notes beside each slide. Any other
// number answers a layout without cells.
SheetLayout HandoutLayout(QSizeF sheet, int slides);

// Writes `out`: the pages of `in` in order, each scaled to fit its cell (proportions kept,
// centred), as many sheets as they need. The sheets written; 0 when `in` cannot be read,
// has no pages, the layout has no cells or `out` cannot be written.
int ImposePdf(const QString& in, const QString& out, const SheetLayout& layout);

} // namespace qv
