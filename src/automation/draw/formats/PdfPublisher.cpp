// PDF through QPdfWriter: each page drawn as vectors on a PDF page of its own size, texts
// as text in fonts embedded as subsets unless curves are asked for (TextAsCurves).
//
// QPdfWriter neither writes a document's author, subject and keywords nor lets its
// pictures be chosen: it decodes every picture and encodes it again at a quality of its
// own. So pictures are painted as small grey placeholders that carry a number, and the
// written file is finished with qpdf: each placeholder's stream is replaced by its
// picture (the JPEG file's own bytes when the picture is one, else encoded as the settings
// ask) and the document information is set (PdfFinish.h).
#include "automation/draw/formats/Export.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/PdfFinish.h"
#include "platform/core/ReplacementFile.h"
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/render/PaintNodes.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <set>

namespace qv::draw {

using namespace internal;
using namespace Qt::StringLiterals;

namespace {

constexpr int Dpi = 1200;

QTransform mmToPdf(const QRectF& area) {
    const double s = Dpi / 25.4;
    return QTransform(s, 0, 0, -s, -area.left() * s, (area.top() + area.height()) * s);
}

// Installs the picture hook for one publish and takes it away again.
class PictureCollector {
public:
    explicit PictureCollector(bool keepJpegs) {
        render::SetPictureHook([this, keepJpegs](QPainter& p, const QRectF& target, const BitmapData& b) {
            // Pictures with transparency keep Qt's own soft mask.
            if (b.image.hasAlphaChannel() || pictures.size() >= size_t(PdfPlaceholderLimit)) {
                p.drawImage(target, b.image);
                return;
            }
            const int number = int(pictures.size());
            pictures.push_back({b.image, keepJpegs && b.HasJpegSource() ? b.jpegSource : QByteArray()});
            // Lossless, so that the number arrives as it was painted.
            const bool lossless = p.testRenderHint(QPainter::LosslessImageRendering);
            p.setRenderHint(QPainter::LosslessImageRendering, true);
            p.drawImage(target, PdfPlaceholder(number));
            p.setRenderHint(QPainter::LosslessImageRendering, lossless);
        });
    }
    ~PictureCollector() { render::SetPictureHook({}); }
    PictureCollector(const PictureCollector&) = delete;
    PictureCollector& operator=(const PictureCollector&) = delete;

    std::vector<PdfPicture> pictures;
};

QPagedPaintDevice::PdfVersion writerVersion(int pdfVersion) {
    // The drawing program numbers its versions 0 1.2, 1 1.3, 2 1.4, 3-5 PDF/X, 6 1.5,
    // 7 1.6, 8 1.7 …; the writer offers 1.4 and 1.6: 1.5 and below get 1.4, so that
    // every reader of the version asked for opens the file.
    return pdfVersion >= 7 ? QPagedPaintDevice::PdfVersion_1_6 : QPagedPaintDevice::PdfVersion_1_4;
}

} // namespace

std::vector<int> PdfPageRangePages(const QString& pageRange, int pageCount) {
    std::set<int> pages;
    const QString text = pageRange.trimmed();
    if (text.isEmpty()) {
        for (int i = 1; i <= pageCount; ++i) pages.insert(i);
    } else {
        static const QRegularExpression item(u"^\\s*(\\d*)\\s*(-)?\\s*(\\d*)\\s*$"_s);
        for (const QString& part : text.split(u',')) {
            const QRegularExpressionMatch m = item.match(part);
            if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()))
                throw HostError(u"页面范围无效：%1"_s.arg(pageRange));
            const bool dash = !m.captured(2).isEmpty();
            if (!dash && !m.captured(3).isEmpty()) throw HostError(u"页面范围无效：%1"_s.arg(pageRange));
            const int from = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
            const int to = dash ? (m.captured(3).isEmpty() ? pageCount : m.captured(3).toInt()) : from;
            for (int i = std::max(from, 1); i <= std::min(to, pageCount); ++i) pages.insert(i);
        }
    }
    if (pages.empty()) throw HostError(u"页面范围中没有页面：%1"_s.arg(pageRange));
    return std::vector<int>(pages.begin(), pages.end());
}

void PublishToPDF(const Document& document, const QString& fileName, const PDFSettings& settings) {
    if (document.IsNull()) throw HostError(u"没有可发布的文档"_s);
    std::vector<Page> pages;
    QRectF selectionArea;
    if (settings.PublishRange == RangeSelection) {
        selectionArea = ExportAreaMm(document, RangeSelection);
    } else if (settings.PublishRange == RangeCurrentPage) {
        pages.push_back(document.ActivePage());
    } else {
        for (int i : PdfPageRangePages(settings.PageRange, document.PageCount())) pages.push_back(document.Pages(i));
    }
    QByteArray written;
    std::vector<PdfPicture> pictures;
    bool ok = true;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        PictureCollector collector(settings.BitmapCompression == 2);
        render::SetTextAsText(!settings.TextAsCurves);
        const auto textMode = qScopeGuard([] { render::SetTextAsText(false); });
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(writerVersion(settings.pdfVersion));
        pdf.setResolution(Dpi);
        pdf.setCreator(u"Quorvilla"_s);
        pdf.setTitle(document.Name());
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        auto sizeOf = [](const QRectF& mm) {
            return QPageSize(QSizeF(mm.width(), mm.height()), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        };
        QPainter painter;
        if (!selectionArea.isNull()) {
            pdf.setPageSize(sizeOf(selectionArea));
            ok = painter.begin(&pdf);
            if (ok) ShapeRenderer(mmToPdf(selectionArea)).paintShapes(painter, document.SelectionRange());
        } else {
            for (size_t i = 0; i < pages.size() && ok; ++i) {
                const PageNode& p = pages[i].live();
                const QRectF area(0, 0, p.width, p.height);
                pdf.setPageSize(sizeOf(area));
                if (i == 0) ok = painter.begin(&pdf);
                else ok = pdf.newPage();
                if (!ok) break;
                RenderOptions o;
                o.paper = false;
                o.printableOnly = true;
                ShapeRenderer(mmToPdf(area)).paintPage(painter, pages[i], o);
            }
        }
        if (painter.isActive()) ok = painter.end() && ok;
        pictures = std::move(collector.pictures);
    }
    if (!ok) throw HostError(u"无法写入%1"_s.arg(fileName));
    QByteArray finished;
    try {
        finished = FinishPdf(written, pictures,
                             {settings.BitmapCompression, settings.JPEGQualityFactor, settings.Author,
                              settings.Subject, settings.Keywords});
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& e) {
        qWarning("%s: %s", qUtf8Printable(fileName), e.what());
        throw HostError(u"无法写入%1"_s.arg(fileName));
    }
    // The old file stays until the new one is whole (a full disk, a refused rename).
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(finished) != finished.size() || !platform::CommitWhole(out))
        throw HostError(u"无法写入%1"_s.arg(fileName));
}

} // namespace qv::draw
