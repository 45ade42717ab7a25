#include "images/KnockoutRegion.h"

#include "images/KnockoutSurface.h"

#include <QPainter>
#include <cstring>

namespace qv {

KnockoutRegion::KnockoutRegion(qint32 Width, qint32 Height) : m_cover(Width, Height, QImage::Format_Grayscale8) {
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
    KnockoutRegion r(Width, Height);
    if (r.IsNull())
        return r;
    QPainterPath figure = path;
    figure.setFillRule(Qt::OddEvenFill);
    QPainter painter(&r.m_cover);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(figure, QColor(255, 255, 255));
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

// Each covered pixel of `other` applied to the same pixel of `cover`.
template <typename Op>
void CombineCover(QImage& cover, const QImage& other, Op op) {
    const int w = std::min(cover.width(), other.width());
    const int h = std::min(cover.height(), other.height());
    for (int y = 0; y < h; ++y) {
        uchar* row = cover.scanLine(y);
        const uchar* with = other.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (with[x])
                op(row[x]);
    }
}

} // namespace

void KnockoutRegion::Unite(const KnockoutRegion& other) {
    CombineCover(m_cover, other.m_cover, [](uchar& c) { c = 255; });
}

void KnockoutRegion::Exclude(const KnockoutRegion& other) {
    CombineCover(m_cover, other.m_cover, [](uchar& c) { c = 0; });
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

} // namespace qv
