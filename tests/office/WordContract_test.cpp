// The word-processor members the system calls, run against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeTheme.h"

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

using WordContract = OfficeContract;

// A new document holds one empty paragraph, so appended paragraphs start at index 2. Indexes start
// at 1, and 0 or a number past the count throws; a tab inside a paragraph comes back unchanged.
TEST_P(WordContract, NewDocumentHasOneEmptyParagraphAndParagraphsAppend) {
    ASSERT_TRUE(word->Documents().empty());
    EXPECT_EQ(word->ActiveDocument(), nullptr);
    const WordDocumentPtr doc = word->AddDocument();
    EXPECT_EQ(word->ActiveDocument()->Name(), doc->Name());
    EXPECT_EQ(doc->Path(), QString());
    ASSERT_EQ(doc->ParagraphsCount(), 1);
    EXPECT_EQ(doc->Paragraphs(1), QString());

    doc->AppendParagraph(QStringLiteral("第一段"));
    doc->AppendParagraph(QStringLiteral("second, with\ttab"));
    ASSERT_EQ(doc->ParagraphsCount(), 3);
    EXPECT_EQ(doc->Paragraphs(2), QStringLiteral("第一段"));
    EXPECT_EQ(doc->Paragraphs(3), QStringLiteral("second, with\ttab"));
    EXPECT_THROW(doc->Paragraphs(0), OfficeError);
    EXPECT_THROW(doc->Paragraphs(4), OfficeError);
}

// AddTable(rows, columns) gives a table whose cells are addressed from 1 by row, then column.
// Unset cells read empty; cells outside the table, a table index past the count and a table with
// zero rows all throw. Tables(1) answers the same content as the handle from AddTable.
TEST_P(WordContract, TablesHoldCellTexts) {
    const WordDocumentPtr doc = word->AddDocument();
    EXPECT_EQ(doc->TablesCount(), 0);
    const WordTablePtr table = doc->AddTable(2, 3);
    EXPECT_EQ(doc->TablesCount(), 1);
    EXPECT_EQ(table->RowsCount(), 2);
    EXPECT_EQ(table->ColumnsCount(), 3);
    table->SetCellText(1, 1, QStringLiteral("品名"));
    table->SetCellText(2, 3, QStringLiteral("12.5"));
    EXPECT_EQ(doc->Tables(1)->CellText(1, 1), QStringLiteral("品名"));
    EXPECT_EQ(doc->Tables(1)->CellText(2, 3), QStringLiteral("12.5"));
    EXPECT_EQ(table->CellText(1, 2), QString());
    EXPECT_THROW(table->CellText(3, 1), OfficeError);
    EXPECT_THROW(table->SetCellText(1, 4, QStringLiteral("x")), OfficeError);
    EXPECT_THROW(doc->Tables(2), OfficeError);
    EXPECT_THROW(doc->AddTable(0, 2), OfficeError);
}

// Saving names the document after the file, and opening the open file answers it without adding a
// second document. After close the file is released, and the reopened document keeps the appended
// paragraph at index 2 and the table cell.
TEST_P(WordContract, SavedDocumentOpensAgainWithItsContent) {
    const QString path = pathOf(QStringLiteral("报告.docx"));
    const WordDocumentPtr doc = word->AddDocument();
    doc->AppendParagraph(QStringLiteral("标题"));
    doc->AddTable(1, 2)->SetCellText(1, 2, QStringLiteral("右"));
    doc->SaveAs(path);
    EXPECT_EQ(doc->FullName(), path);
    EXPECT_TRUE(suite->HoldsFile(path));
    EXPECT_EQ(word->OpenDocument(path)->FullName(), path);
    EXPECT_EQ(word->Documents().size(), 1u);
    doc->Close();
    EXPECT_THROW(doc->ParagraphsCount(), OfficeError);
    EXPECT_FALSE(suite->HoldsFile(path));

    const WordDocumentPtr again = word->OpenDocument(path);
    EXPECT_EQ(again->Name(), QStringLiteral("报告.docx"));
    EXPECT_EQ(again->Paragraphs(2), QStringLiteral("标题"));
    ASSERT_EQ(again->TablesCount(), 1);
    EXPECT_EQ(again->Tables(1)->CellText(1, 2), QStringLiteral("右"));
}

// Each theme scheme slot, read from 1 up to ThemeSchemeColours, must equal DefaultOfficeTheme's
// entry at the index one lower; slots 0 and 13 throw.
TEST_P(WordContract, NewDocumentHasTheDefaultOfficeTheme) {
    const WordDocumentPtr doc = word->AddDocument();
    const ThemeColours theme = DefaultOfficeTheme();
    for (int i = 1; i <= ThemeSchemeColours; ++i)
        EXPECT_EQ(doc->ThemeColorScheme(i), theme[size_t(i - 1)]) << i;
    EXPECT_EQ(doc->ThemeColorScheme(5), 0xC47244u) << "accent 1 is 4472C4, red in the low byte";
    EXPECT_THROW(doc->ThemeColorScheme(0), OfficeError);
    EXPECT_THROW(doc->ThemeColorScheme(13), OfficeError);
}

INSTANTIATE_TEST_SUITE_P(Backends, WordContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
