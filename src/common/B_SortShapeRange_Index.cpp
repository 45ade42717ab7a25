#include "common/B_SortShapeRange_Index.h"

#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Keys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLowest = std::numeric_limits<double>::lowest();

// Memory of an index is handed to the next one built on the same thread. Reading a large
// range into fresh memory costs the system a page fault and a cleared page for every few
// hundred shapes (more than reading the shapes), and an index lives for one reading.
template <class T> class Spare {
public:
    // A vector of n elements, unset when taken from the spare ones.
    static std::vector<T> take(size_t n) {
        if (std::vector<std::vector<T>>* free = list()) {
            // The smallest that fits: a large one stays for the large range read next.
            auto best = free->end();
            for (auto it = free->begin(); it != free->end(); ++it)
                if (it->capacity() >= n && (best == free->end() || it->capacity() < best->capacity())) best = it;
            if (best != free->end()) {
                std::vector<T> v = std::move(*best);
                free->erase(best);
                v.resize(n);
                return v;
            }
        }
        return std::vector<T>(n);
    }
    static void give(std::vector<T>& v) {
        std::vector<std::vector<T>>* free = list();
        // A few, and none of a range far larger than engines read at once.
        if (!free || v.capacity() == 0 || v.capacity() * sizeof(T) > kLargest) return;
        if (free->size() >= kKept) {
            // The largest are kept: after small ranges were read, a large one would else
            // take fresh memory (a page fault for every few pages) at every reading.
            const auto smallest = std::min_element(free->begin(), free->end(), [](const auto& a, const auto& b) {
                return a.capacity() < b.capacity();
            });
            if (smallest->capacity() >= v.capacity()) return;
            free->erase(smallest);
        }
        v.clear();
        free->push_back(std::move(v));
        v = {};
    }

private:
    static constexpr size_t kKept = 4;
    static constexpr size_t kLargest = size_t(1) << 24;
    // Indexes kept by a thread (GetFirstShapeInOrder's) may go after the spare ones when
    // the thread ends: from then on their memory simply goes back to the system.
    struct List {
        std::vector<std::vector<T>> free;
        ~List() { gone() = true; }
    };
    static bool& gone() {
        thread_local bool g = false;
        return g;
    }
    static std::vector<std::vector<T>>* list() {
        if (gone()) return nullptr;
        thread_local List l;
        return &l.free;
    }
};

// Sorts by the first member in linear time, in memory an index hands on.
void radixSort(std::vector<std::pair<quint64, int>>& items) {
    if (items.size() < 2) return;
    std::vector<std::pair<quint64, int>> other = Spare<std::pair<quint64, int>>::take(items.size());
    RadixSortByKey(items, other);
    Spare<std::pair<quint64, int>>::give(other);
}

double scaleOf(double a, double b) { return std::max({1.0, std::abs(a), std::abs(b)}); }

// The band below a threshold c where atLeast may answer anything but No.
double lowBound(double c) { return c - 4e-9 * std::max(1.0, std::abs(c)); }
} // namespace

void ReadingOrderIndex::setSides(Points& p, qint32 order) {
    if (order < 0 || order > 7) throw std::out_of_range("阅读顺序" + std::to_string(order) + "不在0到7之间");
    const ReadingSides& s = ReadingOrderSides(order);
    p.order = order;
    p.sideA = s.a, p.sideB = s.b, p.signA = s.sa, p.signB = s.sb;
}

std::shared_ptr<const ReadingOrderIndex::Points> ReadingOrderIndex::read(const QList<Shape>& shapes, qint32 order) {
    auto p = std::make_shared<Points>();
    setSides(*p, order);
    const qsizetype n = shapes.size();
    std::vector<double> box = Spare<double>::take(size_t(n) * 4);
    std::vector<quint64> keys = Spare<quint64>::take(size_t(n));
    const void* lastDoc = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const Shape& sh = shapes[i];
        double* b = &box[size_t(i) * 4];
        b[0] = sh.LeftX(), b[1] = sh.TopY(), b[2] = sh.RightX(), b[3] = sh.BottomY();
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(b[k])) p->usable = false;
        keys[size_t(i)] = ShapeRange::keyOf(sh);
        // The query reads each shape in its own document's unit, the range's edges in its
        // first shape's: one unit for all, or the values would not compare.
        const draw::Document doc = sh.Document();
        if (doc.node().get() == lastDoc) continue;
        lastDoc = doc.node().get();
        const auto known = [&](const std::weak_ptr<draw::internal::DocNode>& d) { return d.lock() == doc.node(); };
        if (std::none_of(p->docs.begin(), p->docs.end(), known)) p->docs.push_back(doc.node());
        const int u = doc.Unit();
        if (p->unit < 0) p->unit = u;
        else if (u != p->unit) p->usable = false;
    }
    if (p->usable) sortRead(*p, box, keys);
    Spare<double>::give(box);
    Spare<quint64>::give(keys);
    return p;
}

void ReadingOrderIndex::sortRead(Points& p, const std::vector<double>& box, const std::vector<quint64>& keys) {
    const size_t n = keys.size();
    // Outermost first; the order among equal sides does not matter (every answer is
    // checked exactly, and ties go by the range's order).
    std::vector<std::pair<quint64, int>> keyed = Spare<std::pair<quint64, int>>::take(n);
    for (size_t i = 0; i < n; ++i) keyed[i] = {AscendingBits(-p.signA * box[i * 4 + size_t(p.sideA)]), int(i)};
    radixSort(keyed);
    p.u = Spare<double>::take(n);
    p.v = Spare<double>::take(n);
    p.box = Spare<double>::take(n * 4);
    p.key = Spare<quint64>::take(n);
    p.input = Spare<int>::take(n);
    p.sorted = Spare<int>::take(n);
    for (size_t k = 0; k < n; ++k) {
        const int i = keyed[k].second;
        const double* b = &box[size_t(i) * 4];
        std::copy(b, b + 4, &p.box[k * 4]);
        p.u[k] = p.signA * b[p.sideA];
        p.v[k] = p.signB * b[p.sideB];
        p.key[k] = keys[size_t(i)];
        p.input[k] = i;
        p.sorted[size_t(i)] = int(k);
    }
    Spare<std::pair<quint64, int>>::give(keyed);
}

ReadingOrderIndex::Points::~Points() {
    Spare<double>::give(u);
    Spare<double>::give(v);
    Spare<double>::give(box);
    Spare<quint64>::give(key);
    Spare<int>::give(input);
    Spare<int>::give(sorted);
}

ReadingOrderIndex::ReadingOrderIndex(std::shared_ptr<const Points> points, bool held)
    : m_p(std::move(points)), m_order(m_p->order), m_sideA(m_p->sideA), m_sideB(m_p->sideB), m_signA(m_p->signA),
      m_signB(m_p->signB), m_u(m_p->u), m_v(m_p->v), m_box(m_p->box), m_key(m_p->key) {
    const size_t n = m_u.size();
    while (m_leaves < n) m_leaves *= 2;
    m_held = Spare<uint8_t>::take(n);
    std::fill(m_held.begin(), m_held.end(), held ? 1 : 0);
    m_tree = Spare<double>::take(2 * m_leaves);
    std::fill(m_tree.begin(), m_tree.end(), -kInf);
    if (held && n) {
        std::copy(m_v.begin(), m_v.end(), m_tree.begin() + std::ptrdiff_t(m_leaves));
        for (size_t k = m_leaves - 1; k >= 1; --k) m_tree[k] = std::max(m_tree[2 * k], m_tree[2 * k + 1]);
    }
}

ReadingOrderIndex::~ReadingOrderIndex() {
    Spare<uint8_t>::give(m_held);
    Spare<double>::give(m_tree);
}

ReadingOrderIndex::ReadingOrderIndex(const QList<Shape>& shapes, qint32 order, bool held)
    : ReadingOrderIndex(read(shapes, order), held) {}

ReadingOrderIndex::ReadingOrderIndex(const std::vector<double>& box, const std::vector<quint64>& keys,
                                     const QList<draw::Document>& docs, qint32 order, bool held)
    : ReadingOrderIndex(
          [&] {
              auto p = std::make_shared<Points>();
              setSides(*p, order);
              for (const draw::Document& d : docs) p->docs.push_back(d.node());
              p->unit = docs.isEmpty() ? -1 : docs.front().Unit();
              sortRead(*p, box, keys);
              return std::shared_ptr<const Points>(std::move(p));
          }(),
          held) {}

ReadingOrderIndex::ReadingOrderIndex(const ReadingOrderIndex& sameShapes, bool held)
    : ReadingOrderIndex(sameShapes.m_p, held) {}

bool ReadingOrderIndex::sameUnit() const {
    // A document that is gone has no shape left in any range.
    for (const auto& d : m_p->docs)
        if (const auto doc = d.lock(); doc && draw::Document(doc).Unit() != m_p->unit) return false;
    return true;
}

int ReadingOrderIndex::placeOf(quint64 key) const {
    if (!m_p->placed) {
        m_p->place.reserve(qsizetype(m_key.size()));
        for (size_t k = 0; k < m_key.size(); ++k) m_p->place.insert(m_key[k], int(k));
        m_p->placed = true;
    }
    return m_p->place.value(key, -1);
}

Shape ReadingOrderIndex::shapeAt(int i) const { return ShapeRange::shapeOfKey(m_key[size_t(i)]); }

void ReadingOrderIndex::setLeaf(int i, double value) {
    size_t k = m_leaves + size_t(i);
    m_tree[k] = value;
    // Up while the greatest value below a node changes.
    for (k /= 2; k >= 1; k /= 2) {
        const double m = std::max(m_tree[2 * k], m_tree[2 * k + 1]);
        if (m_tree[k] == m) break;
        m_tree[k] = m;
    }
}

void ReadingOrderIndex::hold(const Shape& s) {
    unwind();
    const int i = placeOf(ShapeRange::keyOf(s));
    if (i < 0 || m_held[size_t(i)]) return;
    m_held[size_t(i)] = 1;
    m_front = std::min(m_front, i);
    setLeaf(i, m_v[size_t(i)]);
}

void ReadingOrderIndex::release(const Shape& s) {
    unwind();
    const int i = placeOf(ShapeRange::keyOf(s));
    if (i < 0 || !m_held[size_t(i)]) return;
    m_held[size_t(i)] = 0;
    setLeaf(i, -kInf);
}

void ReadingOrderIndex::releasePlace(int place) {
    unwind();
    if (place < 0 || size_t(place) >= m_p->sorted.size()) return;
    const int i = m_p->sorted[size_t(place)];
    if (!m_held[size_t(i)]) return;
    m_held[size_t(i)] = 0;
    setLeaf(i, -kInf);
}

bool ReadingOrderIndex::releaseLastAnswer() {
    if (m_last >= 0 && m_lastAhead) {
        // Taken out of the tree already, while the answers after it were read; the last
        // one read ahead when the range ran short of more is taken out now.
        m_lastAhead = false;
        if (m_held[size_t(m_last)]) {
            m_held[size_t(m_last)] = 0;
            setLeaf(m_last, -kInf);
        }
        m_released = std::exchange(m_last, -1);
        return true;
    }
    if (m_last < 0 || !m_held[size_t(m_last)]) return false;
    m_held[size_t(m_last)] = 0;
    setLeaf(m_last, -kInf);
    m_released = m_last;
    m_last = -1;
    return true;
}

int ReadingOrderIndex::firstAtLeast(int from, int to, double threshold) const {
    // The next match is most often a few places on: the leaves lie side by side.
    const double* leaf = &m_tree[m_leaves];
    const int near = std::min(to, from + 16);
    for (int i = from; i < near; ++i)
        if (leaf[i] >= threshold) return i;
    if (near >= to) return -1;
    if (leaf[near] >= threshold) return near;
    // Up from the leaf until a subtree to the right holds a value high enough (none that
    // starts at or after `to`), then down to its first such leaf: the next match costs the
    // log of its distance, not of n.
    size_t k = m_leaves + size_t(near);
    int level = 0;
    for (;;) {
        while (k & 1) k >>= 1, ++level; // a right child: its parent's right neighbour is next
        if (k == 0) return -1;
        ++k;
        if ((k << level) - m_leaves >= size_t(to)) return -1;
        if (m_tree[k] >= threshold) break;
    }
    while (k < m_leaves) {
        k *= 2;
        if (m_tree[k] < threshold) ++k;
    }
    const int i = int(k - m_leaves);
    return i < to ? i : -1;
}

double ReadingOrderIndex::maxOf(int from, int to) const {
    double m = -kInf;
    size_t lo = m_leaves + size_t(from), hi = m_leaves + size_t(to);
    while (lo < hi) {
        if (lo & 1) m = std::max(m, m_tree[lo++]);
        if (hi & 1) m = std::max(m, m_tree[--hi]);
        lo /= 2, hi /= 2;
    }
    return m;
}

int ReadingOrderIndex::countFrom(double uLow, int hint) const {
    const auto below = [&](double u) { return u >= uLow; };
    if (hint < 0 || size_t(hint) >= m_u.size() || m_u[size_t(hint)] < uLow)
        return int(std::partition_point(m_u.begin(), m_u.end(), below) - m_u.begin());
    // The boundary lies a little after the hint (a row, not the whole range): gallop.
    size_t lo = size_t(hint), step = 1;
    while (lo + step < m_u.size() && m_u[lo + step] >= uLow) lo += step, step *= 2;
    const auto end = m_u.begin() + std::ptrdiff_t(std::min(m_u.size(), lo + step));
    return int(std::partition_point(m_u.begin() + std::ptrdiff_t(lo), end, below) - m_u.begin());
}

// x >= c as a query compares a box value x with the number c written into it: equal
// values and values within a fraction of the fuzzy margin pass, values well below fail;
// the thin band between is the host's to decide (its margin is relative, its numbers are
// written with 15 digits).
ReadingOrderIndex::Tri ReadingOrderIndex::atLeast(double x, double c) {
    if (x >= c - 0.5e-9 * std::max(1.0, std::abs(c))) return Tri::Yes;
    if (x < c - 3e-9 * scaleOf(x, c)) return Tri::No;
    return Tri::Unsure;
}

// (x - e).abs <= 0.01 as the edge query compares.
ReadingOrderIndex::Tri ReadingOrderIndex::nearEdge(double x, double e) {
    const double d = std::abs(x - e), err = 1e-14 * scaleOf(x, e);
    if (d <= 0.01 + 1e-9 - err) return Tri::Yes;
    if (d > 0.01 + 1e-9 + err) return Tri::No;
    return Tri::Unsure;
}

bool ReadingOrderIndex::hostHolds(int i, const QString& query) const {
    return ShapeRange({shapeAt(i)}).FindShapes(draw::FindArgs{.Query = query}).Count() == 1;
}

QString ReadingOrderIndex::stepQuery(const Step& s, double tolerance) const {
    const double* b = &m_box[size_t(s.seed) * 4];
    return ReadingOrderQuery(m_order, b[0], b[1], b[2], b[3], tolerance);
}

QString ReadingOrderIndex::sideQuery(int side, double at) const {
    static const char16_t* const heads[] = {u"(@left.value-", u"(@top.value-", u"(@right.value-",
                                            u"(@bottom.value-"};
    return QString::fromUtf16(heads[side]) + QueryNumberText(at) + u").abs<=0.01"_s;
}

void ReadingOrderIndex::putBack(std::vector<int>& places, size_t from) {
    for (size_t k = from; k < places.size(); ++k)
        if (const int i = places[k]; m_held[size_t(i)]) setLeaf(i, m_v[size_t(i)]);
    places.resize(from);
}

void ReadingOrderIndex::settle() {
    if (!m_suspended) return;
    m_suspended = false;
    putBack(m_call.out);
}

void ReadingOrderIndex::exclude(Call& c, int i) {
    if (m_tree[m_leaves + size_t(i)] == -kInf) return;
    setLeaf(i, -kInf);
    c.out.push_back(i);
}

// Whether the place holds a shape of what is left of the range after the call's steps.
bool ReadingOrderIndex::member(Call& c, int i) {
    if (!m_held[size_t(i)]) return false;
    if (!m_exact && std::find(c.inRange.begin(), c.inRange.end(), i) == c.inRange.end()) {
        if (!c.range->containsKey(m_key[size_t(i)])) {
            m_held[size_t(i)] = 0;
            setLeaf(i, -kInf);
            return false;
        }
        if (c.inRange.size() < 32) c.inRange.push_back(i);
    }
    for (const Step& s : c.steps) {
        const Tri a = atLeast(m_u[size_t(i)], s.U), b = atLeast(m_v[size_t(i)], s.V);
        if (a == Tri::No || b == Tri::No) return false;
        if ((a == Tri::Unsure || b == Tri::Unsure) && !hostHolds(i, stepQuery(s, c.tolerance))) return false;
    }
    return true;
}

// The first member at or after place from; places found not to be members are left out
// for the rest of the call (what is left only shrinks).
int ReadingOrderIndex::nextMember(Call& c, int from) {
    for (int i = firstAtLeast(from, c.uEnd, c.vLow); i >= 0; i = firstAtLeast(i + 1, c.uEnd, c.vLow)) {
        if (member(c, i)) return i;
        exclude(c, i);
    }
    return -1;
}

bool ReadingOrderIndex::onFirstEdge(int i, double e1) {
    switch (nearEdge(m_u[size_t(i)], e1)) {
    case Tri::Yes: return true;
    case Tri::No: return false;
    default: return hostHolds(i, sideQuery(m_sideA, m_signA * e1));
    }
}

bool ReadingOrderIndex::onSecondEdge(int i, double e2) {
    switch (nearEdge(m_v[size_t(i)], e2)) {
    case Tri::Yes: return true;
    case Tri::No: return false;
    default: return hostHolds(i, sideQuery(m_sideB, m_signB * e2));
    }
}

Shape ReadingOrderIndex::first(const ShapeRange& range, double tolerance) {
    return first(range, range.Count(), tolerance);
}

Shape ReadingOrderIndex::first(const ShapeRange& range, int count, double tolerance) {
    const int i = answer(range, count, tolerance);
    if (i == kRangeOwn) return range.Shapes(1);
    return i < 0 ? Shape() : shapeAt(i);
}

int ReadingOrderIndex::firstPlace(const ShapeRange& range, int count, double tolerance) {
    const int i = answer(range, count, tolerance);
    if (i == kRangeOwn) {
        const int own = placeOf(ShapeRange::keyOf(range.Shapes(1)));
        return own < 0 ? -1 : m_p->input[size_t(own)];
    }
    return i < 0 ? -1 : m_p->input[size_t(i)];
}

int ReadingOrderIndex::answer(const ShapeRange& range, int count, double tolerance) {
    const int released = std::exchange(m_released, -1);
    Call& c = m_call;
    // Only the last answer left since the last call, and the range holds exactly what is
    // held (and what was taken out ahead): the answers read ahead are the next ones, and
    // the narrowing goes on from where it stopped.
    const bool resume = m_suspended && m_exact && released >= 0 && c.tolerance == tolerance;
    if (!resume) unwind();
    m_last = -1;
    if (count <= 1) {
        unwind();
        if (count == 0) return -1;
        if (range.Count() == 1) return kRangeOwn;
        // The range as it was: the one shape left is the one held.
        const auto held = std::find(m_held.begin(), m_held.end(), 1);
        return held == m_held.end() ? -1 : int(held - m_held.begin());
    }
    c.range = &range;
    c.tolerance = tolerance;
    int place;
    if (!m_ahead.empty()) {
        place = m_ahead.front();
        m_ahead.pop_front();
        m_lastAhead = true;
    } else {
        place = next(c, resume ? released : -1);
    }
    m_last = place;
    if (!m_exact) {
        putBack(c.out);
        m_suspended = false;
        return place;
    }
    m_suspended = true;
    // The caller most often takes the answer out and asks again: the next answers are read
    // now, as if it had, and their shapes are brought near while the caller works.
    const int ahead = std::min(kAhead, count - 2);
    while (int(m_ahead.size()) < ahead) {
        const int last = m_ahead.empty() ? place : m_ahead.back();
        if (last == place) m_lastAhead = true;
        m_held[size_t(last)] = 0;
        setLeaf(last, -kInf);
        const int i = next(c, last);
        m_ahead.push_back(i);
        ShapeRange::prefetchKey(m_key[size_t(i)], false);
    }
    if (!m_ahead.empty()) ShapeRange::prefetchKey(m_key[size_t(m_ahead.front())], true);
    return place;
}

void ReadingOrderIndex::unwind() {
    const auto back = [&](int i) {
        m_held[size_t(i)] = 1;
        m_front = std::min(m_front, i);
        setLeaf(i, m_v[size_t(i)]);
    };
    if (m_lastAhead && m_last >= 0) back(m_last);
    m_lastAhead = false;
    for (int i : m_ahead) back(i);
    m_ahead.clear();
    settle();
}

int ReadingOrderIndex::next(Call& c, int released) {
    const ShapeRange& range = *c.range;
    const double tolerance = c.tolerance;
    c.offEdge.clear(), c.inRange.clear(), c.corner.clear();
    int outer = -1;
    try {
        if (released >= 0) {
            // A level the released answer lay beyond the edge of kept its edge, corner and
            // seed; what it left lost that answer only. The first level the answer lay on
            // the edge of is narrowed again, from what the levels before it left.
            size_t r = 0;
            while (r + 1 < c.levels.size() && released >= c.levels[r].band) ++r;
            const Level& level = c.levels[r];
            putBack(c.out, level.outMark);
            c.steps.resize(r);
            c.uEnd = level.uEnd, c.vLow = level.vLow;
            c.levels.resize(r + 1);
            c.levels[r].band = std::numeric_limits<int>::max();
            outer = nextMember(c, level.start);
            if (outer < 0) {
                // Only the answer was left after the last step: its seed comes now.
                if (r == 0) throw std::runtime_error("没有对象位于范围的边上");
                return c.steps[r - 1].seed;
            }
        } else {
            c.uEnd = int(m_u.size());
            c.vLow = kLowest;
            putBack(c.out);
            c.steps.clear(), c.levels.clear();
            // Places before the first held one stay empty until a shape is held again.
            while (size_t(m_front) < m_held.size() && !m_held[size_t(m_front)]) ++m_front;
            c.levels.push_back({m_front, std::numeric_limits<int>::max(), c.uEnd, c.vLow, 0});
            outer = nextMember(c, m_front);
        }
        for (;;) {
            // The range's edge: the outermost u of what is left (no place before it is left:
            // places before an edge shape fail a step's test, or were that step's seed).
            if (outer < 0) throw std::runtime_error("没有对象位于范围的边上");
            const double e1 = m_u[size_t(outer)];
            // The shapes on that edge, and their outermost v.
            const int band = std::min(c.uEnd, countFrom(e1 - 0.01 - 2e-9 - 1e-13 * scaleOf(e1, 0), outer));
            c.levels.back().band = band;
            double e2 = -kInf;
            // Alone on its edge (nothing after it within the band): it is the corner.
            int seed = band == outer + 1 ? outer : -1;
            if (seed >= 0) e2 = m_v[size_t(outer)];
            for (; seed < 0;) {
                const double m = maxOf(outer, band);
                if (m < c.vLow) break;
                const int i = firstAtLeast(outer, band, m);
                if (member(c, i) && onFirstEdge(i, e1)) {
                    e2 = m_v[size_t(i)];
                    break;
                }
                setLeaf(i, -kInf);
                c.offEdge.push_back(i);
            }
            putBack(c.offEdge);
            if (e2 == -kInf) throw std::runtime_error("没有对象位于范围的边上");
            // The seed: of the shapes on both edges, the first in the range's order.
            std::vector<int>& corner = c.corner;
            corner.clear();
            if (seed < 0) {
                const double low = std::max(c.vLow, e2 - 0.01 - 2e-9 - 1e-13 * scaleOf(e2, 0));
                for (int i = firstAtLeast(outer, band, low); i >= 0; i = firstAtLeast(i + 1, band, low))
                    if (member(c, i) && onFirstEdge(i, e1) && onSecondEdge(i, e2)) corner.push_back(i);
                if (corner.empty()) throw std::runtime_error("没有对象位于范围的角上");
                seed = corner.front();
            }
            if (corner.size() > 1) {
                int seedRank = std::numeric_limits<int>::max();
                for (int i : corner) {
                    const int rank = range.IndexOf(shapeAt(i));
                    if (rank < seedRank) seed = i, seedRank = rank;
                }
            }
            // Narrow to the seed's row or column, the seed left out.
            const double* b = &m_box[size_t(seed) * 4];
            const double centre = m_sideA == 0 || m_sideA == 2 ? (b[0] + b[2]) / 2 : (b[3] + b[1]) / 2;
            const double along = m_signB > 0 ? b[m_sideB] - tolerance : b[m_sideB] + tolerance;
            const Step step{seed, m_signA * centre, m_signB * along};
            c.steps.push_back(step);
            c.uEnd = std::min(c.uEnd, countFrom(lowBound(step.U), seed));
            c.vLow = std::max(c.vLow, lowBound(step.V));
            // What is left lies among what was left: nothing before the edge shape. A seed
            // that is the edge shape stays behind every later edge; any other is taken out of
            // the tree until the narrowing goes back before this step.
            if (seed != outer) exclude(c, seed);
            const int start = seed == outer ? outer + 1 : outer;
            c.levels.push_back({start, std::numeric_limits<int>::max(), c.uEnd, c.vLow, c.out.size()});
            const int one = nextMember(c, start);
            if (one < 0) return seed;
            if (nextMember(c, one + 1) < 0) return one;
            outer = one;
        }
    } catch (...) {
        putBack(c.offEdge);
        m_suspended = false;
        unwind();
        putBack(c.out);
        c.levels.clear();
        throw;
    }
}

} // namespace qv
