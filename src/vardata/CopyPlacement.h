#pragma once
// Where the variable-data batch puts each record's copy: the N × M arrangement with its
// page and document breaks, and the positions and sizes captured into the path grid.
#include <QList>
#include <QVariant>
#include <QVector>

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

struct CopyPlacement {
    // N × M: offset of the copy's centre from the run's origin (Y is 0 or negative);
    // path: the centre in the document. Millimetres.
    double X = 0;
    double Y = 0;
    // What the size action's path mode gives the copy: the template's size (N × M) or
    // the path row's size.
    double Width = 0;
    double Height = 0;
    // 0 none, 1 a new page starts before this record, 2 a new document.
    int BreakKind = 0;
};

// Placements of records 1..Count (index 0 is record 1). N is the wrap count in both
// orders, N × M copies fill a page; N or M below 1 count as 1. A record starts a new
// document when the document column is set and its value differs from the previous
// record's, else a new page when the page column's value differs or the page is full.
// Values compare as the sheet gives them: a number never equals a text (SameCellValue).
QVector<CopyPlacement> ComputeNXMLayout(int Count, double Width, double Height, int N, int M, float GapX,
                                        float GapY, bool PageColumnSet, const QVector<QVariant>& PageValues,
                                        bool DocColumnSet, const QVector<QVariant>& DocValues, bool RowFirst);

// One placement per data row of the path grid (columns 1..4: centre x, centre y, width,
// height in mm; a cell that is not a number reads 0), all without breaks.
QVector<CopyPlacement> ReadPathLayout(const FlexGrid* GridPath);

// Two cell values as the sheet gives them are the same: both empty, both the same
// number, or both the same text (case counts).
bool SameCellValue(const QVariant& a, const QVariant& b);

} // namespace qv::vardata
