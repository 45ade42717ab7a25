// Painting of paths of thousands of sub-paths (a code's modules) tile by tile of the
// device, 64 × 64 pixels. The raster engine's scan converter, once its cell pool
// overflows, splits the picture into bands of its own and walks the whole outline again
// for each, so one fill or stroke of such a path costs the square of its sub-paths. Here
// each tile gets only the sub-paths that reach it (with a margin for smoothing and stroke
// width) and is clipped to it: every pixel sees all the sub-paths that touch it, so the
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
constexpr int BandRows = 64;
constexpr int BandColumns = 64;

struct SubRange {
    int first, last;                  // elements [first, last)
    double left, top, right, bottom;  // device pixels
};

} // namespace

bool paintInBands(QPainter& p, const QPainterPath& path, double marginPx,
                  const std::function<void(const QPainterPath&)>& paint) {
    const int count = path.elementCount();
    if (count < BandMinElements || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster ||
        p.viewTransformEnabled() || !p.device())
        return false;
    const QTransform toDevice = p.worldTransform();
    constexpr double Far = std::numeric_limits<double>::max();
    std::vector<SubRange> subs;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || subs.empty()) subs.push_back({i, i, Far, Far, -Far, -Far});
        SubRange& s = subs.back();
        s.last = i + 1;
        // Control points bound a Bézier segment, so their box holds it.
        const QPointF d = toDevice.map(QPointF(e.x, e.y));
        s.left = std::min(s.left, d.x());
        s.right = std::max(s.right, d.x());
        s.top = std::min(s.top, d.y());
        s.bottom = std::max(s.bottom, d.y());
    }
    // The pixels painted: the sub-paths' boxes with the margin around them, on the device.
    double left = Far, top = Far, right = -Far, bottom = -Far;
    for (SubRange& s : subs) {
        s.left -= marginPx, s.top -= marginPx, s.right += marginPx, s.bottom += marginPx;
        left = std::min(left, s.left), top = std::min(top, s.top);
        right = std::max(right, s.right), bottom = std::max(bottom, s.bottom);
    }
    left = std::max(left, -2.0), top = std::max(top, -2.0);
    right = std::min(right, double(p.device()->width()) + 2);
    bottom = std::min(bottom, double(p.device()->height()) + 2);
    if (!(bottom - top > BandRows) || !(right > left)) return false;

    // Tiles of BandRows × BandColumns pixels from (x0, y0); each sub-path belongs to every
    // tile its box reaches.
    const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(top)) - 1;
    const int rows = int((std::ceil(bottom) + 1 - y0) / BandRows) + 1;
    const int cols = int((std::ceil(right) + 1 - x0) / BandColumns) + 1;
    auto rowOf = [&](double y) { return std::clamp(int((y - y0) / BandRows), 0, rows - 1); };
    auto colOf = [&](double x) { return std::clamp(int((x - x0) / BandColumns), 0, cols - 1); };
    auto visible = [&](const SubRange& s) { return s.bottom >= top && s.top <= bottom && s.right >= left && s.left <= right; };
    // Tiles pay only where sub-paths are many and small: when the elements the tiles would
    // copy pass four times the path's, large sub-paths span too many of them and the path
    // is painted whole.
    qint64 copies = 0;
    for (const SubRange& s : subs)
        if (visible(s))
            copies += qint64(rowOf(s.bottom) - rowOf(s.top) + 1) * (colOf(s.right) - colOf(s.left) + 1) * (s.last - s.first);
    if (copies > 4 * qint64(count)) return false;
    const size_t tiles = size_t(rows) * size_t(cols);
    std::vector<int> starts(tiles + 1, 0);
    for (const SubRange& s : subs)
        if (visible(s))
            for (int r = rowOf(s.top); r <= rowOf(s.bottom); ++r)
                for (int c = colOf(s.left); c <= colOf(s.right); ++c) ++starts[size_t(r) * size_t(cols) + size_t(c) + 1];
    for (size_t t = 0; t < tiles; ++t) starts[t + 1] += starts[t];
    std::vector<int> members(static_cast<size_t>(starts[tiles]));
    std::vector<int> fillAt(starts.begin(), starts.end() - 1);
    for (int k = 0; k < int(subs.size()); ++k) {
        const SubRange& s = subs[size_t(k)];
        if (visible(s))
            for (int r = rowOf(s.top); r <= rowOf(s.bottom); ++r)
                for (int c = colOf(s.left); c <= colOf(s.right); ++c)
                    members[size_t(fillAt[size_t(r) * size_t(cols) + size_t(c)]++)] = k;
    }

    for (size_t t = 0; t < tiles; ++t) {
        if (starts[t] == starts[t + 1]) continue;
        QPainterPath part;
        part.setFillRule(path.fillRule());
        for (int m = starts[t]; m < starts[t + 1]; ++m) {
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
        const int r = int(t / size_t(cols)), c = int(t % size_t(cols));
        p.save();
        p.setWorldTransform(QTransform());
        p.setClipRect(QRect(x0 + c * BandColumns, y0 + r * BandRows, BandColumns, BandRows), Qt::IntersectClip);
        p.setWorldTransform(toDevice);
        paint(part);
        p.restore();
    }
    return true;
}


} // namespace qv::draw::render
