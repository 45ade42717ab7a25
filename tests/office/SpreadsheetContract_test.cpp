// The spreadsheet members the system calls, run against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"

#include <QFile>
#include <QFileInfo>

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

namespace {

QVariant text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

TEST_P(OfficeContract, NewWorkbookIsUnsavedWithOneSheetAndBecomesActive) {
    ASSERT_TRUE(excel->Workbooks().empty());
    EXPECT_EQ(excel->ActiveWorkbook(), nullptr);
    EXPECT_EQ(excel->ActiveSheet(), nullptr);
    EXPECT_EQ(excel->Selection(), nullptr);

    const WorkbookPtr book = excel->AddWorkbook();
    ASSERT_EQ(excel->Workbooks().size(), 1u);
    EXPECT_FALSE(book->Name().isEmpty());
    EXPECT_EQ(book->Path(), QString());
    EXPECT_EQ(book->FullName(), book->Name());
    EXPECT_EQ(book->Worksheets().size(), 1u);
    EXPECT_EQ(excel->ActiveWorkbook()->Name(), book->Name());
    EXPECT_EQ(excel->Workbooks(book->Name())->Name(), book->Name());
    EXPECT_THROW(excel->Workbooks(QStringLiteral("no such book")), OfficeError);

    const WorkbookPtr second = excel->AddWorkbook();
    EXPECT_NE(second->Name(), book->Name());
    EXPECT_EQ(excel->ActiveWorkbook()->Name(), second->Name());
    ASSERT_EQ(excel->Workbooks().size(), 2u);
    EXPECT_EQ(excel->Workbooks()[0]->Name(), book->Name()) << "oldest first";
}

TEST_P(OfficeContract, CellValuesKeepTheirKind) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    struct Case {
        QVariant written;
        QVariant read;
        QString shown;
    } cases[] = {
        {42, 42.0, QStringLiteral("42")},
        {3.5, 3.5, QStringLiteral("3.5")},
        {text("价格"), text("价格"), QStringLiteral("价格")},
        {text("123"), text("123"), QStringLiteral("123")}, // a text stays a text
        {text("0012"), text("0012"), QStringLiteral("0012")},
        {QVariant(), QVariant(), QString()},
        {text(""), QVariant(), QString()},
    };
    int row = 1;
    for (const Case& c : cases) {
        const RangePtr cell = sheet->Cells(row, 2);
        cell->SetValue(QStringLiteral("old"));
        cell->SetValue(c.written);
        EXPECT_EQ(cell->Value(), c.read) << "row " << row;
        EXPECT_EQ(cell->Value().typeId(), c.read.typeId()) << "row " << row;
        EXPECT_EQ(cell->Text(), c.shown) << "row " << row;
        ++row;
    }
    // A block takes the value in every cell.
    sheet->Range(QStringLiteral("D1:E2"))->SetValue(7);
    EXPECT_EQ(sheet->Cells(2, 5)->Value(), QVariant(7.0));
}

TEST_P(OfficeContract, BulkValuesRoundTripAndRefuseAWrongShape) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    const CellRows rows{{text("名称"), text("数量"), QVariant()}, {text("苹果"), 12.0, 0.5}};
    const RangePtr block = sheet->Range(QStringLiteral("B3:D4"));
    block->SetValues(rows);
    EXPECT_EQ(block->Values(), rows);
    EXPECT_EQ(sheet->Cells(4, 3)->Value(), QVariant(12.0));
    EXPECT_EQ(sheet->Cells(3, 4)->Value(), QVariant());
    EXPECT_THROW(block->SetValues({{1.0, 2.0}}), OfficeError);
    EXPECT_THROW(block->SetValues({{1.0, 2.0}, {3.0}}), OfficeError);
}

TEST_P(OfficeContract, RangesAddressTheirCells) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    const RangePtr block = sheet->Range(QStringLiteral("b2:D4"));
    EXPECT_EQ(block->Row(), 2);
    EXPECT_EQ(block->Column(), 2);
    EXPECT_EQ(block->RowsCount(), 3);
    EXPECT_EQ(block->ColumnsCount(), 3);
    EXPECT_EQ(block->Address(), QStringLiteral("$B$2:$D$4"));
    EXPECT_EQ(block->Cells(2, 3)->Address(), QStringLiteral("$D$3"));
    EXPECT_EQ(block->Offset(1, -1)->Address(), QStringLiteral("$A$3:$C$5"));
    EXPECT_EQ(sheet->Range(5, 4, 2, 1)->Address(), QStringLiteral("$A$2:$D$5"));
    EXPECT_EQ(sheet->Cells(1, 1)->Address(), QStringLiteral("$A$1"));
    EXPECT_EQ(block->Parent()->Name(), sheet->Name());

    EXPECT_THROW(sheet->Range(QStringLiteral("B")), OfficeError);
    EXPECT_THROW(sheet->Range(QStringLiteral("A0")), OfficeError);
    EXPECT_THROW(block->Offset(0, -2), OfficeError) << "left of column A";
    EXPECT_THROW(sheet->Cells(0, 1), OfficeError);
}

TEST_P(OfficeContract, UsedRangeSpansTheCellsWithValues) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$A$1"));
    sheet->Cells(2, 2)->SetValue(1);
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$B$2"));
    sheet->Cells(5, 4)->SetValue(text("末"));
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$B$2:$D$5"));
}

TEST_P(OfficeContract, SheetsByIndexAndNameRenameAndActivate) {
    const WorkbookPtr book = excel->AddWorkbook();
    const WorksheetPtr first = book->Worksheets(1);
    first->SetName(QStringLiteral("数据"));
    EXPECT_EQ(book->Worksheets(QStringLiteral("数据"))->Index(), 1);
    EXPECT_EQ(book->Worksheets()[0]->Name(), QStringLiteral("数据"));
    first->SetName(QStringLiteral("数据")); // its own name again is fine
    EXPECT_THROW(book->Worksheets(2), OfficeError);
    EXPECT_THROW(book->Worksheets(0), OfficeError);
    EXPECT_THROW(book->Worksheets(QStringLiteral("数")), OfficeError) << "names match whole";
    first->Activate();
    EXPECT_EQ(excel->ActiveSheet()->Name(), QStringLiteral("数据"));
}

TEST_P(OfficeContract, SelectionFollowsSelect) {
    const WorkbookPtr book = excel->AddWorkbook();
    const WorksheetPtr sheet = book->ActiveSheet();
    ASSERT_NE(excel->Selection(), nullptr);
    sheet->Range(QStringLiteral("B2:C3"))->Select();
    const RangePtr selected = excel->Selection();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Address(), QStringLiteral("$B$2:$C$3"));
    EXPECT_EQ(selected->Parent()->Name(), sheet->Name());
    sheet->Cells(4, 1)->Select();
    EXPECT_EQ(excel->Selection()->Address(), QStringLiteral("$A$4"));
}

TEST_P(OfficeContract, SaveAsNamesTheWorkbookAndOpenFindsItAgain) {
    const QString path = pathOf(QStringLiteral("价格表.xlsx"));
    {
        const WorkbookPtr book = excel->AddWorkbook();
        book->ActiveSheet()->SetName(QStringLiteral("Prices"));
        book->ActiveSheet()->Range(QStringLiteral("A1:B2"))->SetValues({{text("苹果"), 3.5}, {text("梨"), 4.0}});
        book->SaveAs(path);
        EXPECT_EQ(book->Name(), QStringLiteral("价格表.xlsx"));
        EXPECT_EQ(book->Path(), dir.path());
        EXPECT_EQ(book->FullName(), path);
        EXPECT_TRUE(suite->HoldsFile(path));
        // Opening a workbook that is open answers it, not a second copy.
        EXPECT_EQ(excel->OpenWorkbook(path)->FullName(), path);
        EXPECT_EQ(excel->Workbooks().size(), 1u);
        book->Close();
    }
    EXPECT_TRUE(excel->Workbooks().empty());
    EXPECT_FALSE(suite->HoldsFile(path));

    const WorkbookPtr again = excel->OpenWorkbook(path);
    EXPECT_EQ(again->Name(), QStringLiteral("价格表.xlsx"));
    ASSERT_EQ(again->Worksheets().size(), 1u);
    EXPECT_EQ(again->Worksheets(1)->Name(), QStringLiteral("Prices"));
    EXPECT_EQ(again->Worksheets(1)->UsedRange()->Values(), (CellRows{{text("苹果"), 3.5}, {text("梨"), 4.0}}));

    EXPECT_THROW(excel->OpenWorkbook(pathOf(QStringLiteral("missing.xlsx"))), OfficeError);
    EXPECT_EQ(excel->Workbooks().size(), 1u);
}

TEST_P(OfficeContract, HandlesIntoAClosedWorkbookThrow) {
    const WorkbookPtr book = excel->AddWorkbook();
    const WorksheetPtr sheet = book->ActiveSheet();
    const RangePtr cell = sheet->Cells(1, 1);
    book->Close();
    EXPECT_THROW(book->Name(), OfficeError);
    EXPECT_THROW(sheet->Name(), OfficeError);
    EXPECT_THROW(sheet->Cells(2, 2), OfficeError);
    EXPECT_THROW(cell->Value(), OfficeError);
    EXPECT_THROW(cell->SetValue(1), OfficeError);
    EXPECT_THROW(book->Close(), OfficeError);
    EXPECT_TRUE(excel->Workbooks().empty());
}

TEST_P(OfficeContract, AttachingAgainFindsTheSameRunningApplication) {
    const WorkbookPtr book = excel->AddWorkbook();
    const ExcelAppPtr again = suite->AttachExcel();
    ASSERT_EQ(again->Workbooks().size(), 1u);
    EXPECT_EQ(again->Workbooks()[0]->Name(), book->Name());
    again->SetVisible(true);
    EXPECT_TRUE(again->Visible());
    again->SetVisible(false);
    EXPECT_FALSE(excel->Visible());
}

INSTANTIATE_TEST_SUITE_P(Backends, OfficeContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
