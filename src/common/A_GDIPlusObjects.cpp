/*
 * Makes bitmaps, with or without a painter, and rectangle records, and keeps every brush, pen,
 * string format and matrix it makes in one static Remembered store that owns them. Callers get raw
 * pointers into that store, and the pointers stay valid until DisposeGdiPlusObjects clears it.
 * RememberedGdiPlusObjects counts what the store holds.
 */
#include "common/A_GDIPlusObjects.h"

#include <cmath>
#include <vector>

namespace qv {

namespace {
// Each object sits behind its own unique_ptr, so a vector growing moves only the pointers and
// never the object a caller holds.
struct Remembered {
    std::vector<std::unique_ptr<QBrush>> brushes;
    std::vector<std::unique_ptr<QPen>> pens;
    std::vector<std::unique_ptr<GdipStringFormat>> formats;
    std::vector<std::unique_ptr<QTransform>> matrices;
};
Remembered& remembered() {
    // A function-local static, made on the first call.
    static Remembered r;
    return r;
}
QColor colourOf(quint32 argb) { return QColor::fromRgba(QRgb(argb)); }
} // namespace

QImage::Format ImageFormatOf(qint32 pixelFormat) {
    switch (pixelFormat) {
    case PixelFormat24bppRGB: return QImage::Format_RGB888;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    // PixelFormat32bppARGB and any unknown number both land here.
    default: return QImage::Format_ARGB32;
    }
}

qint32 NewGdipBitmap(QImage& bitmap, int width, int height, qint32 pixelFormat) {
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return 2;
    }
    bitmap = QImage(width, height, ImageFormatOf(pixelFormat));
    // A QImage that could not allocate its pixels is null.
    if (bitmap.isNull())
        return 3; // out of memory
    // A new QImage's pixel memory is not cleared, so zero it to get transparent black.
    bitmap.fill(0);
    return 0;
}

qint32 NewGdipBitmapWithGraphics(QImage& bitmap, std::unique_ptr<QPainter>& graphics, int width, int height,
                                 qint32 pixelFormat) {
    // The old painter ends before `bitmap` is reassigned, because a painter still active on an
    // image must end before that image is replaced.
    graphics.reset();
    const qint32 status = NewGdipBitmap(bitmap, width, height, pixelFormat);
    if (status != 0)
        return status;
    graphics = std::make_unique<QPainter>(&bitmap);
    graphics->setRenderHint(QPainter::Antialiasing);
    graphics->setRenderHint(QPainter::TextAntialiasing);
    return 0;
}

QRectF MakeRectF(float left, float top, float width, float height) { return QRectF(left, top, width, height); }

QRect MakeRectL(double left, qint32 top, qint32 width, qint32 height) {
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return QRect(int(std::nearbyint(left)), top, width, height);
}

QBrush* NewSolidBrush(quint32 argb) {
    remembered().brushes.push_back(std::make_unique<QBrush>(colourOf(argb), Qt::SolidPattern));
    return remembered().brushes.back().get();
}

QPen* NewPen(quint32 argb, float widthPixels) {
    auto pen = std::make_unique<QPen>(QBrush(colourOf(argb)), qreal(widthPixels));
    // A non-cosmetic width scales with the painter's transform, so a matrix widens the pen as
    // well.
    pen->setCosmetic(false);
    remembered().pens.push_back(std::move(pen));
    return remembered().pens.back().get();
}

GdipStringFormat* NewStringFormat(qint32 horizontalAlignment) {
    auto format = std::make_unique<GdipStringFormat>();
    // 1 gives centre, 2 gives right, and any other number, negatives included, gives left.
    format->alignment = horizontalAlignment == 1   ? Qt::AlignHCenter
                        : horizontalAlignment == 2 ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    remembered().formats.push_back(std::move(format));
    return remembered().formats.back().get();
}

QTransform* NewMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
    remembered().matrices.push_back(std::make_unique<QTransform>(m11, m12, m21, m22, dx, dy));
    return remembered().matrices.back().get();
}

void DisposeGdiPlusObjects() {
    Remembered& r = remembered();
    r.pens.clear();
    r.brushes.clear();
    r.formats.clear();
    r.matrices.clear();
}

qsizetype RememberedGdiPlusObjects() {
    const Remembered& r = remembered();
    // The sum over all four vectors; it is 0 right after DisposeGdiPlusObjects.
    return qsizetype(r.brushes.size() + r.pens.size() + r.formats.size() + r.matrices.size());
}

} // namespace qv
