// Imports: native documents, SVG drawings, PDF pages, Photoshop files, plotter files and
// pictures. Filter 0 (and the PDF/AI filters, which callers also hand Photoshop and SVG
// files) looks at the file's contents. Imported shapes are centred on the layer's page
// (pictures) or keep their place (drawings), become the selection, and the last one is
// the active shape.
#include "automation/draw/formats/Export.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/Readers.h"
#include "automation/draw/formats/SvgImport.h"
#include "automation/draw/internal/Nodes.h"

#include <QFileInfo>
#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Native, Svg, Pdf, Psd, Plotter, Picture };

bool hasSuffix(const QString& path, std::initializer_list<const char16_t*> suffixes) {
    const QString suffix = QFileInfo(path).suffix();
    for (const char16_t* s : suffixes)
        if (suffix.compare(QString::fromUtf16(s), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Kinds nothing here reads get a plain answer instead of a picture reader's complaint.
void refuseUnread(const QString& path, const QByteArray& head) {
    if (head.startsWith("%!PS") || head.startsWith("\xC5\xD0\xD3\xC6"))
        throw HostError(u"%1是PostScript文件（EPS或Illustrator 9以前的版本），只能读取与PDF兼容的Illustrator文件"_s
                            .arg(path));
    if (head.startsWith("RIFF") && head.mid(8, 3) == "CMX")
        throw HostError(u"%1是CMX文件，不能读取CMX文件"_s.arg(path));
    if (head.mid(40, 4) == " EMF" || head.startsWith("\xD7\xCD\xC6\x9A") ||
        head.startsWith(QByteArray("\x01\0\x09\0", 4)) || head.startsWith(QByteArray("\x02\0\x09\0", 4)))
        throw HostError(u"%1是Windows图元文件（EMF/WMF），不能读取图元文件"_s.arg(path));
}

Kind sniff(const QString& path, int filter) {
    if (filter == FilterNative) return Kind::Native;
    if (filter == FilterHPGL) return Kind::Plotter;
    if (filter == FilterPSD) return Kind::Psd;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"无法读取%1"_s.arg(path));
    const QByteArray head = f.read(SniffLength);
    if (path.endsWith(QString::fromUtf16(NativeExtension), Qt::CaseInsensitive) && !head.startsWith("\x89PNG"))
        return Kind::Native;
    if (head.startsWith("%PDF-") || (hasSuffix(path, {u"pdf", u"ai"}) && head.contains("%PDF-"))) return Kind::Pdf;
    if (head.startsWith("8BPS")) return Kind::Psd;
    refuseUnread(path, head);
    const QByteArray trimmed = head.trimmed();
    if ((trimmed.startsWith("<?xml") || trimmed.startsWith("<svg")) && head.contains("<svg")) return Kind::Svg;
    if (hasSuffix(path, {u"svg"})) return Kind::Svg;
    if (IsPlotterFile(path, head)) return Kind::Plotter;
    return Kind::Picture;
}

// The number of colour components of a baseline or progressive JPEG (its first SOF
// marker); 0 when the header cannot be read.
int jpegComponents(const QByteArray& jpeg) {
    const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return 0;
        const uchar marker = d[i + 1];
        if (marker == 0xFF) { ++i; continue; }
        const int length = (d[i + 2] << 8) | d[i + 3];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return i + 9 < n ? d[i + 9] : 0;
        if (length < 2) return 0;
        i += 2 + length;
    }
    return 0;
}

ShapeRange importPicture(Layer layer, const QString& path) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        qWarning("%s: %s", qUtf8Printable(path), qUtf8Printable(reader.errorString()));
        throw HostError(u"无法读取图片%1"_s.arg(path));
    }
    ShapeRange out = PlacePicture(layer, image, QFileInfo(path).fileName());
    // A grey or RGB JPEG shown as it is stored can go into a PDF without being decoded
    // and encoded again (CMYK ones are stored inverted by some writers: they are not kept).
    const int components = bytes.startsWith("\xFF\xD8\xFF") ? jpegComponents(bytes) : 0;
    if ((components == 1 || components == 3) && reader.transformation() == QImageIOHandler::TransformationNone) {
        internal::BitmapData& b = out.Shapes(1).live().d.bitmap.mut();
        b.jpegSource = bytes;
        b.jpegSourceKey = b.image.cacheKey();
    }
    return out;
}

} // namespace

ShapeRange ImportFilter::Finish() {
    if (m_layer.IsNull()) throw HostError(u"导入已经结束"_s);
    const Layer layer = m_layer;
    m_layer = Layer();
    if (!QFileInfo(m_file).isFile()) throw HostError(u"文件%1不存在"_s.arg(m_file));
    ShapeRange out;
    switch (sniff(m_file, m_filter)) {
    case Kind::Native: out = ImportNativeFile(layer, m_file); break;
    case Kind::Svg: out = ImportSvgFile(layer, m_file); break;
    case Kind::Pdf: out = ImportPdfFile(layer, m_file); break;
    case Kind::Psd: out = ImportPsdFile(layer, m_file, m_options.MaintainLayers); break;
    case Kind::Plotter: out = ImportHpglFile(layer, m_file); break;
    case Kind::Picture: out = importPicture(layer, m_file); break;
    }
    if (out.Count() > 0) out.CreateSelection();
    return out;
}

QRectF PictureBoxOnPage(const Layer& layer, const QImage& image) {
    // Without a resolution in the file Qt reports its default (96 dpi), which is what
    // the size is then taken at.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    const double wMm = image.width() * 1000.0 / dpmX, hMm = image.height() * 1000.0 / dpmY;
    const qv::draw::Page page = layer.Page();
    return QRectF(page.live().width / 2 - wMm / 2, page.live().height / 2 - hMm / 2, wMm, hMm);
}

Shape PlaceBitmap(const Layer& layer, const QImage& image, const QRectF& box, const QString& name) {
    const Document doc = layer.Page().Document();
    auto u = [&](double mm) { return doc.FromUnits(mm, 3); };
    // QRectF's "bottom" is the larger y: the top edge on a y-up page.
    Shape s = layer.CreateBitmap(image, u(box.left()), u(box.bottom()), u(box.right()), u(box.top()));
    s.SetName(name);
    return s;
}

ShapeRange PlacePicture(const Layer& layer, const QImage& image, const QString& name) {
    return ShapeRange(QList<Shape>{PlaceBitmap(layer, image, PictureBoxOnPage(layer, image), name)});
}

ImportFilter ImportEx(const Layer& layer, const QString& fileName, int filter, const StructImportOptions& options) {
    if (layer.IsNull()) throw HostError(u"没有可导入的图层"_s);
    return ImportFilter(layer, fileName, filter, options);
}

} // namespace qv::draw
