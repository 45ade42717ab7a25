// The word processor's table members the table conversion calls, and the way of a Word
// table into a scratch sheet, against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;
using namespace Qt::Literals::StringLiterals;

namespace {

class WordTablesContract : public OfficeContract {
protected:
    // A 2 × 3 table whose first two cells of row 1 are merged: "甲" "乙" / "一" "二" "三".
    WordTablePtr mergedTable(const WordDocumentPtr& doc) {
        const WordTablePtr table = doc->AddTable(2, 3);
        table->SetCellText(1, 1, QStringLiteral("甲"));
        table->SetCellText(1, 3, QStringLiteral("乙"));
        table->SetCellText(2, 1, QStringLiteral("一"));
        table->SetCellText(2, 2, QStringLiteral("二"));
        table->SetCellText(2, 3, QStringLiteral("三"));
        table->Merge(1, 1, 1, 2);
        return table;
    }
    static QStringList texts(const std::vector<WordCell>& cells) {
        QStringList out;
        for (const WordCell& c : cells)
            out << QStringLiteral("%1,%2:%3").arg(c.row).arg(c.column).arg(c.text);
        return out;
    }
};

TEST_P(WordTablesContract, RangeCellsNumberTheCellsOfEachRowAndSizeThem) {
    const WordDocumentPtr doc = word->AddDocument();
    const WordTablePtr table = mergedTable(doc);
    table->SetRowHeight(2, 30);
    const std::vector<WordCell> cells = table->RangeCells();
    EXPECT_EQ(texts(cells), (QStringList{u"1,1:甲"_s, u"1,2:乙"_s, u"2,1:一"_s, u"2,2:二"_s, u"2,3:三"_s}));
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].height, WordUndefined) << "a row of automatic height has no fixed one";
    EXPECT_NEAR(cells[3].height, 30, 0.05);
    EXPECT_NEAR(cells[0].width, cells[2].width + cells[3].width, 0.1) << "the merged cell spans two columns";
    EXPECT_GT(cells[1].width, 0);
    EXPECT_EQ(cells[0].shading, WordAutomaticColor);
    EXPECT_EQ(cells[0].fontColor, WordAutomaticColor);
    EXPECT_GT(cells[0].fontSize, 0);

    table->SetRowHeight(2, WordUndefined);
    EXPECT_EQ(table->RangeCells()[3].height, WordUndefined);
}

TEST_P(WordTablesContract, WrittenCellLooksReadBack) {
    const WordDocumentPtr doc = word->AddDocument();
    const WordTablePtr table = doc->AddTable(1, 2);
    WordCell look;
    look.row = 1;
    look.column = 2;
    look.text = QStringLiteral("第一段\r第二段");
    look.shading = 0x00FFFF; // yellow
    look.verticalAlignment = 1;
    look.paragraphAlignment = 2;
    look.fontName = QStringLiteral("Arial");
    look.fontNameFarEast = QStringLiteral("黑体");
    look.fontSize = 15;
    look.fontColor = 0xFF0000; // blue
    table->WriteCell(look);
    const WordCell back = table->RangeCells().at(1);
    EXPECT_EQ(back.text, look.text);
    EXPECT_EQ(back.shading, look.shading);
    EXPECT_EQ(back.verticalAlignment, 1);
    EXPECT_EQ(back.paragraphAlignment, 2);
    EXPECT_EQ(back.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(back.fontNameFarEast, QStringLiteral("黑体"));
    EXPECT_NEAR(back.fontSize, 15, 0.01);
    EXPECT_EQ(back.fontColor, 0xFF0000);

    for (const int code : {0, 1, 3}) {
        look.verticalAlignment = code;
        table->WriteCell(look);
        EXPECT_EQ(table->RangeCells().at(1).verticalAlignment, code);
    }
    for (const int code : {0, 1, 2, 3, 4}) {
        look.paragraphAlignment = code;
        table->WriteCell(look);
        EXPECT_EQ(table->RangeCells().at(1).paragraphAlignment, code);
    }
    table->SetCellShading(1, 2, WordAutomaticColor);
    EXPECT_EQ(table->RangeCells().at(1).shading, WordAutomaticColor);
    table->SetCellShading(1, 1, 0x010203);
    table->ResetShading();
    EXPECT_EQ(table->RangeCells().at(0).shading, WordAutomaticColor);
    table->ClearBorders();
    WordCell beyond;
    beyond.row = 1;
    beyond.column = 3;
    EXPECT_THROW(table->WriteCell(beyond), OfficeError);
}

TEST_P(WordTablesContract, SelectionsOfRowsColumnsAndText) {
    EXPECT_EQ(word->SelectionType(), 0) << "no document";
    EXPECT_EQ(word->SelectionTable(), nullptr);
    const WordDocumentPtr doc = word->AddDocument();
    const WordTablePtr table = doc->AddTable(3, 3);
    table->SetCellText(2, 2, QStringLiteral("中"));
    EXPECT_EQ(word->SelectionTable(), nullptr) << "the cursor is before the table";

    table->Select();
    EXPECT_EQ(word->SelectionType(), wd::SelectionRow);
    ASSERT_NE(word->SelectionTable(), nullptr);
    EXPECT_EQ(word->SelectionTable()->CellText(2, 2), QStringLiteral("中"));
    table->SelectCells(2, 1, 2, 3);
    EXPECT_EQ(word->SelectionType(), wd::SelectionRow);
    table->SelectCells(1, 2, 3, 2);
    EXPECT_EQ(word->SelectionType(), wd::SelectionColumn);
    table->SelectCells(1, 1, 2, 2);
    const int block = word->SelectionType();
    EXPECT_TRUE(block != wd::SelectionRow && block != wd::SelectionColumn) << block;
    table->SelectCellText(2, 2);
    const int text = word->SelectionType();
    EXPECT_TRUE(text != wd::SelectionRow && text != wd::SelectionColumn) << text;
    EXPECT_NE(word->SelectionTable(), nullptr);

    EXPECT_TRUE(word->ScreenUpdating());
    word->SetScreenUpdating(false);
    EXPECT_FALSE(word->ScreenUpdating());
    word->SetScreenUpdating(true);
    word->ScreenRefresh();
    EXPECT_TRUE(word->ScreenUpdating());
}

TEST_P(WordTablesContract, AScratchCopyLeavesTheDocumentTheSelectionAndTheClipboardAlone) {
    QGuiApplication::clipboard()->setText(QStringLiteral("用户复制的内容"));
    const WordDocumentPtr doc = word->AddDocument();
    doc->AppendParagraph(QStringLiteral("正文"));
    const WordTablePtr table = mergedTable(doc);
    table->SelectCells(2, 1, 2, 3);
    const WordDocumentPtr scratch = table->CopyToScratchDocument();
    ASSERT_NE(scratch, nullptr);
    ASSERT_EQ(scratch->TablesCount(), 1);
    EXPECT_EQ(texts(scratch->Tables(1)->RangeCells()), texts(table->RangeCells()));
    scratch->Tables(1)->SetCellShading(1, 1, 0x0000FF);
    EXPECT_EQ(table->RangeCells()[0].shading, WordAutomaticColor) << "the copy is a copy";
    EXPECT_EQ(doc->TablesCount(), 1);
    EXPECT_EQ(word->ActiveDocument()->Name(), doc->Name());
    EXPECT_EQ(word->SelectionType(), wd::SelectionRow) << "the user's selection comes back";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("用户复制的内容"));
    scratch->Close();
    EXPECT_EQ(word->Documents().size(), 1u);
}

TEST_P(WordTablesContract, DocumentTablesOpenAsAHiddenWorkbookWithMergesAndBackgrounds) {
    const WorkbookPtr users = excel->AddWorkbook();
    users->ActiveSheet()->Cells(1, 1)->SetValue(QStringLiteral("用户的"));
    const WordDocumentPtr doc = word->AddDocument();
    doc->AppendParagraph(QStringLiteral("正文"));
    const WordTablePtr table = mergedTable(doc);
    const WordDocumentPtr scratch = table->CopyToScratchDocument();
    const WordTablePtr copy = scratch->Tables(1);
    int marker = 1;
    for (const WordCell& c : copy->RangeCells())
        copy->SetCellShading(c.row, c.column, marker++ * 0x010101);
    const WorkbookPtr book = excel->OpenDocumentTables(*scratch);
    scratch->Close();
    const WorksheetPtr sheet = book->Worksheets(1);
    const RangePtr used = sheet->UsedRange();
    ASSERT_EQ(used->RowsCount(), 2);
    ASSERT_EQ(used->ColumnsCount(), 3);
    const int r = used->Row(), c = used->Column();
    EXPECT_EQ(r, 1) << "the paragraphs beside the table make no rows";
    EXPECT_EQ(c, 1);
    EXPECT_EQ(sheet->Cells(r, c)->MergeArea()->ColumnsCount(), 2) << "the merged Word cell stays merged";
    EXPECT_EQ(sheet->Cells(r, c)->Text(), QStringLiteral("甲"));
    EXPECT_EQ(sheet->Cells(r, c + 2)->Text(), QStringLiteral("乙"));
    EXPECT_EQ(sheet->Cells(r + 1, c + 2)->Text(), QStringLiteral("三"));
    EXPECT_EQ(sheet->Cells(r, c)->InteriorColor(), 0x010101);
    EXPECT_EQ(sheet->Cells(r, c + 2)->InteriorColor(), 0x020202);
    EXPECT_EQ(sheet->Cells(r + 1, c)->InteriorColor(), 0x030303);
    EXPECT_EQ(sheet->Cells(r + 1, c + 2)->InteriorColor(), 0x050505);
    sheet->Range(r, c, r + 1, c + 2)->UnMerge();
    EXPECT_EQ(sheet->Cells(r, c + 1)->InteriorColor(), 0x010101) << "both halves carry the background";
    book->Close();
    EXPECT_EQ(excel->Workbooks().size(), 1u);
    EXPECT_EQ(users->ActiveSheet()->Cells(1, 1)->Value(), QVariant(QStringLiteral("用户的")));
}

TEST_P(WordTablesContract, ATableWiderThan256CellsGoesIntoASheet) {
    const WordDocumentPtr doc = word->AddDocument();
    const int columns = 300;
    const WordTablePtr table = doc->AddTable(1, columns);
    table->SetCellText(1, columns, QStringLiteral("末"));
    const std::vector<WordCell> cells = table->RangeCells();
    ASSERT_EQ(int(cells.size()), columns);
    EXPECT_EQ(cells.back().column, columns);
    EXPECT_EQ(cells.back().text, QStringLiteral("末"));
    const WordDocumentPtr scratch = table->CopyToScratchDocument();
    for (int c = 1; c <= columns; ++c)
        scratch->Tables(1)->SetCellShading(1, c, c == columns ? 0x0A0B0C : c);
    const WorkbookPtr book = excel->OpenDocumentTables(*scratch);
    scratch->Close();
    const RangePtr used = book->Worksheets(1)->UsedRange();
    EXPECT_EQ(used->ColumnsCount(), columns);
    EXPECT_EQ(book->Worksheets(1)->Cells(used->Row(), used->Column() + columns - 1)->InteriorColor(), 0x0A0B0C);
    book->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, WordTablesContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);

} // namespace
