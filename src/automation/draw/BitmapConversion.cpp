// ConvertToBitmapEx: shapes replaced by a picture of themselves, painted by the host's
// renderer at the asked resolution and reduced to the asked colour mode.
#include "automation/draw/ShapeRange.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/Operations.h"

#include <QColor>
#include <QImage>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// The sixteen colours of the classic 16-colour palette.
QList<QRgb> sixteenColours() {
    // The list order is the colour table handed to the Indexed8 conversion for mode 1, so pixel
    // index n shows entry n.
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// The rendered picture (premultiplied, on white or clear) in the pixels of the mode.
QImage reduce(const QImage& rendered, int imageType, bool dithered, bool transparent) {
    // Threshold dither maps each pixel to the nearest available colour, while diffuse dither
    // spreads the error onto neighbours; modes 2, 4 and 5 ignore the flag.
    const Qt::ImageConversionFlags dither = dithered ? Qt::DiffuseDither : Qt::ThresholdDither;
    const QImage argb = rendered.convertToFormat(QImage::Format_ARGB32);
    // Colours are reduced over white; a clear ground keeps the picture's own alpha.
    QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    // Each pixel is blended over white with its straight alpha before reduction, so palette and
    // grey choices see the colour as it would show on white: black at alpha 128 becomes 127 in
    // each channel.
    if (transparent) {
        opaque = QImage(argb.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                const int a = qAlpha(in[x]);
                auto over = [a](int c) { return (a * c + 255 * (255 - a)) / 255; };
                out[x] = qRgb(over(qRed(in[x])), over(qGreen(in[x])), over(qBlue(in[x])));
            }
        }
    }
    QImage reduced;
    // Mode 0 is 1-bit, 1 the fixed sixteen colours, 2 8-bit grey, 3 a palette Qt picks for this
    // picture; 4, 5 and anything else stay 32-bit RGB.
    switch (imageType) {
    case 0: reduced = opaque.convertToFormat(QImage::Format_Mono, dither | Qt::MonoOnly); break;
    case 1: reduced = opaque.convertToFormat(QImage::Format_Indexed8, sixteenColours(), dither); break;
    case 2: reduced = opaque.convertToFormat(QImage::Format_Grayscale8); break;
    case 3: reduced = opaque.convertToFormat(QImage::Format_Indexed8, dither); break;
    default: reduced = opaque; break;
    }
    if (!transparent) return reduced;
    // The reduced colours get back the rendered alpha pixel by pixel, so a clear ground stays
    // clear while the colours keep their reduced values.
    QImage out = reduced.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) o[x] = qRgba(qRed(o[x]), qGreen(o[x]), qBlue(o[x]), qAlpha(a[x]));
    }
    return out;
}

} // namespace

Shape Shape::ConvertToBitmapEx(int imageType, bool dithered, bool transparent, int resolution, int antiAliasing,
                               bool useColorProfile, bool alwaysOverprintBlack, int overprintBlackLimit) const {
    live();
    ShapeRange one;
    // A single shape goes through a one-shape range, so both entry points share one conversion.
    one.Add(*this);
    return one.ConvertToBitmapEx(imageType, dithered, transparent, resolution, antiAliasing, useColorProfile,
                                 alwaysOverprintBlack, overprintBlackLimit);
}

Shape ShapeRange::ConvertToBitmapEx(int imageType, bool dithered, bool transparent, int resolution, int antiAliasing,
                                    bool, bool, int) const {
    const QList<Shape> shapes = items();
    // An empty range, a resolution below 1 and shapes from two documents are all refused before
    // anything is rendered or changed.
    if (shapes.isEmpty()) throw HostError(u"没有可转换为位图的对象"_s);
    if (resolution < 1) throw HostError(u"分辨率%1无效"_s.arg(resolution));
    ShapeList nodes;
    for (const Shape& s : shapes) nodes.push_back(s.node());
    DocNode* doc = shapes.front().live().doc;
    for (const Shape& s : shapes)
        if (s.live().doc != doc) throw HostError(u"对象在不同的文档中"_s);
    // Modes outside 0..5 fall back to 4, so the picture is kept as 32-bit RGB.
    if (imageType < 0 || imageType > 5) imageType = 4;

    const QRectF area = unitedBox(nodes, true);
    StructExportOptions o;
    o.ResolutionX = o.ResolutionY = resolution;
    o.Transparent = transparent;
    o.AntiAliasingType = antiAliasing;
    const QImage picture = reduce(RenderShapesImage(*this, area, o), imageType, dithered, transparent);
    // A null picture is refused before the change scope opens, so the document is still untouched
    // at this point.
    if (picture.isNull()) throw HostError(u"内存不足，无法转换为位图"_s);

    ChangeScope scope(doc, u"Convert To Bitmap"_s);
    // Grouping first puts them together at the place of the front-most one; the picture
    // takes the group's place and the group goes.
    const ShapePtr group = groupShapes(doc, nodes);
    ShapePtr bitmap = newShape(doc, TypeBitmap);
    // The bitmap's rectangle is the rendered area, so it lands exactly over the shapes it
    // replaces.
    bitmap->d.rect = area;
    BitmapData b;
    b.image = picture;
    b.mode = imageType;
    b.resolutionX = b.resolutionY = resolution;
    b.transparent = transparent;
    bitmap->d.bitmap = Cow<BitmapData>(b);
    // The index is read before insertion so the bitmap takes the group's slot in the group's owner
    // or layer; the group is then deleted, and the selection and active shape move to the bitmap.
    const int index = indexInContainer(group.get());
    if (group->parent) insertIntoOwner(doc, group->parent, group->inClip, bitmap, index);
    else insertIntoLayer(doc, group->layer, bitmap, index);
    replaceInSelection(doc, {group}, {bitmap});
    deleteMany(doc, {group});
    setActiveShape(doc, bitmap);
    return Shape(bitmap);
}

} // namespace qv::draw
