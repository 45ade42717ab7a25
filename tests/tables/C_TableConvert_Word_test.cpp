// Word tables drawn as standard tables and tables of curves, through a scratch sheet,
// against both office backends.
#include "tables/C_TableConvert.h"

#include "automation/draw/Table.h"
#include "common/B_ColorFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "support/DrawDocumentFixture.h"
#include "support/OfficeBackends.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double Pt = 2.54; // points per millimetre, as the conversions take them

// Like the sheet fixture, but it also attaches the word processor; the conversion carries the Word
// table through a spreadsheet of its own.
class WordTables : public DrawDocumentFixture, public ::testing::WithParamInterface<OfficeBackend> {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        suite = backend.Install(GetParam());
        ASSERT_NE(suite, nullptr);
        excel = suite->AttachExcel();
        word = suite->AttachWord();
    }
    void TearDown() override {
        backend.Remove();
        DrawDocumentFixture::TearDown();
    }

    // 2 × 3 with the first two cells of row 1 merged: "甲" "乙" / "一" "二" "三". Row 1
    // is 30 points high, row 2 of automatic height; the merged cell is yellow with red
    // SimHei of 12 points, right and in the middle; the others keep Word's automatic
    // colours. The table is selected whole.
    office::WordTablePtr wordTable() {
        const office::WordDocumentPtr doc = word->AddDocument();
        const office::WordTablePtr table = doc->AddTable(2, 3);
        table->SetCellText(1, 1, u"甲"_s);
        table->SetCellText(1, 3, u"乙"_s);
        table->SetCellText(2, 1, u"一"_s);
        table->SetCellText(2, 2, u"二"_s);
        table->SetCellText(2, 3, u"三"_s);
        // The merge joins row 1's first two cells, so "甲" ends up in the merged cell while "乙",
        // set in column 3, stays in its own cell.
        table->Merge(1, 1, 1, 2);
        // The merged cell comes first in RangeCells; a copy of it is changed and then written back
        // with WriteCell.
        office::WordCell look = table->RangeCells().front();
        look.shading = 0x00FFFF;
        look.fontNameFarEast = u"SimHei"_s;
        look.fontSize = 12;
        look.fontColor = 0x0000FF;
        look.paragraphAlignment = 2;
        look.verticalAlignment = 1;
        table->WriteCell(look);
        table->SetRowHeight(1, 30);
        table->Select();
        return table;
    }
    // WordTableToCDRTable reads the selected Word table itself; standard chooses a standard table,
    // otherwise a line table built from the other three flags.
    bool convert(bool standard, bool artistic = false, bool keepLines = true, bool keepRects = true) {
        CDRCommandGroup group(u"Word表格转CDR"_s);
        return WordTableToCDRTable(standard, artistic, keepLines, keepRects, false, nullptr, &progress);
    }
    static QString storyOf(const draw::Table& t, int column, int row) {
        return t.Cell(column, row).TextShape().Text().Story().Text();
    }

    InstalledOfficeBackend backend;
    office::OfficeSuite* suite = nullptr;
    office::ExcelAppPtr excel;
    office::WordAppPtr word;
    QLabel progress;
};

TEST_P(WordTables, StandardTableKeepsMergesSizesAndLooks) {
    const office::WordTablePtr source = wordTable();
    // Read before the conversion; the widths are compared with the drawn columns below.
    const std::vector<office::WordCell> cells = source->RangeCells();
    ASSERT_TRUE(convert(true));
    ASSERT_EQ(layer.Shapes().Count(), 1);
    const draw::Table table = layer.Shapes().All().Item(1).Custom();
    ASSERT_EQ(table.RowCount(), 2);
    ASSERT_EQ(table.ColumnCount(), 3);
    const draw::Cell merged = table.Cell(1, 1);
    EXPECT_EQ(merged.ColumnSpan(), 2) << "two sheet cells of one marker merged back into one";
    const draw::Text text = merged.TextShape().Text();
    EXPECT_EQ(text.Story().Text(), u"甲"_s) << "its text once";
    EXPECT_EQ(text.Story().Font(), u"SimHei"_s);
    EXPECT_NEAR(text.Story().Size(), 12, 0.01);
    EXPECT_EQ(text.Story().Alignment(), 2);
    EXPECT_EQ(text.Frame().VerticalAlignment(), 1);
    EXPECT_EQ(CdrColorToRgb(merged.Fill().UniformColor()), 0x00FFFF);
    EXPECT_EQ(CdrColorToRgb(text.Story().Fill().UniformColor()), 0x0000FF);
    EXPECT_EQ(storyOf(table, 3, 1), u"乙"_s);
    EXPECT_EQ(storyOf(table, 3, 2), u"三"_s);
    // Automatic shading is white, automatic text black.
    const draw::Cell plain = table.Cell(1, 2);
    EXPECT_EQ(CdrColorToRgb(plain.Fill().UniformColor()), 0xFFFFFF);
    EXPECT_EQ(CdrColorToRgb(plain.TextShape().Text().Story().Fill().UniformColor()), 0);

    // Row 1 has its Word height; row 2 has none and keeps the table's. The columns take
    // the smallest defined width of each Word column.
    EXPECT_NEAR(table.Rows().Item(1).Height(), 30 / Pt, 0.03);
    // Row 2 is held at 4 mm or more, and its height must differ from row 1's 30 points.
    EXPECT_GE(table.Rows().Item(2).Height(), 4 - 1e-9);
    EXPECT_GT(std::fabs(table.Rows().Item(2).Height() - 30 / Pt), 0.01);
    // The five Word cells are merged, 乙, 一, 二, 三; index 2 is 一 in column 1 and index 4 is 三 in
    // column 3.
    EXPECT_NEAR(table.Columns().Item(1).Width(), cells[2].width / Pt, 0.01);
    EXPECT_NEAR(table.Columns().Item(3).Width(), cells[4].width / Pt, 0.01);

    // Everything made on the way is gone; the word processor paints again.
    EXPECT_TRUE(excel->Workbooks().empty());
    // Only the source document is left open.
    EXPECT_EQ(word->Documents().size(), 1u);
    EXPECT_TRUE(word->ScreenUpdating());
    EXPECT_TRUE(excel->ScreenUpdating());
    EXPECT_FALSE(progress.isVisible());
}

TEST_P(WordTables, SizesOfADifferentCountAreNotApplied) {
    const office::WordDocumentPtr doc = word->AddDocument();
    const office::WordTablePtr source = doc->AddTable(2, 3);
    source->Merge(1, 1, 1, 2);
    // Row 1 merges columns 1–2 and row 2 merges columns 2–3, so each row has two Word cells while
    // the sheet needs three columns.
    source->Merge(2, 2, 2, 3);
    source->Select();
    const std::vector<office::WordCell> cells = source->RangeCells();
    ASSERT_EQ(cells.size(), 4u) << "two Word columns in each row";
    ASSERT_TRUE(convert(true));
    const draw::Table table = layer.Shapes().All().Item(1).Custom();
    ASSERT_EQ(table.ColumnCount(), 3) << "three on the sheet";
    // Four widths do not map onto three columns, so column 1 does not take a Word width.
    EXPECT_GT(std::fabs(table.Columns().Item(1).Width() - cells[1].width / Pt), 0.01);
    EXPECT_EQ(table.Cell(1, 1).ColumnSpan(), 2);
    EXPECT_EQ(table.Cell(2, 2).ColumnSpan(), 2);
}

TEST_P(WordTables, LineTableTextsStandOnTheCellsFrames) {
    wordTable();
    ASSERT_TRUE(convert(false));
    const draw::ShapeRange texts =
        layer.Shapes().All().FindShapes({.Recursive = true, .Query = u"@type='text:paragraph'"_s});
    ASSERT_EQ(texts.Count(), 5) << "one per Word cell; the table's own texts were emptied";
    const draw::Shape first = texts.FindShape({.Query = u"@com.text.story.text = '甲'"_s});
    ASSERT_FALSE(first.IsNull());
    // The text is as tall as row 1's 30 points.
    EXPECT_NEAR(first.SizeHeight(), 30 / Pt, 0.03);
    EXPECT_EQ(first.Text().Story().Alignment(), 2);
    EXPECT_EQ(CdrColorToRgb(first.Text().Story().Fill().UniformColor()), 0x0000FF);
    EXPECT_EQ(layer.Shapes().Count(), 3) << "rectangles, lines, texts";
    const draw::Shape textGroup = first.ParentGroup();
    // All five texts sit in a single group.
    EXPECT_EQ(textGroup.Shapes().Count(), 5);

    layer.Shapes().All().Delete();
    word->SelectionTable()->Select();
    // The second run uses artistic texts and keeps neither lines nor rectangles, which leaves one
    // group.
    ASSERT_TRUE(convert(false, true, false, false));
    EXPECT_EQ(layer.Shapes().Count(), 1);
    EXPECT_EQ(layer.Shapes().All().FindShapes({.Recursive = true, .Query = u"@type='text:artistic'"_s}).Count(), 5);
}

TEST_P(WordTables, OnlyWholeRowsOrColumnsOfATable) {
    // Before any document exists the conversion fails without showing a message.
    EXPECT_FALSE(convert(true)) << "no document";
    EXPECT_TRUE(ui->messages().isEmpty());
    const office::WordTablePtr table = wordTable();
    // The text of a single cell is not a whole row or column, so the conversion refuses it.
    table->SelectCellText(2, 1);
    EXPECT_FALSE(convert(true));
    EXPECT_EQ(ui->messages(), QStringList{u"未选中Word表格！"_s});
    EXPECT_EQ(layer.Shapes().Count(), 0);
    // Screen updating is turned back on even when the conversion fails.
    EXPECT_TRUE(word->ScreenUpdating());
}

TEST_P(WordTables, TheUsersWorkbookAndClipboardStayAsTheyWere) {
    // The user's own workbook, with data in A1 only, must come through untouched.
    const office::WorkbookPtr mine = excel->AddWorkbook();
    mine->ActiveSheet()->Cells(1, 1)->SetValue(u"我的数据"_s);
    // The clipboard is set beforehand and must hold the same text afterwards.
    QGuiApplication::clipboard()->setText(u"复制的内容"_s);
    wordTable();
    ASSERT_TRUE(convert(true));
    ASSERT_EQ(excel->Workbooks().size(), 1u);
    // The one workbook left open is the user's own.
    EXPECT_EQ(excel->Workbooks()[0]->Name(), mine->Name());
    EXPECT_EQ(mine->ActiveSheet()->Cells(1, 1)->Value(), QVariant(u"我的数据"_s));
    // The used range is still only A1, so nothing was written into the user's sheet.
    EXPECT_EQ(mine->ActiveSheet()->UsedRange()->Address(), u"$A$1"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"复制的内容"_s);
}

TEST_P(WordTables, ATableOfMoreThan256CellsInARowConverts) {
    // 300 columns is more than 256 cells in one row.
    const int columns = 300;
    const office::WordTablePtr source = word->AddDocument()->AddTable(1, columns);
    source->SetCellText(1, 1, u"首"_s);
    source->SetCellText(1, columns, u"末"_s);
    source->Select();
    ASSERT_TRUE(convert(true));
    const draw::Table table = layer.Shapes().All().Item(1).Custom();
    ASSERT_EQ(table.ColumnCount(), columns);
    // There are no merges, so each of the 300 cells is a table cell of its own.
    EXPECT_EQ(table.Cells().Count(), columns) << "every cell a marker of its own";
    EXPECT_EQ(storyOf(table, columns, 1), u"末"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, WordTables, ::testing::ValuesIn(OfficeBackends()), OfficeBackendName);

} // namespace
