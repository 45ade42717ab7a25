#pragma once
// The cut-out editor's view arithmetic: which part of the picture the preview draws and
// where, the mapping between preview pixels and image pixels, and the fitted, zoomed,
// boxed and panned views. Plain functions on plain values, so the window, the crop frame
// and the mouse handlers share one arithmetic and tests need no window.
//
// Units: the Src* and View* values are image pixels, 32-bit integers; preview points
// are preview pixels. ViewScale (preview pixels per image pixel) = preview width ÷
// ViewWidth, recomputed before every use. round() below is halves to even.
//
// The arithmetic keeps the editor's long-standing behaviour: after a zoom or a pan the
// drawn part stops one column and one row short of the picture's right and bottom edges
// (only a fit draws the whole picture), zooming in and back out does not return exactly
// to the fitted view (each step rounds), and the hand moves the view without limit.
#include <QtGlobal>

namespace qv {

struct KnockoutView {
    // The part of the picture the preview draws.
    qint32 SrcLeft = 0;
    qint32 SrcTop = 0;
    qint32 SrcWidth = 0;
    qint32 SrcHeight = 0;
    // The part of the image plane the preview spans; negative left or top when the
    // picture is centred with a margin.
    qint32 ViewLeft = 0;
    qint32 ViewTop = 0;
    qint32 ViewWidth = 0;
    qint32 ViewHeight = 0;
    double ViewScale = 0;
    friend bool operator==(const KnockoutView&, const KnockoutView&) = default;
};

// The drawn rectangle of the picture in the preview, preview pixels.
struct KnockoutDrawnRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    friend bool operator==(const KnockoutDrawnRect&, const KnockoutDrawnRect&) = default;
};

// The size of the preview box and of the picture (GDIpWidth x GDIpHeight).
struct KnockoutViewport {
    qint32 PreviewWidth = 0;
    qint32 PreviewHeight = 0;
    qint32 PictureWidth = 0;
    qint32 PictureHeight = 0;
};

// ViewScale := preview width ÷ ViewWidth; 0 while no view exists (ViewWidth 0).
void UpdateViewScale(KnockoutView& v, qint32 PreviewWidth);

// (round((SrcLeft − ViewLeft) × s), round((SrcTop − ViewTop) × s), round(SrcWidth × s),
// round(SrcHeight × s)) with s = ViewScale as it stands.
KnockoutDrawnRect DrawnRectOf(const KnockoutView& v);

// A preview point to an image point: each coordinate rounded, with PicAreaLimit first
// held within the drawn rectangle (left to left + width, so the right edge gives
// SrcLeft + SrcWidth, one beyond the last drawn column), then SrcLeft + round((x − drawn
// left) ÷ ViewScale) and the same vertically. Without the limit, points beside the
// picture give coordinates below 0 or beyond the picture. Uses ViewScale as it stands;
// REQUIRES: a view exists (ViewScale > 0).
void GetRealXY(const KnockoutView& v, float vx, float vy, qint32& x, qint32& y, bool PicAreaLimit);

// The whole picture fitted into the preview and centred: a picture narrower than the
// preview (by aspect) spans the full height with equal margins left and right (ViewLeft
// negative), a wider one the full width with margins above and below.
// REQUIRES: all four sizes of `port` > 0.
void FitView(KnockoutView& v, const KnockoutViewport& port);

// Zoom in by 10 % about the view's centre. Refused (false, nothing changed) once the
// view spans 100 image pixels or fewer in either direction.
bool ZoomInView(KnockoutView& v, const KnockoutViewport& port);

// Zoom out by 10 %. Refused (false, nothing changed) once the view is more than ten
// times as wide as the picture.
bool ZoomOutView(KnockoutView& v, const KnockoutViewport& port);

// Zoom to the box between two preview points (in any order). A box wholly left of,
// above, right of or below the drawn rectangle, or one that covers no whole image pixel
// once clipped to it, changes nothing (false). Otherwise the box's part of the picture
// fills the preview, widened on its short side by equal margins.
// REQUIRES: a view exists (ViewScale > 0).
bool ZoomToBox(KnockoutView& v, const KnockoutViewport& port, qint32 x1, qint32 y1, qint32 x2, qint32 y2);

// The hand: the view moves by the drag from (PressX, PressY) to (x, y) (preview
// pixels) converted to whole image pixels, and the drawn part becomes what of the
// picture the view then covers (possibly nothing: width or height 0 or below).
// REQUIRES: a view exists (ViewScale > 0).
void PanView(KnockoutView& v, const KnockoutViewport& port, qint32 PressX, qint32 PressY, qint32 x, qint32 y);

// The side of the brush circle in preview pixels: 2 × round(PenRadius × ViewScale).
qint32 PenCircleSize(qint32 PenRadius, double ViewScale);

} // namespace qv
