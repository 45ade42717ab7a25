/*
 * Combines pictures into one PDF through the drawing host. It parses a NUL-separated list of path,
 * width and height triples, creates a document with one page per picture, sizes each page and its
 * imported picture to the given width and height, and publishes every page to a time-stamped PDF
 * next to the first picture without overwriting one. All the work runs in one command group on the
 * temporary document, which is closed unsaved after success or failure. The progress display is
 * hidden and the user gets a message on both paths.
 */
#include "output/C_CombinePdf.h"

#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "common/B_StrFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/core/FailureText.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

// The PDF settings the combined file is published with.
draw::PDFSettings combineSettings(int pages) {
    draw::PDFSettings s;
    s.PublishRange = 0;
    // For example, with 3 pictures the range is "1-3", so every page of the document is published.
    s.PageRange = u"1-"_s + QString::number(pages);
    s.Author = u"Administrator"_s;
    s.Subject.clear();
    s.Keywords.clear();
    s.BitmapCompression = 2;
    s.JPEGQualityFactor = 10;
    s.TextAsCurves = false;
    s.EmbedFonts = true;
    s.EmbedBaseFonts = true;
    s.TrueTypeToType1 = true;
    s.SubsetFonts = true;
    s.SubsetPct = 80;
    s.CompressText = true;
    s.Encoding = 1;
    s.DownsampleColor = s.DownsampleGray = s.DownsampleMono = true;
    s.ColorResolution = 300;
    s.MonoResolution = 600;
    s.GrayResolution = 300;
    s.Hyperlinks = true;
    s.Bookmarks = true;
    s.Thumbnails = false;
    s.Startup = 0;
    s.ComplexFillsAsBitmaps = false;
    s.Overprints = true;
    s.Halftones = false;
    s.SpotColors = true;
    s.MaintainOPILinks = false;
    s.FountainSteps = 256;
    s.EPSAs = 0;
    s.pdfVersion = 6;
    s.IncludeBleed = false;
    s.Bleed = 0;
    s.Linearize = false;
    s.CropMarks = false;
    s.RegistrationMarks = false;
    s.DensitometerScales = false;
    s.FileInformation = false;
    s.ColorMode = 1;
    s.UseColorProfile = true;
    s.ColorProfile = 1;
    s.EmbedFilename.clear();
    s.EmbedFile = false;
    s.JP2QualityFactor = 10;
    s.TextExportMode = 0;
    s.PrintPermissions = 0;
    s.EditPermissions = 0;
    s.ContentCopyingAllowed = false;
    s.OpenPassword.clear();
    s.PermissionPassword.clear();
    s.ConvertSpotColors = false;
    s.EncryptType = 1;
    return s;
}

} // namespace

QString UniquePdfPath(const QString& Folder, const QString& Stamp) {
    QString path = Folder + Stamp + u".pdf"_s;
    // Folder must end with its separator because it is joined directly to the stamp. For example,
    // if "stamp.pdf" exists, "stamp-2.pdf" is tried, then "stamp-3.pdf", until a name is free.
    for (int k = 2; QFileInfo::exists(path); ++k) path = Folder + Stamp + u'-' + QString::number(k) + u".pdf"_s;
    return path;
}

QString CombinePicturesToPdf(const QString& List, const ExportProgress& Progress) {
    const QStringList parts = List.split(QChar(u'\0'));
    // Integer division drops a trailing incomplete triple. Fewer than three parts returns ""
    // before the host or the progress display is touched.
    const int n = int(parts.size() / 3);
    if (n < 1) return {};
    draw::Document doc;
    QString failure;
    QString pdf;
    Progress.show(true);
    try {
        doc = CDRApp.CreateDocument();
        BeginDocCommandGroup(doc, u"合并图片为PDF"_s);
        doc.Activate();
        // n − 1 more pages are added; the loop then addresses pages 1 to n.
        if (n > 1) doc.AddPages(n - 1);
        for (int i = 1; i <= n; ++i) {
            Progress.step(i, n);
            const QString file = parts[3 * i - 3];
            try {
                const double w = parts[3 * i - 2].toDouble(), h = parts[3 * i - 1].toDouble();
                const draw::Page page = doc.Pages(i);
                page.Activate();
                page.SetSize(w, h);
                draw::StructImportOptions options;
                options.Mode = 0;
                options.MaintainLayers = false;
                const draw::ShapeRange imported = draw::ImportEx(doc.ActiveLayer(), file, 0, options).Finish();
                // The imported range is set to the page's own width and height.
                imported.SetSize(w, h);
            } catch (const std::exception& e) {
                // The specific message is stored before rethrowing, so the outer handler shows it
                // instead of the generic text.
                failure = u"图片无法导入，PDF未生成："_s + CrLf + file + CrLf + platform::UserText(e);
                throw;
            }
        }
        const QString first = parts[0];
        // The folder keeps its trailing "/". A first path with no "/" gives lastIndexOf −1, so the
        // folder is "" and the PDF path is just the stamp.
        const QString folder = first.left(first.lastIndexOf(u'/') + 1);
        pdf = UniquePdfPath(folder, GetTimeString());
        try {
            draw::PublishToPDF(doc, pdf, combineSettings(n));
        } catch (const std::exception& e) {
            failure = u"PDF无法生成："_s + CrLf + pdf + CrLf + platform::UserText(e);
            throw;
        }
        EndDocCommandGroup(doc);
        doc.SetDirty(false);
        doc.Close();
        platform::ui().MsgBox(u"PDF已经生成："_s + CrLf + pdf);
        platform::OpenFolderForUser(folder);
    } catch (const std::exception& e) {
        // The temporary document goes, unsaved; what failed is told.
        EndDocCommandGroup(doc);
        // Closing is wrapped in its own try, so a failing close cannot replace the message about
        // the first failure.
        try {
            if (!doc.IsNull()) {
                doc.SetDirty(false);
                doc.Close();
            }
        } catch (const std::exception&) {
        }
        // This covers failures outside the two marked steps, such as creating the document or
        // adding pages.
        if (failure.isEmpty()) failure = u"PDF无法生成："_s + CrLf + platform::UserText(e);
        platform::ui().MsgBox(failure);
        // Clearing the path makes the caller receive "" even when a PDF path had already been
        // chosen.
        pdf.clear();
    }
    // This is reached on both paths because the outer handler does not rethrow.
    Progress.show(false);
    return pdf;
}

} // namespace qv
