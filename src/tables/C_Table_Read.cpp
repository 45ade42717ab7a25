// The table grid read from loose shapes: cells found one by one in reading order
// (LooseCells.cpp), the grid lines laid into the gaps between them, the cells snapped and
// numbered.
#include "tables/C_Table.h"

#include "automation/draw/Application.h"
#include "automation/draw/ShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "tables/LineIndex.h"
#include "tables/LooseCells.h"

#include <algorithm>
#include <exception>

namespace qv {

namespace {

// Snaps each cell's midpoint onto an equal line or appends it as a new line.
void snapOrAppend(const QVector<GapPair>& Gaps, QVector<double>& Lines, QVector<CellBox>& Cells,
                  double CellBox::*Side) {
    LineIndex index(Lines);
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        const double p = (Gaps[i].Low + Gaps[i].High) / 2;
        const qsizetype at = index.first(p);
        if (at >= 0) {
            Cells[i].*Side = Lines[at];
        } else {
            Lines.append(p);
            index.append(p);
            Cells[i].*Side = p;
        }
    }
}

// Snaps each cell's midpoint onto an equal line; a midpoint without one leaves the side 0.
void snapOnly(const QVector<GapPair>& Gaps, const QVector<double>& Lines, QVector<CellBox>& Cells,
              double CellBox::*Side) {
    const LineIndex index(Lines);
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        const qsizetype at = index.first((Gaps[i].Low + Gaps[i].High) / 2);
        if (at >= 0)
            Cells[i].*Side = Lines[at];
    }
}

void readGrid(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns,
              bool Sort, qint32 ReadingOrder, double TolLeft, double TolRight, double TolTop,
              double TolBottom, bool& Read) {
    // Shapes read once up front serve the clean-up and the joint box too when there is
    // nothing to clean up; else the host's queries do both and the cells read again.
    LooseShapes read;
    const bool plain = ReadLooseShapes(Shapes, read) && read.plain;
    if (!plain) {
        Shapes.RemoveRange(Shapes.FindShapes(
            {.Recursive = true, .Query = QStringLiteral("@width={0 mm} or @height={0 mm}")}));
        Shapes.RemoveRange(Shapes.FindShapes({.Query = QStringLiteral("@Type = 'guideline'")}));
    }
    if (Shapes.Count() == 0)
        return;
    CDRApp.SetUnit(3);

    double left, top, right, bottom;
    if (plain) {
        // As the host joins boxes: the least and greatest sides, then a corner and a size.
        double l = read.box[0], t = read.box[1], r = read.box[2], b = read.box[3];
        for (size_t i = 4; i < read.box.size(); i += 4) {
            l = std::min(l, read.box[i]), t = std::max(t, read.box[i + 1]);
            r = std::max(r, read.box[i + 2]), b = std::min(b, read.box[i + 3]);
        }
        left = l, top = b + (t - b), right = l + (r - l), bottom = b;
    } else {
        left = Shapes.LeftX(), top = Shapes.TopY(), right = Shapes.RightX(), bottom = Shapes.BottomY();
    }
    const double outerLeft = left - TolLeft;
    const double outerRight = right + TolRight;
    const double outerTop = top + TolTop;
    const double outerBottom = bottom - TolBottom;

    if (plain)
        ReadLooseCells(Shapes, read, Cells, ReadingOrder, TolLeft, TolRight, TolTop, TolBottom);
    else
        ReadLooseCells(Shapes, Cells, ReadingOrder, TolLeft, TolRight, TolTop, TolBottom);

    const qint32 count = qint32(Cells.size());
    QVector<double> lefts(count), rights(count), tops(count), bottoms(count);
    for (qint32 i = 0; i < count; ++i) {
        lefts[i] = Cells[i].LeftX;
        rights[i] = Cells[i].RightX;
        tops[i] = Cells[i].TopY;
        bottoms[i] = Cells[i].BottomY;
    }
    QVector<double> leftsUp = lefts, topsDown = tops, bottomsUp = bottoms, rightsDown = rights;
    if (Sort) {
        ShellSortDoubles(leftsUp, 0);
        ShellSortDoubles(topsDown, 1);
        ShellSortDoubles(bottomsUp, 0);
        ShellSortDoubles(rightsDown, 1);
    }

    QVector<GapPair> gaps;
    GetGapIntervals(outerTop, count, tops, bottomsUp, gaps, QStringLiteral("TR"));
    Rows = {outerBottom, outerTop};
    snapOrAppend(gaps, Rows, Cells, &CellBox::TopLine);
    GetGapIntervals(outerRight, count, rights, leftsUp, gaps, QStringLiteral("TR"));
    Columns = {outerLeft, outerRight};
    snapOrAppend(gaps, Columns, Cells, &CellBox::RightLine);
    if (Sort) {
        ShellSortDoubles(Columns, 0);
        ShellSortDoubles(Rows, 0);
    }
    GetGapIntervals(outerBottom, count, bottoms, topsDown, gaps, QStringLiteral("BL"));
    snapOnly(gaps, Rows, Cells, &CellBox::BottomLine);
    GetGapIntervals(outerLeft, count, lefts, rightsDown, gaps, QStringLiteral("BL"));
    snapOnly(gaps, Columns, Cells, &CellBox::LeftLine);

    // Outer margins: the outer cells end up as far inside the table's edge as the nearest
    // inner gap is wide, at most the whole outer band.
    const qsizetype n = Rows.size() - 1, m = Columns.size() - 1;
    double d, f, e, g;
    if (n == 1) {
        d = f = (Rows[1] - Rows[0]) / 4;
    } else {
        d = Rows[1] - outerBottom;
        f = outerTop - Rows[n - 1];
    }
    if (m == 1) {
        e = g = (Columns[1] - Columns[0]) / 4;
    } else {
        e = Columns[1] - outerLeft;
        g = outerRight - Columns[m - 1];
    }
    for (const CellBox& c : std::as_const(Cells)) {
        if (const double v = Rows[1] - c.TopY; v > 0 && v < d)
            d = v;
        if (const double v = c.BottomY - Rows[n - 1]; v > 0 && v < f)
            f = v;
        if (const double v = Columns[1] - c.RightX; v > 0 && v < e)
            e = v;
        if (const double v = c.LeftX - Columns[m - 1]; v > 0 && v < g)
            g = v;
    }
    for (CellBox& c : Cells) {
        if (IsSameValue(c.TopLine, Rows[n]))
            c.TopLine = Rows[n] + f;
        if (IsSameValue(c.BottomLine, Rows[0]))
            c.BottomLine = Rows[0] - d;
        if (IsSameValue(c.RightLine, Columns[m]))
            c.RightLine = Columns[m] + g;
        if (IsSameValue(c.LeftLine, Columns[0]))
            c.LeftLine = Columns[0] - e;
    }
    Rows[0] -= d;
    Rows[n] += f;
    Columns[0] -= e;
    Columns[m] += g;

    AssignCellRowsColumns(Cells, Columns, Rows);
    Read = true;
}

} // namespace

bool ReadGridFromShapes(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, RowLines& Rows,
                        ColumnLines& Columns, const QString& SortMode, qint32 ReadingOrder, double TolLeft,
                        double TolRight, double TolTop, double TolBottom) {
    Cells.clear();
    Rows.clear();
    Columns.clear();
    const bool sort = SortMode.isEmpty() || SortMode == QLatin1String("ShellSort");
    bool read = false;
    try {
        readGrid(Shapes, Cells, Rows, Columns, sort, ReadingOrder, TolLeft, TolRight, TolTop, TolBottom, read);
    } catch (const std::exception&) {
        return false;
    }
    return read;
}

} // namespace qv
