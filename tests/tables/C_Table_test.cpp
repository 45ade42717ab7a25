#include "tables/C_Table.h"

#include "common/FlexGrid.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

TEST(C_Table, IsSameValueAtTheTolerance) {
    struct Case {
        double a, b;
        bool same;
    };
    const Case cases[] = {
        {10, 10.00000009, true}, {10, 10.0000002, false}, {-3, -3, true}, {0, -1E-08, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameValue(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(C_Table, GridUnitsRoundHalvesToEven) {
    EXPECT_EQ(MmToGridUnits(20), 51);  // 50.8
    EXPECT_EQ(MmToGridUnits(10), 25);  // 25.4
    EXPECT_EQ(MmToGridUnits(1.25 / 2.54 * 2), 2); // 2.5 -> 2
    EXPECT_DOUBLE_EQ(GridUnitsToMm(254), 100);
}

TEST(C_Table, ShellSortDoubles) {
    struct Case {
        QVector<double> in;
        qint32 order;
        QVector<double> out;
    };
    const Case cases[] = {
        {{}, 0, {}},
        {{5}, 0, {5}},
        {{5}, 1, {5}},
        {{3, 1, 2}, 0, {1, 2, 3}},
        {{1, 3, 2, 5, 4}, 1, {5, 4, 3, 2, 1}},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7}, 0,
         {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{2, 2, 1, 1, 2}, 0, {1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        QVector<double> v = c.in;
        ShellSortDoubles(v, c.order);
        EXPECT_EQ(v, c.out);
    }
}

TEST(C_Table, ShellSortNeverMovesEqualValues) {
    // 0.0 and -0.0 compare equal: their order shows whether equal values were swapped.
    QVector<double> v = {0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0};
    for (qint32 order : {0, 1}) {
        QVector<double> w = v;
        ShellSortDoubles(w, order);
        for (int i = 0; i < w.size(); ++i)
            EXPECT_EQ(std::signbit(w[i]), std::signbit(v[i])) << i;
    }
}

namespace {
// A 2 x 2 table 20 mm square whose top row is one merged cell; the texts sit inside the
// cells a little apart from the lines and from each other's heights.
QVector<CellBox> mergedTable() {
    QVector<CellBox> cells(3);
    cells[0].LeftX = 1, cells[0].RightX = 19, cells[0].BottomY = 11, cells[0].TopY = 19;
    cells[1].LeftX = 1, cells[1].RightX = 9, cells[1].BottomY = 1, cells[1].TopY = 9;
    cells[2].LeftX = 11, cells[2].RightX = 18, cells[2].BottomY = 2, cells[2].TopY = 8;
    return cells;
}

QVector<double> sorted(QVector<double> v, qint32 order) {
    ShellSortDoubles(v, order);
    return v;
}

double mid(const GapPair& g) { return (g.Low + g.High) / 2; }
} // namespace

TEST(C_Table, GapIntervalsGiveOneMidpointPerBand) {
    const QVector<CellBox> cells = mergedTable();
    QVector<double> tops, bottoms, lefts, rights;
    for (const CellBox& c : cells) {
        tops << c.TopY, bottoms << c.BottomY, lefts << c.LeftX, rights << c.RightX;
    }
    QVector<GapPair> top, bottom, left, right;
    GetGapIntervals(20, 3, tops, sorted(bottoms, 0), top, QStringLiteral("TR"));
    GetGapIntervals(0, 3, bottoms, sorted(tops, 1), bottom, QStringLiteral("BL"));
    GetGapIntervals(20, 3, rights, sorted(lefts, 0), right, QStringLiteral("TR"));
    GetGapIntervals(0, 3, lefts, sorted(rights, 1), left, QStringLiteral("BL"));
    ASSERT_EQ(top.size(), 3);
    // The two lower cells share their top line and their bottom line, and the top line is
    // the merged cell's bottom line.
    EXPECT_DOUBLE_EQ(mid(top[1]), 10);
    EXPECT_DOUBLE_EQ(mid(top[2]), 10);
    EXPECT_DOUBLE_EQ(mid(bottom[0]), 10);
    EXPECT_DOUBLE_EQ(mid(bottom[1]), mid(bottom[2]));
    EXPECT_DOUBLE_EQ(mid(top[0]), 19.5);
    // The column line between the lower cells; the merged cell reaches both outer lines.
    EXPECT_DOUBLE_EQ(mid(right[1]), 10);
    EXPECT_DOUBLE_EQ(mid(left[2]), 10);
    EXPECT_DOUBLE_EQ(mid(left[0]), mid(left[1]));
    EXPECT_DOUBLE_EQ(mid(right[0]), mid(right[2]));
}

TEST(C_Table, GapIntervalsAtTheOuterLineAndWithoutFacingEdges) {
    QVector<GapPair> g;
    GetGapIntervals(20, 1, {20}, {30}, g, QStringLiteral("BL"));
    ASSERT_EQ(g.size(), 1);
    EXPECT_DOUBLE_EQ(g[0].Low, 20);
    EXPECT_DOUBLE_EQ(g[0].High, 20);
    // No facing edge below 5: the band reaches the outer line (here above the edge).
    GetGapIntervals(20, 1, {5}, {30}, g, QStringLiteral("BL"));
    EXPECT_DOUBLE_EQ(g[0].Low, 20);
    EXPECT_DOUBLE_EQ(g[0].High, 5);
    // Beside a band collapsed on the outer line, it collapses there too.
    GetGapIntervals(20, 2, {20, 5}, {30, 40}, g, QStringLiteral("BL"));
    ASSERT_EQ(g.size(), 2);
    EXPECT_DOUBLE_EQ(g[1].Low, 20);
    EXPECT_DOUBLE_EQ(g[1].High, 20);
    GetGapIntervals(0, 0, {}, {}, g, QStringLiteral("TR"));
    EXPECT_TRUE(g.isEmpty());
}

TEST(C_Table, OverlappingGapsShrinkToTheirCommonPart) {
    // Three overlapping bands of one row: they shrink to their common part.
    QVector<GapPair> g;
    GetGapIntervals(100, 3, {10, 12, 11}, {14, 15, 16}, g, QStringLiteral("TR"));
    ASSERT_EQ(g.size(), 3);
    // Every band ends where the lowest of them ended, and the lows meet at the highest low.
    for (const GapPair& p : g) {
        EXPECT_DOUBLE_EQ(p.High, 14);
        EXPECT_DOUBLE_EQ(p.Low, 12);
    }
}

TEST(C_Table, AssignRowsAndColumns) {
    {
        // One row: every cell is row 1.
        QVector<CellBox> cells(3);
        const ColumnLines cols = {0, 10, 20, 30};
        for (int i = 0; i < 3; ++i) {
            cells[i].BottomLine = 0, cells[i].TopLine = 8;
            cells[i].LeftLine = cols[i], cells[i].RightLine = cols[i + 1];
        }
        AssignCellRowsColumns(cells, cols, {0, 8});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cells[i].StartRow, 1);
            EXPECT_EQ(cells[i].EndRow, 1);
            EXPECT_EQ(cells[i].StartColumn, i + 1);
            EXPECT_EQ(cells[i].EndColumn, i + 1);
        }
    }
    {
        // A merged cell over two rows and two columns; a line off the grid keeps the old index.
        QVector<CellBox> cells(2);
        cells[0].BottomLine = 0, cells[0].TopLine = 20, cells[0].LeftLine = 10, cells[0].RightLine = 30;
        cells[1].BottomLine = 5, cells[1].TopLine = 10.00000001, cells[1].LeftLine = 0,
        cells[1].RightLine = 10;
        cells[1].EndRow = 77;
        AssignCellRowsColumns(cells, {0, 10, 30}, {0, 10, 20});
        EXPECT_EQ(cells[0].StartRow, 1);
        EXPECT_EQ(cells[0].EndRow, 2);
        EXPECT_EQ(cells[0].StartColumn, 2);
        EXPECT_EQ(cells[0].EndColumn, 2);
        EXPECT_EQ(cells[1].StartRow, 2);
        EXPECT_EQ(cells[1].EndRow, 77);
        EXPECT_EQ(cells[1].StartColumn, 1);
        EXPECT_EQ(cells[1].EndColumn, 1);
    }
}

TEST(C_Table, FillGridFromCellsSizesMergesAndWrites) {
    FlexGrid grid;
    grid.SetRows(9);
    grid.SetCols(9);
    grid.setSpan(2, 2, 3, 3);
    grid.SetCellText(3, 1, QStringLiteral("old"));
    QVector<CellBox> cells(3);
    cells[0].StartRow = 1, cells[0].EndRow = 1, cells[0].StartColumn = 1, cells[0].EndColumn = 2;
    cells[0].CellText = QStringLiteral("表头");
    cells[1].StartRow = 2, cells[1].EndRow = 2, cells[1].StartColumn = 1, cells[1].EndColumn = 1;
    cells[1].CellText = QStringLiteral("a\r\nb");
    cells[2].StartRow = 2, cells[2].EndRow = 2, cells[2].StartColumn = 2, cells[2].EndColumn = 2;
    FillGridFromCells(cells, {0, 10, 30}, {0, 20, 30}, &grid);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.RowHeight(1), 51);
    EXPECT_EQ(grid.RowHeight(2), 25);
    EXPECT_EQ(grid.ColWidth(1), 51);
    EXPECT_EQ(grid.ColWidth(2), 25);
    EXPECT_EQ(grid.columnSpan(1, 1), 2);
    EXPECT_EQ(grid.rowSpan(1, 1), 1);
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("表头"));
    EXPECT_EQ(grid.CellText(2, 1), QStringLiteral("a\r\nb"));
    EXPECT_EQ(grid.CellText(2, 2), QString());
}

TEST(C_Table, FillGridFromCellsStopsAtTheFirstCellOutside) {
    FlexGrid grid;
    QVector<CellBox> cells(3);
    cells[0].StartRow = cells[0].EndRow = 1, cells[0].StartColumn = cells[0].EndColumn = 1;
    cells[0].CellText = QStringLiteral("kept");
    cells[1].StartRow = cells[1].EndRow = 5, cells[1].StartColumn = cells[1].EndColumn = 1;
    cells[1].CellText = QStringLiteral("outside");
    cells[2].StartRow = cells[2].EndRow = 1, cells[2].StartColumn = cells[2].EndColumn = 2;
    cells[2].CellText = QStringLiteral("after");
    FillGridFromCells(cells, {0, 10}, {0, 10, 20}, &grid);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(grid.CellText(1, 2), QString());
}
