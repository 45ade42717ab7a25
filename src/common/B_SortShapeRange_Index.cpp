#include "common/B_SortShapeRange_Index.h"

#include "automation/draw/Document.h"
#include "common/B_SortShapeRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLowest = std::numeric_limits<double>::lowest();

// Per order: the side the order starts from and the side it reads along (0 left, 1 top,
// 2 right, 3 bottom), each with the sign that makes "further out" larger.
struct Sides {
    int a;
    double sa;
    int b;
    double sb;
};
constexpr Sides kSides[8] = {{0, -1, 1, +1}, {1, +1, 0, -1}, {2, +1, 1, +1}, {1, +1, 2, +1},
                             {0, -1, 3, -1}, {3, -1, 0, -1}, {2, +1, 3, -1}, {3, -1, 2, +1}};

double scaleOf(double a, double b) { return std::max({1.0, std::abs(a), std::abs(b)}); }

// The band below a threshold c where atLeast may answer anything but No.
double lowBound(double c) { return c - 4e-9 * std::max(1.0, std::abs(c)); }
} // namespace

// The state of one call: the narrowing steps so far and the places taken out for it.
struct ReadingOrderIndex::Call {
    const ShapeRange* range;
    double tolerance;
    std::vector<Step> steps;
    int uEnd;           // places [0, uEnd) may pass every step's u test
    double vLow;        // and v >= vLow may pass every v test
    std::vector<int> out;     // places taken out of the tree for this call only
    std::vector<int> offEdge; // and for the search of one edge's outermost v
};

ReadingOrderIndex::ReadingOrderIndex(const QList<Shape>& shapes, qint32 order, bool held) : m_order(order) {
    if (order < 0 || order > 7) throw std::out_of_range("reading order " + std::to_string(order) + " is not 0 to 7");
    const Sides& s = kSides[order];
    m_sideA = s.a, m_sideB = s.b, m_signA = s.sa, m_signB = s.sb;
    const qsizetype n = shapes.size();
    std::vector<double> box(size_t(n) * 4);
    int& unit = m_unit;
    for (qsizetype i = 0; i < n; ++i) {
        const Shape& sh = shapes[i];
        double* b = &box[size_t(i) * 4];
        b[0] = sh.LeftX(), b[1] = sh.TopY(), b[2] = sh.RightX(), b[3] = sh.BottomY();
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(b[k])) m_usable = false;
        // The query reads each shape in its own document's unit, the range's edges in its
        // first shape's: one unit for all, or the values would not compare.
        const int u = sh.Document().Unit();
        if (unit < 0) unit = u;
        else if (u != unit) m_usable = false;
    }
    if (!m_usable) return;
    std::vector<int> byU(static_cast<size_t>(n));
    std::iota(byU.begin(), byU.end(), 0);
    const auto uOf = [&](int i) { return m_signA * box[size_t(i) * 4 + size_t(m_sideA)]; };
    std::stable_sort(byU.begin(), byU.end(), [&](int x, int y) { return uOf(x) > uOf(y); });
    m_u.resize(size_t(n)), m_v.resize(size_t(n)), m_box.resize(size_t(n) * 4), m_shape.resize(size_t(n));
    m_held.assign(size_t(n), held ? 1 : 0);
    m_place.reserve(n);
    for (qsizetype p = 0; p < n; ++p) {
        const int i = byU[size_t(p)];
        const double* b = &box[size_t(i) * 4];
        std::copy(b, b + 4, &m_box[size_t(p) * 4]);
        m_u[size_t(p)] = m_signA * b[m_sideA];
        m_v[size_t(p)] = m_signB * b[m_sideB];
        m_shape[size_t(p)] = shapes[i];
        m_place.insert(shapes[i].node().get(), int(p));
    }
    while (m_leaves < size_t(n)) m_leaves *= 2;
    m_tree.assign(2 * m_leaves, -kInf);
    if (held) {
        for (size_t p = 0; p < size_t(n); ++p) m_tree[m_leaves + p] = m_v[p];
        for (size_t k = m_leaves - 1; k >= 1; --k) m_tree[k] = std::max(m_tree[2 * k], m_tree[2 * k + 1]);
    }
}

bool ReadingOrderIndex::sameUnit(const ShapeRange& range) const {
    return range.Count() == 0 || range.Shapes(1).Document().Unit() == m_unit;
}

void ReadingOrderIndex::setLeaf(int i, double value) {
    size_t k = m_leaves + size_t(i);
    m_tree[k] = value;
    for (k /= 2; k >= 1; k /= 2) m_tree[k] = std::max(m_tree[2 * k], m_tree[2 * k + 1]);
}

void ReadingOrderIndex::hold(const Shape& s) {
    const auto it = m_place.constFind(s.node().get());
    if (it == m_place.cend() || m_held[size_t(*it)]) return;
    m_held[size_t(*it)] = 1;
    setLeaf(*it, m_v[size_t(*it)]);
}

void ReadingOrderIndex::release(const Shape& s) {
    const auto it = m_place.constFind(s.node().get());
    if (it == m_place.cend() || !m_held[size_t(*it)]) return;
    m_held[size_t(*it)] = 0;
    setLeaf(*it, -kInf);
}

int ReadingOrderIndex::firstAtLeast(size_t node, size_t lo, size_t hi, int from, int to, double threshold) const {
    if (hi <= size_t(from) || lo >= size_t(to) || m_tree[node] < threshold) return -1;
    if (hi - lo == 1) return int(lo);
    const size_t mid = (lo + hi) / 2;
    const int left = firstAtLeast(2 * node, lo, mid, from, to, threshold);
    return left >= 0 ? left : firstAtLeast(2 * node + 1, mid, hi, from, to, threshold);
}

int ReadingOrderIndex::firstAtLeast(int from, int to, double threshold) const {
    if (from >= to) return -1;
    return firstAtLeast(1, 0, m_leaves, from, to, threshold);
}

double ReadingOrderIndex::maxOf(int to) const {
    double m = -kInf;
    size_t lo = m_leaves, hi = m_leaves + size_t(to);
    while (lo < hi) {
        if (lo & 1) m = std::max(m, m_tree[lo++]);
        if (hi & 1) m = std::max(m, m_tree[--hi]);
        lo /= 2, hi /= 2;
    }
    return m;
}

int ReadingOrderIndex::countFrom(double uLow) const {
    return int(std::partition_point(m_u.begin(), m_u.end(), [&](double u) { return u >= uLow; }) - m_u.begin());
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
    return ShapeRange({m_shape[size_t(i)]}).FindShapes(draw::FindArgs{.Query = query}).Count() == 1;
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

void ReadingOrderIndex::exclude(Call& c, int i) {
    if (m_tree[m_leaves + size_t(i)] == -kInf) return;
    setLeaf(i, -kInf);
    c.out.push_back(i);
}

// Whether the place holds a shape of what is left of the range after the call's steps.
bool ReadingOrderIndex::member(Call& c, int i) {
    if (!m_held[size_t(i)]) return false;
    if (!c.range->Contains(m_shape[size_t(i)])) {
        m_held[size_t(i)] = 0;
        setLeaf(i, -kInf);
        return false;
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
    const int count = range.Count();
    if (count == 0) return {};
    if (count == 1) return range.Shapes(1);
    Call c{&range, tolerance, {}, int(m_u.size()), kLowest, {}, {}};
    const auto putBack = [&](std::vector<int>& places) {
        for (int i : places)
            if (m_held[size_t(i)]) setLeaf(i, m_v[size_t(i)]);
        places.clear();
    };
    const auto restore = [&] {
        putBack(c.offEdge);
        putBack(c.out);
    };
    try {
        for (;;) {
            // The range's edge: the outermost u of what is left.
            const int outer = nextMember(c, 0);
            if (outer < 0) throw std::runtime_error("no shape lies on the range's edge");
            const double e1 = m_u[size_t(outer)];
            // The shapes on that edge, and their outermost v.
            const int band = std::min(c.uEnd, countFrom(e1 - 0.01 - 2e-9 - 1e-13 * scaleOf(e1, 0)));
            double e2 = -kInf;
            for (;;) {
                const double m = maxOf(band);
                if (m < c.vLow) break;
                const int i = firstAtLeast(0, band, m);
                if (member(c, i) && onFirstEdge(i, e1)) {
                    e2 = m_v[size_t(i)];
                    break;
                }
                setLeaf(i, -kInf);
                c.offEdge.push_back(i);
            }
            putBack(c.offEdge);
            if (e2 == -kInf) throw std::runtime_error("no shape lies on the range's edge");
            // The seed: of the shapes on both edges, the first in the range's order.
            int seed = -1, seedRank = std::numeric_limits<int>::max();
            const double low = std::max(c.vLow, e2 - 0.01 - 2e-9 - 1e-13 * scaleOf(e2, 0));
            for (int i = firstAtLeast(0, band, low); i >= 0; i = firstAtLeast(i + 1, band, low)) {
                if (!member(c, i) || !onFirstEdge(i, e1) || !onSecondEdge(i, e2)) continue;
                const int rank = range.IndexOf(m_shape[size_t(i)]);
                if (rank < seedRank) seed = i, seedRank = rank;
            }
            if (seed < 0) throw std::runtime_error("no shape lies on the range's corner");
            // Narrow to the seed's row or column, the seed left out.
            const double* b = &m_box[size_t(seed) * 4];
            const double centre = m_sideA == 0 || m_sideA == 2 ? (b[0] + b[2]) / 2 : (b[3] + b[1]) / 2;
            const double along = m_signB > 0 ? b[m_sideB] - tolerance : b[m_sideB] + tolerance;
            const Step step{seed, m_signA * centre, m_signB * along};
            c.steps.push_back(step);
            c.uEnd = std::min(c.uEnd, countFrom(lowBound(step.U)));
            c.vLow = std::max(c.vLow, lowBound(step.V));
            exclude(c, seed);
            const int one = nextMember(c, 0);
            if (one < 0) {
                restore();
                return m_shape[size_t(seed)];
            }
            if (nextMember(c, one + 1) < 0) {
                restore();
                return m_shape[size_t(one)];
            }
        }
    } catch (...) {
        restore();
        throw;
    }
}

} // namespace qv
