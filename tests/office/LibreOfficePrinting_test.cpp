// Page counts and PDF export against the tests' headless LibreOffice: what only an office
// that lays pages out can answer.
#include "support/OfficeBackends.h"
#include "support/TestPdf.h"
#include "support/TestZip.h"

#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/OfficeError.h"

#include <QFileInfo>
#include <QSizeF>

using namespace qv;
using namespace qv::office;

namespace {

// Each test gets its own temporary folder, while the office is the tests' shared one. TearDown
// closes every document still open there, even after a failed assertion, so the next test starts
// with none.
class LibreOfficePrinting : public ::testing::Test {
protected:
    // An assertion here stops the test before any path is built in a folder that does not exist.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        test::CloseAllDocuments(test::TestLibreOffice());
    }
    QString pathOf(const QString& name) const { return dir.filePath(name); }
    OfficeSuite& office = test::TestLibreOffice();
    QTemporaryDir dir;
};

TEST_F(LibreOfficePrinting, SheetsCountTheirPagesAfterThePageSetup) {
    const QString path = pathOf(QStringLiteral("三表.xlsx"));
    ASSERT_TRUE(test::WriteXlsx(path, {{4, 30, {}}, {2, 30, {}}, {8, 30, {}}}));
    const WorkbookPtr book = office.AttachExcel()->OpenWorkbookReadOnly(path);
    const SheetPageSetup portraitFitTall{1, 14, 14, 14, 14, 14, 14, 9, false, 0, 1, true, false};
    std::vector<int> pages;
    for (const WorksheetPtr& sheet : book->Worksheets()) {
        sheet->SetPageSetup(portraitFitTall);
        pages.push_back(sheet->PagesCount());
    }
    // The PDF's page count must be the sum of these counts: 2 + 1 + 4 gives the 7 checked below.
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 4}));
    const QString pdf = pathOf(QStringLiteral("book.pdf"));
    book->ExportPdf(pdf);
    EXPECT_EQ(test::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("7"));
    EXPECT_TRUE(test::PdfInfo(pdf, QStringLiteral("Page size")).contains(u"(A4)"));

    // A print area of its own: only that block prints.
    const WorksheetPtr wide = book->Worksheets(3);
    wide->SetPrintArea(QStringLiteral("$A$1:$B$5"));
    EXPECT_EQ(wide->PagesCount(), 1);
    // Landscape fitted one page wide.
    wide->SetPrintArea(QString());
    wide->SetPageSetup({2, 14, 14, 14, 14, 14, 14, 9, false, 1, 0, true, false});
    EXPECT_EQ(wide->PagesCount(), 1);
}

TEST_F(LibreOfficePrinting, ReadOnlyCopiesLeaveNoLockAndTheUsersDocumentAlone) {
    const QString path = pathOf(QStringLiteral("nine.docx"));
    ASSERT_TRUE(test::WriteDocxWithPages(path, 9));
    const WordDocumentPtr users = office.AttachWord()->OpenDocument(path);
    // A writable open leaves the office's lock file beside the document; checking it here shows
    // that the lock file's absence below comes from the read-only open.
    ASSERT_TRUE(QFileInfo::exists(pathOf(QStringLiteral(".~lock.nine.docx#"))));

    const QString copy = pathOf(QStringLiteral("copy.docx"));
    ASSERT_TRUE(QFile::copy(path, copy));
    const WordDocumentPtr doc = office.AttachWord()->OpenDocumentReadOnly(copy);
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral(".~lock.copy.docx#"))));
    EXPECT_EQ(doc->PagesCount(), 9);
    const QString some = pathOf(QStringLiteral("some.pdf")), all = pathOf(QStringLiteral("all.pdf"));
    // The ranges 1-3 and 5-8 hold 3 + 4 = 7 pages; the empty range below exports all 9.
    doc->ExportPdf(some, QStringLiteral("1-3,5-8"));
    doc->ExportPdf(all, QString());
    EXPECT_EQ(test::PdfInfo(some, QStringLiteral("Pages")), QStringLiteral("7"));
    EXPECT_EQ(test::PdfInfo(all, QStringLiteral("Pages")), QStringLiteral("9"));
    doc->Close();
    EXPECT_EQ(users->PagesCount(), 9) << "the user's own document stays open";

    // The shell's office route converts a copy as well.
    const QString converted = pathOf(QStringLiteral("converted.pdf"));
    EXPECT_TRUE(office.ConvertToPdf(path, converted));
    EXPECT_EQ(test::PdfInfo(converted, QStringLiteral("Pages")), QStringLiteral("9"));
    // The conversion leaves no document of its own open: the user's document is still the only
    // one.
    EXPECT_EQ(office.AttachWord()->Documents().size(), 1u);
    // A source that does not exist makes the conversion return false rather than throw.
    EXPECT_FALSE(office.ConvertToPdf(pathOf(QStringLiteral("missing.docx")), converted));
}

TEST_F(LibreOfficePrinting, PresentationsExportSlidesOrNotesPages) {
    const QString path = pathOf(QStringLiteral("seven.odp"));
    ASSERT_TRUE(test::WriteOdpWithSlides(path, 7));
    const PresentationPtr show = office.AttachPowerPoint()->OpenPresentationReadOnly(path);
    const QString slides = pathOf(QStringLiteral("slides.pdf")), notes = pathOf(QStringLiteral("notes.pdf"));
    show->ExportPdf(slides, PresentationPdf::Slides);
    show->ExportPdf(notes, PresentationPdf::NotesPages);
    EXPECT_EQ(test::PdfInfo(slides, QStringLiteral("Pages")), QStringLiteral("7"));
    EXPECT_EQ(test::PdfInfo(notes, QStringLiteral("Pages")), QStringLiteral("7"));
    // Slides lie wide, notes pages stand upright.
    const auto size = [](const QString& pdf) {
        const QStringList parts = test::PdfInfo(pdf, QStringLiteral("Page size")).split(u' ');
        return parts.size() >= 3 ? QSizeF(parts[0].toDouble(), parts[2].toDouble()) : QSizeF();
    };
    EXPECT_GT(size(slides).width(), size(slides).height());
    EXPECT_LT(size(notes).width(), size(notes).height());
    // The outline has one entry for each of the seven slides.
    EXPECT_EQ(show->Outline().size(), 7u);
}

} // namespace
#endif
