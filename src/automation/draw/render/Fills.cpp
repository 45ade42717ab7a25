// Fills of paths. A pattern's back colour goes under its front pattern (an unassigned
// back colour leaves the back clear); fills the renderer has no picture of (texture,
// PostScript, mesh) show as light grey. Paths of thousands of sub-paths are filled in
// bands of device rows (see paintBanded).
#include "automation/draw/render/PaintNodes.h"

#include "automation/draw/ColorValue.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qv::draw::render {

using namespace internal;

namespace {

void fillOnce(QPainter& p, const QPainterPath& path, const FillData& fill, const QRectF& box) {
    switch (fill.type) {
    case FillUniform: p.fillPath(path, ToQColor(fill.uniform)); return;
    case FillFountain: paintFountain(p, path, fill.fountain.get(), box); return;
    case FillPattern:
        if (fill.pattern->back.model != ColorNone) p.fillPath(path, ToQColor(fill.pattern->back));
        p.fillPath(path, QBrush(ToQColor(fill.pattern->front), Qt::Dense4Pattern));
        return;
    case FillTexture:
    case FillPostScript:
    case FillMesh: p.fillPath(path, QColor(Qt::lightGray)); return;
    default: return;
    }
}

// A path of thousands of sub-paths (a code's modules) is filled band by band of device
// rows. The raster engine's scan converter, once its cell pool overflows, splits the
// picture into bands of its own and walks the whole outline again for each, so one fill
// of such a path costs the square of its sub-paths. Here each band gets only the
// sub-paths that reach its rows (and a pixel beyond, for the smoothing) and is clipped to
// its rows: every pixel row sees all the sub-paths that touch it, so the coverage, the
// even-odd rule included, is that of one fill, and the time grows with the points.
constexpr int BandMinElements = 4096;
constexpr int BandRows = 32;

struct SubRange {
    int first, last; // elements [first, last)
    double top, bottom; // device rows
};

bool paintBanded(QPainter& p, const QPainterPath& path, const FillData& fill, const QRectF& box) {
    const int count = path.elementCount();
    if (count < BandMinElements || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster ||
        p.viewTransformEnabled())
        return false;
    const QTransform toDevice = p.worldTransform();
    std::vector<SubRange> subs;
    double top = std::numeric_limits<double>::max(), bottom = std::numeric_limits<double>::lowest();
    double left = top, right = bottom;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || subs.empty())
            subs.push_back({i, i, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()});
        SubRange& s = subs.back();
        s.last = i + 1;
        // Control points bound a Bézier segment, so their box holds it.
        const QPointF d = toDevice.map(QPointF(e.x, e.y));
        s.top = std::min(s.top, d.y());
        s.bottom = std::max(s.bottom, d.y());
        left = std::min(left, d.x());
        right = std::max(right, d.x());
    }
    for (const SubRange& s : subs) {
        top = std::min(top, s.top);
        bottom = std::max(bottom, s.bottom);
    }
    // Only the device's rows are banded: sub-paths above or below it draw nothing there.
    const int deviceRows = p.device() ? p.device()->height() : 0;
    top = std::max(top, -2.0);
    bottom = std::min(bottom, double(deviceRows) + 2);
    left = std::max(left, -2.0);
    right = std::min(right, double(p.device() ? p.device()->width() : 0) + 2);
    if (!(bottom - top > BandRows) || !(right > left)) return false;

    const double first = std::floor(top) - 1;
    const int bands = int((std::ceil(bottom) + 1 - first) / BandRows) + 1;
    // Sub-paths by band, counted first so that one array holds them all.
    std::vector<int> starts(size_t(bands) + 1, 0);
    auto bandOf = [&](double y) { return std::clamp(int((y - first) / BandRows), 0, bands - 1); };
    auto outside = [&](const SubRange& s) { return s.bottom + 1 < top || s.top - 1 > bottom; };
    for (const SubRange& s : subs)
        if (!outside(s))
            for (int b = bandOf(s.top - 1); b <= bandOf(s.bottom + 1); ++b) ++starts[size_t(b) + 1];
    for (int b = 0; b < bands; ++b) starts[size_t(b) + 1] += starts[size_t(b)];
    std::vector<int> members(size_t(starts[size_t(bands)]));
    std::vector<int> fillAt(starts.begin(), starts.end() - 1);
    for (int k = 0; k < int(subs.size()); ++k)
        if (!outside(subs[size_t(k)]))
            for (int b = bandOf(subs[size_t(k)].top - 1); b <= bandOf(subs[size_t(k)].bottom + 1); ++b)
                members[size_t(fillAt[size_t(b)]++)] = k;

    const int x0 = int(std::floor(left)) - 2, x1 = int(std::ceil(right)) + 2;
    for (int b = 0; b < bands; ++b) {
        if (starts[size_t(b)] == starts[size_t(b) + 1]) continue;
        QPainterPath part;
        part.setFillRule(path.fillRule());
        for (int m = starts[size_t(b)]; m < starts[size_t(b) + 1]; ++m) {
            const SubRange& s = subs[size_t(members[size_t(m)])];
            for (int i = s.first; i < s.last; ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isMoveTo()) part.moveTo(e.x, e.y);
                else if (e.isLineTo()) part.lineTo(e.x, e.y);
                else if (e.isCurveTo() && i + 2 < s.last) {
                    const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                    part.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                    i += 2;
                }
            }
        }
        p.save();
        p.setWorldTransform(QTransform());
        p.setClipRect(QRect(x0, int(first) + b * BandRows, x1 - x0, BandRows), Qt::IntersectClip);
        p.setWorldTransform(toDevice);
        fillOnce(p, part, fill, box);
        p.restore();
    }
    return true;
}

} // namespace

void paintFill(QPainter& p, const QPainterPath& path, const FillData& fill, const QRectF& box) {
    if (path.isEmpty()) return;
    if (!paintBanded(p, path, fill, box)) fillOnce(p, path, fill, box);
}

} // namespace qv::draw::render
