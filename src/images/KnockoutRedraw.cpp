/*
 * Paints the preview canvas in layers: the background, then the picture, then the mask and stamp
 * overlays. Every layer uses the same source part and target rectangle taken from the view, so the
 * overlays line up with the picture pixel for pixel.
 */
#include "images/KnockoutRedraw.h"

#include <QPainter>

namespace qv {

void RedrawPreviewCanvas(QImage& canvas, KnockoutModel& m, const KnockoutRedrawOptions& options) {
    if (canvas.isNull())
        return;
    // DrawnRectOf reads ViewScale, so the scale must be refreshed first.
    UpdateViewScale(m.View, canvas.width());
    const KnockoutDrawnRect d = DrawnRectOf(m.View);

    QPainter painter(&canvas);
    // Source mode lets the fill replace whatever alpha the canvas held; the later layers blend
    // over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(canvas.rect(), QColor::fromRgba(options.PickingOnWhite ? 0xFFFFFFFFu
                                                                             : static_cast<quint32>(m.BackColorArgb)));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const KnockoutView& v = m.View;
    // An empty view leaves only the cleared background.
    if (v.SrcWidth <= 0 || v.SrcHeight <= 0 || d.Width <= 0 || d.Height <= 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, v.ViewScale < 1.0);
    const QRect target(d.Left, d.Top, d.Width, d.Height);
    const QRect source(v.SrcLeft, v.SrcTop, v.SrcWidth, v.SrcHeight);

    const QImage* picture = options.ShowResult ? m.BmpRst.get() : (m.BmpSrc ? m.BmpSrc.get() : m.BmpOri.get());
    if (picture)
        painter.drawImage(target, *picture, source);
    if (options.ShowMask && m.BmpMask)
        painter.drawImage(target, *m.BmpMask, source);
    if (options.ShowStamp && m.BmpStamp)
        painter.drawImage(target, *m.BmpStamp, source);
}

} // namespace qv
