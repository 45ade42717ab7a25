// Imports: native documents, SVG drawings and pictures. Filter 0 looks at the file's
// contents: a native file, an SVG document, else any picture Qt can read. Imported
// shapes are centred on the layer's page (pictures) or keep their place (documents),
// become the selection, and the last one is the active shape.
#include "automation/draw/formats/Export.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/SvgImport.h"
#include "automation/draw/internal/Nodes.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Native, Svg, Picture };

Kind sniff(const QString& path, int filter) {
    if (filter == FilterNative) return Kind::Native;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"Cannot read %1"_s.arg(path));
    const QByteArray head = f.read(512);
    if (path.endsWith(QString::fromUtf16(NativeExtension), Qt::CaseInsensitive) && !head.startsWith("\x89PNG"))
        return Kind::Native;
    const QByteArray trimmed = head.trimmed();
    if ((trimmed.startsWith("<?xml") || trimmed.startsWith("<svg")) && head.contains("<svg")) return Kind::Svg;
    if (QFileInfo(path).suffix().compare(u"svg"_s, Qt::CaseInsensitive) == 0) return Kind::Svg;
    return Kind::Picture;
}

ShapeRange importPicture(Layer layer, const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) throw HostError(u"Cannot read the picture %1: %2"_s.arg(path, reader.errorString()));
    // Without a resolution in the file Qt reports its default (96 dpi), which is what
    // the size is then taken at.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    const double wMm = image.width() * 1000.0 / dpmX, hMm = image.height() * 1000.0 / dpmY;
    const Document doc = layer.Page().Document();
    const qv::draw::Page page = layer.Page();
    const double cx = page.live().width / 2, cy = page.live().height / 2;
    auto u = [&](double mm) { return doc.FromUnits(mm, 3); };
    Shape s = layer.CreateBitmap(image, u(cx - wMm / 2), u(cy + hMm / 2), u(cx + wMm / 2), u(cy - hMm / 2));
    s.SetName(QFileInfo(path).fileName());
    return ShapeRange(QList<Shape>{s});
}

} // namespace

ShapeRange ImportFilter::Finish() {
    if (m_layer.IsNull()) throw HostError(u"The import filter was finished already"_s);
    const Layer layer = m_layer;
    m_layer = Layer();
    if (!QFileInfo(m_file).isFile()) throw HostError(u"The file %1 does not exist"_s.arg(m_file));
    ShapeRange out;
    switch (sniff(m_file, m_filter)) {
    case Kind::Native: out = ImportNativeFile(layer, m_file); break;
    case Kind::Svg: out = ImportSvgFile(layer, m_file); break;
    case Kind::Picture: out = importPicture(layer, m_file); break;
    }
    if (out.Count() > 0) out.CreateSelection();
    return out;
}

ImportFilter ImportEx(const Layer& layer, const QString& fileName, int filter, const StructImportOptions& options) {
    if (layer.IsNull()) throw HostError(u"No layer to import into"_s);
    return ImportFilter(layer, fileName, filter, options);
}

} // namespace qv::draw
