/*
 * Implements the surface's exact straight-alpha operations. StraightOver blends one pixel with
 * integer weights. DrawImage1to1 clips the requested part against both pictures, then writes it
 * row by row in one of three ways: forced opaque for an RGB32 source, copied in copy mode, or
 * blended otherwise. Clear fills the target directly, and Begin hands out a QPainter set to the
 * same composition mode and smoothing.
 */
#include "images/KnockoutSurface.h"

#include <algorithm>

namespace qv {

quint32 StraightOver(quint32 src, quint32 dst) {
    const quint32 sa = src >> 24;
    if (sa == 255)
        return src;
    if (sa == 0)
        return dst;
    const quint32 da = dst >> 24;
    if (da == 0)
        return src;
    // Weights in 255ths of 255ths: source sa * 255, destination da * (255 - sa).
    const quint32 ws = sa * 255;
    // Example: sa 128 over da 255 gives ws 32640 and wd 32385, so wt is 65025 and the result alpha
    // (65025 + 127) / 255 is 255, which is opaque.
    const quint32 wd = da * (255 - sa);
    const quint32 wt = ws + wd;
    const auto channel = [&](int shift) {
        const quint32 s = (src >> shift) & 0xFF;
        const quint32 d = (dst >> shift) & 0xFF;
        // Adding wt / 2 rounds each channel to the nearest. wt cannot be 0 here, because sa and da
        // are both nonzero by this point.
        return (s * ws + d * wd + wt / 2) / wt;
    };
    const quint32 a = (wt + 127) / 255;
    return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void KnockoutSurface::Clear(quint32 argb) {
    m_target->fill(argb);
}

void KnockoutSurface::DrawImage1to1(const QImage& source, const QRect& from, QPoint at) {
    QRect part = from.intersected(source.rect());
    // Where the part lands, clipped to the target; then back to the source.
    QRect landing = part.translated(at - from.topLeft()).intersected(m_target->rect());
    if (landing.isEmpty())
        return;
    // The clipped landing is mapped back so the source part has the same size as the landing and
    // the same offset from `from` as the landing has from `at`.
    part = landing.translated(from.topLeft() - at);
    // For an RGB32 source the top byte is set to 0xFF, so it lands opaque in either mode.
    const bool opaqueSource = source.format() == QImage::Format_RGB32;
    for (int row = 0; row < landing.height(); ++row) {
        const auto* in = reinterpret_cast<const quint32*>(source.constScanLine(part.top() + row)) + part.left();
        auto* out = reinterpret_cast<quint32*>(m_target->scanLine(landing.top() + row)) + landing.left();
        if (opaqueSource) {
            for (int i = 0; i < landing.width(); ++i)
                out[i] = in[i] | 0xFF000000u;
        } else if (m_copyMode) {
            std::copy(in, in + landing.width(), out);
        } else {
            for (int i = 0; i < landing.width(); ++i)
                out[i] = StraightOver(in[i], out[i]);
        }
    }
}

std::unique_ptr<QPainter> KnockoutSurface::Begin() const {
    auto painter = std::make_unique<QPainter>(m_target);
    painter->setCompositionMode(Mode());
    painter->setRenderHint(QPainter::Antialiasing, Smoothing);
    return painter;
}

} // namespace qv
