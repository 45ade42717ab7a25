/*
 * Provides the drawing primitives behind the skin: opaque RGB32 canvases, a nine-grid stretch
 * assembled off screen, a copy that turns one key colour transparent, and fills, frames, focus
 * rectangles and text in a box. DrawNineGrid builds its picture in a canvas and then either draws
 * it opaque or passes it through BlitTransparent. Every helper does nothing for a box without
 * area.
 */
#include "shell/B_SkinDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>
#include <cmath>

namespace qv {

int Nearest(double v) {
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(v));
}

QImage CanvasFromBitmap(const QImage& bitmap) { return bitmap; }

QImage CreateMemoryCanvas(int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    // RGB32 has no alpha channel, so every canvas is opaque. Callers fill it first because its
    // pixels start undefined.
    return QImage(width, height, QImage::Format_RGB32);
}

namespace {

// One stretched piece; pieces with no area on either side are left out, as the platform's
// stretch refuses them.
void Stretch(QPainter& p, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh) {
    // Inner pieces get negative sizes when the target is smaller than its borders. For example, w
    // = 1 with left and right of 2 gives a centre width of -3, and that piece is skipped.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    p.drawImage(QRect(dx, dy, dw, dh), src, QRect(sx, sy, sw, sh));
}

} // namespace

int DrawNineGrid(QPainter& target, int x, int y, int w, int h, const QImage& source, int sx, int sy, int sw,
                 int sh, int left, int top, int right, int bottom, std::optional<QRgb> key) {
    // Negative sizes pass this test, but CreateMemoryCanvas then returns a null image, so they
    // also answer 0.
    if (w == 0 || h == 0 || sw == 0 || sh == 0 || source.isNull())
        return 0;
    QImage work = CreateMemoryCanvas(w, h);
    if (work.isNull())
        return 0;
    // Black shows wherever no piece is drawn, such as a skipped centre.
    work.fill(Qt::black);
    {
        QPainter p(&work);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Source mode replaces pixels instead of blending them with the black fill, and nearest
        // sampling keeps the stretched skin pixels sharp.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // With all borders 0 or less the rectangle is stretched as a single piece. Negative
        // borders shift its origin and widen it.
        if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) {
            Stretch(p, 0, 0, w, h, source, sx + left, sy + top, sw - right, sh - bottom);
        } else {
            // Corners are copied at their own size, edges stretch in one direction and the centre
            // in both. For example, a 3x20 cell with 1-pixel borders onto a 100x20 item makes the
            // top edge 1 pixel stretched to 98 and the centre 1x18 stretched to 98x18.
            const int L = left, T = top, R = right, B = bottom;
            if (L > 0 && T > 0)
                Stretch(p, 0, 0, L, T, source, sx, sy, L, T);
            if (R > 0 && T > 0)
                Stretch(p, w - R, 0, R, T, source, sx + sw - R, sy, R, T);
            if (L > 0 && B > 0)
                Stretch(p, 0, h - B, L, B, source, sx, sy + sh - B, L, B);
            if (R > 0 && B > 0)
                Stretch(p, w - R, h - B, R, B, source, sx + sw - R, sy + sh - B, R, B);
            if (L > 0)
                Stretch(p, 0, T, L, h - T - B, source, sx, sy + T, L, sh - T - B);
            if (R > 0)
                Stretch(p, w - R, T, R, h - T - B, source, sx + sw - R, sy + T, R, sh - T - B);
            if (T > 0)
                Stretch(p, L, 0, w - L - R, T, source, sx + L, sy, sw - L - R, T);
            if (B > 0)
                Stretch(p, L, h - B, w - L - R, B, source, sx + L, sy + sh - B, sw - L - R, B);
            Stretch(p, L, T, w - L - R, h - T - B, source, sx + L, sy + T, sw - L - R, sh - T - B);
        }
    }
    if (key) {
        // Pixels of the key colour in the assembled picture, including any from the black fill
        // when the key is black, leave the target unchanged.
        BlitTransparent(target, x, y, w, h, work, 0, 0, *key);
    } else {
        target.drawImage(QPoint(x, y), work);
    }
    return 1;
}

void BlitTransparent(QPainter& target, int x, int y, int w, int h, const QImage& source, int sx, int sy,
                     QRgb key) {
    if (w <= 0 || h <= 0)
        return;
    // Key pixels become fully transparent, every other pixel fully opaque, so that drawing
    // the copy over the target leaves the target alone exactly where the key was.
    QImage keyed = source.copy(sx, sy, w, h).convertToFormat(QImage::Format_ARGB32);
    // Only red, green and blue are compared, so the alpha of both the key and the source is
    // ignored.
    const QRgb keyRgb = key & 0xFFFFFF;
    for (int row = 0; row < keyed.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(row));
        for (int col = 0; col < keyed.width(); ++col) {
            // 0 is fully transparent; OR-ing in 0xFF000000 makes every other pixel fully opaque.
            line[col] = (line[col] & 0xFFFFFF) == keyRgb ? 0u : (line[col] | 0xFF000000u);
        }
    }
    target.drawImage(QPoint(x, y), keyed);
}

void FillArea(QPainter& context, int left, int top, int width, int height, QRgb colour) {
    if (width <= 0 || height <= 0)
        return;
    context.fillRect(QRect(left, top, width, height), QColor::fromRgb(colour));
}

void FillBox(QPainter& context, int left, int top, int right, int bottom, QRgb colour) {
    FillArea(context, left, top, right - left, bottom - top, colour);
}

void FrameArea(QPainter& context, int left, int top, int width, int height, QRgb colour) {
    if (width <= 0 || height <= 0)
        return;
    // Top and bottom rows span the full width, and the sides fill only the height - 2 rows between
    // them. A box 1 pixel tall draws one row twice and skips the sides.
    FillArea(context, left, top, width, 1, colour);
    FillArea(context, left, top + height - 1, width, 1, colour);
    FillArea(context, left, top + 1, 1, height - 2, colour);
    FillArea(context, left + width - 1, top + 1, 1, height - 2, colour);
}

void DrawFocusArea(QPainter& context, const QWidget* widget, int left, int top, int width, int height) {
    if (width <= 0 || height <= 0 || !widget)
        return;
    QStyleOptionFocusRect option;
    option.initFrom(widget);
    option.rect = QRect(left, top, width, height);
    // Drawn whenever asked for, not only after keyboard navigation as some styles would.
    option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &context, widget);
}

void DrawTextInArea(QPainter& context, const QString& text, int left, int top, int width, int height, int flags,
                    bool elide) {
    if (text.isEmpty() || width <= 0 || height <= 0)
        return;
    QString shown = text;
    if (elide) {
        // The box width is the limit. Of the flags, only Qt::TextShowMnemonic is passed to the
        // eliding.
        shown = QFontMetrics(context.font())
                    .elidedText(text, Qt::ElideRight, width, flags & Qt::TextShowMnemonic);
    }
    context.drawText(QRect(left, top, width, height), flags, shown);
}

void DrawTextInBox(QPainter& context, const QString& text, int left, int top, int right, int bottom, int flags,
                   bool elide) {
    // Right and bottom are exclusive. For example, left 10 and right 30 give a width of 20.
    DrawTextInArea(context, text, left, top, right - left, bottom - top, flags, elide);
}

} // namespace qv
