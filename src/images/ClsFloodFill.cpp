#include "images/ClsFloodFill.h"

#include "images/KnockoutModel.h"
#include "images/KnockoutPixels.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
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
    void operator()(void* p) const { std::free(p); }
};

// True when the eight marks from `row + at` are all set (a missing row counts as set).
template <typename Mark>
bool EightMarked(const Mark* row, qsizetype at) {
    if (!row)
        return true;
    quint64 eight;
    std::memcpy(&eight, row + at, sizeof eight);
    return eight == 0x0101010101010101ull;
}

} // namespace

QImage* ClsFloodFill::BmpRst() const {
    return m_model->BmpRst.get();
}

const KnockoutRegion* ClsFloodFill::RegionCalc() const {
    return m_model->RegionCalc.get();
}

inline bool ClsFloodFill::Matches(qsizetype x, qsizetype y) const {
    if (!m_calc[y * m_calcStride + x])
        return false;
    const quint32 p = m_pixels[y * m_stride + x];
    return (p >> 24) != 0 && std::abs(qsizetype((p >> 16) & 0xFF) - m_seedR) <= m_tolerance &&
           std::abs(qsizetype((p >> 8) & 0xFF) - m_seedG) <= m_tolerance &&
           std::abs(qsizetype(p & 0xFF) - m_seedB) <= m_tolerance;
}

void ClsFloodFill::Soften(qsizetype x, qsizetype before, qsizetype y) {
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
    std::unique_ptr<Mark, FreeDeleter> visited(static_cast<Mark*>(std::calloc(size_t(W) * size_t(H), 1)));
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
    if (x < 0 || x >= m_w || y < 0 || y >= m_h || m_visited[y * m_w + x] == Mark::Yes || !Matches(x, y))
        return true;
    return Descend(x, y, depth, remaining);
}

bool ClsFloodFill::Descend(qint32 x, qint32 y, int depth, const FloodFillTask& remaining) {
    if (depth >= MaxNesting) {
        m_tasks.back() = remaining;
        m_tasks.push_back(EndMarker());
        ++m_deferred;
        return false;
    }
    FillSpan(x, y, depth + 1);
    return true;
}

bool ClsFloodFill::FillNeighbours(qint32 x, qint32 y, qint32 count, int sign, int depth,
                                  FloodFillTask& remaining) {
    Mark* const above = y > 0 ? m_visited + (y - 1) * m_w : nullptr;
    Mark* const below = y + 1 < m_h ? m_visited + (y + 1) * m_w : nullptr;
    // A column needs a nested run in a row that exists, is not visited there and matches.
    const auto needs = [this](const Mark* marks, qsizetype column, qsizetype row) {
        return marks && marks[column] == Mark::No && Matches(column, row);
    };
    for (qint32 k = 0; k <= count;) {
        const qsizetype column = x + qsizetype(sign) * k;
        // Inside a stretch visited above and below, eight columns at a time hold nothing
        // to do. The map is read afresh each time, after whatever the nested runs marked.
        if (count - k >= 8 && (!above || above[column] == Mark::Yes) && (!below || below[column] == Mark::Yes)) {
            const qsizetype from = sign > 0 ? column : column - 7;
            if (EightMarked(above, from) && EightMarked(below, from)) {
                k += 8;
                continue;
            }
        }
        (sign > 0 ? remaining.RightIndex : remaining.LeftIndex) = k;
        if (needs(above, column, y - 1)) {
            remaining.Step = 0;
            if (!Descend(qint32(column), y - 1, depth, remaining))
                return false;
        }
        if (needs(below, column, y + 1)) {
            remaining.Step = 1;
            if (!Descend(qint32(column), y + 1, depth, remaining))
                return false;
        }
        ++k;
    }
    return true;
}

void ClsFloodFill::FillSpan(qint32 x, qint32 y, int depth) {
    if (x < 0 || x >= m_w || y < 0 || y >= m_h)
        return;
    Mark* visited = m_visited + y * m_w;
    if (visited[x] == Mark::Yes || !Matches(x, y))
        return;
    quint32* row = m_pixels + y * m_stride;
    row[x] = kErasedPixel;
    visited[x] = Mark::Yes;

    // The right side first, then the left: they share only the start pixel, which a
    // left neighbour's softening writes last, as when both sides step in turn.
    qint32 rightCount = 0;
    if (x < m_w - 1) {
        for (qsizetype c = x + 1;; ++c) {
            if (c == m_w - 1) {
                if (Matches(c, y))
                    row[c] = kErasedPixel;
                break;
            }
            if (visited[c] == Mark::Yes)
                continue;
            if (!Matches(c, y)) {
                Soften(c, c - 1, y);
                break;
            }
            row[c] = kErasedPixel;
            visited[c] = Mark::Yes;
            ++rightCount;
        }
    }
    qint32 leftCount = 0;
    for (qsizetype c = x - 1; c >= 0; --c) {
        if (visited[c] == Mark::Yes)
            continue;
        if (!Matches(c, y)) {
            Soften(c, c + 1, y);
            break;
        }
        row[c] = kErasedPixel;
        visited[c] = Mark::Yes;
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
        if (!FillNeighbours(x, y, leftCount, -1, depth, remaining))
            return;
    }
    if (rightCount > 0) {
        remaining.Direction = 1;
        remaining.LeftIndex = 0;
        if (!FillNeighbours(x, y, rightCount, +1, depth, remaining))
            return;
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
