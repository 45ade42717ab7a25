// The table engine on a detected table of N × N cells (N = 50: 2,500 cells).
//
// BM_GridLinesAndNumbers: the four gap narrowings of the cells' edges, the midpoints as the
// cells' lines, and the numbering of the cells by rows and columns, as the loose-text
// reader runs them. Goal: under a second at N = 50 (the narrowing once visited every pair
// of cells; the reference below still does).
// BM_FillGridFromCells: the detected table loaded into the editable grid.
// BM_PlainPairVisit: the reference, a loop over every pair of plain doubles that compares
// and keeps the smaller one, on the same N × N cells.
#include "common/FlexGrid.h"
#include "tables/C_Table.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include "support/GuiBenchMain.h"

using namespace qv;

namespace {

constexpr double kW = 20, kH = 8;

// Cells in rows and columns with their texts a little inside the cell and of uneven size.
QVector<CellBox> detectedCells(int n) {
    QVector<CellBox> cells;
    cells.reserve(n * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            CellBox b;
            b.LeftX = c * kW + 1 + (c % 3) * 0.3;
            b.RightX = (c + 1) * kW - 1 - (r % 2) * 0.4;
            b.BottomY = (n - r - 1) * kH + 1 + (r % 4) * 0.2;
            b.TopY = (n - r) * kH - 1 - (c % 2) * 0.3;
            b.CellText = QStringLiteral("%1,%2").arg(r).arg(c);
            cells.push_back(b);
        }
    return cells;
}

void gridLines(QVector<CellBox>& cells, RowLines& rows, ColumnLines& cols, int n) {
    const int count = int(cells.size());
    QVector<double> tops(count), bottoms(count), lefts(count), rights(count);
    for (int i = 0; i < count; ++i) {
        tops[i] = cells[i].TopY, bottoms[i] = cells[i].BottomY;
        lefts[i] = cells[i].LeftX, rights[i] = cells[i].RightX;
    }
    auto sorted = [](QVector<double> v, int order) {
        ShellSortDoubles(v, order);
        return v;
    };
    QVector<GapPair> top, bottom, left, right;
    GetGapIntervals(n * kH, count, tops, sorted(bottoms, 0), top, QStringLiteral("TR"));
    GetGapIntervals(n * kW, count, rights, sorted(lefts, 0), right, QStringLiteral("TR"));
    GetGapIntervals(0, count, bottoms, sorted(tops, 1), bottom, QStringLiteral("BL"));
    GetGapIntervals(0, count, lefts, sorted(rights, 1), left, QStringLiteral("BL"));
    QVector<double> h, v;
    for (int i = 0; i < count; ++i) {
        CellBox& b = cells[i];
        b.TopLine = (top[i].Low + top[i].High) / 2;
        b.BottomLine = (bottom[i].Low + bottom[i].High) / 2;
        b.LeftLine = (left[i].Low + left[i].High) / 2;
        b.RightLine = (right[i].Low + right[i].High) / 2;
        h << b.TopLine << b.BottomLine;
        v << b.LeftLine << b.RightLine;
    }
    ShellSortDoubles(h, 0);
    ShellSortDoubles(v, 0);
    rows.clear();
    cols.clear();
    for (double y : h)
        if (rows.isEmpty() || !IsSameValue(rows.back(), y)) rows << y;
    for (double x : v)
        if (cols.isEmpty() || !IsSameValue(cols.back(), x)) cols << x;
    AssignCellRowsColumns(cells, cols, rows);
}

void BM_GridLinesAndNumbers(benchmark::State& state) {
    const int n = int(state.range(0));
    const QVector<CellBox> source = detectedCells(n);
    RowLines rows;
    ColumnLines cols;
    for (auto _ : state) {
        QVector<CellBox> cells = source;
        gridLines(cells, rows, cols, n);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["rows"] = double(rows.size() - 1);
    state.counters["cols"] = double(cols.size() - 1);
}

void BM_FillGridFromCells(benchmark::State& state) {
    const int n = int(state.range(0));
    QVector<CellBox> cells = detectedCells(n);
    RowLines rows;
    ColumnLines cols;
    gridLines(cells, rows, cols, n);
    FlexGrid grid;
    for (auto _ : state) {
        FillGridFromCells(cells, rows, cols, &grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
}

void BM_PlainPairVisit(benchmark::State& state) {
    const int n = int(state.range(0));
    const int count = n * n;
    std::vector<double> lows(static_cast<size_t>(count)), highs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lows[size_t(i)] = i % 97, highs[size_t(i)] = i % 89 + 100;
    for (auto _ : state) {
        // Four sides, every ordered pair, as the narrowing does.
        for (int side = 0; side < 4; ++side)
            for (int i = 0; i < count; ++i)
                for (int j = 0; j < count; ++j)
                    if (j != i && highs[size_t(i)] > lows[size_t(j)] && highs[size_t(j)] < highs[size_t(i)])
                        highs[size_t(i)] = highs[size_t(j)];
        benchmark::DoNotOptimize(highs.data());
    }
}

} // namespace

BENCHMARK(BM_GridLinesAndNumbers)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillGridFromCells)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPairVisit)->Arg(50)->Unit(benchmark::kMillisecond);

QV_WIDGETS_BENCHMARK_MAIN()
