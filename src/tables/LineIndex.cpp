#include "tables/LineIndex.h"

#include "tables/C_Table.h"

#include <cmath>

namespace qv {

namespace {

constexpr double kBucket = 1e-6;
// Beyond this the bucket numbers are still exact to far better than the tolerance.
constexpr double kBucketed = 1e6;
// Reaches past the comparison's tolerance of 1e-7, whatever its rounding.
constexpr double kReach = 3e-7;

bool bucketed(double v) { return std::fabs(v) < kBucketed; }
qint64 bucketOf(double v) { return qint64(std::floor(v / kBucket)); }

} // namespace

LineIndex::LineIndex(const QVector<double>& lines) {
    m_lines.reserve(size_t(lines.size()));
    m_buckets.reserve(lines.size());
    for (const double line : lines)
        append(line);
}

void LineIndex::append(double line) {
    const qsizetype at = qsizetype(m_lines.size());
    m_lines.push_back(line);
    if (bucketed(line))
        m_buckets.insert(bucketOf(line), at);
    else
        m_far.push_back(at);
}

template <class Visit> void LineIndex::visitSame(double v, Visit visit) const {
    if (std::fabs(v) < kBucketed + 1) {
        const qint64 last = bucketOf(v + kReach);
        for (qint64 b = bucketOf(v - kReach); b <= last; ++b)
            for (auto [it, end] = m_buckets.equal_range(b); it != end; ++it)
                if (IsSameValue(m_lines[size_t(*it)], v))
                    visit(*it);
    }
    for (const qsizetype at : m_far)
        if (IsSameValue(m_lines[size_t(at)], v))
            visit(at);
}

qsizetype LineIndex::first(double v) const {
    qsizetype found = -1;
    visitSame(v, [&](qsizetype at) {
        if (found < 0 || at < found)
            found = at;
    });
    return found;
}

qsizetype LineIndex::lastUpTo(double v, qsizetype upTo) const {
    qsizetype found = -1;
    visitSame(v, [&](qsizetype at) {
        if (at <= upTo && at > found)
            found = at;
    });
    return found;
}

} // namespace qv
