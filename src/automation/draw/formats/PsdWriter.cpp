// Photoshop file: header, resolution resource, the layers (with transparency) and the
// merged picture, all uncompressed 8 bits, in grey, RGB or CMYK.
#include "automation/draw/formats/Writers.h"
#include "platform/core/ReplacementFile.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/internal/Nodes.h"

#include <QDataStream>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

struct PsdLayer {
    QString name;
    QImage image; // ARGB32
    bool locked = false;
};

// The file's colour mode for an export's image type: 2 grey (Photoshop mode 1), 5 CMYK
// (4), everything else RGB (3).
int psdMode(int imageType) { return imageType == 2 ? 1 : imageType == 5 ? 4 : 3; }
int modeChannels(int mode) { return mode == 1 ? 1 : mode == 4 ? 4 : 3; }

// Channel k of a pixel in the file's mode. CMYK is stored as 255 less the ink, from a
// plain conversion without a profile: K' = the largest of R, G, B and each colour over it,
// which the reader turns back into the same RGB.
int channelValue(QRgb p, int mode, int k) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (mode == 1) return qGray(r, g, b);
    if (mode == 3) return k == 0 ? r : k == 1 ? g : b;
    const int kk = std::max({r, g, b});
    if (k == 3) return kk;
    if (kk == 0) return 255;
    const int c = k == 0 ? r : k == 1 ? g : b;
    return (c * 255 + kk / 2) / kk;
}

QByteArray pascalName(const QString& name, int align) {
    QByteArray n = name.toLatin1().left(255);
    QByteArray out;
    out.append(char(n.size()));
    out.append(n);
    while (out.size() % align) out.append('\0');
    return out;
}

// Channel k (-1 alpha) of an ARGB32 picture in the file's mode.
QByteArray channel(const QImage& img, int mode, int k) {
    QByteArray out(qsizetype(img.width()) * img.height(), Qt::Uninitialized);
    char* o = out.data();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            *o++ = char(k < 0 ? qAlpha(line[x]) : channelValue(line[x], mode, k));
    }
    return out;
}

} // namespace

void WritePSD(const Document& document, int range, const StructExportOptions& options, const QString& path) {
    const QRectF area = ExportAreaMm(document, range);
    const ShapeRange shapes = ExportShapes(document, range);
    StructExportOptions o = options;
    o.Transparent = false;
    const QImage merged = RenderShapesImage(shapes, area, o).convertToFormat(QImage::Format_ARGB32);

    std::vector<PsdLayer> layers;
    o.Transparent = true;
    if (options.MaintainLayers) {
        QList<Layer> order;
        QHash<QString, ShapeRange> byLayer;
        for (const Shape& s : shapes.items()) {
            const Layer l = s.Layer();
            const QString key = QString::number(quintptr(l.node().get()));
            if (!byLayer.contains(key)) order.append(l), byLayer.insert(key, ShapeRange());
            byLayer[key].Add(s);
        }
        // Photoshop lists its bottom layer first: the page's layers as they stack, then
        // the master page's, which paint over them.
        QHash<const void*, int> stacking;
        for (const Page& page : {document.ActivePage(), document.MasterPage()})
            if (!page.IsNull())
                for (const auto& l : page.live().layers) stacking.insert(l.get(), int(stacking.size()));
        std::stable_sort(order.begin(), order.end(), [&](const Layer& a, const Layer& b) {
            return stacking.value(a.node().get()) < stacking.value(b.node().get());
        });
        for (const Layer& l : order)
            layers.push_back({l.Name(), RenderShapesImage(byLayer[QString::number(quintptr(l.node().get()))], area, o)
                                            .convertToFormat(QImage::Format_ARGB32)});
        // A white, locked background at the bottom, as the image editors make one: the
        // shape layers above it keep their transparency when the file is edited.
        QImage white(merged.size(), QImage::Format_ARGB32);
        white.fill(Qt::white);
        layers.insert(layers.begin(), PsdLayer{u"Background"_s, white, true});
    } else {
        layers.push_back({u"Layer 1"_s, RenderShapesImage(shapes, area, o).convertToFormat(QImage::Format_ARGB32)});
    }
    const int mode = psdMode(options.ImageType);
    const int colours = modeChannels(mode);

    QByteArray data;
    QDataStream s(&data, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    const quint32 w = quint32(merged.width()), h = quint32(merged.height());
    s.writeRawData("8BPS", 4);
    s << quint16(1);
    s.writeRawData("\0\0\0\0\0\0", 6);
    s << quint16(colours) << h << w << quint16(8) << quint16(mode);
    s << quint32(0); // colour mode data
    // Resolution resource (0x03ED): pixels per inch as 16.16 fixed point.
    const double dpiX = merged.dotsPerMeterX() * 0.0254, dpiY = merged.dotsPerMeterY() * 0.0254;
    s << quint32(4 + 2 + 2 + 4 + 16);
    s.writeRawData("8BIM", 4);
    s << quint16(0x03ED) << quint16(0) << quint32(16);
    s << quint32(std::lround(dpiX * 65536)) << quint16(1) << quint16(1);
    s << quint32(std::lround(dpiY * 65536)) << quint16(1) << quint16(1);

    QByteArray info;
    QDataStream li(&info, QIODevice::WriteOnly);
    li.setByteOrder(QDataStream::BigEndian);
    li << qint16(layers.size());
    const quint32 channelLength = 2 + w * h;
    for (const PsdLayer& l : layers) {
        li << qint32(0) << qint32(0) << qint32(h) << qint32(w) << quint16(colours + 1);
        for (int id = -1; id < colours; ++id) li << qint16(id) << channelLength;
        li.writeRawData("8BIMnorm", 8);
        li << quint8(255) << quint8(0) << quint8(0) << quint8(0);
        const QByteArray name = pascalName(l.name, 4);
        // A locked layer carries the protection block: every lock on.
        const quint32 protection = l.locked ? 4 + 4 + 4 + 4 : 0;
        li << quint32(4 + 4 + name.size() + protection) << quint32(0) << quint32(0);
        li.writeRawData(name.constData(), int(name.size()));
        if (l.locked) {
            li.writeRawData("8BIMlspf", 8);
            li << quint32(4) << quint32(0x80000000u);
        }
    }
    for (const PsdLayer& l : layers)
        for (int k = -1; k < colours; ++k) {
            li << quint16(0);
            const QByteArray c = channel(l.image, mode, k);
            li.writeRawData(c.constData(), int(c.size()));
        }
    if (info.size() % 2) info.append('\0');
    s << quint32(4 + info.size() + 4) << quint32(info.size());
    s.writeRawData(info.constData(), int(info.size()));
    s << quint32(0); // global mask
    s << quint16(0);
    for (int k = 0; k < colours; ++k) {
        const QByteArray c = channel(merged, mode, k);
        s.writeRawData(c.constData(), int(c.size()));
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !platform::CommitWhole(f))
        throw HostError(u"无法写入%1"_s.arg(path));
}

} // namespace qv::draw
