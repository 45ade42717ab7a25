/*
 * Turns a bitmap shape into filled curves. Bitmap::Trace checks the shape and hands back a
 * TraceSettings, ShowDialog lets the installed dialog adjust detail and smoothness, and Finish
 * does the work. Finish builds a foreground mask with foregroundMask, averages the colour of the
 * masked pixels, splits the mask into regions with maskRegions, and turns each region's pixel
 * rings into simplified, smoothed sub-paths in document space. It then inserts one curve per
 * region in front of the bitmap inside one ChangeScope. The dialog function is shared process-wide
 * state, and a cancelled ShowDialog makes the later Finish return an empty range.
 */
#include "automation/draw/Trace.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/MaskRegions.h"
#include "automation/draw/internal/PolyGeometry.h"

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// A function-local static, so the dialog exists on first use; it stays empty until SetTraceDialog
// installs one, and an empty std::function tests false, so ShowDialog then reports cancel.
TraceDialogFunction& traceDialog() {
    static TraceDialogFunction f;
    return f;
}

// Compares each channel on its own and ignores alpha. With the tolerance of 32, (200,100,50) and
// (230,70,50) are near (differences 30, 30, 0), but (200,100,50) and (233,100,50) are not.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kTraceColourTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTraceColourTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTraceColourTolerance;
}

// Alpha 0 to 127 counts as transparent; 128 and above is traced like any opaque pixel.
bool clear(QRgb p) { return qAlpha(p) < 128; }

// Needs a non-empty image; Finish returns before calling this when width or height is 0.
QRgb backgroundOf(const QImage& img) {
    const int w = img.width(), h = img.height();
    const QRgb corners[4] = {img.pixel(0, 0), img.pixel(w - 1, 0), img.pixel(0, h - 1), img.pixel(w - 1, h - 1)};
    int best = 0, bestVotes = 0;
    for (int i = 0; i < 4; ++i) {
        int votes = 0;
        for (int j = 0; j < 4; ++j) votes += near(corners[i], corners[j]) ? 1 : 0;
        // Each corner votes for itself, so every count is at least 1, and the strict comparison
        // keeps the earlier corner on a tie. With corners A, A, B, B (two votes each) the top left
        // wins, and when all four differ it wins with one vote.
        if (votes > bestVotes) best = i, bestVotes = votes;
    }
    return corners[best];
}

// 1 for the pixels that are traced.
std::vector<uint8_t> foregroundMask(const QImage& img, bool removeBackground, bool removeEntire) {
    const int w = img.width(), h = img.height();
    // One byte per pixel, row by row, starting as all foreground; the passes below only clear
    // bytes.
    std::vector<uint8_t> fg(size_t(w) * size_t(h), 1);
    const QRgb bg = backgroundOf(img);
    // Reads scan lines as QRgb, so the image must be ARGB32 or RGB32, which Finish ensures.
    auto isBack = [&](int x, int y) {
        const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
        return clear(p) || (removeBackground && near(p, bg));
    };
    // Without RemoveBackground the near test is switched off and only transparent pixels are
    // cleared; with RemoveEntireBackColor every pixel near the background is cleared wherever it
    // lies. Either way one pass is enough.
    if (!removeBackground || removeEntire) {
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            uint8_t* m = fg.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) m[x] = clear(line[x]) || (removeBackground && near(line[x], bg)) ? 0 : 1;
        }
        return fg;
    }
    // Only the background reached from the picture's edge.
    std::vector<std::pair<int, int>> stack;
    // The check on m skips pixels already cleared, so each pixel is pushed at most once and the
    // fill ends.
    auto visit = [&](int x, int y) {
        uint8_t& m = fg[size_t(y) * size_t(w) + size_t(x)];
        if (m && isBack(x, y)) {
            m = 0;
            stack.emplace_back(x, y);
        }
    };
    // Seeds the fill from all four edges; corner pixels are visited twice, and the second visit
    // does nothing.
    for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    // Depth-first fill on an explicit stack with four neighbours, so background touching the edge
    // region only diagonally is not reached.
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x > 0) visit(x - 1, y);
        if (x + 1 < w) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < h) visit(x, y + 1);
    }
    // Transparent pixels inside count as background too.
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (clear(line[x])) fg[size_t(y) * size_t(w) + size_t(x)] = 0;
    }
    return fg;
}

} // namespace

// Replaces any earlier dialog; passing an empty function brings back the always-cancel behaviour.
void SetTraceDialog(TraceDialogFunction dialog) { traceDialog() = std::move(dialog); }

// Only trace type 5 is accepted; any other value throws HostError, as does a shape that is not a
// bitmap.
TraceSettings Bitmap::Trace(int traceType) const {
    const Shape shape(m_shape);
    if (shape.live().d.type != TypeBitmap) throw HostError(u"对象不是位图"_s);
    if (traceType != 5) throw HostError(u"没有描摹类型%1"_s.arg(traceType));
    return TraceSettings(shape);
}

bool TraceSettings::ShowDialog(qint32 /*ownerWindow*/) {
    m_bitmap.live();
    // Works on copies, so a cancelled dialog leaves the settings as they were. On OK the values go
    // through the setters and are clamped: detail to 1..100, smoothness to 0..100.
    int detail = m_detail, smoothness = m_smoothness;
    const bool ok = traceDialog() && traceDialog()(detail, smoothness);
    if (ok) {
        SetDetailLevelPercent(detail);
        SetCornerSmoothness(smoothness);
    }
    // Cleared again on OK, so a later accepted dialog makes Finish trace once more.
    m_cancelled = !ok;
    return ok;
}

ShapeRange TraceSettings::Finish() {
    ShapeNode& n = m_bitmap.live();
    ShapeRange out;
    // Neither path opens a ChangeScope, so no undo step is recorded.
    if (m_cancelled || !n.d.bitmap) return out;
    // 32-bit RGB is ARGB with every pixel opaque: read in place, not copied (a copy of a
    // large picture costs more than the tracing, in fresh memory).
    const QImage& source = n.d.bitmap->image;
    const QImage img = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    // An empty picture traces nothing, which also keeps backgroundOf from reading pixel (-1, ...).
    if (w <= 0 || h <= 0) return out;
    std::vector<uint8_t> fg = foregroundMask(img, m_removeBackground, m_removeEntire);

    quint64 sum[3] = {0, 0, 0}, count = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const uint8_t* m = fg.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            if (m[x]) sum[0] += quint64(qRed(line[x])), sum[1] += quint64(qGreen(line[x])), sum[2] += quint64(qBlue(line[x])), ++count;
    }
    // When every pixel is background, nothing is traced and the bitmap is kept even if
    // DeleteOriginalObject is set.
    if (count == 0) return out;

    // Detail 100 keeps the pixels' steps just smoothed away; lower detail drops more.
    const double tolerance = 0.75 + (100 - m_detail) * 0.0225;
    // Detail 50 gives a tolerance of 1.875 px and a minimum area of 27 px²; detail 100 gives 0.75
    // and 2; detail 1 gives 2.9775 and 51.5. The cusp angle runs from 30 at smoothness 0 to 150 at
    // 100, which is 90 at the default 50.
    const double minArea = 2 + (100 - m_detail) * 0.5;
    const double cuspAngle = 30 + m_smoothness * 1.2;
    const QRectF r = n.d.rect;
    const QTransform xf = n.d.xf;
    // Pixel y runs down from the top while the shape rect runs y up. For a 100×50 rect at the
    // origin and a 200×100 picture, pixel point (50, 25) becomes (25, 37.5) before xf.
    auto toDoc = [&](const QPointF& px) {
        return xf.map(QPointF(r.left() + px.x() * r.width() / w, r.y() + r.height() - px.y() * r.height() / h));
    };
    auto ringOf = [&](const ClipperLib::Path& ring) {
        // The midpoints of the pixel edges along the ring, as marching squares finds the
        // edge between pixel centres: the staircase's own corners would lie half a pixel
        // outside a round region and make it larger. A corner between two straight runs of
        // three pixels or more is a real corner: it stays, and the runs either side are
        // simplified apart.
        const size_t m = ring.size();
        // For an axis-aligned edge this is its length in pixels; for any other edge it is the
        // longer of its two sides.
        auto runLength = [&](size_t i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % m];
            return std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
        };
        std::vector<QPointF> pts;
        std::vector<size_t> corners; // indexes into pts
        pts.reserve(m * 2);
        for (size_t i = 0; i < m; ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % m];
            // A vertex counts as a corner only when both its incoming edge and its outgoing edge
            // are 3 or longer. It is stored before the midpoints of its outgoing edge, so the
            // corner index points at the vertex itself.
            if (runLength(i) >= 3 && runLength((i + m - 1) % m) >= 3) {
                corners.push_back(pts.size());
                pts.emplace_back(double(a.X), double(a.Y));
            }
            const qint64 dx = b.X - a.X, dy = b.Y - a.Y;
            const qint64 steps = std::max(std::abs(dx), std::abs(dy));
            // An edge from (0,0) to (4,0) yields midpoints at x 0.5, 1.5, 2.5 and 3.5; a
            // zero-length edge yields none.
            for (qint64 k = 0; k < steps; ++k)
                pts.emplace_back(double(a.X) + (double(k) + 0.5) * double(dx) / double(steps),
                                 double(a.Y) + (double(k) + 0.5) * double(dy) / double(steps));
        }
        if (corners.empty()) {
            pts = simplifyPolyline(pts, true, tolerance);
        } else {
            std::vector<QPointF> kept;
            for (size_t c = 0; c < corners.size(); ++c) {
                // The last piece wraps round through the index modulo the size, so every piece
                // starts and ends on a corner. With 20 points and corners at 2 and 12, the pieces
                // run 2..12 and 12..22, the second being 12..19 and then 0..2.
                const size_t from = corners[c], to = c + 1 < corners.size() ? corners[c + 1] : corners[0] + pts.size();
                std::vector<QPointF> piece;
                for (size_t i = from; i <= to; ++i) piece.push_back(pts[i % pts.size()]);
                piece = simplifyPolyline(piece, false, tolerance);
                // Each piece's last point is the next piece's first corner, so dropping it keeps
                // every corner in the closed ring once.
                kept.insert(kept.end(), piece.begin(), piece.end() - 1);
            }
            pts = std::move(kept);
        }
        // Simplification happens in pixel units, where the tolerance is measured, and only the
        // result is mapped into the document.
        for (QPointF& p : pts) p = toDoc(p);
        return smoothSubPath(pts, true, cuspAngle);
    };
    std::vector<CurveData> regions;
    for (const MaskRegion& region : maskRegions(fg, w, h)) {
        // ClipperLib's area is signed by orientation, hence the abs. An outer ring below minArea
        // drops the whole region with its holes, while small holes are simply left out and so
        // filled in.
        if (std::abs(ClipperLib::Area(region.outer)) < minArea) continue;
        CurveData curve;
        curve.append(ringOf(region.outer));
        for (const ClipperLib::Path& hole : region.holes)
            if (std::abs(ClipperLib::Area(hole)) >= minArea) curve.append(ringOf(hole));
        regions.push_back(std::move(curve));
    }
    // With DeleteOriginalObject set, the code goes on even with no regions, so the bitmap is still
    // deleted inside an undo step.
    if (regions.empty() && !m_deleteOriginal) return out;

    DocNode* doc = n.doc;
    ChangeScope scope(doc, u"Trace"_s);
    FillData fill;
    fill.type = FillUniform;
    fill.uniform = ColorValue::rgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
    const ShapePtr bitmap = m_bitmap.node();
    // reference moves to each new curve, so each one goes just in front of the one before and the
    // curves stack above the bitmap in maskRegions order. The index is recomputed every time.
    ShapeNode* reference = bitmap.get();
    for (CurveData& curve : regions) {
        ShapePtr made = newShape(doc, TypeCurve);
        made->d.curve = Cow<CurveData>(std::move(curve));
        made->d.fill = fill;
        const int index = indexInContainer(reference);
        // A shape inside an owner goes into the same owner on the same clip side; a top-level
        // shape goes into the layer.
        if (reference->parent) insertIntoOwner(doc, reference->parent, reference->inClip, made, index + 1);
        else insertIntoLayer(doc, reference->layer, made, index + 1);
        setActiveShape(doc, made);
        reference = made.get();
        out.Add(Shape(made));
    }
    if (m_deleteOriginal) deleteMany(doc, {bitmap});
    return out;
}

} // namespace qv::draw
