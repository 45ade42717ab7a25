/*
 * Implements the view arithmetic. Each fit, zoom or box first sets the View* rectangle in image
 * pixels, then derives the drawn Src* part one axis at a time through the helpers below, and ends
 * by recomputing ViewScale. A pan keeps ViewWidth and so leaves the scale as it was. DrawnRectOf
 * and GetRealXY read ViewScale as it stands, so they must follow those updates.
 */
#include "images/KnockoutView.h"

#include "images/RoundHalfEven.h"

#include <algorithm>

namespace qv {

namespace {

// The drawn part after a zoom in: the view held within the picture, stopping one short
// of its last column (or row).
void HoldWithinPicture(qint32 viewStart, qint32 viewSize, qint32 pictureSize, qint32& srcStart, qint32& srcSize) {
    srcStart = viewStart < 0 ? 0 : viewStart;
    srcSize = viewSize;
    if (srcStart + srcSize > viewStart + viewSize)
        srcSize = viewStart + viewSize - srcStart;
    // The limit is pictureSize - 1. Example: view -20..280 on a 200-wide picture gives srcStart 0,
    // size 280 from the first test, then 199 from this one.
    if (srcStart + srcSize > pictureSize - 1)
        srcSize = pictureSize - srcStart - 1;
}

// The drawn part grown by a tenth of itself about its centre (zoom out).
void GrowAboutCentre(qint32 pictureSize, qint32& srcStart, qint32& srcSize) {
    // Example: srcSize 180 gives s 18, so the size becomes 198 and the start moves back round(9) =
    // 9.
    const double s = srcSize * 0.1;
    srcSize = RoundHalfEven(srcSize + s);
    srcStart -= RoundHalfEven(s / 2);
    if (srcStart < 0)
        srcStart = 0;
    if (srcStart + srcSize > pictureSize - 1)
        srcSize = pictureSize - srcStart - 1;
}

// The part of the picture a moved view covers, along one axis.
void CoveredPart(qint32 viewStart, qint32 viewSize, qint32 pictureSize, qint32& srcStart, qint32& srcSize) {
    srcStart = std::clamp(viewStart, 0, pictureSize - 1);
    // Example: view -50 with size 300 on a 200-wide picture gives start 0, reach 249 and size 199.
    // A view starting at 250 gives start 199 and size 0.
    const qint32 reach = viewStart + viewSize > pictureSize - 1 ? pictureSize - viewStart - 1 : viewSize;
    srcSize = reach + viewStart - srcStart;
}

} // namespace

void UpdateViewScale(KnockoutView& v, qint32 PreviewWidth) {
    // A zero ViewWidth gives scale 0 instead of a division by zero.
    v.ViewScale = v.ViewWidth == 0 ? 0.0 : static_cast<double>(PreviewWidth) / v.ViewWidth;
}

KnockoutDrawnRect DrawnRectOf(const KnockoutView& v) {
    const double s = v.ViewScale;
    return {RoundHalfEven((v.SrcLeft - v.ViewLeft) * s), RoundHalfEven((v.SrcTop - v.ViewTop) * s),
            RoundHalfEven(v.SrcWidth * s), RoundHalfEven(v.SrcHeight * s)};
}

void GetRealXY(const KnockoutView& v, float vx, float vy, qint32& x, qint32& y, bool PicAreaLimit) {
    const KnockoutDrawnRect d = DrawnRectOf(v);
    qint32 px = RoundHalfEven(vx);
    qint32 py = RoundHalfEven(vy);
    if (PicAreaLimit) {
        // std::max(..., 0) keeps the upper bound at or above the lower one, as std::clamp
        // requires, when a pan has left a drawn width below 0.
        px = std::clamp(px, d.Left, d.Left + std::max(d.Width, 0));
        py = std::clamp(py, d.Top, d.Top + std::max(d.Height, 0));
    }
    // Example: SrcLeft 0, drawn left 50 and scale 2 map px 51 to round(0.5), which is 0 under
    // halves-to-even, so x is 0.
    x = v.SrcLeft + RoundHalfEven((px - d.Left) / v.ViewScale);
    y = v.SrcTop + RoundHalfEven((py - d.Top) / v.ViewScale);
}

void FitView(KnockoutView& v, const KnockoutViewport& port) {
    const double a = static_cast<double>(port.PreviewWidth) / port.PreviewHeight;
    const qint32 W = port.PictureWidth;
    const qint32 H = port.PictureHeight;
    // Example: an 800x600 preview has aspect 1.333. A 400x600 picture (0.667) takes the full
    // height with ViewWidth 800 and ViewLeft -200.
    if (static_cast<double>(W) / H < a) {
        v.ViewHeight = H;
        v.ViewWidth = RoundHalfEven(a * H);
        v.ViewLeft = -RoundHalfEven((v.ViewWidth - W) / 2.0);
        v.ViewTop = 0;
        v.SrcLeft = 0;
        v.SrcTop = 0;
        v.SrcWidth = W;
        v.SrcHeight = H;
    } else {
        v.ViewWidth = W;
        v.ViewHeight = RoundHalfEven(W / a);
        // This is round(W ÷ (W/H)), which is H up to floating rounding.
        v.SrcHeight = RoundHalfEven(v.ViewWidth / (static_cast<double>(W) / H));
        v.ViewTop = -RoundHalfEven((v.ViewHeight - v.SrcHeight) / 2.0);
        v.ViewLeft = 0;
        v.SrcLeft = 0;
        v.SrcTop = 0;
        v.SrcWidth = v.ViewWidth;
    }
    UpdateViewScale(v, port.PreviewWidth);
}

bool ZoomInView(KnockoutView& v, const KnockoutViewport& port) {
    // Zoom in stops at 100 image pixels, so the view never shrinks to nothing.
    if (!(v.ViewWidth > 100 && v.ViewHeight > 100))
        return false;
    const double d = v.ViewWidth * 0.1;
    const double e = v.ViewHeight * 0.1;
    v.ViewLeft += RoundHalfEven(d / 2);
    v.ViewTop += RoundHalfEven(e / 2);
    v.ViewWidth = RoundHalfEven(v.ViewWidth - d);
    v.ViewHeight = RoundHalfEven(v.ViewHeight - e);
    HoldWithinPicture(v.ViewLeft, v.ViewWidth, port.PictureWidth, v.SrcLeft, v.SrcWidth);
    HoldWithinPicture(v.ViewTop, v.ViewHeight, port.PictureHeight, v.SrcTop, v.SrcHeight);
    UpdateViewScale(v, port.PreviewWidth);
    return true;
}

bool ZoomOutView(KnockoutView& v, const KnockoutViewport& port) {
    // Only the width ratio is checked; the height is not.
    if (static_cast<double>(v.ViewWidth) / port.PictureWidth > 10)
        return false;
    const double d = v.ViewWidth * 0.1;
    const double e = v.ViewHeight * 0.1;
    v.ViewLeft -= RoundHalfEven(d / 2);
    v.ViewTop -= RoundHalfEven(e / 2);
    v.ViewWidth += RoundHalfEven(d);
    v.ViewHeight += RoundHalfEven(e);
    GrowAboutCentre(port.PictureWidth, v.SrcLeft, v.SrcWidth);
    GrowAboutCentre(port.PictureHeight, v.SrcTop, v.SrcHeight);
    UpdateViewScale(v, port.PreviewWidth);
    return true;
}

bool ZoomToBox(KnockoutView& v, const KnockoutViewport& port, qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const KnockoutDrawnRect d = DrawnRectOf(v);
    if (x2 < d.Left || y2 < d.Top || x1 > d.Left + d.Width || y1 > d.Top + d.Height)
        return false;
    x1 = std::max(x1, d.Left);
    y1 = std::max(y1, d.Top);
    x2 = std::min(x2, d.Left + d.Width);
    y2 = std::min(y2, d.Top + d.Height);

    const double s = v.ViewScale;
    // x1 ÷ s is the box's offset from ViewLeft, because the drawn left is already (SrcLeft −
    // ViewLeft) × s.
    const qint32 srcLeft = RoundHalfEven(x1 / s) + v.ViewLeft;
    const qint32 srcTop = RoundHalfEven(y1 / s) + v.ViewTop;
    const qint32 srcWidth = RoundHalfEven((x2 - x1) / s);
    const qint32 srcHeight = RoundHalfEven((y2 - y1) / s);
    // The product is taken in 64 bits so large sizes cannot overflow. It is 0 when the clipped box
    // rounds to no pixel along either axis.
    if (static_cast<qint64>(srcWidth) * srcHeight == 0)
        return false;

    const double a = static_cast<double>(port.PreviewWidth) / port.PreviewHeight;
    KnockoutView n = v;
    if (static_cast<double>(srcWidth) / srcHeight < a) {
        n.ViewHeight = srcHeight;
        n.ViewWidth = RoundHalfEven(a * srcHeight);
        // Example: srcHeight 100 and aspect 1.333 give ViewWidth 133. With srcWidth 50, the margin
        // is round(41.5) = 42.
        const qint32 margin = RoundHalfEven((n.ViewWidth - srcWidth) / 2.0);
        n.ViewLeft = srcLeft - margin;
        n.ViewTop = srcTop;
        n.SrcLeft = std::max(srcLeft - margin, 0);
        // The right end is clamped to PictureWidth - 1, which keeps the one-short rule used by
        // zoom and pan.
        n.SrcWidth = std::min(srcLeft + srcWidth + margin, port.PictureWidth - 1) - n.SrcLeft;
        n.SrcTop = srcTop;
        n.SrcHeight = srcHeight;
    } else {
        n.ViewWidth = srcWidth;
        n.ViewHeight = RoundHalfEven(srcWidth / a);
        const qint32 margin = RoundHalfEven((n.ViewHeight - srcHeight) / 2.0);
        n.ViewLeft = srcLeft;
        n.ViewTop = srcTop - margin;
        n.SrcTop = std::max(srcTop - margin, 0);
        n.SrcHeight = std::min(srcTop + srcHeight + margin, port.PictureHeight - 1) - n.SrcTop;
        n.SrcLeft = srcLeft;
        n.SrcWidth = srcWidth;
    }
    UpdateViewScale(n, port.PreviewWidth);
    v = n;
    return true;
}

void PanView(KnockoutView& v, const KnockoutViewport& port, qint32 PressX, qint32 PressY, qint32 x, qint32 y) {
    // Example: a 30-pixel drag at scale 2 moves the view 15 image pixels, opposite to the drag.
    const qint32 dx = RoundHalfEven((x - PressX) / v.ViewScale);
    const qint32 dy = RoundHalfEven((y - PressY) / v.ViewScale);
    v.ViewLeft -= dx;
    v.ViewTop -= dy;
    CoveredPart(v.ViewLeft, v.ViewWidth, port.PictureWidth, v.SrcLeft, v.SrcWidth);
    CoveredPart(v.ViewTop, v.ViewHeight, port.PictureHeight, v.SrcTop, v.SrcHeight);
}

qint32 PenCircleSize(qint32 PenRadius, double ViewScale) {
    return 2 * RoundHalfEven(PenRadius * ViewScale);
}

} // namespace qv
