// The gap narrowing of the table engine: each cell edge's empty band towards the nearest
// facing edge, narrowed against the bands of the other cells.
//
// The narrowing is a walk over every ordered pair of bands in which each step may change
// what later steps read, so its result is defined by that walk. It is not run over all
// pairs here; the walk's result is reached another way that gives the same doubles:
//
// - A step changes nothing unless its two bands overlap or come within the comparison's
//   tolerance of each other, and it only ever writes values the two bands already hold.
//   Bands whose values lie apart (1e-6, far beyond the tolerance of 1e-7) therefore never
//   act on each other: each run of bands that reach one another along the line (a
//   component) is narrowed on its own, its steps in the walk's order.
// - In a component whose bands all end at one value (all Highs bitwise equal, every Low at
//   or below it, and no two different values within the tolerance of each other) the walk
//   raises every Low to the greatest Low; in one whose bands all start at one value, it
//   lowers every High to the least High. Loose texts give such components: the bands of a
//   row's cells all reach the same facing edge.
// - Any other component is walked pair by pair, as the walk is defined.
#include "tables/C_Table.h"

#include "tables/EqualKeys.h"
#include "tables/GapBands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

namespace qv {

namespace {

// Values this far apart are neither the same for IsSameValue nor in doubt for < and >.
constexpr double kApart = 1e-6;

bool sameBits(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Whether the edge reaches the facing edge f: it is the same, or beyond the edge on the
// band's side. Along ascending f it is false and then true ("TR"), or true and then false
// ("BL").
bool reaches(double e, double f, bool topRight) {
    return IsSameValue(e, f) || (topRight ? e < f : e > f);
}

// Step 1: each edge's band, from Outer when the edge lies on it, else towards the facing
// edge that facingOf finds for it (Outer when none).
template <class FacingOf>
void fillBands(double Outer, qint32 Count, const QVector<double>& Edges, bool topRight, QVector<GapPair>& Gaps,
               FacingOf facingOf) {
    GapPair* gaps = Gaps.data();
    for (qint32 i = 0; i < Count; ++i) {
        const double e = Edges.value(i);
        GapPair& g = gaps[i];
        if (IsSameValue(e, Outer)) {
            g.Low = g.High = Outer;
            continue;
        }
        const double found = facingOf(e);
        g.Low = topRight ? e : found;
        g.High = topRight ? found : e;
    }
}

// As defined: the first facing edge in array order that the edge reaches.
void bandsByScan(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                 qint32 facingCount, bool topRight, QVector<GapPair>& Gaps) {
    fillBands(Outer, Count, Edges, topRight, Gaps, [&](double e) {
        for (qint32 j = 0; j < facingCount; ++j)
            if (reaches(e, Facing[j], topRight))
                return Facing[j];
        return Outer;
    });
}

// By binary search. The outermost facing edge so far (greatest for "TR", least for "BL")
// only moves outwards along the array, and whether an edge reaches a value only changes
// once along the values, so the first place where the edge reaches the outermost edge so
// far is a place whose own edge it reaches, and no earlier edge is reached.
void bandsBySearch(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                   qint32 facingCount, bool topRight, QVector<GapPair>& Gaps) {
    std::vector<double> outermost(static_cast<size_t>(facingCount));
    for (qint32 j = 0; j < facingCount; ++j) {
        const double f = Facing[j];
        outermost[size_t(j)] = j == 0 ? f : topRight ? std::max(outermost[size_t(j) - 1], f)
                                                      : std::min(outermost[size_t(j) - 1], f);
    }
    const double* reach = outermost.data();
    const qint32 n = facingCount;
    // Neighbouring cells' edges find their facing edges near one another: each search
    // gallops out from where the last one ended before it halves.
    qint32 hint = 0;
    fillBands(Outer, Count, Edges, topRight, Gaps, [&](double e) {
        const auto hit = [&](qint32 j) { return reaches(e, reach[j], topRight); };
        qint32 lo, hi; // the answer lies in (lo, hi]: hit(hi) or hi == n, !hit(lo) or lo == -1
        if (n == 0) {
            lo = -1, hi = 0;
        } else if (hit(hint)) {
            hi = hint;
            qint32 step = 1;
            lo = hint - step;
            while (lo >= 0 && hit(lo)) {
                hi = lo;
                step *= 2;
                lo = hint - step;
            }
            lo = std::max(lo, qint32(-1));
        } else {
            lo = hint;
            qint32 step = 1;
            hi = lo + step;
            while (hi < n && !hit(hi)) {
                lo = hi;
                step *= 2;
                hi = lo + step;
            }
            hi = std::min(hi, n);
        }
        while (hi - lo > 1) {
            const qint32 mid = lo + (hi - lo) / 2;
            (hit(mid) ? hi : lo) = mid;
        }
        hint = std::max(0, hi == n ? n - 1 : hi);
        return hi == n ? Outer : Facing[hi];
    });
}

// Step 2, as defined, over the members of one component in their order.
void narrowPairwise(QVector<GapPair>& Gaps, const std::vector<qint32>& members) {
    for (const qint32 i : members) {
        for (const qint32 j : members) {
            if (j == i)
                continue;
            const double li = Gaps[i].Low, hi = Gaps[i].High;
            const double lj = Gaps[j].Low, hj = Gaps[j].High;
            if (IsSameValue(hi, lj)) {
                Gaps[i].Low = lj;
            } else if (hi > lj && (IsSameValue(lj, li) || lj > li)) {
                if (IsSameValue(hi, hj) || hi < hj)
                    Gaps[j].High = hi;
                else
                    Gaps[i].High = hj;
            }
            if (IsSameValue(li, hj)) {
                Gaps[i].High = hj;
                continue;
            }
            if (li < hj && (IsSameValue(lj, li) || li > lj))
                Gaps[j].Low = li;
        }
    }
}

// Each band as the stretch of the line it covers.
struct Stretch {
    double start, end;
    qint32 band;
};

// By start, equal starts by end.
void sortStretches(std::vector<Stretch>& s) {
    std::sort(s.begin(), s.end(), [](const Stretch& a, const Stretch& b) {
        return a.start < b.start || (a.start == b.start && a.end < b.end);
    });
}

// Whether no two different values (by their bits) of an ascending run are within
// IsSameValue of each other.
template <class Value> bool wellApart(size_t count, Value value) {
    for (size_t k = 1; k < count; ++k) {
        const double a = value(k - 1), b = value(k);
        if (!sameBits(a, b) && IsSameValue(a, b))
            return false;
    }
    return true;
}

// The closed forms of a component, its stretches sorted by start and end (see the top of
// this file); false when neither holds.
bool narrowShared(QVector<GapPair>& Gaps, const Stretch* s, size_t count) {
    GapPair* gaps = Gaps.data();
    const double high = gaps[s[0].band].High, low = gaps[s[0].band].Low;
    bool sameHigh = true, sameLow = true;
    for (size_t k = 0; k < count; ++k) {
        sameHigh = sameHigh && sameBits(gaps[s[k].band].High, high);
        sameLow = sameLow && sameBits(gaps[s[k].band].Low, low);
    }
    if (sameHigh) {
        // Every Low at or below the High: the stretches are in the order of the Lows.
        for (size_t k = 0; k < count; ++k)
            if (!(gaps[s[k].band].Low <= high))
                return false;
        if (!wellApart(count + 1, [&](size_t k) { return k < count ? gaps[s[k].band].Low : high; }))
            return false;
        const double greatest = gaps[s[count - 1].band].Low;
        for (size_t k = 0; k < count; ++k)
            gaps[s[k].band].Low = greatest;
        return true;
    }
    if (sameLow) {
        // Every High at or above the Low: the stretches are in the order of the Highs.
        for (size_t k = 0; k < count; ++k)
            if (!(gaps[s[k].band].High >= low))
                return false;
        if (!wellApart(count + 1, [&](size_t k) { return k == 0 ? low : gaps[s[k - 1].band].High; }))
            return false;
        const double least = gaps[s[0].band].High;
        for (size_t k = 0; k < count; ++k)
            gaps[s[k].band].High = least;
        return true;
    }
    return false;
}

void narrowByComponents(QVector<GapPair>& Gaps, qint32 Count) {
    GapPair* gaps = Gaps.data();
    const size_t n = size_t(Count);
    // Equal bands (a row's cells reach the same facing edge) are one stretch in the sort,
    // and a closed form gives them all what it gives the one.
    EqualKeys equal;
    const bool grouped = GroupEqualKeys<2>(n, n / 4, [&](size_t k) {
        return std::array<quint64, 2>{std::bit_cast<quint64>(gaps[k].Low), std::bit_cast<quint64>(gaps[k].High)};
    }, equal);
    std::vector<Stretch> stretches;
    const auto stretchOf = [&](int k) {
        return Stretch{std::min(gaps[k].Low, gaps[k].High), std::max(gaps[k].Low, gaps[k].High), k};
    };
    if (grouped) {
        stretches.reserve(equal.first.size());
        for (const int k : equal.first)
            stretches.push_back(stretchOf(k));
    } else {
        stretches.reserve(n);
        for (size_t k = 0; k < n; ++k)
            stretches.push_back(stretchOf(int(k)));
    }
    sortStretches(stretches);
    const auto items = [&](size_t k) { return grouped ? size_t(equal.count[size_t(equal.group[size_t(stretches[k].band)])]) : 1; };
    std::vector<quint8> shared(grouped ? equal.first.size() : 0); // groups whose first item has their values
    std::vector<qint32> members;
    size_t first = 0;
    while (first < stretches.size()) {
        double reach = stretches[first].end;
        size_t last = first + 1, count = items(first);
        while (last < stretches.size() && !(stretches[last].start - reach >= kApart)) {
            reach = std::max(reach, stretches[last].end);
            count += items(last);
            ++last;
        }
        if (count > 1) {
            if (narrowShared(Gaps, &stretches[first], last - first)) {
                for (size_t k = first; grouped && k < last; ++k)
                    shared[size_t(equal.group[size_t(stretches[k].band)])] = 1;
            } else {
                members.clear();
                if (grouped) {
                    // Every item of the component's groups; the items are few next to n
                    // only in tables, where this form is rare.
                    std::vector<quint8> in(equal.first.size());
                    for (size_t k = first; k < last; ++k)
                        in[size_t(equal.group[size_t(stretches[k].band)])] = 1;
                    for (size_t i = 0; i < n; ++i)
                        if (in[size_t(equal.group[i])])
                            members.push_back(qint32(i));
                } else {
                    for (size_t k = first; k < last; ++k)
                        members.push_back(stretches[k].band);
                    std::sort(members.begin(), members.end());
                }
                narrowPairwise(Gaps, members);
            }
        }
        first = last;
    }
    for (size_t i = 0; grouped && i < n; ++i) {
        const size_t g = size_t(equal.group[i]);
        if (shared[g])
            gaps[i] = gaps[equal.first[g]];
    }
}

// The narrowing of bands that each stand for weight[k] items: equal items narrow alike
// when every component takes a closed form, which does not look at how often a band
// repeats. False (the bands unchanged) when a component needs the walk over its items.
bool narrowDistinct(QVector<GapPair>& Bands, const std::vector<int>& weight) {
    QVector<GapPair> work = Bands;
    GapPair* gaps = work.data();
    const size_t m = size_t(work.size());
    // Bands of different edges may still be equal (edges reaching one facing edge).
    EqualKeys same;
    GroupEqualKeys<2>(m, m, [&](size_t k) {
        return std::array<quint64, 2>{std::bit_cast<quint64>(gaps[k].Low), std::bit_cast<quint64>(gaps[k].High)};
    }, same);
    std::vector<int> items(same.first.size(), 0);
    for (size_t k = 0; k < m; ++k)
        items[size_t(same.group[k])] += weight[k];
    std::vector<Stretch> stretches;
    stretches.reserve(same.first.size());
    for (const int k : same.first)
        stretches.push_back({std::min(gaps[k].Low, gaps[k].High), std::max(gaps[k].Low, gaps[k].High), k});
    sortStretches(stretches);
    size_t first = 0;
    while (first < stretches.size()) {
        double reach = stretches[first].end;
        size_t last = first + 1;
        long long count = items[size_t(same.group[size_t(stretches[first].band)])];
        while (last < stretches.size() && !(stretches[last].start - reach >= kApart)) {
            reach = std::max(reach, stretches[last].end);
            count += items[size_t(same.group[size_t(stretches[last].band)])];
            ++last;
        }
        if (count > 1 && !narrowShared(work, &stretches[first], last - first))
            return false;
        first = last;
    }
    for (size_t k = 0; k < m; ++k)
        gaps[k] = gaps[same.first[size_t(same.group[k])]];
    Bands = std::move(work);
    return true;
}

// Whether Outer, the first facingCount facing edges and the edges are finite numbers.
bool allFinite(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
               qint32 facingCount) {
    bool finite = std::isfinite(Outer);
    for (qint32 j = 0; j < facingCount && finite; ++j)
        finite = std::isfinite(Facing[j]);
    for (qint32 i = 0; i < Count && finite; ++i)
        finite = std::isfinite(Edges.value(i));
    return finite;
}

// A band depends on its edge alone: equal edges (a row's tops) are searched once. The
// bands before narrowing, one a group of equal edges; false when there are more than
// Count / 4 groups.
bool bandsByValue(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                  qint32 facingCount, bool topRight, EqualKeys& groups, QVector<GapPair>& bands) {
    if (!GroupEqualKeys<1>(size_t(Count), size_t(Count) / 4,
                           [&](size_t i) { return std::array<quint64, 1>{std::bit_cast<quint64>(Edges.value(qsizetype(i)))}; },
                           groups))
        return false;
    QVector<double> edges;
    edges.reserve(qsizetype(groups.first.size()));
    for (const int i : groups.first)
        edges << Edges.value(i);
    bands.resize(edges.size());
    bandsBySearch(Outer, qint32(edges.size()), edges, Facing, facingCount, topRight, bands);
    return true;
}

qint32 facingCountOf(qint32 Count, const QVector<double>& Facing) {
    return static_cast<qint32>(std::min<qsizetype>(Count, Facing.size()));
}

} // namespace

bool GetGapBands(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                 const QString& Side, EqualKeys& Groups, QVector<GapPair>& Bands) {
    const qint32 facingCount = facingCountOf(Count, Facing);
    // Infinities and NaN break the orderings the faster forms stand on.
    return Count > 0 && allFinite(Outer, Count, Edges, Facing, facingCount)
           && bandsByValue(Outer, Count, Edges, Facing, facingCount, Side == QLatin1String("TR"), Groups, Bands)
           && narrowDistinct(Bands, Groups.count);
}

bool GetGapBandsOfValues(double Outer, const QVector<double>& Values, const std::vector<int>& Counts,
                         const QVector<double>& FacingOutwards, const QString& Side, QVector<GapPair>& Bands) {
    Bands.resize(Values.size());
    bandsBySearch(Outer, qint32(Values.size()), Values, FacingOutwards, qint32(FacingOutwards.size()),
                  Side == QLatin1String("TR"), Bands);
    return narrowDistinct(Bands, Counts);
}

void GetGapIntervals(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                     QVector<GapPair>& Gaps, const QString& Side) {
    if (Count <= 0) {
        Gaps.clear();
        return;
    }
    Gaps.resize(Count);
    const bool topRight = Side == QLatin1String("TR");
    const qint32 facingCount = facingCountOf(Count, Facing);
    if (!allFinite(Outer, Count, Edges, Facing, facingCount)) {
        bandsByScan(Outer, Count, Edges, Facing, facingCount, topRight, Gaps);
        std::vector<qint32> all(static_cast<size_t>(Count));
        std::iota(all.begin(), all.end(), 0);
        narrowPairwise(Gaps, all);
        return;
    }
    EqualKeys groups;
    QVector<GapPair> bands;
    if (bandsByValue(Outer, Count, Edges, Facing, facingCount, topRight, groups, bands)) {
        const bool narrowed = narrowDistinct(bands, groups.count);
        for (qint32 i = 0; i < Count; ++i)
            Gaps[i] = bands[groups.group[size_t(i)]];
        if (narrowed)
            return;
    } else {
        bandsBySearch(Outer, Count, Edges, Facing, facingCount, topRight, Gaps);
    }
    narrowByComponents(Gaps, Count);
}

} // namespace qv
