// The grid operations of the text window's result grid on small grids: the selection
// rules, sums, merges, added and deleted rows and columns, fold, transpose and split.
#include "common/FlexGrid.h"
#include "support/ScriptedUi.h"
#include "text/C_StringWork_Grid.h"

#include <QTableWidgetSelectionRange>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

// A grid of rows × cols data cells (plus the header row and column) filled from `cells`,
// row by row; "" leaves a cell empty.
std::unique_ptr<FlexGrid> MakeGrid(int rows, int cols, const QStringList& cells = {}) {
    // Row 0 and column 0 are headers, so each grid gets one extra row and column. Cell i of
    // `cells` lands at row 1 + i / cols, column 1 + i % cols; with cols = 2, i = 3 goes to (2, 2).
    auto g = std::make_unique<FlexGrid>();
    // Contiguous selection keeps what Select sets up to one rectangle.
    g->setSelectionMode(QAbstractItemView::ContiguousSelection);
    g->SetRows(rows + 1);
    g->SetCols(cols + 1);
    for (int i = 0; i < cells.size(); ++i)
        g->SetCellText(1 + i / cols, 1 + i % cols, cells[i]);
    return g;
}

// Makes (r1, c1) the active cell. It then clears the selection afterwards, so only the inclusive
// rectangle (r1, c1)–(r2, c2) stays selected, whatever SetActiveCell did to the selection.
void Select(FlexGrid& g, int r1, int c1, int r2, int c2) {
    g.SetActiveCell(r1, c1);
    g.clearSelection();
    g.setRangeSelected(QTableWidgetSelectionRange(r1, c1, r2, c2), true);
}

// The data block as rows of TAB-joined texts.
QStringList Dump(const FlexGrid& g) {
    // Starts at 1 to skip the headers. An empty cell gives an empty field, so a row of two empty
    // cells dumps as "\t".
    QStringList rows;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList line;
        for (int c = 1; c < g.Cols(); ++c)
            line << g.CellText(r, c);
        rows << line.join(u'\t');
    }
    return rows;
}

// Each test installs a ScriptedUi as the platform's Ui. The platform owns it; `ui` is a borrowed
// pointer used to script answers and read messages, valid until TearDown puts the previous Ui
// back.
class GridOps : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<test::ScriptedUi>();
        ui = owned.get();
        previous = platform::SetUi(std::move(owned));
    }
    void TearDown() override { platform::SetUi(std::move(previous)); }
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previous;
    StringWorkParams params;
};

// Current cell (-1, -1) means no active cell. The op then shows one prompt, answered with the
// queued vbOK, and changes nothing.
TEST_F(GridOps, WithoutActiveCellAsksForASelection) {
    auto g = MakeGrid(2, 2, {u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    g->setCurrentCell(-1, -1);
    ui->answer(int(platform::vbOK));
    DoTableOpInGrid(*g, u"转置"_s, params);
    EXPECT_EQ(ui->messages(), QStringList{u"请选择区域"_s});
    EXPECT_EQ(Dump(*g), (QStringList{u"1\t2"_s, u"3\t4"_s}));
}

// The selection (0, 0)–(2, 1) reaches into both headers. The op still works only on the data cells
// of column 1, rows 1–2. GapFlags "11" puts a blank before and after each digit run, so "a1"
// becomes "a 1 ", while column 2 and the headers keep their texts.
TEST_F(GridOps, SelectionOverHeadersStartsAtRowAndColumnOne) {
    auto g = MakeGrid(2, 2, {u"a1"_s, u"b2"_s, u"c3"_s, u"d4"_s});
    g->SetCellText(0, 1, u"h1"_s);
    g->SetCellText(1, 0, u"r1"_s);
    Select(*g, 0, 0, 2, 1);
    params.GapFlags = u"11"_s;
    DoTableOpInGrid(*g, u"数字空隔"_s, params);
    EXPECT_EQ(Dump(*g), (QStringList{u"a 1 \tb2"_s, u"c 3 \td4"_s}));
    EXPECT_EQ(g->CellText(0, 1), u"h1"_s);
    EXPECT_EQ(g->CellText(1, 0), u"r1"_s);
}

// FindText is matched literally and by case: "." is no wildcard and "A.B" stays. Unlike the string
// operation, the grid keeps the no-break space between the matches.
TEST_F(GridOps, ReplaceIsPlainAndLeavesNoBreakSpaces) {
    auto g = MakeGrid(1, 2, {u"a.b\u00A0a.b"_s, u"A.B"_s});
    Select(*g, 1, 1, 1, 2);
    params.FindText = u"a.b"_s;
    params.ReplaceText = u"x"_s;
    DoTableOpInGrid(*g, u"自定义替换"_s, params);
    EXPECT_EQ(Dump(*g), QStringList{u"x\u00A0x\tA.B"_s});
}

// With one data row both ops are skipped and Sum keeps 42. With two rows Sum becomes 1 + 2 + 3 + 4
// = 10 without the cells being rewritten, and the calculation then rewrites the selected "2*3" in
// place.
TEST_F(GridOps, SumAndCalculationNeedTwoDataRows) {
    auto one = MakeGrid(1, 2, {u"1+2"_s, u"3"_s});
    Select(*one, 1, 1, 1, 2);
    params.Sum = 42;
    DoTableOpInGrid(*one, u"累加"_s, params);
    DoTableOpInGrid(*one, u"计算"_s, params);
    EXPECT_EQ(params.Sum, 42);
    EXPECT_EQ(Dump(*one), QStringList{u"1+2\t3"_s});

    auto two = MakeGrid(2, 2, {u"1"_s, u"2=2"_s, u"3"_s, u"4"_s});
    Select(*two, 1, 1, 2, 2);
    DoTableOpInGrid(*two, u"累加"_s, params);
    EXPECT_EQ(params.Sum, 10); // the old total "=2" is not added again
    EXPECT_EQ(Dump(*two), (QStringList{u"1\t2=2"_s, u"3\t4"_s}));
    two->SetCellText(1, 1, u"2*3"_s);
    Select(*two, 1, 1, 2, 1);
    DoTableOpInGrid(*two, u"计算"_s, params);
    EXPECT_EQ(two->CellText(1, 1), u"2*3=6"_s);
}

// With one selected column nothing happens. Over two columns each column's texts are joined top to
// bottom into row 1 ("a"+"c"+"e") and the rows below are emptied, keeping the row count; merging
// rows joins each row into its first cell and empties the rest.
TEST_F(GridOps, MergeColumnsAndRows) {
    auto g = MakeGrid(3, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
    Select(*g, 1, 1, 3, 1);
    DoTableOpInGrid(*g, u"合并列"_s, params); // one column: nothing
    EXPECT_EQ(Dump(*g), (QStringList{u"a\tb"_s, u"c\td"_s, u"e\tf"_s}));
    Select(*g, 1, 1, 3, 2);
    DoTableOpInGrid(*g, u"合并列"_s, params);
    EXPECT_EQ(Dump(*g), (QStringList{u"ace\tbdf"_s, u"\t"_s, u"\t"_s}));

    auto h = MakeGrid(2, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    Select(*h, 1, 1, 2, 2);
    DoTableOpInGrid(*h, u"合并行"_s, params);
    EXPECT_EQ(Dump(*h), (QStringList{u"ab\t"_s, u"cd\t"_s}));
}

// A Count of 0 is raised to 1 and written back. The empty column goes in before the selected
// column 2. Two rows are then added before row 2, and deleting rows 2–3 and column 2 with default
// params removes exactly what was added.
TEST_F(GridOps, AddAndDeleteRowsAndColumns) {
    auto g = MakeGrid(2, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    Select(*g, 1, 2, 1, 2);
    params.Count = 0;
    DoTableOpInGrid(*g, u"添加列"_s, params);
    EXPECT_EQ(params.Count, 1);
    EXPECT_EQ(Dump(*g), (QStringList{u"a\t\tb"_s, u"c\t\td"_s}));
    StringWorkParams rows;
    rows.Count = 2;
    Select(*g, 2, 1, 2, 1);
    DoTableOpInGrid(*g, u"添加行"_s, rows);
    EXPECT_EQ(Dump(*g), (QStringList{u"a\t\tb"_s, u"\t\t"_s, u"\t\t"_s, u"c\t\td"_s}));

    Select(*g, 2, 2, 3, 2);
    StringWorkParams none;
    DoTableOpInGrid(*g, u"删除行"_s, none);
    DoTableOpInGrid(*g, u"删除列"_s, none);
    EXPECT_EQ(Dump(*g), (QStringList{u"a\tb"_s, u"c\td"_s}));
}

// Count 3 lays the seven values out three per row in new columns right of the selected column: 1 2
// 3 / 4 5 6 / 7. The source column and the row count (7) stay, and a "z" column to the right is
// pushed out past the three new columns.
TEST_F(GridOps, FoldSevenValuesByThree) {
    QStringList values;
    for (int i = 1; i <= 7; ++i)
        values << QString::number(i);
    for (bool lastColumn : {true, false}) {
        auto g = MakeGrid(7, lastColumn ? 1 : 2);
        for (int r = 1; r <= 7; ++r) {
            g->SetCellText(r, 1, values[r - 1]);
            if (!lastColumn)
                g->SetCellText(r, 2, u"z"_s);
        }
        Select(*g, 1, 1, 7, 1);
        params.Count = 3;
        DoTableOpInGrid(*g, u"折叠"_s, params);
        const QString tail = lastColumn ? QString() : u"\tz"_s;
        const QStringList d = Dump(*g);
        ASSERT_EQ(d.size(), 7);
        EXPECT_EQ(d[0], u"1\t1\t2\t3"_s + tail);
        EXPECT_EQ(d[1], u"2\t4\t5\t6"_s + tail);
        EXPECT_EQ(d[2], u"3\t7\t\t"_s + tail);
        EXPECT_EQ(d[6], u"7\t\t\t"_s + tail);
    }
}

// A 3×2 grid becomes 2×3.
TEST_F(GridOps, TransposeKeepsEveryCellInPlace) {
    auto g = MakeGrid(3, 2, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
    Select(*g, 2, 2, 2, 2); // the whole grid turns, whatever the selection
    DoTableOpInGrid(*g, u"转置"_s, params);
    EXPECT_EQ(Dump(*g), (QStringList{u"a\tc\te"_s, u"b\td\tf"_s}));

    // A column whose first cell is empty: its values stay in their own cells.
    auto h = MakeGrid(3, 2, {u""_s, u"x"_s, u"p"_s, u"y"_s, u"q"_s, u"z"_s});
    // The second grid is transposed with only an active cell set and no range selected.
    h->SetActiveCell(1, 1);
    DoTableOpInGrid(*h, u"转置"_s, params);
    EXPECT_EQ(Dump(*h), (QStringList{u"\tp\tq"_s, u"x\ty\tz"_s}));
}

// The selected cells split into new columns right of column 1, before "k". ",,c,d e," yields the
// two fields "c" and "d e", dropping the empty ones, so two columns are inserted and rows with
// fewer fields get empty cells.
TEST_F(GridOps, SplitGrowsColumnsWithTheFieldCount) {
    auto g = MakeGrid(3, 2, {u"a b"_s, u"k"_s, u",,c,d e,"_s, u"l"_s, u"f"_s, u"m"_s});
    Select(*g, 1, 1, 3, 1);
    params.PunctChars = u","_s;
    DoTableOpInGrid(*g, u"拆分成表格"_s, params);
    EXPECT_EQ(params.PunctChars, u",\t\t\t"_s); // the caller's record keeps the TABs
    // Only "," and TAB separate: "a b" is one field.
    EXPECT_EQ(Dump(*g), (QStringList{u"a b\ta b\t\tk"_s, u",,c,d e,\tc\td e\tl"_s, u"f\tf\t\tm"_s}));
}

} // namespace
