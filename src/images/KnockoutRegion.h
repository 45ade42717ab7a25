#pragma once
// An area of the cut-out editor's picture (KEEP, CALC or DELT, or a brush's circle or
// stroke), held as one byte per pixel over a rectangle of the image plane (its Bounds):
// 255 inside, 0 outside. The three mask areas span the picture's rectangle; a brush's
// region spans the brush's box.
//
// The brushes, passes and the flood fill ask per pixel whether it lies inside, and the
// mask overlay paints the same area; both read this one coverage, so a hit test and
// the drawn area agree on every pixel. A figure becomes coverage once, when it is added
// (odd-even rule, no antialiasing): pixel (x, y) is inside when the figure contains the
// point (x, y) itself, the rule a point hit test of the figure follows. Figures are
// united and excluded pixel by pixel as they are added. Parts of an outline beyond the
// bounds keep their place but cover nothing: only pixels of the picture are ever tested.
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QtGlobal>

namespace qv {

class KnockoutRegion {
public:
    // An empty region over a Width x Height picture. A size of 0, or a coverage that
    // could not be allocated, gives a null region (IsNull) that covers nothing.
    KnockoutRegion(qint32 Width, qint32 Height);
    // An empty region over any rectangle of the image plane (null likewise).
    explicit KnockoutRegion(const QRect& Bounds);

    // The pixels inside `rect`.
    static KnockoutRegion FromRect(const QRect& rect, qint32 Width, qint32 Height);
    // The pixels whose centres lie inside the figure `path` by the odd-even rule (the
    // figure is closed by the fill).
    static KnockoutRegion FromPath(const QPainterPath& path, qint32 Width, qint32 Height);
    // The same over the rectangle `Bounds`.
    static KnockoutRegion FromPath(const QPainterPath& path, const QRect& Bounds);
    // The pixels (px, py) with (px - x)^2 + (py - y)^2 <= r^2: the disc the brushes
    // paint, exact (no curve approximation), so that it agrees with their own distance
    // test d <= r. Bounds: the square (x - r, y - r, 2r + 1, 2r + 1). REQUIRES: r >= 0.
    static KnockoutRegion Disc(qint32 r, qint32 x, qint32 y);

    bool IsNull() const { return m_cover.isNull(); }
    qint32 Width() const { return m_cover.width(); }
    qint32 Height() const { return m_cover.height(); }
    QRect Bounds() const { return QRect(m_left, m_top, m_cover.width(), m_cover.height()); }

    // True when (x, y) is a pixel inside the region.
    bool Contains(qint32 x, qint32 y) const {
        x -= m_left;
        y -= m_top;
        return x >= 0 && y >= 0 && x < m_cover.width() && y < m_cover.height() &&
               m_cover.constScanLine(y)[x] != 0;
    }
    // True when no pixel is inside.
    bool IsEmpty() const;

    // Union and difference with a region of the same bounds.
    void Unite(const KnockoutRegion& other);
    void Exclude(const KnockoutRegion& other);
    // The figure's pixels added (Add) or taken away, by the rule above.
    void AddPath(const QPainterPath& path, bool Add);
    // Every pixel of the bounds inside, or none.
    void Fill(bool Inside);

    // Sets every pixel of `target` inside the region to `argb` (copy), or lays `argb`
    // over it by its alpha (blend) in the straight arithmetic of KnockoutSurface.
    // REQUIRES: target is Format_ARGB32; the region spans the picture (Bounds at 0, 0).
    void FillPixels(QImage& target, quint32 argb, bool copy) const;

    // One row of coverage (Width bytes from Bounds().left()), for engines that walk
    // whole rows. REQUIRES: Bounds().top() <= y <= Bounds().bottom().
    const uchar* Row(qint32 y) const { return m_cover.constScanLine(y - m_top); }
    // The coverage's first row and the bytes from one row to the next, for engines that
    // walk it themselves. REQUIRES: not null.
    const uchar* Bits() const { return m_cover.constBits(); }
    uchar* Bits() { return m_cover.bits(); }
    qsizetype BytesPerLine() const { return m_cover.bytesPerLine(); }

private:
    KnockoutRegion() = default;
    QImage m_cover; // Format_Grayscale8
    qint32 m_left = 0;
    qint32 m_top = 0;
};

} // namespace qv
