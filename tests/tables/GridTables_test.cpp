// The editable grid drawn as a standard table and as a table of curves.
#include "tables/GridTables.h"

#include "automation/draw/Table.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "support/DrawDocumentFixture.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test builds its data on a fresh FlexGrid, draws it with one of the two calls, and then
// inspects what the layer holds.
class GridTables : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        grid = std::make_unique<FlexGrid>();
    }
    // R × C data cells of the given sizes in grid units (2.54 a millimetre).
    void shape(const std::vector<int>& heights, const std::vector<int>& widths) {
        // One extra row and one extra column: sizes are set from index 1, so index 0 of each gets
        // none of the given sizes.
        grid->SetRows(int(heights.size()) + 1);
        grid->SetCols(int(widths.size()) + 1);
        for (size_t i = 0; i < heights.size(); ++i)
            grid->SetRowHeight(int(i) + 1, heights[i]);
        for (size_t j = 0; j < widths.size(); ++j)
            grid->SetColWidth(int(j) + 1, widths[j]);
    }
    void drawStandard() {
        // The drawing runs inside a ShapeToTable command group that lasts for the call. All three
        // flags are passed as true.
        CDRCommandGroup group(u"ShapeToTable"_s);
        GridToStandardTable(grid.get(), CDRApp, true, true, true);
    }
    // ArtisticTextsAndTheKeptGroups shows what the flags do. keepLines and keepRects decide
    // whether the line group and the rectangle group remain, and artistic picks artistic over
    // paragraph texts.
    void drawLines(bool artistic, bool keepLines, bool keepRects) {
        CDRCommandGroup group(u"ShapeToTable"_s);
        GridToLineTable(grid.get(), CDRApp, artistic, keepLines, keepRects);
    }
    draw::Table onlyTable() const {
        const draw::ShapeRange all = layer.Shapes().All();
        EXPECT_EQ(all.Count(), 1);
        return all.Item(1).Custom();
    }
    // The groups a table of curves left, by what they hold.
    struct Groups {
        draw::Shape rects, lines, texts;
    };
    // Sorts each top-level shape by what it holds, checked in this order. Any text member makes it
    // the text group; otherwise, all members being closed curves makes it the rectangle group;
    // anything else is the line group. A group with no members would count as rectangles, since
    // zero closed curves equals zero members.
    Groups groups() const {
        Groups g;
        for (const draw::Shape& s : layer.Shapes().All().items()) {
            EXPECT_EQ(s.Type(), 7);
            const draw::ShapeRange members = s.Shapes().All();
            if (members.FindShapes({.Query = u"@type='text:paragraph' or @type='text:artistic'"_s}).Count() > 0)
                g.texts = s;
            else if (members.FindShapes({.Query = u"@com.curve.closed = true"_s}).Count() == members.Count())
                g.rects = s;
            else
                g.lines = s;
        }
        return g;
    }

    std::unique_ptr<FlexGrid> grid;
};

TEST_F(GridTables, StandardTableTakesSizesAtLeast4mmAndTheCellsLooks) {
    // Rows of 2.4 mm (drawn 4) and 20 mm, columns of 20 and 30 mm.
    shape({6, 51}, {51, 76});
    grid->SetCellText(1, 1, u"小"_s);
    grid->SetCellText(2, 2, u"大"_s);
    grid->SetCellBackColor(2, 2, QColor(255, 0, 0));
    grid->SetCellForeColor(2, 2, QColor(0, 0, 255));
    grid->SetCellFontName(2, 2, u"SimHei"_s);
    grid->SetCellFontSize(2, 2, 12);
    drawStandard();
    const draw::Table table = onlyTable();
    ASSERT_EQ(table.RowCount(), 2);
    ASSERT_EQ(table.ColumnCount(), 2);
    EXPECT_NEAR(table.Rows().Item(1).Height(), 4, 1e-9);
    EXPECT_NEAR(table.Rows().Item(2).Height(), 51 / 2.54, 1e-9);
    EXPECT_NEAR(table.Columns().Item(2).Width(), 76 / 2.54, 1e-9);
    const draw::Shape shape = table.Shape();
    EXPECT_NEAR(shape.LeftX(), 0, 1e-9);
    EXPECT_NEAR(shape.TopY(), 0, 1e-9) << "the top-left corner on the page's origin";

    const draw::Cell big = table.Cell(2, 2);
    // CdrColorToRgb packs red in the low byte, so (255, 0, 0) gives 255, and blue (0, 0, 255)
    // gives 0xFF0000 below.
    EXPECT_EQ(CdrColorToRgb(big.Fill().UniformColor()), 255) << "a back colour of 255 is red";
    const draw::Text text = big.TextShape().Text();
    const draw::TextRange story = text.Story();
    EXPECT_EQ(story.Text(), u"大"_s);
    EXPECT_EQ(story.Font(), u"SimHei"_s);
    EXPECT_DOUBLE_EQ(story.Size(), 12);
    EXPECT_EQ(story.CharSet(), 136);
    EXPECT_EQ(story.Alignment(), 3);
    EXPECT_EQ(text.Frame().VerticalAlignment(), 1);
    EXPECT_EQ(CdrColorToRgb(story.Fill().UniformColor()), 0xFF0000) << "blue, red in the low byte";
    EXPECT_DOUBLE_EQ(big.Margin(0), 0.2);

    // An empty cell: no text, but filled all the same.
    const draw::Cell empty = table.Cell(2, 1);
    EXPECT_TRUE(empty.TextShape().Text().Story().Text().isEmpty());
    // A cell with no back colour set is still filled, here with 0xFFFFFF.
    EXPECT_EQ(CdrColorToRgb(empty.Fill().UniformColor()), 0xFFFFFF);
    // No font was set on cell (1, 1), so its text takes the grid's own font family.
    EXPECT_EQ(table.Cell(1, 1).TextShape().Text().Story().Font(), grid->font().family());
}

TEST_F(GridTables, AHiddenRowKeepsTheTablesDefaultSize) {
    shape({51, 0, 51}, {51});
    drawStandard();
    const draw::Table table = onlyTable();
    ASSERT_EQ(table.RowCount(), 3);
    // The table was made 40 mm high for three rows; the hidden one keeps its third.
    EXPECT_NEAR(table.Rows().Item(2).Height(), 102 / 2.54 / 3, 1e-9);
    EXPECT_NEAR(table.Rows().Item(3).Height(), 51 / 2.54, 1e-9);
}

TEST_F(GridTables, AMergedRangeIsFilledMergedAndWrittenOnceFromItsCorner) {
    shape({51, 51, 51}, {51, 51, 51});
    grid->setSpan(1, 1, 2, 2);
    grid->SetCellText(1, 1, u"合并"_s);
    grid->SetCellBackColor(1, 1, QColor(0, 255, 0));
    grid->SetCellText(3, 3, u"角"_s);
    // A current cell set before drawing, so the test can check that the same cell is current
    // afterwards.
    grid->setCurrentCell(3, 2);
    drawStandard();
    const draw::Table table = onlyTable();
    const draw::Cell merged = table.Cell(2, 2);
    EXPECT_EQ(merged.ColumnIndex(), 1);
    EXPECT_EQ(merged.RowSpan(), 2);
    EXPECT_EQ(merged.ColumnSpan(), 2);
    EXPECT_EQ(merged.TextShape().Text().Story().Text(), u"合并"_s);
    EXPECT_EQ(CdrColorToRgb(merged.Fill().UniformColor()), 0x00FF00);
    // Nine positions less the four merged into one gives 6 cells.
    EXPECT_EQ(table.Cells().Count(), 6);
    EXPECT_EQ(table.Cell(3, 3).TextShape().Text().Story().Text(), u"角"_s);
    EXPECT_EQ(grid->currentRow(), 3) << "the user's place in the grid stays";
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_TRUE(grid->AutoRedraw());
}

TEST_F(GridTables, LineTableTextsKeepTheGridsPlacesCentredInTheirCells) {
    shape({6, 51}, {51, 76});
    grid->SetCellText(1, 1, u"上"_s);
    grid->SetCellText(2, 2, u"下"_s);
    grid->SetCellForeColor(2, 2, QColor(255, 0, 0));
    drawLines(false, true, true);
    const Groups g = groups();
    ASSERT_FALSE(g.texts.IsNull());
    ASSERT_FALSE(g.rects.IsNull());
    ASSERT_FALSE(g.lines.IsNull());
    // Four rectangles, one for each data cell of the 2 × 2 grid.
    EXPECT_EQ(g.rects.Shapes().Count(), 4);
    const draw::ShapeRange texts = g.texts.Shapes().All();
    ASSERT_EQ(texts.Count(), 2);
    const draw::Shape low = texts.FindShape({.Query = u"@com.text.story.text = '下'"_s});
    ASSERT_FALSE(low.IsNull());
    EXPECT_EQ(low.TypeName(), u"text:paragraph"_s);
    // The row above is drawn 4 mm high, the text stays 6 / 2.54 mm below the top.
    EXPECT_NEAR(low.TopY(), -6 / 2.54, 1e-9);
    EXPECT_NEAR(low.LeftX(), 51 / 2.54, 1e-9);
    EXPECT_NEAR(low.SizeWidth(), 76 / 2.54, 1e-9);
    EXPECT_NEAR(low.SizeHeight(), 51 / 2.54, 1e-9);
    const draw::Text text = low.Text();
    EXPECT_EQ(text.Story().Alignment(), 3);
    EXPECT_EQ(text.Frame().VerticalAlignment(), 1);
    EXPECT_DOUBLE_EQ(text.Story().Size(), 10);
    EXPECT_EQ(text.Story().LanguageID(), 4100);
    // Red (255, 0, 0) in the grid reads back as 0x0000FF, since red is in the low byte.
    EXPECT_EQ(CdrColorToRgb(text.Story().Fill().UniformColor()), 0x0000FF);
}

TEST_F(GridTables, ArtisticTextsAndTheKeptGroups) {
    const struct {
        bool lines, rects;
        int groups;
    } cases[] = {{true, true, 3}, {true, false, 2}, {false, true, 2}, {false, false, 1}};
    for (const auto& c : cases) {
        // The cases share one fixture, so the layer is cleared and the grid is reshaped on each
        // pass.
        layer.Shapes().All().Delete();
        shape({51, 51}, {51, 51});
        grid->SetCellText(1, 2, u"字"_s);
        drawLines(true, c.lines, c.rects);
        const Groups g = groups();
        EXPECT_EQ(layer.Shapes().Count(), c.groups) << c.lines << c.rects;
        EXPECT_EQ(g.lines.IsNull(), !c.lines);
        EXPECT_EQ(g.rects.IsNull(), !c.rects);
        ASSERT_FALSE(g.texts.IsNull());
        const draw::Shape text = g.texts.Shapes().All().Item(1);
        EXPECT_EQ(text.TypeName(), u"text:artistic"_s);
        // Text is set at row 1, column 2. That column spans 51 to 102 units, so its centre is 76.5
        // units, about 30.1 mm.
        EXPECT_NEAR(text.CenterX(), 51 * 1.5 / 2.54, 0.5);
    }
}

TEST_F(GridTables, AGridWithoutTextLeavesNoTextGroup) {
    shape({51, 51}, {51, 51});
    drawLines(false, true, true);
    const Groups g = groups();
    EXPECT_TRUE(g.texts.IsNull());
    // With no texts, only the line group and the rectangle group are left.
    EXPECT_EQ(layer.Shapes().Count(), 2);
    layer.Shapes().All().Delete();
    drawLines(false, false, false);
    // Keeping neither lines nor rectangles, with no texts, leaves the layer empty.
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

} // namespace
