#include "automation/draw/internal/MaskRegions.h"

#include <algorithm>
#include <numeric>

namespace qv::draw::internal {

namespace {

// Directions of a step along the pixel edges, clockwise on the y-down grid.
enum Direction : int { Right = 0, Down = 1, Left = 2, Up = 3 };
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// Bits of a mask byte: the pixel is set; the edge along its top was walked; the edge along
// its bottom was walked (marked on the last row only, where no pixel lies below).
constexpr uint8_t kSet = 1, kTopWalked = 2, kBottomWalked = 4;

struct Mask {
    uint8_t* bits;
    int w, h;
    bool set(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && (bits[size_t(y) * size_t(w) + size_t(x)] & kSet);
    }
    // The mark of the horizontal edge on row y (0..h) from corner x to x + 1.
    uint8_t& edgeByte(int x, int y) const { return bits[size_t(std::min(y, h - 1)) * size_t(w) + size_t(x)]; }
    static uint8_t edgeBit(int y, int h) { return y < h ? kTopWalked : kBottomWalked; }
    bool walked(int x, int y) const { return edgeByte(x, y) & edgeBit(y, h); }
    void walk(int x, int y) const { edgeByte(x, y) |= edgeBit(y, h); }
    // Whether the edge leaving corner (x, y) in direction d has a set pixel on its right
    // and a clear one on its left (walking so keeps a region's outside on the left).
    bool leaves(int x, int y, int d) const {
        switch (d) {
        case Right: return set(x, y) && !set(x, y - 1);
        case Down: return set(x - 1, y) && !set(x, y);
        case Left: return set(x - 1, y - 1) && !set(x - 1, y);
        default: return set(x, y - 1) && !set(x - 1, y - 1);
        }
    }
};

// The runs of set pixels of every row, joined into regions where runs of neighbouring
// rows share a column.
class Runs {
public:
    explicit Runs(const Mask& m) : m_rowStart(size_t(m.h) + 1, 0) {
        for (int y = 0; y < m.h; ++y) {
            m_rowStart[size_t(y)] = int(m_x0.size());
            const uint8_t* row = m.bits + size_t(y) * size_t(m.w);
            for (int x = 0; x < m.w;) {
                if (!(row[x] & kSet)) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < m.w && (row[x] & kSet)) ++x;
                m_x0.push_back(x0);
                m_x1.push_back(x);
            }
        }
        m_rowStart[size_t(m.h)] = int(m_x0.size());
        m_parent.resize(m_x0.size());
        std::iota(m_parent.begin(), m_parent.end(), 0);
        for (int y = 1; y < m.h; ++y) {
            int a = m_rowStart[size_t(y) - 1], b = m_rowStart[size_t(y)];
            const int aEnd = b, bEnd = m_rowStart[size_t(y) + 1];
            while (a < aEnd && b < bEnd) {
                if (m_x0[size_t(a)] < m_x1[size_t(b)] && m_x0[size_t(b)] < m_x1[size_t(a)]) join(a, b);
                if (m_x1[size_t(a)] < m_x1[size_t(b)]) ++a;
                else ++b;
            }
        }
    }
    size_t count() const { return m_x0.size(); }
    // The region (a run standing for it) of the set pixel (x, y).
    int regionOf(int x, int y) {
        const auto first = m_x0.begin() + m_rowStart[size_t(y)], last = m_x0.begin() + m_rowStart[size_t(y) + 1];
        return root(int(std::upper_bound(first, last, x) - m_x0.begin()) - 1);
    }

private:
    std::vector<int> m_rowStart, m_x0, m_x1, m_parent;
    int root(int i) {
        while (m_parent[size_t(i)] != i) i = m_parent[size_t(i)] = m_parent[size_t(m_parent[size_t(i)])];
        return i;
    }
    void join(int a, int b) {
        a = root(a), b = root(b);
        if (a != b) m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }
};

} // namespace

std::vector<MaskRegion> maskRegions(std::vector<uint8_t>& bits, int w, int h) {
    std::vector<MaskRegion> out;
    if (w <= 0 || h <= 0) return out;
    const Mask m{bits.data(), w, h};
    Runs runs(m);
    std::vector<int> regionIndex(runs.count(), -1);
    // Every ring has a horizontal edge: the rings start at the first horizontal edge not
    // walked yet, row by row.
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool below = m.set(x, y), above = m.set(x, y - 1);
            if (below == above || m.walked(x, y)) continue;
            const int sx = below ? x : x + 1, sd = below ? Right : Left;
            ClipperLib::Path ring;
            int cx = sx, cy = y, d = sd;
            do {
                if (d == Right) m.walk(cx, cy);
                else if (d == Left) m.walk(cx - 1, cy);
                cx += kDx[d], cy += kDy[d];
                // Turning right first keeps pixels that touch only at a corner apart.
                int next = (d + 1) & 3;
                if (!m.leaves(cx, cy, next)) {
                    next = d;
                    if (!m.leaves(cx, cy, next)) next = (d + 3) & 3;
                }
                if (next != d) ring.push_back({cx, cy});
                d = next;
            } while (cx != sx || cy != y || d != sd);

            const int region = runs.regionOf(x, below ? y : y - 1);
            int& index = regionIndex[size_t(region)];
            if (index < 0) {
                index = int(out.size());
                out.emplace_back();
            }
            MaskRegion& r = out[size_t(index)];
            if (ClipperLib::Area(ring) > 0) r.outer = std::move(ring);
            else r.holes.push_back(std::move(ring));
        }
    }
    return out;
}

} // namespace qv::draw::internal
