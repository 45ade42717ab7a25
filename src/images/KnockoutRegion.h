#pragma once
// An area of the cut-out editor's picture (KEEP, CALC or DELT), held as one byte per
// pixel over the picture's rectangle: 255 inside, 0 outside.
//
// The brushes, passes and the flood fill ask per pixel whether it lies inside, and the
// mask overlay paints the same area; both read this one coverage, so a hit test and
// the drawn area agree on every pixel. Outlines become coverage once, when the region is
// built (odd-even rule, no antialiasing: a pixel is inside when its centre is), and
// areas are united and excluded pixel by pixel. Parts of an outline beyond the picture
// keep their place but cover nothing: only pixels of the picture are ever tested.
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QtGlobal>

namespace qv {

class KnockoutRegion {
public:
    // An empty region over a Width x Height picture.
    // REQUIRES: Width, Height > 0. A region whose coverage could not be allocated is
    // null (IsNull) and covers nothing.
    KnockoutRegion(qint32 Width, qint32 Height);

    // The pixels inside `rect`.
    static KnockoutRegion FromRect(const QRect& rect, qint32 Width, qint32 Height);
    // The pixels whose centres lie inside the figure `path` by the odd-even rule (the
    // figure is closed by the fill).
    static KnockoutRegion FromPath(const QPainterPath& path, qint32 Width, qint32 Height);

    bool IsNull() const { return m_cover.isNull(); }
    qint32 Width() const { return m_cover.width(); }
    qint32 Height() const { return m_cover.height(); }

    // True when (x, y) is a pixel of the picture inside the region.
    bool Contains(qint32 x, qint32 y) const {
        return x >= 0 && y >= 0 && x < m_cover.width() && y < m_cover.height() &&
               m_cover.constScanLine(y)[x] != 0;
    }
    // True when no pixel is inside.
    bool IsEmpty() const;

    // Union and difference with a region of the same picture.
    void Unite(const KnockoutRegion& other);
    void Exclude(const KnockoutRegion& other);

    // Sets every pixel of `target` inside the region to `argb` (copy), or lays `argb`
    // over it by its alpha (blend) in the straight arithmetic of KnockoutSurface.
    // REQUIRES: target is Format_ARGB32 of the region's size.
    void FillPixels(QImage& target, quint32 argb, bool copy) const;

    // One row of coverage (Width bytes), for engines that walk whole rows.
    const uchar* Row(qint32 y) const { return m_cover.constScanLine(y); }

private:
    KnockoutRegion() = default;
    QImage m_cover; // Format_Grayscale8
};

} // namespace qv
