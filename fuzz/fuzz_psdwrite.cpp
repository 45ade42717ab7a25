// A PSD written and read back: the input lays out up to 16 rectangles and ellipses over
// one to three layers (six bytes a shape: kind and layer, position, size, colour), the
// page is written as a Photoshop file (image type, layers kept or not, from the first
// byte) and read again. The merged picture comes back; with the layers kept, every layer
// that holds shapes comes back over the white background and lies within the picture.
#include "FuzzSupport.h"
#include "automation/draw/Color.h"
#include "automation/draw/ColorValue.h"
#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Readers.h"
#include "automation/draw/formats/Writers.h"

#include <QSet>
#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7)
        return 0;
    draw::Document& doc = fuzz::document();
    static const QList<draw::Layer> layers = [&] {
        const draw::Page page = doc.ActivePage();
        return QList<draw::Layer>{page.ActiveLayer(), page.CreateLayer(QStringLiteral("图层 2")),
                                  page.CreateLayer(QStringLiteral("Layer 3"))};
    }();
    const quint8 choice = data[0];
    QSet<int> used;
    for (size_t at = 1, n = 0; at + 6 <= size && n < 16; at += 6, ++n) {
        const uint8_t* s = data + at;
        const int layer = (s[0] >> 1) % 3;
        const double x = s[1] % 100, y = s[2] % 100, w = 1 + s[3] % 50, h = 1 + s[4] % 50;
        const draw::Shape shape = s[0] & 1 ? layers[layer].CreateEllipse(x, y + h, x + w, y)
                                           : layers[layer].CreateRectangle(x, y + h, x + w, y);
        shape.ApplyUniformFill(draw::Color(draw::ColorValue::rgb(s[5], s[5] * 7 % 256, 255 - s[5])));
        used.insert(layer);
    }
    if (used.isEmpty())
        return 0;
    draw::StructExportOptions options;
    options.ResolutionX = options.ResolutionY = 5 + choice % 20;
    options.ImageType = (choice >> 5) % 3 == 0 ? 2 : (choice >> 5) % 3 == 1 ? 5 : 4;
    options.MaintainLayers = choice & 0x10;
    const QString path = fuzz::scratchFile(QByteArray(), QStringLiteral(".psd"));
    try {
        draw::WritePSD(doc, draw::RangeCurrentPage, options, path);
    } catch (const draw::HostError&) {
        std::abort(); // a page of shapes that the writer cannot write
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const draw::PsdPicture read = draw::ReadPsd(file.readAll());
    if (read.merged.isNull())
        std::abort();
    // Kept layers come back over the white background; a single layer is the merged picture.
    if (read.layers.size() != (options.MaintainLayers ? used.size() + 1 : 0))
        std::abort();
    for (const draw::PsdLayerImage& l : read.layers)
        if (l.left < 0 || l.top < 0 || l.left + l.image.width() > read.merged.width() ||
            l.top + l.image.height() > read.merged.height())
            std::abort();
    fuzz::clearPages(doc);
    return 0;
}
