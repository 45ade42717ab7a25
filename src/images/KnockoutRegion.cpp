#include "images/KnockoutRegion.h"

#include "images/KnockoutSurface.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace qv {

KnockoutRegion::KnockoutRegion(qint32 Width, qint32 Height) : KnockoutRegion(QRect(0, 0, Width, Height)) {}

KnockoutRegion::KnockoutRegion(const QRect& Bounds)
    : m_cover(Bounds.isEmpty() ? QImage() : QImage(Bounds.size(), QImage::Format_Grayscale8)),
      m_left(Bounds.left()), m_top(Bounds.top()) {
    if (!m_cover.isNull())
        m_cover.fill(0);
}

KnockoutRegion KnockoutRegion::FromRect(const QRect& rect, qint32 Width, qint32 Height) {
    KnockoutRegion r(Width, Height);
    if (r.IsNull())
        return r;
    const QRect inside = rect.intersected(r.m_cover.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memset(r.m_cover.scanLine(y) + inside.left(), 255, static_cast<size_t>(inside.width()));
    return r;
}

KnockoutRegion KnockoutRegion::FromPath(const QPainterPath& path, qint32 Width, qint32 Height) {
    return FromPath(path, QRect(0, 0, Width, Height));
}

KnockoutRegion KnockoutRegion::FromPath(const QPainterPath& path, const QRect& Bounds) {
    KnockoutRegion r(Bounds);
    if (r.IsNull())
        return r;
    r.AddPath(path, true);
    return r;
}

namespace {

// True when none of the n bytes is set: eight bytes a read and one test per 64, since the
// editor asks at every stroke over pictures of tens of megapixels.
bool NoByteSet(const uchar* p, size_t n) {
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        quint64 w[8];
        std::memcpy(w, p + i, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) != 0)
            return false;
    }
    for (; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

} // namespace

bool KnockoutRegion::IsEmpty() const {
    const int w = m_cover.width(), h = m_cover.height();
    if (w <= 0 || h <= 0)
        return true;
    const uchar* bits = m_cover.constBits();
    const auto stride = size_t(m_cover.bytesPerLine());
    // Rows without padding are one run; else each row's pixels alone (padding is no pixel).
    if (stride == size_t(w))
        return NoByteSet(bits, size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        if (!NoByteSet(bits + size_t(y) * stride, size_t(w)))
            return false;
    return true;
}

namespace {

// Each byte of `cover` combined with the same byte of `other`. Coverage bytes are 0 or
// 255, so union and difference are bitwise, eight bytes at a time.
template <typename Op>
void CombineCover(QImage& cover, const QImage& other, Op op) {
    const int w = std::min(cover.width(), other.width());
    const int h = std::min(cover.height(), other.height());
    for (int y = 0; y < h; ++y) {
        uchar* row = cover.scanLine(y);
        const uchar* with = other.constScanLine(y);
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            quint64 a, b;
            std::memcpy(&a, row + x, 8);
            std::memcpy(&b, with + x, 8);
            a = op(a, b);
            std::memcpy(row + x, &a, 8);
        }
        for (; x < w; ++x)
            row[x] = uchar(op(row[x], with[x]));
    }
}

} // namespace

void KnockoutRegion::Unite(const KnockoutRegion& other) {
    CombineCover(m_cover, other.m_cover, [](auto c, auto with) { return decltype(c)(c | with); });
}

void KnockoutRegion::Exclude(const KnockoutRegion& other) {
    CombineCover(m_cover, other.m_cover, [](auto c, auto with) { return decltype(c)(c & ~with); });
}

void KnockoutRegion::Fill(bool Inside) {
    if (!IsNull())
        m_cover.fill(Inside ? 255 : 0);
}

void KnockoutRegion::FillPixels(QImage& target, quint32 argb, bool copy) const {
    const int w = std::min(Width(), target.width());
    const int h = std::min(Height(), target.height());
    for (int y = 0; y < h; ++y) {
        const uchar* row = m_cover.constScanLine(y);
        auto* out = reinterpret_cast<quint32*>(target.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!row[x])
                continue;
            out[x] = copy ? argb : StraightOver(argb, out[x]);
        }
    }
}

void KnockoutRegion::AddPath(const QPainterPath& path, bool Add) {
    if (IsNull() || path.isEmpty())
        return;
    QPainterPath figure = path;
    figure.setFillRule(Qt::OddEvenFill);
    QPainter painter(&m_cover);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The rasteriser takes a pixel when the figure holds the pixel's centre; moved by
    // half a pixel, that centre is the point (x, y) of the unmoved figure.
    painter.translate(0.5 - m_left, 0.5 - m_top);
    painter.fillPath(figure, Add ? QColor(255, 255, 255) : QColor(0, 0, 0));
}

KnockoutRegion KnockoutRegion::Disc(qint32 r, qint32 x, qint32 y) {
    KnockoutRegion disc(QRect(x - r, y - r, 2 * r + 1, 2 * r + 1));
    if (disc.IsNull())
        return disc;
    const qint64 r2 = qint64(r) * r;
    for (qint32 dy = -r; dy <= r; ++dy) {
        // The widest dx with dx^2 + dy^2 <= r^2, exact in integers.
        qint64 reach = qint64(std::sqrt(double(r2 - qint64(dy) * dy)));
        while (reach * reach > r2 - qint64(dy) * dy)
            --reach;
        while ((reach + 1) * (reach + 1) <= r2 - qint64(dy) * dy)
            ++reach;
        std::memset(disc.m_cover.scanLine(dy + r) + (r - reach), 255, size_t(2 * reach + 1));
    }
    return disc;
}

} // namespace qv
