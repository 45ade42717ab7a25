#include "automation/draw/internal/RangeIndex.h"

#include "automation/draw/Units.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/QueryNodes.h"
#include "automation/draw/internal/RangeData.h"
#include "automation/draw/internal/Search.h"

#include <algorithm>
#include <cmath>

namespace qv::draw::internal {

namespace {

// Ranges below this size are scanned: a grid would not pay for itself.
constexpr size_t kIndexFrom = 256;

quint64 g_geometryEpoch = 1;

struct Entry {
    ShapeNode* node; // compared by address until it is known to be a member still
    double left, bottom, right, top;
};

} // namespace

quint64 geometryEpoch() { return g_geometryEpoch; }
void bumpGeometryEpoch() { ++g_geometryEpoch; }

struct RangeIndex {
    quint64 geometry = 0, deaths = 0, adds = 0;
    DocNode* doc = nullptr;
    std::vector<Entry> entries; // in the range's order when built
    // The grid: cell (cx, cy) lists the entries whose box meets it (CSR layout).
    double x0 = 0, y0 = 0, cellW = 1, cellH = 1;
    int nx = 1, ny = 1;
    std::vector<int> cellStart, cellItems;
    std::vector<quint32> seen;
    quint32 stamp = 0;
    // Entries by each side, outermost first, and how far the outermost still-held one lies.
    std::vector<int> byLeft, byRight, byTop, byBottom;
    size_t atLeft = 0, atRight = 0, atTop = 0, atBottom = 0;

    bool validFor(const RangeData& r) const {
        return geometry == g_geometryEpoch && deaths == deathEpoch() && adds == r.addSerial;
    }
    int cellX(double x) const { return std::clamp(int(std::floor((x - x0) / cellW)), 0, nx - 1); }
    int cellY(double y) const { return std::clamp(int(std::floor((y - y0) / cellH)), 0, ny - 1); }
};

namespace {

bool held(const RangeData& r, const Entry& e) { return r.members.contains(e.node) && e.node->alive; }

// Builds the grid of the range; null when the range is small or spans documents.
std::shared_ptr<RangeIndex> build(RangeData& r) {
    r.purge();
    if (r.items.size() < kIndexFrom) return nullptr;
    auto ix = std::make_shared<RangeIndex>();
    ix->geometry = g_geometryEpoch;
    ix->deaths = deathEpoch();
    ix->adds = r.addSerial;
    ix->entries.reserve(r.items.size());
    double l = std::numeric_limits<double>::infinity(), b = l, rt = -l, t = -l;
    for (const auto& p : r.items) {
        if (!ix->doc) ix->doc = p->doc;
        if (p->doc != ix->doc) return nullptr;
        const QRectF& box = shapeBox(*p);
        ix->entries.push_back({p.get(), box.left(), box.top(), box.right(), box.bottom()});
        l = std::min(l, box.left()), b = std::min(b, box.top());
        rt = std::max(rt, box.right()), t = std::max(t, box.bottom());
    }
    const int n = int(ix->entries.size());
    // About one cell per shape, square cells over the joint box.
    const double w = std::max(rt - l, 1e-6), h = std::max(t - b, 1e-6);
    const double side = std::sqrt(w * h / n);
    ix->nx = std::clamp(int(std::ceil(w / side)), 1, 4 * n);
    ix->ny = std::clamp(int(std::ceil(h / side)), 1, 4 * n);
    ix->x0 = l, ix->y0 = b;
    ix->cellW = w / ix->nx, ix->cellH = h / ix->ny;
    const size_t cells = size_t(ix->nx) * size_t(ix->ny);
    std::vector<int> counts(cells + 1, 0);
    const auto forCells = [&](const Entry& e, auto fn) {
        const int cx0 = ix->cellX(e.left), cx1 = ix->cellX(e.right);
        const int cy0 = ix->cellY(e.bottom), cy1 = ix->cellY(e.top);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) fn(size_t(cy) * size_t(ix->nx) + size_t(cx));
    };
    for (const Entry& e : ix->entries) forCells(e, [&](size_t c) { ++counts[c + 1]; });
    for (size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
    ix->cellStart = counts;
    ix->cellItems.resize(size_t(counts[cells]));
    for (int i = 0; i < n; ++i) forCells(ix->entries[size_t(i)], [&](size_t c) { ix->cellItems[size_t(counts[c]++)] = i; });
    ix->seen.assign(size_t(n), 0);

    const auto order = [&](auto key) {
        std::vector<int> ids(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) ids[size_t(i)] = i;
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int c) { return key(ix->entries[size_t(a)]) < key(ix->entries[size_t(c)]); });
        return ids;
    };
    ix->byLeft = order([](const Entry& e) { return e.left; });
    ix->byRight = order([](const Entry& e) { return -e.right; });
    ix->byBottom = order([](const Entry& e) { return e.bottom; });
    ix->byTop = order([](const Entry& e) { return -e.top; });
    return ix;
}

RangeIndex* current(RangeData& r, bool mayBuild) {
    if (r.index && r.index->validFor(r)) return r.index.get();
    r.index.reset();
    if (!mayBuild) return nullptr;
    r.index = build(r);
    return r.index.get();
}

// The first entry along `ids` from `at` that the range still holds; moves `at` there for
// good, since a range under a valid grid only loses shapes.
const Entry* outermost(const RangeData& r, RangeIndex& ix, const std::vector<int>& ids, size_t& at) {
    while (at < ids.size() && !held(r, ix.entries[size_t(ids[at])])) ++at;
    return at < ids.size() ? &ix.entries[size_t(ids[at])] : nullptr;
}

// The joint box of the shapes the range still holds; false when it holds none.
bool jointBox(const RangeData& range, RangeIndex& ix, QRectF& box) {
    const Entry* l = outermost(range, ix, ix.byLeft, ix.atLeft);
    if (!l) return false;
    const Entry* r = outermost(range, ix, ix.byRight, ix.atRight);
    const Entry* b = outermost(range, ix, ix.byBottom, ix.atBottom);
    const Entry* t = outermost(range, ix, ix.byTop, ix.atTop);
    box = QRectF(l->left, b->bottom, r->right - l->left, t->top - b->bottom);
    return true;
}

} // namespace

bool indexedSearch(RangeData& range, const SearchCriteria& criteria, ShapeList& out) {
    if (criteria.recursive || !criteria.query || range.items.size() < kIndexFrom) return false;
    RangeIndex* ix = current(range, true);
    if (!ix) return false;
    // The bounds are exact, in millimetres as the grid.
    const QueryBounds q = criteria.query->boxFilter(MillimetresPerUnit(ix->doc ? ix->doc->unit : 3))->bounds();
    if (!q.bounded()) return false;
    if (q.empty) return true;
    const double qx0 = q.xMin, qx1 = q.xMax, qy0 = q.yMin, qy1 = q.yMax;
    QRectF joint;
    if (!jointBox(range, *ix, joint)) return true; // holds nothing any more
    if (qx0 > joint.right() || qx1 < joint.left() || qy0 > joint.bottom() || qy1 < joint.top()) return true;
    const int cx0 = ix->cellX(std::max(qx0, joint.left())), cx1 = ix->cellX(std::min(qx1, joint.right()));
    const int cy0 = ix->cellY(std::max(qy0, joint.top())), cy1 = ix->cellY(std::min(qy1, joint.bottom()));
    if (++ix->stamp == 0) {
        std::fill(ix->seen.begin(), ix->seen.end(), 0);
        ix->stamp = 1;
    }
    std::vector<int> found;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t c = size_t(cy) * size_t(ix->nx) + size_t(cx);
            for (int at = ix->cellStart[c]; at < ix->cellStart[c + 1]; ++at) {
                const int id = ix->cellItems[size_t(at)];
                if (ix->seen[size_t(id)] == ix->stamp) continue;
                ix->seen[size_t(id)] = ix->stamp;
                const Entry& e = ix->entries[size_t(id)];
                if (e.right < qx0 || e.left > qx1 || e.top < qy0 || e.bottom > qy1) continue;
                if (held(range, e)) found.push_back(id);
            }
        }
    std::sort(found.begin(), found.end());
    // The search itself decides each candidate, in the range's order.
    ShapeList candidates;
    candidates.reserve(found.size());
    for (int id : found) candidates.push_back(ix->entries[size_t(id)].node->shared_from_this());
    search(candidates, criteria, out);
    return true;
}

bool indexedBox(RangeData& range, QRectF& box) {
    RangeIndex* ix = current(range, false);
    if (!ix) return false;
    if (!jointBox(range, *ix, box)) box = QRectF();
    return true;
}

DocNode* indexedDocument(RangeData& range) {
    RangeIndex* ix = current(range, false);
    return ix ? ix->doc : nullptr;
}

} // namespace qv::draw::internal
