#pragma once
// Grid lines found by value with the table engine's comparison (IsSameValue) without a
// look at every line: each line sits in a bucket of 1e-6 by its value, and a value is
// looked up in the one or two buckets its tolerance reaches. Lines of 1e6 or more in size
// (where a bucket's number would lose the tolerance) are looked through one by one.
#include <QMultiHash>
#include <QVector>

#include <vector>

namespace qv {

class LineIndex {
public:
    LineIndex() = default;
    // The lines of the caller's array, by their places.
    explicit LineIndex(const QVector<double>& lines);
    // The caller's array gained `line` at its end.
    void append(double line);
    // The first place whose line IsSameValue v; -1 when none is.
    qsizetype first(double v) const;
    // The last place at or before upTo whose line IsSameValue v; -1 when none is.
    qsizetype lastUpTo(double v, qsizetype upTo) const;

private:
    template <class Visit> void visitSame(double v, Visit visit) const;

    std::vector<double> m_lines;
    QMultiHash<qint64, qsizetype> m_buckets;
    std::vector<qsizetype> m_far;
};

} // namespace qv
