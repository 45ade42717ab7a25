/*
 * Keeps a spatial index beside a large range of one document's shapes, so box queries and the
 * joint box avoid reading every shape. Each position of the range has its box in four parallel
 * arrays (x, y, w, h), a Bin naming the grid cells it covers, and a version. The grid is a compact
 * per-cell array built in one pass; shapes added or moved later go to per-cell extra lists, and
 * old entries are left in place and filtered at query time. Four heaps, one per side, give the
 * joint box lazily. RangeData calls added, removed and moved as its membership and boxes change,
 * and drops the index when added refuses a shape.
 */
#include "automation/draw/internal/RangeIndex.h"

#include "automation/draw/Units.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ReadAhead.h"
#include "automation/draw/internal/Search.h"

#include <algorithm>
#include <cmath>

namespace qv::draw::internal {

namespace {
// A box over more cells than this is kept in a list of its own, looked at by every query.
constexpr int64_t kMaxCells = 64;
} // namespace

RangeIndex::RangeIndex(const KeyList& positions, DocNode* doc) : m_doc(doc) {
    // With no positions this still grows the arrays to one entry, so m_bin is never empty.
    grow(positions.size() ? positions.size() - 1 : 0);
    const BoxReadAhead ahead(false);
    for (size_t pos = 0; pos < positions.size(); ++pos) {
        ahead.step(pos, positions);
        if (const ShapeNode* n = NodeKeys::find(positions[pos])) {
            setBox(pos, shapeBox(*n));
            // Only held positions get x0 = 0, which is not kGone, so rebuildGrid bins them and
            // skips the rest.
            m_bin[pos].x0 = 0; // held; binned by the grid's build
            ++m_live;
        }
    }
    rebuildGrid();
    rebuildSides();
}

void RangeIndex::grow(size_t pos) {
    if (pos < m_x.size()) return;
    const size_t n = pos + 1;
    m_x.resize(n), m_y.resize(n), m_w.resize(n), m_h.resize(n);
    m_bin.resize(n);
    m_ver.resize(n, 0);
    m_seen.resize(n, 0);
}

void RangeIndex::setBox(size_t pos, const QRectF& b) {
    m_x[pos] = b.x(), m_y[pos] = b.y(), m_w[pos] = b.width(), m_h[pos] = b.height();
}

int RangeIndex::cellX(double x) const {
    // NaN or a coordinate left of the grid gives t failing t >= 0 and lands in column 0; one past
    // the grid clamps to the last. With m_gx 0, m_cellW 10 and m_nx 4: x 25 gives 2, x 50 gives 3,
    // x -3 gives 0.
    const double t = (x - m_gx) / m_cellW;
    if (!(t >= 0)) return 0;
    return t >= m_nx ? m_nx - 1 : int(t);
}
int RangeIndex::cellY(double y) const {
    const double t = (y - m_gy) / m_cellH;
    if (!(t >= 0)) return 0;
    return t >= m_ny ? m_ny - 1 : int(t);
}

RangeIndex::Bin RangeIndex::binOf(size_t pos) const {
    const double l = m_x[pos], b = m_y[pos], r = l + m_w[pos], t = b + m_h[pos];
    Bin bin;
    // A box with an infinite or NaN side cannot be placed in cells, so it goes to the big list,
    // which every query reads.
    if (!std::isfinite(l) || !std::isfinite(b) || !std::isfinite(r) || !std::isfinite(t)) {
        bin.x0 = kBig;
        return bin;
    }
    bin = {cellX(l), cellY(b), cellX(r), cellY(t)};
    // With 64 as the limit, a box over 9 by 8 cells (72) is kept as big rather than listed 72
    // times.
    if (int64_t(bin.x1 - bin.x0 + 1) * int64_t(bin.y1 - bin.y0 + 1) > kMaxCells) bin = Bin{kBig, 0, 0, 0};
    return bin;
}

// Bins a held position into the cells (since the build) or the list of big boxes.
void RangeIndex::place(size_t pos) {
    m_bin[pos] = binOf(pos);
    const Bin& b = m_bin[pos];
    if (b.x0 == kBig) {
        m_big.push_back(uint32_t(pos));
        return;
    }
    // The built per-cell array cannot grow, so bins made after the build go to extra lists,
    // allocated one per cell on first use.
    if (m_extra.empty()) m_extra.resize(size_t(m_nx) * size_t(m_ny));
    for (int cy = b.y0; cy <= b.y1; ++cy)
        for (int cx = b.x0; cx <= b.x1; ++cx) m_extra[size_t(cy) * size_t(m_nx) + size_t(cx)].push_back(uint32_t(pos));
}

bool RangeIndex::holds(size_t pos, int cx, int cy) const {
    const Bin& b = m_bin[pos];
    // A cell may still list a position that has since moved, left or become big. This test keeps
    // only entries whose present bin covers the cell, so stale entries cost a check but never a
    // wrong hit.
    return b.x0 >= 0 && cx >= b.x0 && cx <= b.x1 && cy >= b.y0 && cy <= b.y1;
}

void RangeIndex::pushSides(size_t pos) {
    const uint32_t p = uint32_t(pos), v = m_ver[pos];
    const double l = m_x[pos], b = m_y[pos], r = l + m_w[pos], t = b + m_h[pos];
    // Left and bottom are negated so that each max-heap's top gives the smallest left and bottom
    // and the largest right and top.
    const double keys[4] = {-l, -b, r, t};
    for (int s = 0; s < 4; ++s) {
        // The version recorded with the entry lets jointBox tell it from entries pushed after a
        // later move.
        m_sides[s].push_back({keys[s], p, v});
        std::push_heap(m_sides[s].begin(), m_sides[s].end());
    }
}

void RangeIndex::rebuildSides() {
    for (auto& heap : m_sides) {
        heap.clear();
        heap.reserve(m_live);
    }
    for (size_t pos = 0; pos < m_bin.size(); ++pos) {
        // Gone positions get no heap entries; all others get one per side, heapified once at the
        // end rather than pushed one by one.
        if (m_bin[pos].x0 == kGone) continue;
        const double l = m_x[pos], b = m_y[pos], r = l + m_w[pos], t = b + m_h[pos];
        const double keys[4] = {-l, -b, r, t};
        for (int s = 0; s < 4; ++s) m_sides[s].push_back({keys[s], uint32_t(pos), m_ver[pos]});
    }
    for (auto& heap : m_sides) std::make_heap(heap.begin(), heap.end());
}

void RangeIndex::rebuildGrid() {
    // About one cell per shape, square cells over the held boxes' joint extent.
    double l = std::numeric_limits<double>::infinity(), b = l, r = -l, t = -l;
    for (size_t pos = 0; pos < m_bin.size(); ++pos) {
        if (m_bin[pos].x0 == kGone) continue;
        const double x0 = m_x[pos], y0 = m_y[pos], x1 = x0 + m_w[pos], y1 = y0 + m_h[pos];
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) continue;
        l = std::min(l, x0), b = std::min(b, y0), r = std::max(r, x1), t = std::max(t, y1);
    }
    // No finite held box leaves l > r; the grid then sits at the origin with a 1e-6 extent.
    if (!(l <= r)) l = r = b = t = 0;
    const double n = double(std::max<size_t>(m_live, 1));
    const double w = std::max(r - l, 1e-6), h = std::max(t - b, 1e-6);
    // The cell side makes about one cell per held shape. For w 100, h 25 and 4 shapes, the side is
    // sqrt(2500/4) = 25, giving 4 by 1 cells.
    const double side = std::sqrt(w * h / n);
    m_nx = int(std::clamp(std::ceil(w / side), 1.0, n));
    m_ny = int(std::clamp(std::ceil(h / side), 1.0, n));
    // A long thin extent can ask for many more cells than shapes; halving both counts keeps the
    // grid within 2n + 16 cells.
    while (double(m_nx) * double(m_ny) > 2 * n + 16) {
        m_nx = std::max(1, m_nx / 2);
        m_ny = std::max(1, m_ny / 2);
    }
    m_gx = l, m_gy = b;
    m_cellW = w / m_nx, m_cellH = h / m_ny;

    const size_t cells = size_t(m_nx) * size_t(m_ny);
    // Counts are stored one slot ahead, so the prefix sum below leaves in counts[c] the start of
    // cell c's items.
    std::vector<uint32_t> counts(cells + 1, 0);
    m_big.clear();
    m_extra.clear();
    // The extra lists and the big list are rebuilt from the bins, so every stale entry they held
    // is gone.
    m_stale = 0;
    for (size_t pos = 0; pos < m_bin.size(); ++pos) {
        if (m_bin[pos].x0 == kGone) continue;
        m_bin[pos] = binOf(pos);
        const Bin& bin = m_bin[pos];
        if (bin.x0 == kBig) {
            m_big.push_back(uint32_t(pos));
            continue;
        }
        for (int cy = bin.y0; cy <= bin.y1; ++cy)
            for (int cx = bin.x0; cx <= bin.x1; ++cx) ++counts[size_t(cy) * size_t(m_nx) + size_t(cx) + 1];
    }
    for (size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
    // The starts are copied before the fill, because the fill uses counts as write cursors and
    // moves each to the next cell's start.
    m_cellStart = counts;
    m_cellItems.assign(counts[cells], 0);
    for (size_t pos = 0; pos < m_bin.size(); ++pos) {
        const Bin& bin = m_bin[pos];
        // A negative x0 marks both gone and big positions; neither is listed in any cell.
        if (bin.x0 < 0) continue;
        for (int cy = bin.y0; cy <= bin.y1; ++cy)
            for (int cx = bin.x0; cx <= bin.x1; ++cx)
                m_cellItems[counts[size_t(cy) * size_t(m_nx) + size_t(cx)]++] = uint32_t(pos);
    }
}

bool RangeIndex::added(size_t pos, const ShapeNode& n) {
    // Returning false for a shape of another document makes RangeData drop the index; the grid
    // reads one document's unit only.
    if (n.doc != m_doc) return false;
    grow(pos);
    setBox(pos, shapeBox(n));
    ++m_live;
    place(pos);
    pushSides(pos);
    return true;
}

void RangeIndex::removed(size_t pos) {
    if (pos >= m_bin.size() || m_bin[pos].x0 == kGone) return;
    m_bin[pos].x0 = kGone;
    // Raising the version makes jointBox discard this position's heap entries. Its cell entries
    // stay and are filtered by holds.
    ++m_ver[pos];
    --m_live;
    // A rebuild waits until stale entries exceed the live count by 1024, which spreads its cost
    // over many removals.
    if (++m_stale > m_live + 1024) rebuildGrid();
}

void RangeIndex::moved(size_t pos, const ShapeNode& n) {
    if (pos >= m_bin.size() || m_bin[pos].x0 == kGone) return;
    const QRectF b = shapeBox(n);
    if (b.x() == m_x[pos] && b.y() == m_y[pos] && b.width() == m_w[pos] && b.height() == m_h[pos]) return;
    const Bin old = m_bin[pos];
    setBox(pos, b);
    ++m_ver[pos];
    pushSides(pos);
    const Bin now = binOf(pos);
    // Same cells: the cell lists are still right, and only the box arrays and heaps needed the
    // update.
    if (now.x0 == old.x0 && now.y0 == old.y0 && now.x1 == old.x1 && now.y1 == old.y1) return;
    place(pos); // the old cells' entries no longer apply
    // The old bin's cells (or its one big-list entry) now hold a stale entry each, counted toward
    // the next rebuild.
    m_stale += old.x0 == kBig ? 1 : size_t(old.x1 - old.x0 + 1) * size_t(old.y1 - old.y0 + 1);
    if (m_stale > m_live + 1024) rebuildGrid();
    // Each move pushes four entries without popping any, so the heaps are rebuilt once they grow
    // past three times the live count plus 64.
    if (m_sides[0].size() > 3 * m_live + 64) rebuildSides();
}

bool RangeIndex::jointBox(QRectF& box) {
    if (m_live == 0) return false;
    double v[4];
    for (int s = 0; s < 4; ++s) {
        auto& heap = m_sides[s];
        // Entries of shapes that left or moved since are dropped as they come up.
        while (!heap.empty() && (m_bin[heap.front().pos].x0 == kGone || m_ver[heap.front().pos] != heap.front().ver)) {
            std::pop_heap(heap.begin(), heap.end());
            heap.pop_back();
        }
        // An empty heap after the pops means that no held shape remains.
        if (heap.empty()) return false;
        v[s] = heap.front().key;
    }
    const double l = -v[0], b = -v[1], r = v[2], t = v[3];
    box = QRectF(l, b, r - l, t - b);
    return true;
}

bool RangeIndex::search(const KeyList& positions, const SearchCriteria& criteria, KeyList& out) {
    // Without a query there is no bound to use, and false tells the caller that no search was
    // made.
    if (!criteria.query) return false;
    const auto filter = criteria.query->boxFilter(MillimetresPerUnit(m_doc ? m_doc->unit : UnitMillimeter));
    const QueryBounds& q = filter->bounds();
    // Bounds that no box can meet answer with no match, and true reports the search as done.
    if (q.empty) return true;
    const BoxFilter* f = filter->useful() ? filter.get() : nullptr;

    std::vector<uint32_t> found;
    bool inOrder = !q.bounded();
    int cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
    if (!inOrder) {
        cx0 = cellX(q.xMin), cx1 = cellX(q.xMax), cy0 = cellY(q.yMin), cy1 = cellY(q.yMax);
        // A query over much of the grid reads the arrays in order instead.
        inOrder = double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1) * 8 > double(m_nx) * double(m_ny);
    }
    if (!inOrder) {
        // When the stamp wraps to 0, the seen marks are cleared so that old marks cannot equal a
        // reused stamp.
        if (++m_stamp == 0) {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            m_stamp = 1;
        }
        const auto take = [&](uint32_t pos) {
            if (m_seen[pos] == m_stamp) return;
            m_seen[pos] = m_stamp;
            found.push_back(pos);
        };
        for (uint32_t pos : m_big)
            if (m_bin[pos].x0 == kBig) take(pos);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const size_t c = size_t(cy) * size_t(m_nx) + size_t(cx);
                for (uint32_t at = m_cellStart[c]; at < m_cellStart[c + 1]; ++at)
                    if (holds(m_cellItems[at], cx, cy)) take(m_cellItems[at]);
                if (!m_extra.empty())
                    for (uint32_t pos : m_extra[c])
                        if (holds(pos, cx, cy)) take(pos);
            }
        // Cells yield positions out of order and a cell walk lists each once; sorting gives the
        // same range order as the in-order path.
        std::sort(found.begin(), found.end());
    }

    // With no type, id or name asked, the query alone decides a match.
    const bool queryOnly = criteria.type == 0 && criteria.staticId == 0 && criteria.name.isEmpty();
    Walker walker(criteria, out);
    const auto visit = [&](size_t pos) {
        const double l = m_x[pos], b = m_y[pos], r = l + m_w[pos], t = b + m_h[pos];
        const bool meets = q.meets(l, b, r, t);
        const ShapeNode* node = NodeKeys::find(positions[pos]);
        if (!node) return;
        const BoxValues v{{l, r, t, b, l + m_w[pos] / 2, b + m_h[pos] / 2, m_w[pos], m_h[pos]}};
        if (criteria.recursive) {
            // A group's members lie inside its box: a group that misses the bounds holds no
            // match. A table's cell texts may stand out of it: it is always entered.
            if (!meets && (node->children.empty() || node->isGroupLike())) return;
            walker.visit(node, &v);
            return;
        }
        if (!meets) return;
        const BoxFilter::Verdict verdict = f ? f->decide(v) : BoxFilter::Maybe;
        if (verdict == BoxFilter::No) return;
        // Only the query asks and the box values accept: a match without running the tree.
        if (verdict == BoxFilter::Yes && queryOnly && node->alive) {
            out.push_back(node->key);
            return;
        }
        walker.visit(node, &v);
    };
    const BoxFilter::Conjunction* conj = f ? f->conjunction() : nullptr;
    // This path applies only when the box conjunction is the whole query and every match is
    // wanted.
    if (inOrder && conj && !conj->rest && queryOnly && !criteria.recursive && !criteria.firstOnly) {
        // A plain box query: the arrays alone decide, exactly as the tree would.
        std::vector<uint32_t> rows;
        if (BoxFilter::selectRows(*conj, m_x.data(), m_y.data(), m_w.data(), m_h.data(), m_bin.size(), false, rows)) {
            // The range caught up with its documents before the search: a held position is a
            // live shape.
            out.reserve(out.size() + rows.size());
            for (uint32_t pos : rows)
                if (m_bin[pos].x0 != kGone && positions[pos]) out.push_back(positions[pos]);
            return true;
        }
    }
    // A search that enters groups reads their members' boxes too.
    const BoxReadAhead ahead(criteria.recursive);
    if (inOrder) {
        // A box that covers much of the range meets most of it: the answer grows to about
        // that size (a query about kinds alone may meet nothing).
        if (q.bounded() && !criteria.firstOnly) out.reserve(out.size() + m_live);
        for (size_t pos = 0; pos < m_bin.size() && !walker.done(); ++pos)
            if (m_bin[pos].x0 != kGone) {
                ahead.step(pos, positions);
                visit(pos);
            }
    } else {
        for (size_t i = 0; i < found.size() && !walker.done(); ++i) {
            // On the cell path the read-ahead indexes the sorted found list, mapping each entry
            // through its position to its node.
            ahead.step(i, found.size(), [&](size_t j) { return NodeKeys::find(positions[found[j]]); });
            visit(found[i]);
        }
    }
    return true;
}

} // namespace qv::draw::internal
