// The sheet members the table conversions call: geometry, sizes, merges, looks, number
// formats, clearing and shapes, against every backend.
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"
#include "automation/office/memory/MemorySpreadsheet.h"

#include <QImage>

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

namespace {

// An empty subclass gives this suite its own name for the instantiation below while keeping the
// shared fixture.
class SheetCellsContract : public OfficeContract {};

// Calc keeps lengths in hundredths of a millimetre: a point comes back within 0.03.
constexpr double Tolerance = 0.03;

// Sizes set on row 2 and column 3 must read back within tolerance; for the untouched row 1 and
// column 1 the test only requires a positive size.
TEST_P(SheetCellsContract, RowsAndColumnsHaveSizesInPointsAndHiddenOnesCountZero) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->SetRowHeight(2, 30);
    sheet->SetColumnWidth(3, 90);
    EXPECT_NEAR(sheet->RowHeight(2), 30, Tolerance);
    EXPECT_NEAR(sheet->ColumnWidth(3), 90, Tolerance);
    EXPECT_GT(sheet->RowHeight(1), 0);
    EXPECT_GT(sheet->ColumnWidth(1), 0);

    // A block's place and size are the sums of the rows and columns before and in it.
    const double row1 = sheet->RowHeight(1), col1 = sheet->ColumnWidth(1), col2 = sheet->ColumnWidth(2);
    // Worked example: C2:D3 starts after columns A and B and after row 1, so Left is col1 + col2
    // and Top is row1; its width is column C's 90 plus column D's width. Sums of two lengths get
    // twice the tolerance.
    const RangePtr block = sheet->Range(QStringLiteral("C2:D3"));
    EXPECT_NEAR(block->Left(), col1 + col2, 2 * Tolerance);
    EXPECT_NEAR(block->Top(), row1, Tolerance);
    EXPECT_NEAR(block->Width(), 90 + sheet->ColumnWidth(4), 2 * Tolerance);
    EXPECT_NEAR(block->Height(), 30 + sheet->RowHeight(3), 2 * Tolerance);

    // Hiding makes the size read as exactly 0, so the block's height shrinks to row 3 alone and D3
    // moves up to sit right under row 1.
    sheet->SetRowHidden(2, true);
    sheet->SetColumnHidden(3, true);
    EXPECT_EQ(sheet->RowHeight(2), 0);
    EXPECT_EQ(sheet->ColumnWidth(3), 0);
    EXPECT_NEAR(block->Height(), sheet->RowHeight(3), Tolerance);
    EXPECT_NEAR(sheet->Cells(3, 4)->Top(), row1, Tolerance) << "a hidden row takes no room";
    // Unhiding must restore the 30 set before hiding, so the stored height survives the hidden
    // state; a height of 0 is refused with an error rather than taken as hiding.
    sheet->SetRowHidden(2, false);
    EXPECT_NEAR(sheet->RowHeight(2), 30, Tolerance) << "showing it again brings its height back";
    EXPECT_THROW(sheet->SetRowHeight(1, 0), OfficeError);
}

// Every cell inside a merged block, corners and middle alike, answers the whole block as its merge
// area, while a cell outside answers itself; the top-left value survives the merge.
TEST_P(SheetCellsContract, MergedBlocksAnswerForEveryCellAndSplitAgain) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    sheet->Cells(2, 2)->SetValue(QStringLiteral("合并"));
    sheet->Range(QStringLiteral("B2:C4"))->Merge();
    for (const char* cell : {"B2", "C2", "B4", "C3"}) {
        const RangePtr area = sheet->Range(QString::fromLatin1(cell))->MergeArea();
        EXPECT_EQ(area->Address(), QStringLiteral("$B$2:$C$4")) << cell;
    }
    EXPECT_EQ(sheet->Range(QStringLiteral("D2"))->MergeArea()->Address(), QStringLiteral("$D$2"));
    EXPECT_EQ(sheet->Cells(2, 2)->Value(), QVariant(QStringLiteral("合并")));
    // A one-cell block merges into nothing.
    sheet->Range(QStringLiteral("E5"))->Merge();
    EXPECT_EQ(sheet->Range(QStringLiteral("E5"))->MergeArea()->Address(), QStringLiteral("$E$5"));

    // UnMerge on a range covering merged blocks splits each of them, B2:C4 and F1:G1 here, so
    // their cells answer themselves again.
    sheet->Range(QStringLiteral("F1:G1"))->Merge();
    sheet->Range(QStringLiteral("A1:H10"))->UnMerge();
    EXPECT_EQ(sheet->Range(QStringLiteral("C3"))->MergeArea()->Address(), QStringLiteral("$C$3"));
    EXPECT_EQ(sheet->Range(QStringLiteral("G1"))->MergeArea()->Address(), QStringLiteral("$G$1"));
}

// Format returns text, font, both colours and both alignments in one call, each matching what the
// separate setters wrote.
TEST_P(SheetCellsContract, FormatsReadBackInOneCall) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    const RangePtr cell = sheet->Cells(1, 1);
    cell->SetValue(QStringLiteral("价格"));
    cell->SetFontName(QStringLiteral("黑体"));
    cell->SetFontSize(14);
    cell->SetFontColor(0x0000FF); // red
    cell->SetInteriorColor(0x00FF00);
    cell->SetHorizontalAlignment(xl::Right);
    cell->SetVerticalAlignment(xl::Center);
    const CellFormat f = cell->Format();
    EXPECT_EQ(f.text, QStringLiteral("价格"));
    EXPECT_EQ(f.fontName, QStringLiteral("黑体"));
    EXPECT_NEAR(f.fontSize, 14, 0.01);
    EXPECT_EQ(f.fontColor, 0x0000FF);
    EXPECT_EQ(f.interiorColor, 0x00FF00);
    EXPECT_EQ(f.horizontalAlignment, xl::Right);
    EXPECT_EQ(f.verticalAlignment, xl::Center);

    // A fresh cell: no fill is white, the automatic colour black, general and bottom.
    sheet->Cells(5, 5)->SetValue(3.5);
    // The text is what the cell shows, so 3.5 reads "3.5"; font name and size only need to be set,
    // with no particular default required.
    const CellFormat plain = sheet->Cells(5, 5)->Format();
    EXPECT_EQ(plain.text, QStringLiteral("3.5"));
    EXPECT_EQ(plain.interiorColor, 16777215);
    EXPECT_EQ(plain.fontColor, 0);
    EXPECT_EQ(plain.horizontalAlignment, xl::General);
    EXPECT_EQ(plain.verticalAlignment, xl::Bottom);
    EXPECT_FALSE(plain.fontName.isEmpty());
    EXPECT_GT(plain.fontSize, 0);

    // Each alignment code set through its setter must read back unchanged; Justify is valid on
    // both axes, so it is tried once for each.
    const struct {
        int code;
        bool horizontal;
    } codes[] = {{xl::Left, true},  {xl::Center, true}, {xl::Justify, true}, {xl::General, true},
                 {xl::Top, false},  {xl::Bottom, false}, {xl::Justify, false}};
    for (const auto& c : codes) {
        c.horizontal ? cell->SetHorizontalAlignment(c.code) : cell->SetVerticalAlignment(c.code);
        const CellFormat again = cell->Format();
        EXPECT_EQ(c.horizontal ? again.horizontalAlignment : again.verticalAlignment, c.code) << c.code;
    }
    // An alignment code outside the known set is refused with an error.
    EXPECT_THROW(cell->SetHorizontalAlignment(42), OfficeError);
}

// ClearContents empties values only: fills, merges and the used range all stay, the fills alone
// keeping A1:B2 in use.
TEST_P(SheetCellsContract, ClearingKeepsFormatsAndTextFormatKeepsDigits) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    const RangePtr block = sheet->Range(QStringLiteral("A1:B2"));
    block->SetValues({{QStringLiteral("甲"), 2.0}, {QVariant(), QStringLiteral("乙")}});
    block->SetInteriorColor(0x123456);
    sheet->Range(QStringLiteral("A1:B1"))->Merge();
    block->ClearContents();
    EXPECT_EQ(block->Values(), (CellRows{{QVariant(), QVariant()}, {QVariant(), QVariant()}}));
    EXPECT_EQ(sheet->Cells(2, 2)->InteriorColor(), 0x123456);
    EXPECT_EQ(sheet->Range(QStringLiteral("B1"))->MergeArea()->Address(), QStringLiteral("$A$1:$B$1"));
    EXPECT_EQ(sheet->UsedRange()->Address(), QStringLiteral("$A$1:$B$2")) << "fills keep the used range";

    // With the text format "@" set, a string such as "007" keeps its leading zeros in the shown
    // text.
    block->SetNumberFormat(QStringLiteral("@"));
    EXPECT_EQ(sheet->Cells(2, 1)->NumberFormat(), QStringLiteral("@"));
    sheet->Cells(2, 1)->SetValue(QStringLiteral("007"));
    EXPECT_EQ(sheet->Cells(2, 1)->Text(), QStringLiteral("007"));
}

// Two pictures are removed by one DeleteShapes call; calling it again on an empty drawing layer
// must not throw.
TEST_P(SheetCellsContract, DeletingShapesEmptiesTheDrawingLayer) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = pathOf(QStringLiteral("dot.png"));
    ASSERT_TRUE(image.save(file));
    sheet->AddPicture(file, 1, 1, 20, 20);
    sheet->AddPicture(file, 3, 2, 20, 20);
    ASSERT_EQ(sheet->Pictures().size(), 2u);
    sheet->DeleteShapes();
    EXPECT_TRUE(sheet->Pictures().empty());
    sheet->DeleteShapes();
}

// Every backend must answer false and accept UnlistListObject on a cell with no list object; only
// the in-memory backend can create one, through memory::AddListObject.
TEST_P(SheetCellsContract, ListObjectsOnlyWhereTheBackendHasThem) {
    const WorksheetPtr sheet = excel->AddWorkbook()->ActiveSheet();
    const RangePtr cell = sheet->Cells(2, 2);
    EXPECT_FALSE(cell->HasListObject());
    cell->UnlistListObject();
    if (GetParam() != test::OfficeBackend::Memory)
        return; // LibreOffice's database ranges are no list objects
    memory::AddListObject(*sheet, QStringLiteral("A1:C3"));
    // B2 and C3 lie inside A1:C3 while A4 is outside; unlisting from C3 removes the object for B2
    // as well.
    EXPECT_TRUE(cell->HasListObject());
    EXPECT_FALSE(sheet->Cells(4, 1)->HasListObject());
    sheet->Cells(3, 3)->UnlistListObject();
    EXPECT_FALSE(cell->HasListObject());
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetCellsContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);

} // namespace
