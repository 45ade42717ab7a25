// What the print run asks of the spreadsheet on every backend: page setups, print areas
// and opening read-only. Page counts and PDF need an office that lays pages out: those
// are tested against LibreOffice alone (LibreOfficePrinting_test.cpp).
#include "support/OfficeBackends.h"
#include "support/TestZip.h"

#include "automation/office/OfficeError.h"

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

using PrintingContract = OfficeContract;

// The workbook is saved and reopened read-only, so page setups and print areas are written on a
// book opened read-only, and the test expects that to be allowed.
TEST_P(PrintingContract, SheetPageSetupAndPrintAreaReadBackAsWritten) {
    const QString saved = pathOf(QStringLiteral("saved.xlsx"));
    const WorkbookPtr made = excel->AddWorkbook();
    made->SaveAs(saved);
    made->Close();
    const WorkbookPtr book = excel->OpenWorkbookReadOnly(saved);
    const WorksheetPtr sheet = book->Worksheets(1);

    // Each case is written whole and read back field by field; margins only have to come back
    // within 0.1, not exactly.
    const struct {
        SheetPageSetup setup;
    } cases[] = {
        // The print run's setups: portrait fitted one page tall, landscape one page wide.
        {{1, 14, 14, 14, 14, 14, 14, 9, false, 0, 1, true, false}},
        {{2, 14, 14, 14, 14, 14, 14, 8, false, 1, 0, true, false}},
        {{1, 36, 28.35, 50, 40, 50, 40, 11, true, 0, 0, false, true}},
    };
    for (const auto& c : cases) {
        sheet->SetPageSetup(c.setup);
        const SheetPageSetup read = sheet->PageSetup();
        EXPECT_EQ(read.orientation, c.setup.orientation);
        EXPECT_NEAR(read.leftMargin, c.setup.leftMargin, 0.1);
        EXPECT_NEAR(read.rightMargin, c.setup.rightMargin, 0.1);
        EXPECT_NEAR(read.topMargin, c.setup.topMargin, 0.1);
        EXPECT_NEAR(read.bottomMargin, c.setup.bottomMargin, 0.1);
        EXPECT_EQ(read.paperSize, c.setup.paperSize);
        EXPECT_EQ(read.zoom, c.setup.zoom);
        // Fit-to-page counts are compared only when zoom is zero; with a zoom set the test leaves
        // them unchecked.
        if (!c.setup.zoom) {
            EXPECT_EQ(read.fitToPagesWide, c.setup.fitToPagesWide);
            EXPECT_EQ(read.fitToPagesTall, c.setup.fitToPagesTall);
        }
        EXPECT_EQ(read.centerHorizontally, c.setup.centerHorizontally);
        EXPECT_EQ(read.centerVertically, c.setup.centerVertically);
    }
    // Paper 0 keeps the paper the sheet has.
    SheetPageSetup keep = sheet->PageSetup();
    // The setup read back after the last case carries paper size 11, so writing 0 must leave 11 in
    // place rather than store 0.
    keep.paperSize = 0;
    sheet->SetPageSetup(keep);
    EXPECT_EQ(sheet->PageSetup().paperSize, 11);

    // A sheet starts with no print area, answered as an empty string. Addresses come back
    // upper-case and absolute: "b2:d5" reads as "$B$2:$D$5".
    EXPECT_EQ(sheet->PrintArea(), QString());
    sheet->SetPrintArea(QStringLiteral("b2:d5"));
    EXPECT_EQ(sheet->PrintArea(), QStringLiteral("$B$2:$D$5"));
    // A refused range throws and must leave the previous print area untouched; an empty string
    // then clears it.
    EXPECT_THROW(sheet->SetPrintArea(QStringLiteral("not a range")), OfficeError);
    EXPECT_EQ(sheet->PrintArea(), QStringLiteral("$B$2:$D$5"));
    sheet->SetPrintArea(QString());
    EXPECT_EQ(sheet->PrintArea(), QString());
    book->Close();
    // The sheet handle outlives its closed book and must throw instead of answering.
    EXPECT_THROW(sheet->PageSetup(), OfficeError);
}

// A value, a print area and the full name written before saving must all come back after a
// read-only open; each application's read-only open throws on a file that does not exist.
TEST_P(PrintingContract, ReadOnlyOpeningReadsTheFile) {
    const QString path = pathOf(QStringLiteral("areas.xlsx"));
    {
        const WorkbookPtr made = excel->AddWorkbook();
        made->Worksheets(1)->Cells(2, 3)->SetValue(42.0);
        made->Worksheets(1)->SetPrintArea(QStringLiteral("$A$1:$C$2"));
        made->SaveAs(path);
        made->Close();
    }
    const WorkbookPtr book = excel->OpenWorkbookReadOnly(path);
    EXPECT_EQ(book->FullName(), path);
    EXPECT_EQ(book->Worksheets(1)->Cells(2, 3)->Value().toDouble(), 42.0);
    EXPECT_EQ(book->Worksheets(1)->PrintArea(), QStringLiteral("$A$1:$C$2"));
    book->Close();
    EXPECT_THROW(excel->OpenWorkbookReadOnly(pathOf(QStringLiteral("missing.xlsx"))), OfficeError);
    EXPECT_THROW(word->OpenDocumentReadOnly(pathOf(QStringLiteral("missing.docx"))), OfficeError);
    EXPECT_THROW(suite->AttachPowerPoint()->OpenPresentationReadOnly(pathOf(QStringLiteral("missing.odp"))), OfficeError);

    // The presentation's outline must hold one entry per slide, 4 here.
    const QString show = pathOf(QStringLiteral("讲稿.odp"));
    ASSERT_TRUE(test::WriteOdpWithSlides(show, 4));
    const PresentationPtr presentation = suite->AttachPowerPoint()->OpenPresentationReadOnly(show);
    EXPECT_EQ(presentation->SlidesCount(), 4);
    EXPECT_EQ(presentation->Outline().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintingContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
