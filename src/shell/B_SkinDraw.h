#pragma once
// Drawing primitives of the window skin: memory canvases, the nine-grid stretch that keeps
// a picture's corners, the copy that leaves one key colour out, and solid fills, frames and
// text in a box. A "context" is a QPainter (on a canvas or on a widget inside its paint
// event); a canvas is a QImage. Boxes given by width and height cover left to left + width
// and top to top + height, right and bottom edges excluded.
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <optional>

class QPainter;
class QWidget;

namespace qv {

// v rounded to the nearest integer, a half going to the even neighbour.
int Nearest(double v);

// A canvas of width x height; a null image when either is 0 or less.
QImage CreateMemoryCanvas(int width, int height);

// A canvas that holds the given bitmap; a null image for a null bitmap.
QImage CanvasFromBitmap(const QImage& bitmap);

// Stretches the source rectangle (sx, sy, sw, sh) onto (x, y, w, h) of the target, copying
// the corners unscaled and stretching edges and centre only. With a key colour, source
// pixels of that colour leave the target as it was. Stretching samples the nearest pixel.
// Answers 0, drawing nothing, when w, h, sw or sh is 0; else 1.
int DrawNineGrid(QPainter& target, int x, int y, int w, int h, const QImage& source, int sx, int sy, int sw,
                 int sh, int left, int top, int right, int bottom, std::optional<QRgb> key = std::nullopt);

// Copies w x h pixels from (sx, sy) of the source to (x, y) of the target, leaving out the
// pixels of the key colour.
void BlitTransparent(QPainter& target, int x, int y, int w, int h, const QImage& source, int sx, int sy,
                     QRgb key);

// Solid fills; nothing is drawn for a box without area.
void FillArea(QPainter& context, int left, int top, int width, int height, QRgb colour);
void FillBox(QPainter& context, int left, int top, int right, int bottom, QRgb colour);
// A one-pixel frame just inside the box.
void FrameArea(QPainter& context, int left, int top, int width, int height, QRgb colour);
// The widget style's focus rectangle over the box.
void DrawFocusArea(QPainter& context, const QWidget* widget, int left, int top, int width, int height);

// Draws the text into the box with Qt's alignment and text flags (Qt::TextShowMnemonic
// makes "&" underline the next letter), cut with an ellipsis at the end when `elide`
// and it is too wide. Uses the painter's font and pen.
void DrawTextInArea(QPainter& context, const QString& text, int left, int top, int width, int height, int flags,
                    bool elide);
void DrawTextInBox(QPainter& context, const QString& text, int left, int top, int right, int bottom, int flags,
                   bool elide);

} // namespace qv
