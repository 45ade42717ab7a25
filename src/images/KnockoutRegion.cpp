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

bool KnockoutRegion::IsEmpty() const {
    for (int y = 0; y < m_cover.height(); ++y) {
        const uchar* row = m_cover.constScanLine(y);
        for (int x = 0; x < m_cover.width(); ++x)
            if (row[x])
                return false;
    }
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
