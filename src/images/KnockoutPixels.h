#pragma once
// Pixel access shared by the cut-out editor's engines: 32-bit pixels of Format_ARGB32
// pictures by row, the channels of one pixel, and the CALC test read a row at a time.
#include "images/KnockoutRegion.h"
#include "images/KnockoutSurface.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace qv {

inline quint32* PixelRow(uchar* bits, qsizetype bytesPerLine, qint32 y) {
    return reinterpret_cast<quint32*>(bits + y * bytesPerLine);
}
inline const quint32* PixelRow(const uchar* bits, qsizetype bytesPerLine, qint32 y) {
    return reinterpret_cast<const quint32*>(bits + y * bytesPerLine);
}

inline qint32 AlphaOf(quint32 argb) { return qint32(argb >> 24); }
inline qint32 RedOf(quint32 argb) { return qint32((argb >> 16) & 0xFF); }
inline qint32 GreenOf(quint32 argb) { return qint32((argb >> 8) & 0xFF); }
inline qint32 BlueOf(quint32 argb) { return qint32(argb & 0xFF); }

// The pixel's colour with another alpha, held to 0..255.
inline quint32 WithAlpha(quint32 argb, qint32 alpha) {
    return (quint32(std::clamp(alpha, 0, 255)) << 24) | (argb & 0x00FFFFFFu);
}

// The part of the W x H picture that every given picture holds (pictures of another
// format than ARGB32 hold nothing): the engines never reach beyond it.
inline QRect WorkingRect(qint32 W, qint32 H, std::initializer_list<const QImage*> pictures) {
    QRect r(0, 0, std::max(W, 0), std::max(H, 0));
    for (const QImage* p : pictures)
        r &= (p && p->format() == QImage::Format_ARGB32) ? p->rect() : QRect();
    return r;
}

// A region's hit test read straight from its coverage, for the engines' inner loops.
// REQUIRES: the region is not changed while the probe is in use.
class RegionProbe {
public:
    explicit RegionProbe(const KnockoutRegion* region) {
        if (region && !region->IsNull()) {
            m_bits = region->Bits();
            m_bpl = region->BytesPerLine();
            const QRect b = region->Bounds();
            m_left = b.left();
            m_top = b.top();
            m_width = b.width();
            m_height = b.height();
        }
    }
    bool Contains(qint32 x, qint32 y) const {
        x -= m_left;
        y -= m_top;
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_bits[y * m_bpl + x] != 0;
    }

private:
    const uchar* m_bits = nullptr;
    qsizetype m_bpl = 0;
    qint32 m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

// CALC read a row at a time: a region made over the picture's rectangle is read from its
// rows directly, any other by its hit test.
class CalcRows {
public:
    CalcRows(const KnockoutRegion* calc, const QRect& picture)
        : m_calc(calc), m_aligned(calc && !calc->IsNull() && calc->Bounds().contains(picture) &&
                                  calc->Bounds().topLeft() == QPoint(0, 0)) {}
    // Null when the row must go by the hit test (or when there is no CALC).
    const uchar* Row(qint32 y) const { return m_aligned ? m_calc->Bits() + y * m_calc->BytesPerLine() : nullptr; }
    bool Inside(const uchar* row, qint32 x, qint32 y) const { return row ? row[x] != 0 : m_probe.Contains(x, y); }

private:
    const KnockoutRegion* m_calc;
    bool m_aligned;
    RegionProbe m_probe{m_calc};
};

// The distance of two pixels, as every engine measures it.
inline double Distance(qint64 dx, qint64 dy) {
    return std::sqrt(double(dx * dx + dy * dy));
}

// The box of a circle engine, clipped to the part of the picture it may touch.
inline QRect CircleBox(qint32 X, qint32 Y, qint32 R, const QRect& picture) {
    return QRect(QPoint(X - R, Y - R), QPoint(X + R, Y + R)) & picture;
}

// Calls visit(x, y, d, pixelOfResult) for every pixel of the box inside CALC, inside
// the disc and at d <= R. A pixel's outcome depends on that pixel alone, so the box is
// read along its rows, the order the picture lies in memory; the disc (convex, as
// KnockoutRegion::Disc makes it) is read as one stretch of each row.
template <typename Visit>
void ForEachDiscPixel(QImage& Result, const QRect& box, const KnockoutRegion& calc, const KnockoutRegion& disc,
                      qint32 X, qint32 Y, qint32 R, Visit visit) {
    uchar* bits = Result.bits();
    const qsizetype bpl = Result.bytesPerLine();
    const RegionProbe inCalc(&calc);
    const QRect area = box & disc.Bounds();
    if (area.isEmpty() || disc.IsNull())
        return;
    const qint32 left = disc.Bounds().left();
    for (qint32 y = area.top(); y <= area.bottom(); ++y) {
        const uchar* held = disc.Row(y); // held[x - left]
        qint32 from = area.left(), to = area.right();
        while (from <= to && !held[from - left])
            ++from;
        while (to >= from && !held[to - left])
            --to;
        const qint64 dy = y - Y;
        quint32* row = PixelRow(bits, bpl, y);
        for (qint32 x = from; x <= to; ++x) {
            if (!inCalc.Contains(x, y))
                continue;
            const double d = Distance(x - X, dy);
            if (d > R)
                continue;
            visit(x, y, d, row[x]);
        }
    }
}

} // namespace qv
