/*
 * Turns an <image> element's href into a picture and places it as a bitmap shape on the page, and
 * measures how much a picture lets through when used as a mask. LoadImageHref picks the data-URI
 * or folder-file reader, and both end in a QImageReader that applies the picture's stored
 * orientation. MakeImage sizes the picture with ImageViewport and ViewBoxTransform, crops what a
 * "slice" pushes outside, mirrors it with AsPlaced, and turns user units into millimetres through
 * the lengths of toPage's unit vectors.
 */
#include "automation/draw/formats/svg/SvgImage.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Units.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage fromDataUri(const QString& href) {
    const qsizetype comma = href.indexOf(u',');
    if (comma < 0) return {};
    // The header lies between "data:" (5 characters) and the first comma; the payload is
    // everything after that comma.
    const QString header = href.mid(5, comma - 5);
    const QByteArray payload = href.mid(comma + 1).toLatin1();
    if (header.endsWith(u";base64"_s, Qt::CaseInsensitive)) {
        QByteArray compact = payload;
        // Base64 payloads may be wrapped across lines in the attribute, so spaces, tabs and line
        // breaks are removed before decoding.
        compact.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        return decode(QByteArray::fromBase64(compact));
    }
    return decode(QByteArray::fromPercentEncoding(payload));
}

QImage fromFile(const QString& href, const QString& baseFolder) {
    if (baseFolder.isEmpty()) return {};
    const QString rel = QUrl::fromPercentEncoding(href.toUtf8());
    // A scheme ("http:", "file:"), an absolute path or a Windows drive: not inside the folder.
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]*:"_s);
    // Only relative paths get past here; "..", symbolic links and a missing file are dealt with by
    // the canonical paths below.
    if (rel.isEmpty() || scheme.match(rel).hasMatch() || rel.startsWith(u'/') || rel.startsWith(u'\\')) return {};
    const QString base = QFileInfo(baseFolder).canonicalFilePath();
    const QString target = QFileInfo(QDir(baseFolder).filePath(rel)).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, and requiring base + "/" as a
    // prefix keeps a sibling such as "<base>2/x.png" out.
    if (base.isEmpty() || target.isEmpty() || !target.startsWith(base + u'/')) return {};
    QImageReader reader(target);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

QImage LoadImageHref(const QString& href, const QString& baseFolder) {
    const QString h = href.trimmed();
    if (h.startsWith(u"data:"_s, Qt::CaseInsensitive)) return fromDataUri(h);
    return fromFile(h, baseFolder);
}

QImage AsPlaced(const QImage& picture, const QTransform& toPage) {
    return toPage.determinant() > 0 ? picture.mirrored(false, true) : picture;
}

QRectF ImageViewport(const Node& e, const QSize& picture, const QSizeF& vp) {
    const double x = ParseLength(e.attr(u"x"_s), Axis::X, vp), y = ParseLength(e.attr(u"y"_s), Axis::Y, vp);
    double w = ParseLength(e.attr(u"width"_s), Axis::X, vp, 16, -1), h = ParseLength(e.attr(u"height"_s), Axis::Y, vp, 16, -1);
    if (picture.isEmpty()) return {};
    // Missing sizes come in as -1; for example a 200×100 picture with only height 50 gets width 50
    // × 200 / 100 = 100.
    if (w < 0 && h < 0) w = picture.width(), h = picture.height();
    else if (w < 0) w = h * picture.width() / picture.height();
    else if (h < 0) h = w * picture.height() / picture.width();
    if (w <= 0 || h <= 0) return {};
    return QRectF(x, y, w, h);
}

Shape MakeImage(const Layer& layer, const Node& e, QImage image, const QTransform& toPage, const QSizeF& vp) {
    if (image.isNull()) return {};
    const QRectF port = ImageViewport(e, image.size(), vp);
    if (port.isEmpty()) return {};
    const QRectF pixels(0, 0, image.width(), image.height());
    const QTransform fit = ViewBoxTransform(pixels, port, e.attr(u"preserveAspectRatio"_s));
    QRectF shown = fit.mapRect(pixels);
    // The tolerance of 1e-6 keeps rounding in the fit from counting as overflow.
    if (!port.contains(shown.adjusted(1e-6, 1e-6, -1e-6, -1e-6))) {
        // "slice": only the part inside the viewport shows.
        const QRect crop = fit.inverted().mapRect(port).toAlignedRect().intersected(image.rect());
        if (crop.isEmpty()) return {};
        image = image.copy(crop);
        shown = fit.mapRect(QRectF(crop));
    }
    const QPointF o = toPage.map(QPointF(0, 0));
    const QPointF ux = toPage.map(QPointF(1, 0)) - o, uy = toPage.map(QPointF(0, 1)) - o;
    // Each size is the length of toPage's unit vector on that axis times the shown size, so a
    // scaled or rotated user space still gives page millimetres.
    const double wMm = std::hypot(ux.x(), ux.y()) * shown.width(), hMm = std::hypot(uy.x(), uy.y()) * shown.height();
    if (wMm <= 0 || hMm <= 0) return {};
    image = AsPlaced(image, toPage);
    const QPointF c = toPage.map(shown.center());
    const Document doc = layer.Page().Document();
    auto u = [&](double mm) { return doc.FromUnits(mm, UnitMillimeter); };
    // The page's y runs up, so the top edge is the centre plus half the height.
    Shape s = layer.CreateBitmap(image, u(c.x() - wMm / 2), u(c.y() + hMm / 2), u(c.x() + wMm / 2), u(c.y() - hMm / 2));
    // The rotation is read from the x axis alone.
    const double angle = std::atan2(ux.y(), ux.x()) * 180 / M_PI;
    if (std::abs(angle) > 0.01) s.RotateEx(angle, u(c.x()), u(c.y()));
    return s;
}

double LuminancePasses(QRgb p) {
    // The coefficients add up to 1, so opaque white passes 1 and a fully transparent pixel passes
    // 0.
    return (0.2125 * qRed(p) + 0.7154 * qGreen(p) + 0.0721 * qBlue(p)) / 255 * qAlpha(p) / 255;
}

double PictureLuminance(const QImage& picture) {
    const QImage small = picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x) sum += LuminancePasses(row[x]);
    }
    // The mean is taken over the 1024 pixels of the 32×32 copy.
    return sum / (small.width() * small.height());
}

} // namespace qv::draw::svg
