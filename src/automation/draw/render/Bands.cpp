// Painting of paths of thousands of sub-paths (a code's modules) band by band of device
// rows. The raster engine's scan converter, once its cell pool overflows, splits the
// picture into bands of its own and walks the whole outline again for each, so one fill
// or stroke of such a path costs the square of its sub-paths. Here each band gets only
// the sub-paths that reach its rows (with a margin for smoothing and stroke width) and is
// clipped to its rows: every pixel row sees all the sub-paths that touch it, so the
// picture, the even-odd rule included, is that of one paint, and the time grows with the
// points.
#include "automation/draw/render/PaintNodes.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qv::draw::render {

namespace {

constexpr int BandMinElements = 4096;
constexpr int BandRows = 32;

struct SubRange {
    int first, last; // elements [first, last)
    double top, bottom; // device rows
};

} // namespace

bool paintInBands(QPainter& p, const QPainterPath& path, double marginPx,
                  const std::function<void(const QPainterPath&)>& paint) {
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
    // The rows painted: the sub-paths' rows and the margin around them.
    for (const SubRange& s : subs) {
        top = std::min(top, s.top - marginPx);
        bottom = std::max(bottom, s.bottom + marginPx);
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
    auto outside = [&](const SubRange& s) { return s.bottom + marginPx < top || s.top - marginPx > bottom; };
    for (const SubRange& s : subs)
        if (!outside(s))
            for (int b = bandOf(s.top - marginPx); b <= bandOf(s.bottom + marginPx); ++b) ++starts[size_t(b) + 1];
    for (int b = 0; b < bands; ++b) starts[size_t(b) + 1] += starts[size_t(b)];
    std::vector<int> members(size_t(starts[size_t(bands)]));
    std::vector<int> fillAt(starts.begin(), starts.end() - 1);
    for (int k = 0; k < int(subs.size()); ++k)
        if (!outside(subs[size_t(k)]))
            for (int b = bandOf(subs[size_t(k)].top - marginPx); b <= bandOf(subs[size_t(k)].bottom + marginPx); ++b)
                members[size_t(fillAt[size_t(b)]++)] = k;

    const int x0 = int(std::floor(left - marginPx)) - 2, x1 = int(std::ceil(right + marginPx)) + 2;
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
        paint(part);
        p.restore();
    }
    return true;
}


} // namespace qv::draw::render
