#include "images/ClsFloodFill.h"

#include "images/KnockoutModel.h"
#include "images/KnockoutPixels.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace qv {

namespace {

constexpr qint32 kMarkerXY = -10000;

FloodFillTask EndMarker() {
    FloodFillTask t;
    t.X = kMarkerXY;
    t.Y = kMarkerXY;
    return t;
}

bool IsEndMarker(const FloodFillTask& t) {
    return t.X == kMarkerXY && t.Y == kMarkerXY;
}

struct FreeDeleter {
    void operator()(uchar* p) const { std::free(p); }
};

} // namespace

QImage* ClsFloodFill::BmpRst() const {
    return m_model->BmpRst.get();
}

const KnockoutRegion* ClsFloodFill::RegionCalc() const {
    return m_model->RegionCalc.get();
}

bool ClsFloodFill::Matches(qint32 x, qint32 y) const {
    if (!m_calc[y * m_calcStride + x])
        return false;
    const quint32 p = m_pixels[y * m_stride + x];
    return AlphaOf(p) > 0 && std::abs(RedOf(p) - m_seedR) <= m_tolerance &&
           std::abs(GreenOf(p) - m_seedG) <= m_tolerance && std::abs(BlueOf(p) - m_seedB) <= m_tolerance;
}

void ClsFloodFill::Soften(qint32 x, qint32 before, qint32 y) {
    quint32* row = m_pixels + y * m_stride;
    const quint32 colour = row[x] & 0x00FFFFFFu;
    // Only CALC may change: a KEEP or DELT pixel beside the run stays as it is.
    if (m_calc[y * m_calcStride + x])
        row[x] = (127u << 24) | colour;
    row[before] = (60u << 24) | colour;
}

void ClsFloodFill::VBFloodFill(qint32 X, qint32 Y) {
    m_deferred = 0;
    const qint32 W = GDIpWidth, H = GDIpHeight;
    QImage* result = BmpRst();
    const KnockoutRegion* calc = RegionCalc();
    if (X < 0 || X >= W || Y < 0 || Y >= H)
        return;
    if (!result || result->format() != QImage::Format_ARGB32 || result->size() != QSize(W, H))
        return;
    // Without CALC nothing matches.
    if (!calc || calc->IsNull() || calc->Bounds() != QRect(0, 0, W, H))
        return;
    std::unique_ptr<uchar, FreeDeleter> visited(static_cast<uchar*>(std::calloc(size_t(W) * size_t(H), 1)));
    if (!visited)
        return;
    m_pixels = reinterpret_cast<quint32*>(result->bits());
    m_stride = result->bytesPerLine() / 4;
    m_calc = calc->Bits();
    m_calcStride = calc->BytesPerLine();
    m_visited = visited.get();
    m_w = W;
    m_h = H;
    const quint32 seed = m_pixels[Y * m_stride + X];
    m_seedR = RedOf(seed);
    m_seedG = GreenOf(seed);
    m_seedB = BlueOf(seed);
    // A whole-number difference is at most CF when it is at most CF's whole part.
    m_tolerance = CF >= 0 ? qint32(std::floor(std::min(CF, 256.0f))) : -1;
    m_tasks.assign(1, EndMarker());

    FillSpan(X, Y, 1);
    // The tasks the runs recorded, in turn; work done here may append more before the
    // marker.
    for (size_t i = 0; !IsEndMarker(m_tasks[i]); ++i) {
        const FloodFillTask t = m_tasks[i];
        qint32 k;
        switch (t.Direction) {
        case 0:
            k = t.LeftIndex;
            if (t.Step == 1)
                FillSpan(t.X - k++, t.Y + 1, 1);
            for (; k <= t.LeftCount; ++k) {
                FillSpan(t.X - k, t.Y - 1, 1);
                FillSpan(t.X - k, t.Y + 1, 1);
            }
            for (k = t.RightIndex; k <= t.RightCount; ++k) {
                FillSpan(t.X + k, t.Y - 1, 1);
                FillSpan(t.X + k, t.Y + 1, 1);
            }
            break;
        case 1:
            k = t.RightIndex;
            if (t.Step == 1)
                FillSpan(t.X + k++, t.Y + 1, 1);
            for (; k <= t.RightCount; ++k) {
                FillSpan(t.X + k, t.Y - 1, 1);
                FillSpan(t.X + k, t.Y + 1, 1);
            }
            break;
        default:
            if (t.Step == 0)
                FillSpan(t.X, t.Y - 1, 1);
            FillSpan(t.X, t.Y + 1, 1);
            break;
        }
    }
    // The buffer is the picture itself: nothing to write back.
    m_tasks.clear();
    m_tasks.shrink_to_fit();
    m_pixels = nullptr;
    m_calc = nullptr;
    m_visited = nullptr;
}

bool ClsFloodFill::Nest(qint32 x, qint32 y, int depth, const FloodFillTask& remaining) {
    // A call that would change nothing (outside, visited, not matching) is not made, so
    // it is never deferred either.
    if (x < 0 || x >= m_w || y < 0 || y >= m_h || m_visited[qsizetype(y) * m_w + x] || !Matches(x, y))
        return true;
    if (depth >= MaxNesting) {
        m_tasks.back() = remaining;
        m_tasks.push_back(EndMarker());
        ++m_deferred;
        return false;
    }
    FillSpan(x, y, depth + 1);
    return true;
}

void ClsFloodFill::FillSpan(qint32 x, qint32 y, int depth) {
    if (x < 0 || x >= m_w || y < 0 || y >= m_h)
        return;
    uchar* visited = m_visited + qsizetype(y) * m_w;
    if (visited[x] || !Matches(x, y))
        return;
    quint32* row = m_pixels + y * m_stride;
    row[x] = kErasedPixel;
    visited[x] = 1;

    // The right side first, then the left: they share only the start pixel, which a
    // left neighbour's softening writes last, as when both sides step in turn.
    qint32 rightCount = 0;
    if (x < m_w - 1) {
        for (qint32 c = x + 1;; ++c) {
            if (c == m_w - 1) {
                if (Matches(c, y))
                    row[c] = kErasedPixel;
                break;
            }
            if (visited[c])
                continue;
            if (!Matches(c, y)) {
                Soften(c, c - 1, y);
                break;
            }
            row[c] = kErasedPixel;
            visited[c] = 1;
            ++rightCount;
        }
    }
    qint32 leftCount = 0;
    for (qint32 c = x - 1; c >= 0; --c) {
        if (visited[c])
            continue;
        if (!Matches(c, y)) {
            Soften(c, c + 1, y);
            break;
        }
        row[c] = kErasedPixel;
        visited[c] = 1;
        ++leftCount;
    }

    // The rows above and below, from each filled column in turn.
    FloodFillTask remaining;
    remaining.X = x;
    remaining.Y = y;
    remaining.LeftCount = leftCount;
    remaining.RightCount = rightCount;
    if (leftCount > 0) {
        remaining.Direction = 0;
        for (qint32 k = 0; k <= leftCount; ++k) {
            remaining.LeftIndex = k;
            remaining.Step = 0;
            if (!Nest(x - k, y - 1, depth, remaining))
                return;
            remaining.Step = 1;
            if (!Nest(x - k, y + 1, depth, remaining))
                return;
        }
    }
    if (rightCount > 0) {
        remaining.Direction = 1;
        remaining.LeftIndex = 0;
        for (qint32 k = 0; k <= rightCount; ++k) {
            remaining.RightIndex = k;
            remaining.Step = 0;
            if (!Nest(x + k, y - 1, depth, remaining))
                return;
            remaining.Step = 1;
            if (!Nest(x + k, y + 1, depth, remaining))
                return;
        }
    }
    if (leftCount == 0 && rightCount == 0) {
        remaining.Direction = 3;
        remaining.Step = 0;
        if (!Nest(x, y - 1, depth, remaining))
            return;
        remaining.Step = 1;
        Nest(x, y + 1, depth, remaining);
    }
}

} // namespace qv
