// The table grid read from loose shapes: cells found one by one in reading order
// (LooseCells.cpp), the grid lines laid into the gaps between them, the cells snapped and
// numbered.
#include "tables/C_Table.h"

#include "automation/draw/Application.h"
#include "automation/draw/ShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "tables/EqualKeys.h"
#include "tables/GapBands.h"
#include "tables/LineIndex.h"
#include "tables/LooseCells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <exception>
#include <vector>

namespace qv {

namespace {

// The place of the line each gap's midpoint snaps to, gaps taken in order: the first equal
// line, else (Append) a line of the midpoint appended; -1 when there is none.
template <bool Append, class GapOf>
void snapGaps(qsizetype count, GapOf gapOf, QVector<double>& Lines, std::vector<qsizetype>& at) {
    LineIndex index(Lines);
    at.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const GapPair& g = gapOf(i);
        const double p = (g.Low + g.High) / 2;
        qsizetype found = index.first(p);
        if constexpr (Append) {
            if (found < 0) {
                found = Lines.size();
                Lines.append(p);
                index.append(p);
            }
        }
        at[size_t(i)] = found;
    }
}

// One side of the cells (their tops, say): a value a cell and, when they take few values,
// each finite and no 0 of both signs among them, the cells grouped by value.
struct CellSide {
    QVector<double> all;
    EqualKeys groups;
    QVector<double> values; // one a group, as first met
    bool few = false;
};

// Groups the side's values (filled in all) by their bits.
void groupSide(CellSide& s) {
    const double* all = s.all.constData();
    const size_t n = size_t(s.all.size());
    if (!GroupEqualKeys<1>(n, n / 4, [&](size_t i) { return std::array<quint64, 1>{std::bit_cast<quint64>(all[i])}; },
                           s.groups))
        return;
    bool plusZero = false, minusZero = false;
    s.values.reserve(qsizetype(s.groups.first.size()));
    for (const int i : s.groups.first) {
        const double v = all[i];
        if (!std::isfinite(v))
            return;
        if (v == 0)
            (std::signbit(v) ? minusZero : plusZero) = true;
        s.values << v;
    }
    s.few = !(plusZero && minusZero);
}

// The cells' left, right, top and bottom sides, read in one pass over the cells.
std::array<CellSide, 4> sidesOf(const QVector<CellBox>& Cells) {
    std::array<CellSide, 4> sides;
    const qsizetype n = Cells.size();
    for (CellSide& s : sides)
        s.all.resize(n);
    double *left = sides[0].all.data(), *right = sides[1].all.data();
    double *top = sides[2].all.data(), *bottom = sides[3].all.data();
    const CellBox* cells = Cells.constData();
    for (qsizetype i = 0; i < n; ++i) {
        left[i] = cells[i].LeftX;
        right[i] = cells[i].RightX;
        top[i] = cells[i].TopY;
        bottom[i] = cells[i].BottomY;
    }
    for (CellSide& s : sides)
        groupSide(s);
    return sides;
}

// The line each cell's side snapped to, one a group of equal edges (groups) or one a cell.
struct SideLines {
    const EqualKeys* groups = nullptr;
    EqualKeys own; // when the groups are not the side's
    std::vector<double> line;
    std::vector<quint8> has; // 0: no line, the side keeps its value

    // The side's line for cell i, whose side holds current.
    double of(size_t i, double current) const {
        const size_t k = groups ? size_t(groups->group[i]) : i;
        return has[k] ? line[k] : current;
    }
};

// Snaps each cell's side to the line of its gap's midpoint (the gaps GetGapIntervals gives
// the edges against the facing edges, sorted by FacingOrder when Sort): an equal line, else
// (Append) a new line of the midpoint; without either the side keeps its value. Equal
// edges have equal gaps and are snapped once.
template <bool Append>
void snapSide(double Outer, const CellSide& Edges, const CellSide& Facing, bool Sort, qint32 FacingOrder,
              const QString& Side, QVector<double>& Lines, SideLines& Out) {
    const qint32 count = qint32(Edges.all.size());
    const EqualKeys* groups = nullptr;
    QVector<GapPair> gaps;
    if (Sort && Edges.few && Facing.few && std::isfinite(Outer)) {
        // The facing edges sorted: their different values sorted serve as well.
        QVector<double> facing = Facing.values;
        if (FacingOrder == 1)
            std::sort(facing.begin(), facing.end(), std::greater<double>());
        else
            std::sort(facing.begin(), facing.end());
        if (GetGapBandsOfValues(Outer, Edges.values, Edges.groups.count, facing, Side, gaps))
            groups = &Edges.groups;
    }
    if (!groups) {
        QVector<double> facing = Facing.all;
        if (Sort)
            ShellSortDoubles(facing, FacingOrder);
        if (GetGapBands(Outer, count, Edges.all, facing, Side, Out.own, gaps))
            groups = &Out.own;
        else
            GetGapIntervals(Outer, count, Edges.all, facing, gaps, Side);
    }
    // The groups are numbered as first met: snapping the first gap of each group in that
    // order appends the same lines in the same order as snapping every gap would, the
    // others finding their group's line.
    std::vector<qsizetype> at;
    snapGaps<Append>(gaps.size(), [&](qsizetype i) -> const GapPair& { return gaps[i]; }, Lines, at);
    // The values, not the places: the lines are sorted after.
    Out.groups = groups;
    Out.line.resize(at.size());
    Out.has.resize(at.size());
    for (size_t k = 0; k < at.size(); ++k) {
        Out.has[k] = at[k] >= 0;
        Out.line[k] = at[k] >= 0 ? Lines[at[k]] : 0;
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

    const std::array<CellSide, 4> sides = sidesOf(Cells);
    const CellSide &lefts = sides[0], &rights = sides[1], &tops = sides[2], &bottoms = sides[3];
    SideLines topLines, rightLines, bottomLines, leftLines;
    Rows = {outerBottom, outerTop};
    snapSide<true>(outerTop, tops, bottoms, Sort, 0, QStringLiteral("TR"), Rows, topLines);
    Columns = {outerLeft, outerRight};
    snapSide<true>(outerRight, rights, lefts, Sort, 0, QStringLiteral("TR"), Columns, rightLines);
    if (Sort) {
        ShellSortDoubles(Columns, 0);
        ShellSortDoubles(Rows, 0);
    }
    snapSide<false>(outerBottom, bottoms, tops, Sort, 1, QStringLiteral("BL"), Rows, bottomLines);
    snapSide<false>(outerLeft, lefts, rights, Sort, 1, QStringLiteral("BL"), Columns, leftLines);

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
    // The least gap above 0, over a side's different values when it takes few.
    const auto leastAbove0 = [](double from, const CellSide& side, auto gapOf) {
        for (const double x : side.few ? side.values : side.all)
            if (const double v = gapOf(x); v > 0 && v < from)
                from = v;
        return from;
    };
    const double row1 = Rows[1], rowN1 = Rows[n - 1], column1 = Columns[1], columnM1 = Columns[m - 1];
    d = leastAbove0(d, tops, [&](double y) { return row1 - y; });
    f = leastAbove0(f, bottoms, [&](double y) { return y - rowN1; });
    e = leastAbove0(e, rights, [&](double x) { return column1 - x; });
    g = leastAbove0(g, lefts, [&](double x) { return x - columnM1; });
    // The lines the cells snapped to, those on the table's edge moved out with it.
    const double rowTop = Rows[n], rowBottom = Rows[0], columnRight = Columns[m], columnLeft = Columns[0];
    const auto outwards = [](double v, double edge, double by) { return IsSameValue(v, edge) ? edge + by : v; };
    CellBox* cells = Cells.data();
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        CellBox& c = cells[i];
        c.TopLine = outwards(topLines.of(size_t(i), c.TopLine), rowTop, f);
        c.BottomLine = outwards(bottomLines.of(size_t(i), c.BottomLine), rowBottom, -d);
        c.RightLine = outwards(rightLines.of(size_t(i), c.RightLine), columnRight, g);
        c.LeftLine = outwards(leftLines.of(size_t(i), c.LeftLine), columnLeft, -e);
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
