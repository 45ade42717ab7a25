#pragma once
// A drawing surface of the cut-out editor: one picture it draws on, and the mode it
// draws in (laid over by alpha, or copied as it is once switched to copy mode).
//
// The editor's pictures are QImage::Format_ARGB32, not premultiplied, and an erased
// pixel is exactly 0x00FFFFFF. QPainter works in premultiplied form and would store every
// fully transparent pixel as 0x00000000, so clearing, erasing and the 1:1 copies between
// pictures go through the exact operations here; Begin() gives a painter only for
// figures (circles, lines) whose transparent pixels carry no colour that matters.
//
// The surface never keeps a painter open between calls: a bitmap may be read or written
// pixel by pixel at any time without one holding its buffer.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <memory>

namespace qv {

// The value of an erased pixel: alpha 0, white.
inline constexpr quint32 kErasedPixel = 0x00FFFFFFu;

// The straight-alpha pixel `src` laid over `dst` (source over), rounded to the nearest:
// an opaque source replaces, a fully transparent one leaves `dst`, and a source laid on
// a fully transparent `dst` keeps its own colour and alpha.
quint32 StraightOver(quint32 src, quint32 dst);

class KnockoutSurface {
public:
    // REQUIRES: target is not null and outlives the surface.
    explicit KnockoutSurface(QImage* target) : m_target(target) {}

    QImage* Target() const { return m_target; }

    // Ordinary blending until switched; the switch to copy mode is for good.
    bool CopyMode() const { return m_copyMode; }
    void SetCopyMode() { m_copyMode = true; }
    QPainter::CompositionMode Mode() const {
        return m_copyMode ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver;
    }

    // Figures drawn with Begin() are smoothed (antialiased).
    bool Smoothing = false;

    // Every pixel becomes `argb` exactly.
    void Clear(quint32 argb = kErasedPixel);

    // Draws the part `from` of `source` unscaled with its top-left corner at `at`,
    // clipped to both pictures. In copy mode each pixel is copied as it is; otherwise it
    // is laid over the target by StraightOver.
    // REQUIRES: source is Format_ARGB32 or Format_RGB32.
    void DrawImage1to1(const QImage& source, const QRect& from, QPoint at);

    // A painter on the target in the surface's mode and smoothing; the caller ends it
    // (by destroying it) before the target is read or written again.
    std::unique_ptr<QPainter> Begin() const;

private:
    QImage* m_target;
    bool m_copyMode = false;
};

} // namespace qv
