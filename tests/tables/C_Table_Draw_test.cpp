// The rectangle-and-line form of a detected table drawn on the host.
#include "tables/C_Table.h"

#include "automation/draw/Table.h"
#include "support/DrawDocumentFixture.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Shares the row and column line lists between tests; CreateLineTable draws into the fixture's
// layer.
class LineTable : public DrawDocumentFixture {
protected:
    // Two rows (10 mm over 20 mm) and two columns (0..20, 20..30) at the page's origin; the
    // top row is one merged cell.
    QVector<CellBox> cells() const {
        QVector<CellBox> c(3);
        // The row and column indices count from 1 into the line lists; cell 0 covers both columns
        // of row 1.
        c[0].StartRow = 1, c[0].EndRow = 1, c[0].StartColumn = 1, c[0].EndColumn = 2;
        c[1].StartRow = 2, c[1].EndRow = 2, c[1].StartColumn = 1, c[1].EndColumn = 1;
        c[2].StartRow = 2, c[2].EndRow = 2, c[2].StartColumn = 2, c[2].EndColumn = 2;
        return c;
    }
    // The rows run from 0 to 20 and from 20 to 30, so the merged row 1 is 10 tall.
    const RowLines rows{0, 20, 30};
    const ColumnLines cols{0, 20, 30};
};

TEST_F(LineTable, KeepsRectanglesLinesBothOrNeither) {
    struct Case {
        bool lines, rects;
        int groups;
        int rectCount, lineCount;
    };
    // Visible cells: 3; border segments: horizontals 1 + 2 + 2, verticals 2 + 3.
    const Case cases[] = {{false, true, 1, 3, 0}, {true, false, 1, 0, 10}, {true, true, 2, 3, 10},
                          {false, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lines " << c.lines << " rects " << c.rects);
        layer.Shapes().All().Delete();
        QLabel progress;
        // The label starts hidden and must still be hidden after the call.
        progress.setVisible(false);
        draw::ShapeRange result;
        ASSERT_TRUE(CreateLineTable(cells(), rows, cols, c.lines, c.rects, result, nullptr, &progress));
        EXPECT_FALSE(progress.isVisible());
        ASSERT_EQ(result.Count(), c.groups);
        EXPECT_EQ(layer.Shapes().Count(), c.groups) << "nothing but the kept groups is left";
        // Closed curves are the cell rectangles, and open curves are the border segments.
        const auto closed = layer.Shapes().FindShapes(
            {.Recursive = true, .Query = u"@type='curve' and @com.curve.closed= true"_s});
        const auto open = layer.Shapes().FindShapes(
            {.Recursive = true, .Query = u"@type='curve' and @com.curve.closed= false"_s});
        EXPECT_EQ(closed.Count(), c.rectCount);
        EXPECT_EQ(open.Count(), c.lineCount);
        if (c.groups == 2) {
            // The lines' group was sent to the back last: it lies behind the rectangles.
            const draw::ShapeRange stack = layer.Shapes().All();
            EXPECT_EQ(stack.Item(1).Shapes().Count(), 3) << "rectangles in front";
            EXPECT_EQ(stack.Item(2).Shapes().Count(), 10);
        }
        if (c.rects) {
            // The named outline: black, 0.2 mm; the rectangles keep the cells' sizes.
            for (const draw::Shape& s : closed.items()) {
                EXPECT_NEAR(s.Outline().Width(), 0.2, 1e-9);
                EXPECT_EQ(s.Outline().Color().CMYKBlack(), 100);
            }
            int merged = 0;
            for (const draw::Shape& s : closed.items())
                if (std::abs(s.SizeWidth() - 30) < 1e-6 && std::abs(s.SizeHeight() - 10) < 1e-6)
                    ++merged;
            EXPECT_EQ(merged, 1);
            // Taken together, the rectangles span 0 to 30 in both directions.
            EXPECT_NEAR(closed.BottomY(), 0, 1e-6);
            EXPECT_NEAR(closed.TopY(), 30, 1e-6);
            EXPECT_NEAR(closed.RightX(), 30, 1e-6);
        }
    }
    // The fill named CellFill is expected to have no black in its colour.
    EXPECT_EQ(doc.CreateFill(u"CellFill"_s).UniformColor().CMYKBlack(), 0);
}

TEST_F(LineTable, NoTableWithoutRowsOrColumns) {
    draw::ShapeRange result;
    QLabel progress;
    progress.setVisible(true);
    // A row list with a single line holds no row, so the call fails, hides the label shown
    // beforehand and draws nothing.
    EXPECT_FALSE(CreateLineTable(cells(), {0}, cols, true, true, result, nullptr, &progress));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(layer.Shapes().Count(), 0);
}

TEST_F(LineTable, MarksNonEmptyParagraphTextsOfTablesRed) {
    draw::Shape tb = layer.CreateCustomShape(u"Table"_s, 0, 20, 20, 0, 2, 1);
    // Text of spaces alone counts as empty, so only the "甲" cell should turn red.
    tb.Custom().Cell(1, 1).TextShape().Text().Story().SetText(u"  "_s);
    tb.Custom().Cell(2, 1).TextShape().Text().Story().SetText(u"甲"_s);
    MarkFilledTableTexts();
    const draw::Shape blank = tb.Custom().Cell(1, 1).TextShape();
    const draw::Shape filled = tb.Custom().Cell(2, 1).TextShape();
    EXPECT_EQ(filled.Fill().UniformColor().RGBRed(), 255);
    EXPECT_EQ(filled.Fill().UniformColor().RGBGreen(), 0);
    // The blank cell is checked for not being red, without assuming its fill type.
    const bool blankRed = blank.Fill().Type() == 1 && blank.Fill().UniformColor().RGBRed() == 255
                          && blank.Fill().UniformColor().RGBGreen() == 0;
    EXPECT_FALSE(blankRed);
}

} // namespace
