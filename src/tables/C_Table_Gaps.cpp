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

#include <algorithm>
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

// Step 1, as defined: the first facing edge in array order that the edge reaches.
void bandsByScan(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                 qint32 facingCount, bool topRight, QVector<GapPair>& Gaps) {
    for (qint32 i = 0; i < Count; ++i) {
        const double e = Edges.value(i);
        GapPair& g = Gaps[i];
        if (IsSameValue(e, Outer)) {
            g.Low = g.High = Outer;
            continue;
        }
        double found = Outer;
        for (qint32 j = 0; j < facingCount; ++j)
            if (reaches(e, Facing[j], topRight)) {
                found = Facing[j];
                break;
            }
        g.Low = topRight ? e : found;
        g.High = topRight ? found : e;
    }
}

// Step 1 by binary search. The outermost facing edge so far (greatest for "TR", least for
// "BL") only moves outwards along the array, and whether an edge reaches a value only
// changes once along the values, so the first place where the edge reaches the outermost
// edge so far is a place whose own edge it reaches, and no earlier edge is reached.
void bandsBySearch(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                   qint32 facingCount, bool topRight, QVector<GapPair>& Gaps) {
    std::vector<double> outermost(static_cast<size_t>(facingCount));
    for (qint32 j = 0; j < facingCount; ++j) {
        const double f = Facing[j];
        outermost[size_t(j)] = j == 0 ? f : topRight ? std::max(outermost[size_t(j) - 1], f)
                                                      : std::min(outermost[size_t(j) - 1], f);
    }
    for (qint32 i = 0; i < Count; ++i) {
        const double e = Edges.value(i);
        GapPair& g = Gaps[i];
        if (IsSameValue(e, Outer)) {
            g.Low = g.High = Outer;
            continue;
        }
        const auto at = std::partition_point(outermost.begin(), outermost.end(),
                                             [&](double f) { return !reaches(e, f, topRight); });
        const double found = at == outermost.end() ? Outer : Facing[qint32(at - outermost.begin())];
        g.Low = topRight ? e : found;
        g.High = topRight ? found : e;
    }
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

// Whether no two different values (by their bits) are within IsSameValue of each other.
bool wellApart(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    for (size_t k = 1; k < values.size(); ++k)
        if (!sameBits(values[k - 1], values[k]) && IsSameValue(values[k - 1], values[k]))
            return false;
    return true;
}

// The closed forms of a component (see the top of this file); false when neither holds.
bool narrowShared(QVector<GapPair>& Gaps, const std::vector<qint32>& members) {
    const double high = Gaps[members.front()].High, low = Gaps[members.front()].Low;
    bool sameHigh = true, sameLow = true;
    for (const qint32 k : members) {
        sameHigh = sameHigh && sameBits(Gaps[k].High, high);
        sameLow = sameLow && sameBits(Gaps[k].Low, low);
    }
    std::vector<double> values;
    values.reserve(members.size() + 1);
    if (sameHigh) {
        values.push_back(high);
        double greatest = Gaps[members.front()].Low;
        for (const qint32 k : members) {
            const double l = Gaps[k].Low;
            if (!(l <= high))
                return false;
            values.push_back(l);
            if (l > greatest)
                greatest = l;
        }
        if (!wellApart(values))
            return false;
        for (const qint32 k : members)
            Gaps[k].Low = greatest;
        return true;
    }
    if (sameLow) {
        values.push_back(low);
        double least = Gaps[members.front()].High;
        for (const qint32 k : members) {
            const double h = Gaps[k].High;
            if (!(h >= low))
                return false;
            values.push_back(h);
            if (h < least)
                least = h;
        }
        if (!wellApart(values))
            return false;
        for (const qint32 k : members)
            Gaps[k].High = least;
        return true;
    }
    return false;
}

void narrowByComponents(QVector<GapPair>& Gaps, qint32 Count) {
    // Each band as the stretch of the line it covers, by where that starts.
    struct Stretch {
        double start, end;
        qint32 band;
    };
    std::vector<Stretch> stretches(static_cast<size_t>(Count));
    const GapPair* gaps = Gaps.constData();
    for (qint32 k = 0; k < Count; ++k)
        stretches[size_t(k)] = {std::min(gaps[k].Low, gaps[k].High), std::max(gaps[k].Low, gaps[k].High), k};
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    std::vector<qint32> members;
    size_t first = 0;
    while (first < stretches.size()) {
        double reach = stretches[first].end;
        size_t last = first + 1;
        while (last < stretches.size() && !(stretches[last].start - reach >= kApart)) {
            reach = std::max(reach, stretches[last].end);
            ++last;
        }
        if (last - first > 1) {
            members.clear();
            for (size_t k = first; k < last; ++k)
                members.push_back(stretches[k].band);
            std::sort(members.begin(), members.end());
            if (!narrowShared(Gaps, members))
                narrowPairwise(Gaps, members);
        }
        first = last;
    }
}

} // namespace

void GetGapIntervals(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                     QVector<GapPair>& Gaps, const QString& Side) {
    if (Count <= 0) {
        Gaps.clear();
        return;
    }
    Gaps.resize(Count);
    const bool topRight = Side == QLatin1String("TR");
    const qint32 facingCount = static_cast<qint32>(std::min<qsizetype>(Count, Facing.size()));
    // Infinities and NaN break the orderings the faster forms stand on.
    bool finite = std::isfinite(Outer);
    for (qint32 j = 0; j < facingCount && finite; ++j)
        finite = std::isfinite(Facing[j]);
    for (qint32 i = 0; i < Count && finite; ++i)
        finite = std::isfinite(Edges.value(i));
    if (!finite) {
        bandsByScan(Outer, Count, Edges, Facing, facingCount, topRight, Gaps);
        std::vector<qint32> all(static_cast<size_t>(Count));
        std::iota(all.begin(), all.end(), 0);
        narrowPairwise(Gaps, all);
        return;
    }
    bandsBySearch(Outer, Count, Edges, Facing, facingCount, topRight, Gaps);
    narrowByComponents(Gaps, Count);
}

} // namespace qv
