// Standard tables built from the common table form, and loose texts moved into the cells
// of a standard table, on the host.
#include "tables/C_Table.h"

#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "support/DrawDocumentFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

CellBox cellAt(int startRow, int endRow, int startColumn, int endColumn, const QString& text = {}) {
    CellBox c;
    c.StartRow = startRow, c.EndRow = endRow, c.StartColumn = startColumn, c.EndColumn = endColumn;
    c.CellText = text;
    return c;
}

// The visible cells, held: a range-for over a temporary collection's list would dangle.
QList<draw::Cell> cellsOf(const draw::Table& t) {
    return t.Cells().items();
}

class StandardTable : public DrawDocumentFixture {
protected:
    draw::Table build(const QVector<CellBox>& cells, const RowLines& rows, const ColumnLines& cols, bool texts) {
        draw::ShapeRange result;
        progress.setVisible(false);
        EXPECT_TRUE(CreateStandardTable(cells, rows, cols, texts, result, nullptr, &progress));
        EXPECT_FALSE(progress.isVisible());
        EXPECT_EQ(result.Count(), 1);
        return result.Count() == 1 ? result.Item(1).Custom() : draw::Table();
    }
    static QString story(const draw::Table& t, int col, int row) {
        return t.Cell(col, row).TextShape().Text().Story().Text();
    }
    QLabel progress;
};

TEST_F(StandardTable, SizesAtLeastFourMillimetres) {
    // Rows 10 and 2.5 mm high, columns 10 and 3 mm wide.
    const draw::Table t = build({cellAt(1, 1, 1, 1), cellAt(2, 2, 2, 2)}, {0, 2.5, 12.5}, {0, 10, 13}, false);
    ASSERT_FALSE(t.IsNull());
    EXPECT_NEAR(t.Rows().Item(1).Height(), 10, 1e-9);
    EXPECT_NEAR(t.Rows().Item(2).Height(), 4, 1e-9);
    EXPECT_NEAR(t.Columns().Item(1).Width(), 10, 1e-9);
    EXPECT_NEAR(t.Columns().Item(2).Width(), 4, 1e-9);
    EXPECT_NEAR(t.Shape().LeftX(), 0, 1e-9);
    EXPECT_NEAR(t.Shape().TopY(), 12.5, 1e-9);
}

TEST_F(StandardTable, WhiteCellsBlackBordersAndNoTextsWithoutPutTexts) {
    const draw::Table t = build({cellAt(1, 2, 1, 2, u"甲"_s), cellAt(1, 1, 3, 3, u"乙"_s)}, {0, 10, 20, 30},
                                {0, 10, 20, 30}, false);
    ASSERT_FALSE(t.IsNull());
    // The 2 × 2 block is merged once, from its top-left cell.
    EXPECT_EQ(t.Cell(1, 1).ColumnSpan(), 2);
    EXPECT_EQ(t.Cell(1, 1).RowSpan(), 2);
    EXPECT_EQ(t.Cell(2, 2).ColumnIndex(), 1) << "a covered position answers its merged cell";
    EXPECT_EQ(t.Cells().Count(), 6);
    for (const draw::Cell& c : cellsOf(t)) {
        SCOPED_TRACE(testing::Message() << "cell " << c.ColumnIndex() << "," << c.RowIndex());
        EXPECT_EQ(c.Fill().Type(), 1);
        EXPECT_TRUE(c.Fill().UniformColor().IsCMYK());
        EXPECT_EQ(c.Fill().UniformColor().CMYKBlack(), 0);
        EXPECT_EQ(c.Fill().UniformColor().CMYKCyan(), 0);
        for (int side : {1, 2, 4, 8}) {
            EXPECT_NEAR(c.Border(side).Width(), 0.2, 1e-9);
            EXPECT_EQ(c.Border(side).Color().CMYKBlack(), 100);
        }
        EXPECT_TRUE(c.TextShape().Text().Story().Text().isEmpty());
    }
    EXPECT_EQ(doc.CreateFill(u"EmptyCellFill"_s).UniformColor().CMYKBlack(), 0);
}

TEST_F(StandardTable, TextsOnlyInCellsThatHaveOne) {
    const draw::Table t = build({cellAt(1, 1, 1, 1, u"甲\r\n乙"_s), cellAt(1, 1, 2, 2)}, {0, 10}, {0, 20, 40}, true);
    ASSERT_FALSE(t.IsNull());
    const draw::Cell filled = t.Cell(1, 1);
    const draw::Text text = filled.TextShape().Text();
    EXPECT_EQ(text.Story().Text(), u"甲\r\n乙"_s);
    EXPECT_EQ(text.Story().Font(), u"黑体"_s);
    EXPECT_EQ(text.Story().Size(), 8);
    EXPECT_EQ(text.Story().CharSet(), 136);
    EXPECT_EQ(text.Story().LanguageID(), -1);
    EXPECT_EQ(text.Story().Alignment(), 3);
    EXPECT_EQ(text.Frame().VerticalAlignment(), 1);
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(filled.Margin(side), 0.2, 1e-9);
    const draw::Text empty = t.Cell(2, 1).TextShape().Text();
    EXPECT_NE(empty.Story().Font(), u"黑体"_s);
    EXPECT_NE(empty.Story().Size(), 8);
    EXPECT_NE(empty.Story().Alignment(), 3);
}

TEST_F(StandardTable, CellsTheReaderCouldNotPlaceDoNotStopTheBuild) {
    // EndRow 0: not merged, its text still in its top-left cell. StartColumn 0: the host
    // refuses the cell and it is skipped. The cells after them are built all the same.
    const draw::Table t = build({cellAt(1, 0, 1, 2, u"无底"_s), cellAt(2, 2, 0, 1, u"无左"_s),
                                 cellAt(2, 2, 1, 2, u"合并"_s)},
                                {0, 10, 20}, {0, 10, 20}, true);
    ASSERT_FALSE(t.IsNull());
    EXPECT_EQ(t.Cell(1, 1).ColumnSpan(), 1);
    EXPECT_EQ(story(t, 1, 1), u"无底"_s);
    EXPECT_EQ(t.Cell(1, 2).ColumnSpan(), 2);
    EXPECT_EQ(story(t, 1, 2), u"合并"_s);
    for (const draw::Cell& c : cellsOf(t))
        EXPECT_NE(c.TextShape().Text().Story().Text(), u"无左"_s);
    EXPECT_EQ(t.Cell(2, 1).Fill().Type(), 1) << "the fill still reaches every cell";
}

TEST_F(StandardTable, ReproducesTheMergedRangesOfALooseLayout) {
    layer.CreateParagraphText(12, 22, 22, 12, u"乙"_s);
    layer.CreateParagraphText(0, 22, 10, 12, u"甲"_s);
    layer.CreateParagraphText(0, 10, 10, 0, u"丙"_s);
    layer.CreateParagraphText(12, 10, 22, 0, u"丁"_s);
    rect(u"merge"_s, -1, 11, 23, 23);
    draw::ShapeRange shapes = layer.Shapes().All();
    QVector<CellBox> cells;
    RowLines rows;
    ColumnLines cols;
    ASSERT_TRUE(ReadGridFromShapes(shapes, cells, rows, cols, u"ShellSort"_s, 1, 0, 0, 0, 0));
    const draw::Table t = build(cells, rows, cols, true);
    ASSERT_FALSE(t.IsNull());
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.ColumnCount(), 2);
    EXPECT_EQ(t.Cell(1, 1).ColumnSpan(), 2);
    EXPECT_EQ(story(t, 1, 1), u"甲\r\n乙"_s);
    EXPECT_EQ(story(t, 1, 2), u"丙"_s);
    EXPECT_EQ(story(t, 2, 2), u"丁"_s);
}

TEST_F(StandardTable, NothingWhenTheHostMakesNoTable) {
    draw::ShapeRange result;
    progress.setVisible(false);
    // Lines without a height: the host makes no table.
    EXPECT_FALSE(CreateStandardTable({cellAt(1, 1, 1, 1)}, {5, 5}, {0, 10}, true, result, nullptr, &progress));
    EXPECT_EQ(result.Count(), 0);
    EXPECT_EQ(layer.Shapes().Count(), 0);
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(StandardTable, BordersTakeAWidthForAllCellsAndThenAColourPerCell) {
    // The host's side of the builder's borders: a width for the whole table at once, then
    // a colour cell by cell, each keeping the other.
    draw::Table t = layer.CreateCustomShape(u"Table"_s, 0, 20, 20, 0, 2, 2).Custom();
    draw::Outline width = doc.CreateOutline();
    width.SetWidth(0.2);
    width.Color().CMYKAssign(0, 100, 0, 0);
    t.CellRange(1, 1, 2, 2).SetBorders(63, width);
    for (const draw::Cell& c : cellsOf(t))
        for (int side : {1, 2, 4, 8})
            c.Border(side).Color().CMYKAssign(0, 0, 0, 100);
    for (const draw::Cell& c : cellsOf(t))
        for (int side : {1, 2, 4, 8}) {
            EXPECT_NEAR(c.Border(side).Width(), 0.2, 1e-9);
            EXPECT_EQ(c.Border(side).Color().CMYKBlack(), 100);
            EXPECT_EQ(c.Border(side).Color().CMYKMagenta(), 0);
        }
    // A merged cell measures its spanned sizes less the spacing.
    t.CellRange(1, 1, 2, 1).Merge();
    EXPECT_NEAR(t.Cell(1, 1).Width(), 20, 1e-9);
    t.SetSeparatedBorders(true);
    t.SetCellSpacingX(2);
    t.SetCellSpacingY(1);
    EXPECT_NEAR(t.Cell(1, 1).Width(), 18, 1e-9);
    EXPECT_NEAR(t.Cell(1, 1).Height(), 9, 1e-9);
}

// ---- Texts into the cells of a table ----

class FillTexts : public DrawDocumentFixture {
protected:
    // A table of 2 × 2 cells of 20 × 10 mm with its top-left corner at (0, 20).
    draw::Shape table2x2() { return layer.CreateCustomShape(u"Table"_s, 0, 20, 40, 0, 2, 2); }
    // An artistic text centred on (x, y).
    draw::Shape textAt(const QString& s, double x, double y) {
        draw::Shape t = layer.CreateArtisticText(0, 0, s);
        t.SetCenterX(x);
        t.SetCenterY(y);
        return t;
    }
    static QString story(const draw::Shape& tb, int col, int row) {
        return tb.Custom().Cell(col, row).TextShape().Text().Story().Text();
    }
};

TEST_F(FillTexts, TextsOfOneCellBecomeOneParagraphAfterTheCellsText) {
    QGuiApplication::clipboard()->setText(u"用户复制的"_s);
    const draw::Shape tb = table2x2();
    const draw::Text cell = tb.Custom().Cell(1, 1).TextShape().Text();
    cell.Story().SetText(u"原"_s);
    const draw::Shape lower = textAt(u"下"_s, 12, 12);
    const draw::Shape upper = textAt(u"上"_s, 8, 17);
    upper.Text().Story().SetBold(true);
    upper.Text().Story().SetSize(12);
    upper.Text().Story().SetAlignment(2);
    lower.Text().Story().SetItalic(true);
    const draw::Shape outside = textAt(u"外"_s, 60, 5);
    draw::ShapeRange texts({lower, upper, outside});

    FillTextIntoStandardTable(tb, texts);

    const draw::TextRange s = cell.Story();
    EXPECT_EQ(s.Text(), u"原上\r\n下"_s);
    EXPECT_FALSE(s.Range(0, 1).Bold());
    EXPECT_TRUE(s.Range(1, 2).Bold());
    EXPECT_EQ(s.Range(1, 2).Size(), 12);
    EXPECT_TRUE(s.Range(4, 5).Italic());
    EXPECT_FALSE(s.Range(4, 5).Bold());
    EXPECT_EQ(s.Alignment(), 2) << "the cell takes the upper-left text's alignment";
    EXPECT_FALSE(upper.IsAlive());
    EXPECT_FALSE(lower.IsAlive());
    // A text whose centre lies in no cell stays where it was, and in the range.
    ASSERT_EQ(texts.Count(), 1);
    EXPECT_TRUE(texts.Item(1) == outside);
    EXPECT_TRUE(outside.IsAlive());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"用户复制的"_s);
}

TEST_F(FillTexts, ATextJustBelowAMergedCellWithSpacingLandsInIt) {
    // Three rows of 10 mm, two columns of 20 mm; the left column's top two cells merged;
    // separated borders 2 mm apart.
    const draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 30, 40, 0, 2, 3);
    draw::Table t = tb.Custom();
    t.CellRange(1, 1, 1, 2).Merge();
    t.SetSeparatedBorders(true);
    t.SetCellSpacingX(2);
    t.SetCellSpacingY(2);
    // 0.5 mm below the merged cell's bottom line (y = 10).
    const draw::Shape near = textAt(u"近"_s, 10, 9.5);
    draw::ShapeRange texts({near});
    FillTextIntoStandardTable(tb, texts);
    EXPECT_EQ(story(tb, 1, 1), u"近"_s);
    EXPECT_EQ(story(tb, 1, 3), u""_s);
    EXPECT_EQ(texts.Count(), 0);
}

TEST_F(FillTexts, TheFirstFailureEndsItWithEarlierTextsPlaced) {
    const draw::Shape tb = table2x2();
    const draw::Shape first = textAt(u"一"_s, 10, 15);
    const draw::Shape second = textAt(u"二"_s, 30, 15);
    // Not a text: the host refuses its story in the third cell.
    const draw::Shape notText = rect(u"框"_s, 8, 3, 12, 7);
    const draw::Shape fourth = textAt(u"四"_s, 30, 5);
    draw::ShapeRange texts({first, second, notText, fourth});
    FillTextIntoStandardTable(tb, texts);
    EXPECT_EQ(story(tb, 1, 1), u"一"_s);
    EXPECT_EQ(story(tb, 2, 1), u"二"_s);
    EXPECT_EQ(story(tb, 1, 2), u""_s);
    EXPECT_EQ(story(tb, 2, 2), u""_s);
    EXPECT_TRUE(notText.IsAlive());
    EXPECT_TRUE(fourth.IsAlive());
    EXPECT_NEAR(fourth.CenterX(), 30, 1e-9);
    EXPECT_TRUE(texts.Contains(fourth));
}

} // namespace
