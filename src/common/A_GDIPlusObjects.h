#pragma once
// Small makers of picture objects over Qt's classes: a bitmap (QImage) with or without its
// drawing surface (QPainter), rectangle records, and brushes, pens, string formats and
// matrices that the module remembers until DisposeGdiPlusObjects releases them all.
// The remembered objects belong to the module: callers use the pointers until then.
// User-interface thread only.
#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <memory>

namespace qv {

// The pixel formats of the picture library, by their numbers.
enum GdipPixelFormat : qint32 {
    PixelFormat24bppRGB = 0x00021808,
    PixelFormat32bppRGB = 0x00022009,
    PixelFormat32bppARGB = 0x0026200A,
    PixelFormat32bppPARGB = 0x000E200B,
};

// The QImage format of a pixel format; any other number gives 32-bit ARGB.
QImage::Format ImageFormatOf(qint32 pixelFormat);

// An empty bitmap (all bits 0: transparent black, or black without alpha). Answers the
// status, 0 when made; 2 for a size of 0 or less, which leaves `bitmap` null.
qint32 NewGdipBitmap(QImage& bitmap, int width, int height, qint32 pixelFormat);
// The same, and a drawing surface on it (antialiased), which must end before the
// bitmap is used or released.
qint32 NewGdipBitmapWithGraphics(QImage& bitmap, std::unique_ptr<QPainter>& graphics, int width, int height,
                                 qint32 pixelFormat);

// Rectangle records.
QRectF MakeRectF(float left, float top, float width, float height);
// The left edge is rounded from a number, a half to the even neighbour.
QRect MakeRectL(double left, qint32 top, qint32 width, qint32 height);

// The horizontal alignment of a string format: 0 near (left), 1 centre, 2 far (right).
struct GdipStringFormat {
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Remembered objects.
QBrush* NewSolidBrush(quint32 argb);
QPen* NewPen(quint32 argb, float widthPixels);
GdipStringFormat* NewStringFormat(qint32 horizontalAlignment);
QTransform* NewMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
// Deletes every remembered pen, brush, string format and matrix, in that order.
void DisposeGdiPlusObjects();
// How many objects are remembered now.
qsizetype RememberedGdiPlusObjects();

} // namespace qv
