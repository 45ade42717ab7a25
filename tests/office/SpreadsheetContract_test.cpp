// The spreadsheet members the system calls, run against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"

#include <QFile>
#include <QFileInfo>

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

namespace {

// Builds a QVariant holding a QString from UTF-8 bytes, so non-Latin literals compare as strings.
QVariant text(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// A fresh application has no workbook, active sheet or selection, all answered as null. A new book
// has a name but an empty path, so its full name is the name alone.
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
    // Lookup by name finds an open book, and an unknown name throws rather than answering null.
    EXPECT_EQ(excel->Workbooks(book->Name())->Name(), book->Name());
    EXPECT_THROW(excel->Workbooks(QStringLiteral("no such book")), OfficeError);

    // Each new book gets a distinct name and becomes active, while Workbooks keeps creation order.
    const WorkbookPtr second = excel->AddWorkbook();
    EXPECT_NE(second->Name(), book->Name());
    EXPECT_EQ(excel->ActiveWorkbook()->Name(), second->Name());
    ASSERT_EQ(excel->Workbooks().size(), 2u);
    EXPECT_EQ(excel->Workbooks()[0]->Name(), book->Name()) << "oldest first";
}

// The caption changes only the shown title: the book keeps its name and can still be found by it.
// After close, the handle throws.
TEST_P(OfficeContract, ACaptionTitlesTheWindowAndKeepsTheName) {
    const WorkbookPtr book = excel->AddWorkbook();
    const QString name = book->Name();
    book->SetCaption(QStringLiteral("订单表"));
    EXPECT_EQ(book->Caption(), QStringLiteral("订单表"));
    EXPECT_EQ(book->Name(), name);
    EXPECT_EQ(excel->Workbooks(name)->Caption(), QStringLiteral("订单表"));
    book->Close();
    EXPECT_THROW(book->Caption(), OfficeError);
}

// Each case writes "old" first, so writing an empty value must really clear the cell. Numbers read
// back as double, so 42 comes back as 42.0 but shows "42"; digit strings stay text; an empty
// string reads back as an empty cell.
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
        // The type id is checked on its own as well, so the kind of value has to match, not only
        // what QVariant equality accepts.
        EXPECT_EQ(cell->Value().typeId(), c.read.typeId()) << "row " << row;
        EXPECT_EQ(cell->Text(), c.shown) << "row " << row;
        ++row;
    }
    // A block takes the value in every cell.
    sheet->Range(QStringLiteral("D1:E2"))->SetValue(7);
    // A single value written to D1:E2 lands in every cell; E2 is the far corner.
    EXPECT_EQ(sheet->Cells(2, 5)->Value(), QVariant(7.0));
}

// Values returns a 2 by 3 block row by row, the empty QVariant included. Rows of the wrong count
// or of uneven length throw.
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

// Addresses are upper-case and absolute. Cells and Offset work relative to the block: Cells(2, 3)
// of B2:D4 is D3, and Offset(1, -1) shifts the whole block to A3:C5. Corners given in reverse are
// put in order, so (5, 4) to (2, 1) is A2:D5.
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

    // A column without a row, row 0, an offset left of column A and cell row 0 all throw; rows and
    // columns start at 1.
    EXPECT_THROW(sheet->Range(QStringLiteral("B")), OfficeError);
    EXPECT_THROW(sheet->Range(QStringLiteral("A0")), OfficeError);
    EXPECT_THROW(block->Offset(0, -2), OfficeError) << "left of column A";
    EXPECT_THROW(sheet->Cells(0, 1), OfficeError);
}

// An empty sheet answers A1 as its used range; otherwise it is the smallest block covering the
// cells with values, so B2 and D5 give B2:D5.
TEST_P(OfficeContract, UsedRangeSpansTheCellsWithValues) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$A$1"));
    sheet->Cells(2, 2)->SetValue(1);
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$B$2"));
    sheet->Cells(5, 4)->SetValue(text("末"));
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$B$2:$D$5"));
}

// Sheets are indexed from 1 and found by their whole name; renaming a sheet to its own name is
// accepted.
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

// A new book already has a selection. After Select the application's selection is that range, on
// the same sheet.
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

// SaveAs names the book after the file and gives it the directory as path. After close the file is
// released, and opening it again reads back the name, the sheet name and the values. A failed open
// adds no book.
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

// Sheet and cell handles into a closed book throw on any use, as does closing it twice, and the
// book leaves the list.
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

// Attaching a second time answers the same application, with the same books and one shared
// visibility flag.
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

// Colours are ints from 0 to 16777215 with red in the low byte; no fill reads as white.
TEST_P(OfficeContract, InteriorColoursCountRedInTheLowByte) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    EXPECT_EQ(sheet->Cells(1, 1)->InteriorColor(), 16777215) << "no fill answers white";

    // Black, pure red (low byte), green, blue (high byte), a mixed colour, white itself.
    const int colours[] = {0, 255, 65280, 16711680, 0x123456, 16777215};
    int row = 1;
    for (const int colour : colours) {
        sheet->Cells(row, 2)->SetInteriorColor(colour);
        EXPECT_EQ(sheet->Cells(row, 2)->InteriorColor(), colour) << "row " << row;
        ++row;
    }
    // A block fills every cell; the block answers its top-left cell.
    sheet->Range(QStringLiteral("D2:E3"))->SetInteriorColor(0x00C0FF);
    EXPECT_EQ(sheet->Cells(3, 5)->InteriorColor(), 0x00C0FF);
    // D1 lies outside D2:E3 and keeps no fill. Once D2 changes, the block answers D2's colour even
    // though E2 still has the old one.
    EXPECT_EQ(sheet->Cells(1, 4)->InteriorColor(), 16777215);
    sheet->Cells(2, 4)->SetInteriorColor(255);
    EXPECT_EQ(sheet->Range(QStringLiteral("D2:E3"))->InteriorColor(), 255);
    EXPECT_EQ(sheet->Cells(2, 5)->InteriorColor(), 0x00C0FF);

    // Values below 0 or above 16777215 throw and leave the cell's fill as it was.
    EXPECT_THROW(sheet->Cells(1, 1)->SetInteriorColor(-1), OfficeError);
    EXPECT_THROW(sheet->Cells(1, 1)->SetInteriorColor(16777216), OfficeError);
    // Fills in B1:B6 and D2:E3, with no values at all, decide the used range checked next: B1 to
    // E6.
    EXPECT_EQ(sheet->Cells(1, 1)->InteriorColor(), 16777215);
    // The used range reaches the filled cells too.
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$B$1:$E$6"));
}

// Fills survive a save and reopen, and a neighbouring cell stays unfilled.
TEST_P(OfficeContract, InteriorColoursAreSavedWithTheWorkbook) {
    const QString path = pathOf(QStringLiteral("colours.xlsx"));
    const WorkbookPtr book = excel->AddWorkbook();
    book->ActiveSheet()->Cells(2, 3)->SetValue(1);
    book->ActiveSheet()->Cells(2, 3)->SetInteriorColor(0x123456);
    book->SaveAs(path);
    book->Close();
    const WorksheetPtr again = excel->OpenWorkbook(path)->ActiveSheet();
    EXPECT_EQ(again->Cells(2, 3)->InteriorColor(), 0x123456);
    EXPECT_EQ(again->Cells(2, 2)->InteriorColor(), 16777215);
}

// InsertEntireColumns inserts as many columns as the range is wide, before its first column.
// Worked: B1:C1 is two wide, so two columns open at B and the old B and C move to D and E. Fills
// move with their cells, and the new columns copy the fill of the column to their left, A2's
// green, in row 2 only.
TEST_P(OfficeContract, InsertingEntireColumnsMovesValuesAndFillsRight) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Range(QStringLiteral("A1:C2"))->SetValues({{1.0, text("b"), text("c")}, {2.0, 3.0, QVariant()}});
    sheet->Cells(2, 2)->SetInteriorColor(255);
    sheet->Cells(2, 1)->SetInteriorColor(65280);

    // Two columns wide: two empty columns go in before B.
    sheet->Range(QStringLiteral("B1:C1"))->InsertEntireColumns();
    EXPECT_EQ(sheet->Range(QStringLiteral("A1:E2"))->Values(),
              (CellRows{{1.0, QVariant(), QVariant(), text("b"), text("c")}, {2.0, QVariant(), QVariant(), 3.0, QVariant()}}));
    EXPECT_EQ(sheet->Cells(2, 4)->InteriorColor(), 255) << "the fill moves with its cell";
    EXPECT_EQ(sheet->Cells(2, 1)->InteriorColor(), 65280) << "columns left of the range stay";
    EXPECT_EQ(sheet->Cells(2, 2)->InteriorColor(), 65280) << "new columns take the fills from the left";
    EXPECT_EQ(sheet->Cells(2, 3)->InteriorColor(), 65280);
    EXPECT_EQ(sheet->Cells(1, 2)->InteriorColor(), 16777215);
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$A$1:$E$2"));

    // One cell of a column: the whole column moves, rows outside the range too.
    sheet->Cells(5, 1)->InsertEntireColumns();
    EXPECT_EQ(sheet->Cells(1, 2)->Value(), QVariant(1.0));
    EXPECT_EQ(sheet->Cells(1, 1)->Value(), QVariant());
    EXPECT_EQ(sheet->Cells(1, 5)->Value(), text("b"));

    // A value in the sheet's last column would be pushed off: refused, nothing moves.
    sheet->Cells(1, 16384)->SetValue(text("末列"));
    EXPECT_THROW(sheet->Cells(1, 1)->InsertEntireColumns(), OfficeError);
    EXPECT_EQ(sheet->Cells(1, 16384)->Value(), text("末列"));
    EXPECT_EQ(sheet->Cells(1, 2)->Value(), QVariant(1.0));
}

// Screen updating starts on and is shared by every handle to the application; while it is off,
// values, fills and the selection still apply and read back.
TEST_P(OfficeContract, ScreenUpdatingIsOneFlagOfTheApplication) {
    EXPECT_TRUE(excel->ScreenUpdating());
    const WorkbookPtr kept = excel->AddWorkbook();
    const WorkbookPtr closed = excel->AddWorkbook();
    excel->SetScreenUpdating(false);
    EXPECT_FALSE(excel->ScreenUpdating());
    EXPECT_FALSE(suite->AttachExcel()->ScreenUpdating()) << "a second handle sees the same flag";
    excel->SetScreenUpdating(false); // twice off is still off, and one on undoes it

    // The work goes on unseen.
    const WorksheetPtr sheet = kept->ActiveSheet();
    sheet->Cells(1, 1)->SetValue(5);
    sheet->Cells(1, 1)->SetInteriorColor(255);
    sheet->Range(QStringLiteral("B2:C3"))->Select();
    EXPECT_EQ(sheet->Cells(1, 1)->Value(), QVariant(5.0));
    EXPECT_EQ(sheet->Cells(1, 1)->InteriorColor(), 255);
    closed->Close(); // closed while off: switching on again must not fail on it

    excel->SetScreenUpdating(true);
    EXPECT_TRUE(excel->ScreenUpdating());
    EXPECT_TRUE(suite->AttachExcel()->ScreenUpdating());
    EXPECT_EQ(kept->ActiveSheet()->Cells(1, 1)->Value(), QVariant(5.0));
}

INSTANTIATE_TEST_SUITE_P(Backends, OfficeContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
