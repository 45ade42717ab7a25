#include "tables/LineIndex.h"

#include "tables/C_Table.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qv {

namespace {

// Past the comparison's tolerance of 1e-7 whatever the rounding of the values near v.
double reachOf(double v) { return 3e-7 + std::abs(v) * 1e-15; }

} // namespace

LineIndex::LineIndex(const QVector<double>& lines) {
    m_lines.reserve(size_t(lines.size()));
    m_sorted.reserve(size_t(lines.size()));
    for (const double line : lines) {
        const qsizetype at = qsizetype(m_lines.size());
        m_lines.push_back(line);
        if (std::isfinite(line))
            m_sorted.emplace_back(line, at);
        else
            m_odd.push_back(at);
    }
    std::sort(m_sorted.begin(), m_sorted.end());
}

void LineIndex::append(double line) {
    ++m_generation;
    const qsizetype at = qsizetype(m_lines.size());
    m_lines.push_back(line);
    if (!std::isfinite(line)) {
        m_odd.push_back(at);
        return;
    }
    m_tail.emplace_back(line, at);
    // A tail as long as the square root of the sorted part keeps both the scans of the tail
    // and the merges (each a pass over the sorted part) to n log n and n √n at worst.
    if (m_tail.size() * m_tail.size() > m_sorted.size() + 64)
        mergeTail();
}

void LineIndex::mergeTail() {
    std::sort(m_tail.begin(), m_tail.end());
    const size_t middle = m_sorted.size();
    m_sorted.insert(m_sorted.end(), m_tail.begin(), m_tail.end());
    std::inplace_merge(m_sorted.begin(), m_sorted.begin() + qsizetype(middle), m_sorted.end());
    m_tail.clear();
}

template <class Visit> void LineIndex::visitSame(double v, Visit visit) const {
    if (std::isfinite(v)) {
        const double reach = reachOf(v);
        auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), Entry{v - reach, -1});
        for (; it != m_sorted.end() && it->first <= v + reach; ++it)
            if (IsSameValue(it->first, v))
                visit(it->second);
        for (const Entry& e : m_tail)
            if (IsSameValue(e.first, v))
                visit(e.second);
    }
    for (const qsizetype at : m_odd)
        if (IsSameValue(m_lines[size_t(at)], v))
            visit(at);
}

const LineIndex::Found& LineIndex::search(double v, size_t slot) const {
    qsizetype first = -1, last = -1, count = 0;
    visitSame(v, [&](qsizetype at) {
        if (first < 0 || at < first)
            first = at;
        if (at > last)
            last = at;
        ++count;
    });
    // A table's lines are far fewer than 2^31.
    Found& f = m_found[slot];
    f = {std::bit_cast<quint64>(v), m_generation, qint32(first), qint32(last), qint32(count)};
    return f;
}

qsizetype LineIndex::lastUpToOfMany(double v, qsizetype upTo) const {
    qsizetype last = -1;
    visitSame(v, [&](qsizetype at) {
        if (at <= upTo && at > last)
            last = at;
    });
    return last;
}

} // namespace qv
