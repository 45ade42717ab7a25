/*
 * Turns a range of a document into an exported file. exportArea picks the shapes and their box in
 * page millimetres, either the selection or the active page. RenderShapesImage paints those shapes
 * into an ARGB picture at the requested size and resolution. ExportFilter::Finish hands HPGL, PSD
 * and SVG to their own writers, and renders and converts the picture for JPEG, TIFF, PNG and BMP.
 * ExportBitmap returns a filter to be finished later, while Export finishes at once.
 */
#include "automation/draw/formats/Export.h"
#include "platform/core/ReplacementFile.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/SvgExport.h"
#include "automation/draw/formats/Writers.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/render/ShapeRenderer.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace qv::draw {

using namespace internal;
using namespace Qt::StringLiterals;

namespace {

// Pictures larger than this are refused rather than failing inside the allocator.
constexpr qint64 MaxPixels = 400'000'000;

// The result of exportArea. When selection is true, shapes holds the selection; otherwise page
// holds the active page, and mm is that page's full box.
struct Area {
    QRectF mm; // page millimetres, y up (x = left, y = bottom)
    ShapeRange shapes;
    Page page;
    bool selection = false;
};

// Every range other than RangeSelection exports the active page from its origin. An empty
// selection throws instead of producing an empty picture.
Area exportArea(const Document& doc, int range) {
    Area a;
    if (range == RangeSelection) {
        a.shapes = doc.SelectionRange();
        if (a.shapes.Count() == 0) throw HostError(u"没有选中要导出的对象"_s);
        ShapeList nodes;
        for (const Shape& s : a.shapes.items()) nodes.push_back(s.node());
        a.mm = unitedBox(nodes, true);
        a.selection = true;
    } else {
        a.page = doc.ActivePage();
        const PageNode& p = a.page.live();
        a.mm = QRectF(0, 0, p.width, p.height);
    }
    // A zero or negative extent, such as the height of a selected horizontal line, becomes 0.01
    // mm. This keeps the divisions by the area's width and height in RenderShapesImage finite.
    if (a.mm.width() <= 0) a.mm.setWidth(0.01);
    if (a.mm.height() <= 0) a.mm.setHeight(0.01);
    return a;
}

// imageType 0 gives 1-bit mono; 1 and 3 give an 8-bit palette; 2 gives grayscale; any other value
// gives 32-bit RGB, with alpha only when keepAlpha is set. Diffuse dithering is used only when
// dithered is set.
QImage convertType(const QImage& rgba, int imageType, bool keepAlpha, bool dithered) {
    const Qt::ImageConversionFlags dither = dithered ? Qt::DiffuseDither : Qt::ThresholdDither;
    switch (imageType) {
    case 0: return rgba.convertToFormat(QImage::Format_Mono, dither | Qt::MonoOnly);
    case 1:
    case 3: return rgba.convertToFormat(QImage::Format_Indexed8, dither);
    case 2: return rgba.convertToFormat(QImage::Format_Grayscale8);
    default: return rgba.convertToFormat(keepAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

// A negative quality or compression leaves QImageWriter's default. On a failed write the QSaveFile
// is not committed, so the existing file at path is kept.
void writeQt(const QImage& image, const QString& path, const char* format, int quality, bool progressive,
             bool optimized, int compression) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw HostError(u"无法写入%1"_s.arg(path));
    QImageWriter w(&file, format);
    if (quality >= 0) w.setQuality(quality);
    w.setProgressiveScanWrite(progressive);
    w.setOptimizedWrite(optimized);
    if (compression >= 0) w.setCompression(compression);
    if (!w.write(image) || !platform::CommitWhole(file)) {
        qWarning("%s: %s", qUtf8Printable(path), qUtf8Printable(w.errorString()));
        throw HostError(u"无法写入%1"_s.arg(path));
    }
}

} // namespace

QRectF ExportAreaMm(const Document& document, int range) { return exportArea(document, range).mm; }

// For a page range, collects the live shapes of the active page's visible, printable layers,
// skipping guidelines. It then adds the master page's normal and desktop layers under the same
// tests.
ShapeRange ExportShapes(const Document& document, int range) {
    const Area a = exportArea(document, range);
    if (a.selection) return a.shapes;
    ShapeRange out;
    const PageNode& p = a.page.live();
    auto add = [&](const LayerNode& l) {
        if (!l.visible || !l.printable) return;
        for (const auto& s : l.shapes)
            if (s->alive && s->d.type != TypeGuideline) out.Add(Shape(s));
    };
    for (const auto& l : p.layers) add(*l);
    if (p.doc && p.doc->masterPage)
        for (const auto& l : p.doc->masterPage->layers)
            if (l->kind == LayerNormal || l->kind == LayerDesktop) add(*l);
    return out;
}

QImage RenderShapesImage(const ShapeRange& shapes, const QRectF& areaMm, const StructExportOptions& o) {
    // A resolution of 0 or less falls back to 72 dpi.
    const double rx = o.ResolutionX > 0 ? o.ResolutionX : 72, ry = o.ResolutionY > 0 ? o.ResolutionY : 72;
    // An explicit size wins. Otherwise the size is millimetres × dpi / 25.4, at least 1; for
    // example, 210 mm at 300 dpi gives 2480 pixels.
    const int w = o.SizeX > 0 ? o.SizeX : std::max(1, int(std::lround(areaMm.width() * rx / 25.4)));
    const int h = o.SizeY > 0 ? o.SizeY : std::max(1, int(std::lround(areaMm.height() * ry / 25.4)));
    // The product is taken in 64 bits, so large sizes cannot overflow before they are compared
    // with MaxPixels.
    if (qint64(w) * h > MaxPixels) throw HostError(u"导出的图片（%1 × %2 像素）太大"_s.arg(w).arg(h));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) throw HostError(u"内存不足，无法导出"_s);
    img.fill(o.Transparent ? Qt::transparent : Qt::white);
    // dpi to dots per metre: 300 / 0.0254 rounds to 11811.
    img.setDotsPerMeterX(int(std::lround(rx / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(ry / 0.0254)));
    const double sx = w / areaMm.width(), sy = h / areaMm.height();
    // Maps page millimetres (y up) to pixels (y down): x' = (x − left)·sx and y' = (top + height −
    // y)·sy. For an area of (0, 0, 210, 297) drawn at 2480 × 3508 pixels, y = 297 maps to 0 and y
    // = 0 maps to 3508.
    const QTransform toPixels(sx, 0, 0, -sy, -areaMm.left() * sx, (areaMm.top() + areaMm.height()) * sy);
    QPainter p(&img);
    ShapeRenderer(toPixels).paintShapes(p, shapes, o.AntiAliasingType != 0);
    p.end();
    return img;
}

QImage RenderExportImage(const Document& document, int range, const StructExportOptions& o) {
    const Area a = exportArea(document, range);
    return RenderShapesImage(ExportShapes(document, range), a.mm, o);
}

// Clears m_doc before writing. A second Finish, even after this one threw, reports that the export
// has already ended.
void ExportFilter::Finish() {
    if (m_doc.IsNull()) throw HostError(u"导出已经结束"_s);
    const Document doc = m_doc;
    m_doc = Document();
    const StructExportOptions& o = m_job.options;
    const QString& path = m_job.fileName;
    switch (m_job.filter) {
    // These formats are written from the document itself, without the rendered picture.
    case FilterHPGL: WriteHPGL(doc, m_job.range, path); return;
    case FilterPSD: WritePSD(doc, m_job.range, o, path); return;
    case FilterSVG: WriteSVG(doc, m_job.range, path); return;
    default: break;
    }
    const QImage rgba = RenderExportImage(doc, m_job.range, o);
    switch (m_job.filter) {
    case FilterJPEG: {
        // For example, Compression 20 gives quality 80. Values below 0 or above 100 are clamped,
        // so they give 100 or 0.
        const int quality = std::clamp(100 - Compression, 0, 100);
        // ImageType 5 sends JPEG and TIFF to the CMYK writers. PNG and BMP treat 5 as 4 (32-bit
        // RGB). Alpha is kept only for TIFF and PNG with Transparent set.
        if (o.ImageType == 5) WriteCmykJpeg(rgba, path, quality, Progressive);
        else writeQt(convertType(rgba, o.ImageType, false, o.Dithered), path, "jpeg", quality, Progressive,
                     Optimized, -1);
        return;
    }
    case FilterTIFF:
        if (o.ImageType == 5) WriteCmykTiff(rgba, path);
        else writeQt(convertType(rgba, o.ImageType, o.Transparent, o.Dithered), path, "tiff", -1, false, false,
                     Compression != 0 ? 1 : 0);
        return;
    case FilterPNG:
        writeQt(convertType(rgba, o.ImageType == 5 ? 4 : o.ImageType, o.Transparent, o.Dithered), path, "png", -1,
                false, false, -1);
        return;
    case FilterBMP:
        writeQt(convertType(rgba, o.ImageType == 5 ? 4 : o.ImageType, false, o.Dithered), path, "bmp", -1, false,
                false, -1);
        return;
    default: throw HostError(u"没有导出格式%1"_s.arg(m_job.filter));
    }
}

// Copies the arguments into the job's options. Nothing is rendered until Finish is called on the
// returned filter.
ExportFilter ExportBitmap(const Document& document, const QString& fileName, int filter, int range, int imageType,
                          int width, int height, int resolutionX, int resolutionY, int antiAliasingType,
                          bool dithered, bool transparent, bool useColorProfile, bool maintainLayers,
                          int compression, const StructPaletteOptions&, const Rect&) {
    if (document.IsNull()) throw HostError(u"没有可导出的文档"_s);
    ExportJob job;
    job.fileName = fileName;
    job.filter = filter;
    job.range = range;
    StructExportOptions& o = job.options;
    o.ImageType = imageType;
    o.SizeX = width;
    o.SizeY = height;
    o.ResolutionX = resolutionX;
    o.ResolutionY = resolutionY;
    o.AntiAliasingType = antiAliasingType;
    o.Dithered = dithered;
    o.Transparent = transparent;
    o.UseColorProfile = useColorProfile;
    o.MaintainLayers = maintainLayers;
    o.Compression = compression;
    ExportFilter f(document, job);
    // Finish reads the filter's Compression field, not the options' field. A change made to the
    // returned filter before Finish therefore takes effect.
    f.Compression = compression;
    return f;
}

void Export(const Document& document, const QString& fileName, int filter, int range,
            const StructExportOptions& options, const StructPaletteOptions&) {
    if (document.IsNull()) throw HostError(u"没有可导出的文档"_s);
    ExportFilter f(document, ExportJob{fileName, filter, range, options});
    // Copied into the filter because Finish takes the JPEG quality and TIFF compression from the
    // filter's field.
    f.Compression = options.Compression;
    f.Finish();
}

} // namespace qv::draw
