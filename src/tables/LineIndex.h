#pragma once
// Grid lines found by value with the table engine's comparison (IsSameValue) without a
// look at every line: the lines are kept sorted by value beside their places, and a value
// is looked up by a binary search for the few lines within reach of its tolerance. Lines
// the caller appends wait in a short unsorted tail that is merged in now and then. Lines
// that are no finite numbers are looked through one by one. A table's cells ask the same
// few values again and again: what a value found is remembered until a line is appended.
#include <QVector>

#include <array>
#include <bit>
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
    qsizetype first(double v) const { return found(v).first; }
    // The last place at or before upTo whose line IsSameValue v; -1 when none is.
    qsizetype lastUpTo(double v, qsizetype upTo) const {
        const Found& f = found(v);
        if (f.count <= 1)
            return f.count == 1 && f.last <= upTo ? f.last : -1;
        return lastUpToOfMany(v, upTo);
    }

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
    // Looked up by the value's bits; searched the first time.
    const Found& found(double v) const {
        const auto bits = std::bit_cast<quint64>(v);
        const size_t slot = size_t((bits * 0x9E3779B97F4A7C15ull) >> 54);
        const Found& f = m_found[slot];
        return f.generation == m_generation && f.bits == bits ? f : search(v, slot);
    }
    const Found& search(double v, size_t slot) const;
    qsizetype lastUpToOfMany(double v, qsizetype upTo) const;
    mutable std::array<Found, 1024> m_found{};
    quint32 m_generation = 1;

    std::vector<Entry> m_sorted, m_tail;
    std::vector<qsizetype> m_odd; // places of lines that are no finite numbers
    std::vector<double> m_lines;
};

} // namespace qv
