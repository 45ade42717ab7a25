// PDF through QPdfWriter: each page drawn as vectors on a PDF page of its own size.
#include "automation/draw/formats/Export.h"

#include "automation/draw/HostError.h"
#include "platform/core/ReplacementFile.h"
#include "automation/draw/internal/Nodes.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace qv::draw {

using namespace internal;
using namespace Qt::StringLiterals;

namespace {

constexpr int Dpi = 1200;

QTransform mmToPdf(const QRectF& area) {
    const double s = Dpi / 25.4;
    return QTransform(s, 0, 0, -s, -area.left() * s, (area.top() + area.height()) * s);
}

} // namespace

void PublishToPDF(const Document& document, const QString& fileName, const PDFSettings& settings) {
    if (document.IsNull()) throw HostError(u"没有可发布的文档"_s);
    std::vector<Page> pages;
    QRectF selectionArea;
    if (settings.PublishRange == RangeSelection) {
        selectionArea = ExportAreaMm(document, RangeSelection);
    } else if (settings.PublishRange == RangeCurrentPage) {
        pages.push_back(document.ActivePage());
    } else {
        for (int i = 1; i <= document.PageCount(); ++i) pages.push_back(document.Pages(i));
    }
    // The old file stays until the new one is whole (a full disk, a refused rename).
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) throw HostError(u"无法写入%1"_s.arg(fileName));
    bool ok = true;
    {
        QPdfWriter pdf(&out);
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
    }
    if (!ok || !platform::CommitWhole(out)) throw HostError(u"无法写入%1"_s.arg(fileName));
}

} // namespace qv::draw
