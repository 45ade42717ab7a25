#pragma once
// Grid lines found by value with the table engine's comparison (IsSameValue) without a
// look at every line: the lines are kept sorted by value beside their places, and a value
// is looked up by a binary search for the few lines within reach of its tolerance. Lines
// the caller appends wait in a short unsorted tail that is merged in now and then. Lines
// that are no finite numbers are looked through one by one. A table's cells ask the same
// few values again and again: what a value found is remembered until a line is appended.
#include <QVector>

#include <array>
#include <utility>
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
    using Entry = std::pair<double, qsizetype>; // line, place
    template <class Visit> void visitSame(double v, Visit visit) const;
    void mergeTail();

    // The places of the lines the same as a value: the first, the last and how many.
    struct Found {
        quint64 bits = 0;
        quint32 generation = 0; // 0: nothing remembered
        qint32 first = -1, last = -1, count = 0;
    };
    const Found& found(double v) const;
    mutable std::array<Found, 1024> m_found{};
    mutable size_t m_lastSlot = 0; // the entry asked last
    quint32 m_generation = 1;

    std::vector<Entry> m_sorted, m_tail;
    std::vector<qsizetype> m_odd; // places of lines that are no finite numbers
    std::vector<double> m_lines;
};

} // namespace qv
