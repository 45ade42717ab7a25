#include "output/OfficePrinting.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeSuite.h"
#include "common/B_Excel.h"
#include "host/OfficeAttach.h"
#include "output/OfficePrintTables.h"
#include "output/PageCounts.h"
#include "output/PdfImposition.h"
#include "platform/Spooler.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace qv {

namespace {

using platform::SpoolerOptions;

// A private copy of the file to print: the office would answer a document the user has
// open from the same path instead of loading it.
class PrintCopy {
public:
    explicit PrintCopy(const QString& path) {
        if (m_dir.isValid() && QFileInfo(path).isFile()) {
            const QString copy = m_dir.filePath(QFileInfo(path).fileName());
            if (QFile::copy(path, copy))
                m_path = copy;
        }
    }
    const QString& path() const { return m_path; }
    QString work(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Closes the document it guards, whatever happens on the way.
template <class Document>
struct CloseAtEnd {
    std::shared_ptr<Document> document;
    ~CloseAtEnd() {
        try {
            if (document)
                document->Close();
        } catch (const AutomationError&) {
        }
    }
};

// The printer's default sheet in points; A4 when it names none.
QSizeF printerSheet(const QString& printer) {
    const auto caps = platform::spooler().Capabilities(printer);
    if (const auto media = platform::LookUpMedia(caps.defaults.value(QStringLiteral("media"))); media && media->width > 0)
        return QSizeF(media->width * 72.0 / 2540.0, media->length * 72.0 / 2540.0);
    return QSizeF(595.28, 841.89);
}

// The row's job options of the print under way; the print's own options go over them.
thread_local SpoolerOptions rowOptions;

struct RowOptionsScope {
    explicit RowOptionsScope(const SpoolerOptions& options) { rowOptions = options; }
    ~RowOptionsScope() { rowOptions.clear(); }
};

int submit(const QString& printer, const QString& pdf, const QString& path, const SpoolerOptions& options) {
    SpoolerOptions all = rowOptions;
    for (auto it = options.begin(); it != options.end(); ++it)
        all.insert(it.key(), it.value());
    return platform::spooler().PrintFile(printer, pdf, QFileInfo(path).fileName(), all);
}

// An outline of the slides' texts: each slide's number and title, its paragraphs indented
// by level.
bool writeOutlinePdf(const std::vector<office::SlideOutline>& slides, const QString& pdf, QSizeF sheet) {
    QString html;
    for (size_t i = 0; i < slides.size(); ++i) {
        html += QStringLiteral("<p style=\"font-weight:bold; margin-top:8pt\">%1&nbsp;&nbsp;%2</p>")
                    .arg(i + 1)
                    .arg(slides[i].title.toHtmlEscaped());
        for (const auto& [level, text] : slides[i].paragraphs)
            html += QStringLiteral("<p style=\"margin-left:%1pt\">%2</p>").arg(24 * (level + 1)).arg(text.toHtmlEscaped());
    }
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(sheet, QPageSize::Point));
    writer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    QTextDocument document;
    document.setHtml(html);
    document.print(&writer);
    return QFileInfo(pdf).size() > 0;
}

} // namespace

bool CheckOfficeFileReady(const QString& path) { return GetFileOpenState(path) != QLatin1String("NEXIST"); }

int PrintPowerPointFile(const QString& path, const QString& printer, const QString& content, const QString& colour,
                        const SpoolerOptions& jobOptions) {
    const RowOptionsScope scope(jobOptions);
    try {
        office::OfficeSuite* suite = ToolsOfficeSuite();
        const PrintCopy copy(path);
        if (!suite || copy.path().isEmpty())
            return 0;
        const PowerPointOutput output = PowerPointOutputOf(content);
        const CloseAtEnd<office::Presentation> show{suite->AttachPowerPoint()->OpenPresentationReadOnly(copy.path())};
        const int slides = show.document->SlidesCount();

        const QString pdf = copy.work(QStringLiteral("print.pdf"));
        if (output.type == ppPrintOutputNotesPages) {
            show.document->ExportPdf(pdf, office::PresentationPdf::NotesPages);
        } else if (output.type == ppPrintOutputOutline) {
            if (!writeOutlinePdf(show.document->Outline(), pdf, printerSheet(printer)))
                return 0;
        } else if (output.type == ppPrintOutputSlides || output.type == 0) {
            show.document->ExportPdf(pdf, office::PresentationPdf::Slides);
        } else {
            // Handouts: the slides, so many a sheet, across first.
            const QString slidesPdf = copy.work(QStringLiteral("slides.pdf"));
            show.document->ExportPdf(slidesPdf, office::PresentationPdf::Slides);
            if (ImposePdf(slidesPdf, pdf, HandoutLayout(printerSheet(printer), output.slidesPerPage)) == 0)
                return 0;
        }
        SpoolerOptions options;
        const int colourType = PowerPointColorTypeOf(colour);
        if (colourType == 2 || colourType == 3)
            options.insert(QStringLiteral("print-color-mode"), QStringLiteral("monochrome"));
        if (submit(printer, pdf, path, options) <= 0)
            return 0;
        return PagesPerSheetCount(slides, output.slidesPerPage);
    } catch (const AutomationError&) {
        return 0;
    }
}

int PrintWordFile(const QString& path, const QString& printer, const QString& pages, const QString& nUp,
                  const QString& paperName, const SpoolerOptions& jobOptions) {
    const RowOptionsScope scope(jobOptions);
    try {
        office::WordAppPtr app;
        GetWordApp(app, false);
        if (!app)
            GetWordApp(app, true);
        const PrintCopy copy(path);
        if (!app || copy.path().isEmpty())
            return 0;
        const ZoomGrid zoom = WordZoomGrid(nUp);
        const CloseAtEnd<office::WordDocument> doc{app->OpenDocumentReadOnly(copy.path())};
        const int count = doc.document->PagesCount();
        QString pdf = copy.work(QStringLiteral("print.pdf"));
        doc.document->ExportPdf(pdf, pages);

        SpoolerOptions options;
        if (zoom.cells() == 8) {
            // Eight a sheet the spooler cannot lay out: 4 × 2 on the zoom paper.
            const QSize twips = WordZoomPaper(paperName);
            const QString imposed = copy.work(QStringLiteral("imposed.pdf"));
            if (ImposePdf(pdf, imposed, GridLayout(QSizeF(twips.width() / 20.0, twips.height() / 20.0), zoom.columns, zoom.rows)) == 0)
                return 0;
            pdf = imposed;
        } else if (zoom.cells() > 1) {
            options.insert(QStringLiteral("number-up"), QString::number(zoom.cells()));
            options.insert(QStringLiteral("number-up-layout"), QStringLiteral("lrtb"));
        }
        if (submit(printer, pdf, path, options) <= 0)
            return 0;
        return PagesPerSheetCount(count, zoom.cells());
    } catch (const AutomationError&) {
        return 0;
    }
}

int PrintExcelFile(const QString& path, const QString& printer, const QString& paperName, int orientation,
                   bool blackAndWhite, bool usePrintArea, const SpoolerOptions& jobOptions) {
    const RowOptionsScope scope(jobOptions);
    try {
        office::ExcelAppPtr app;
        GetExcelApp(app, false);
        if (!app)
            GetExcelApp(app, true);
        const PrintCopy copy(path);
        if (!app || copy.path().isEmpty())
            return 0;
        const CloseAtEnd<office::Workbook> book{app->OpenWorkbookReadOnly(copy.path())};
        const auto sheets = book.document->Worksheets();
        if (sheets.empty())
            return 0;

        office::SheetPageSetup setup;
        setup.orientation = orientation;
        setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin = 14;
        setup.headerMargin = setup.footerMargin = 14;
        setup.paperSize = ExcelPaperSizeOf(paperName);
        setup.zoom = false;
        (orientation == 1 ? setup.fitToPagesTall : setup.fitToPagesWide) = 1;
        setup.centerHorizontally = true;
        setup.centerVertically = false;
        for (const office::WorksheetPtr& sheet : sheets) {
            // The sheet's own print area prints when the option says so; otherwise, and on
            // a sheet without one, the used range (a one-cell range changes nothing).
            const office::RangePtr used = sheet->UsedRange();
            const bool usedBlock = used->RowsCount() * used->ColumnsCount() > 1;
            if (usedBlock && (sheet->PrintArea().isEmpty() || !usePrintArea))
                sheet->SetPrintArea(used->Address());
            sheet->SetPageSetup(setup);
        }
        // Counted once every sheet has its setup: sheets may share one page style.
        std::vector<int> counts;
        int pages = 0;
        for (const office::WorksheetPtr& sheet : sheets) {
            counts.push_back(sheet->PagesCount());
            pages += counts.back();
        }

        const QString pdf = copy.work(QStringLiteral("print.pdf"));
        book.document->ExportPdf(pdf);
        SpoolerOptions options;
        if (blackAndWhite)
            options.insert(QStringLiteral("print-color-mode"), QStringLiteral("monochrome"));
        if (GetPdfPageCount(pdf) != pages) {
            // The export laid the pages out otherwise: print the whole book as one job.
            return submit(printer, pdf, path, options) > 0 ? pages : 0;
        }
        // Each sheet a job of its own: its pages of the book's PDF.
        int first = 1;
        for (const int count : counts) {
            if (count <= 0)
                continue;
            options.insert(QStringLiteral("page-ranges"), QStringLiteral("%1-%2").arg(first).arg(first + count - 1));
            if (submit(printer, pdf, path, options) <= 0)
                return 0;
            first += count;
        }
        return pages;
    } catch (const AutomationError&) {
        return 0;
    }
}

void PrintOfficeFile(const QString& path, const QString& printer, const QString& pptContent, const QString& pptColour,
                     const QString& wordPages, const QString& wordNUp, const QString& paperName, int orientation,
                     bool blackAndWhite, bool usePrintArea, const SpoolerOptions& jobOptions) {
    const QString extension = QFileInfo(path).suffix();
    if (extension == u"ppt" || extension == u"pptx")
        PrintPowerPointFile(path, printer, pptContent, pptColour, jobOptions);
    else if (extension == u"doc" || extension == u"docx" || extension == u"rtf")
        PrintWordFile(path, printer, wordPages, wordNUp, paperName, jobOptions);
    else if (extension == u"xls" || extension == u"xlsx" || extension == u"csv")
        PrintExcelFile(path, printer, paperName, orientation, blackAndWhite, usePrintArea, jobOptions);
}

} // namespace qv
