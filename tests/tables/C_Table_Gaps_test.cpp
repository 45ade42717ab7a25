// The gap narrowing, the numbering of cells and the sort of the edge lists against the
// plain forms they replace (the walk over every pair of bands, the scans over every line,
// the shell sort), kept here as the reference.
// Each generated input must give the same doubles, bit for bit.
#include "tables/C_Table.h"

#include "TableReference.h"
#include "tables/LineIndex.h"

#include <QRandomGenerator>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// ---- Inputs ----

quint64 bits(double v) { return std::bit_cast<quint64>(v); }

class Source {
public:
    explicit Source(quint32 seed) : m_rng(seed) {}
    int below(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // A coordinate on a coarse lattice (many exact ties), now and then nudged by an amount
    // below, at or beyond the comparison's tolerance, or by a rounding error.
    double coordinate(int steps, double step) {
        double v = below(steps) * step;
        if (chance(20)) {
            static const double nudges[] = {1e-15, 3e-12, 2e-9, 5e-8, 9.9e-8, 1e-7, 1.5e-7, 2.5e-7, 1e-6, 4e-6};
            v += (chance(50) ? 1 : -1) * nudges[below(int(std::size(nudges)))];
        }
        if (chance(3))
            v = -v;
        return v;
    }

private:
    QRandomGenerator m_rng;
};

QVector<double> sorted(QVector<double> v, qint32 order) {
    ShellSortDoubles(v, order);
    return v;
}

void expectSameGaps(const QVector<GapPair>& got, const QVector<GapPair>& want, const std::string& where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (qsizetype i = 0; i < got.size(); ++i) {
        ASSERT_EQ(bits(got[i].Low), bits(want[i].Low)) << where << " band " << i << " low " << got[i].Low
                                                       << " want " << want[i].Low;
        ASSERT_EQ(bits(got[i].High), bits(want[i].High)) << where << " band " << i << " high " << got[i].High
                                                         << " want " << want[i].High;
    }
}

// Cells of a table read from loose shapes: bands of rows and columns with uneven texts,
// some merged, the edge lists as the reader passes them.
struct Layout {
    QVector<double> tops, bottoms, lefts, rights;
    double top = 0, bottom = 0, left = 0, right = 0;
};

Layout tableLayout(Source& s) {
    Layout l;
    const int rows = 1 + s.below(12), cols = 1 + s.below(12);
    const double pitchY = 4 + s.below(8), pitchX = 6 + s.below(20);
    const double tol = s.chance(30) ? 0 : s.below(4) * 0.25;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (s.chance(15))
                continue; // an empty place
            const int spanR = s.chance(10) ? 2 : 1, spanC = s.chance(10) ? 2 : 1;
            const double x0 = c * pitchX, y0 = (rows - r) * pitchY;
            // Texts a little inside their cell, or a rectangle filling it (shared edges).
            const bool frame = s.chance(25);
            const double inX = frame ? 0 : s.coordinate(8, 0.25), inY = frame ? 0 : s.coordinate(6, 0.25);
            l.lefts << x0 + inX - tol;
            l.rights << x0 + spanC * pitchX - (frame ? 0 : s.coordinate(8, 0.25)) + tol;
            l.tops << y0 - inY + tol;
            l.bottoms << y0 - spanR * pitchY + (frame ? 0 : s.coordinate(6, 0.25)) - tol;
        }
    if (l.tops.isEmpty()) {
        l.tops << 5, l.bottoms << 1, l.lefts << 1, l.rights << 5;
    }
    l.top = *std::max_element(l.tops.begin(), l.tops.end());
    l.bottom = *std::min_element(l.bottoms.begin(), l.bottoms.end());
    l.left = *std::min_element(l.lefts.begin(), l.lefts.end());
    l.right = *std::max_element(l.rights.begin(), l.rights.end());
    return l;
}

// Anything at all: edges and facing edges scattered, unsorted, of other lengths.
void scattered(Source& s, QVector<double>& edges, QVector<double>& facing, double& outer, qint32& count) {
    count = s.below(40);
    const int steps = 2 + s.below(30);
    edges.clear();
    facing.clear();
    const int edgeCount = s.chance(10) ? s.below(count + 1) : count;
    const int facingCount = s.chance(20) ? s.below(2 * count + 2) : count;
    for (int i = 0; i < edgeCount; ++i)
        edges << s.coordinate(steps, 0.5);
    for (int i = 0; i < facingCount; ++i)
        facing << s.coordinate(steps, 0.5);
    if (s.chance(50))
        facing = sorted(facing, s.below(2));
    outer = s.chance(50) && !edges.isEmpty() ? edges[s.below(int(edges.size()))] : s.coordinate(steps, 0.5);
}

} // namespace

TEST(C_TableGaps, NarrowingMatchesTheWalkOverEveryPairOnTables) {
    Source s(20261213);
    for (int round = 0; round < 600; ++round) {
        const Layout l = tableLayout(s);
        const qint32 n = qint32(l.tops.size());
        struct Call {
            double outer;
            const QVector<double>& edges;
            QVector<double> facing;
            const char* side;
        };
        const Call calls[] = {
            {l.top, l.tops, sorted(l.bottoms, 0), "TR"},
            {l.right, l.rights, sorted(l.lefts, 0), "TR"},
            {l.bottom, l.bottoms, sorted(l.tops, 1), "BL"},
            {l.left, l.lefts, sorted(l.rights, 1), "BL"},
            // Unsorted, as the reader passes them without a sort.
            {l.top, l.tops, l.bottoms, "TR"},
            {l.left, l.lefts, l.rights, "BL"},
        };
        for (const Call& c : calls) {
            QVector<GapPair> got, want;
            GetGapIntervals(c.outer, n, c.edges, c.facing, got, QString::fromLatin1(c.side));
            referenceGaps(c.outer, n, c.edges, c.facing, want, QString::fromLatin1(c.side));
            expectSameGaps(got, want, "round " + std::to_string(round) + " " + c.side);
        }
    }
}

TEST(C_TableGaps, NarrowingMatchesTheWalkOverEveryPairOnAnyInput) {
    Source s(7);
    for (int round = 0; round < 3000; ++round) {
        QVector<double> edges, facing;
        double outer = 0;
        qint32 count = 0;
        scattered(s, edges, facing, outer, count);
        for (const char* side : {"TR", "BL"}) {
            QVector<GapPair> got, want;
            GetGapIntervals(outer, count, edges, facing, got, QString::fromLatin1(side));
            referenceGaps(outer, count, edges, facing, want, QString::fromLatin1(side));
            expectSameGaps(got, want, "round " + std::to_string(round) + " " + side);
        }
    }
    // Values no ordering holds: infinities and NaN.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const QVector<double> odd = {1, inf, -inf, nan, 3, 1};
    for (const char* side : {"TR", "BL"}) {
        QVector<GapPair> got, want;
        GetGapIntervals(2, 6, odd, odd, got, QString::fromLatin1(side));
        referenceGaps(2, 6, odd, odd, want, QString::fromLatin1(side));
        expectSameGaps(got, want, side);
    }
}

TEST(C_TableGaps, NumberingMatchesTheScanOverEveryLine) {
    Source s(99);
    for (int round = 0; round < 1000; ++round) {
        const int steps = 2 + s.below(40);
        RowLines rows;
        ColumnLines cols;
        for (int k = s.below(30); k > 0; --k)
            rows << s.coordinate(steps, 0.5);
        for (int k = s.below(30); k > 0; --k)
            cols << s.coordinate(steps, 0.5);
        if (s.chance(70)) {
            rows = sorted(rows, 0);
            cols = sorted(cols, 0);
        }
        // Now and then a line far out, beyond where lines are looked up by value.
        if (s.chance(5))
            rows << 3e6 + s.below(3);
        QVector<CellBox> cells(s.below(20));
        const auto pick = [&](const QVector<double>& lines) {
            return !lines.isEmpty() && s.chance(80) ? lines[s.below(int(lines.size()))] + (s.chance(20) ? 5e-8 : 0)
                                                    : s.coordinate(steps, 0.5);
        };
        for (CellBox& c : cells) {
            c.TopLine = pick(rows), c.BottomLine = pick(rows);
            c.LeftLine = pick(cols), c.RightLine = pick(cols);
            c.StartRow = s.below(3), c.EndRow = s.below(3), c.StartColumn = s.below(3), c.EndColumn = s.below(3);
        }
        QVector<CellBox> want = cells;
        AssignCellRowsColumns(cells, cols, rows);
        referenceAssign(want, cols, rows);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << " cell " << i);
            ASSERT_EQ(cells[i].StartRow, want[i].StartRow);
            ASSERT_EQ(cells[i].EndRow, want[i].EndRow);
            ASSERT_EQ(cells[i].StartColumn, want[i].StartColumn);
            ASSERT_EQ(cells[i].EndColumn, want[i].EndColumn);
        }
    }
}

TEST(C_TableGaps, SortMatchesTheShellSort) {
    Source s(3);
    const double nan = std::nan("");
    for (int round = 0; round < 2000; ++round) {
        QVector<double> v;
        for (int k = s.below(60); k > 0; --k) {
            const int kind = s.below(100);
            v << (kind < 5 ? 0.0 : kind < 10 ? -0.0 : kind < 12 ? nan : s.coordinate(20, 0.5));
        }
        const qint32 order = s.below(3); // 2 sorts ascending, as 0
        QVector<double> got = v, want = v;
        ShellSortDoubles(got, order);
        referenceShellSort(want, order);
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            ASSERT_EQ(bits(got[i]), bits(want[i])) << "round " << round << " place " << i;
    }
}

// Lines appended while they are looked up (as the reader snaps the cells' midpoints): the
// first line the same as a value, as a scan from the first line finds it.
TEST(C_TableGaps, LinesAppendedAndFoundAsAScanFindsThem) {
    Source s(11);
    for (int round = 0; round < 200; ++round) {
        QVector<double> lines = {s.coordinate(50, 0.5), s.coordinate(50, 0.5)};
        LineIndex index(lines);
        const int steps = 2 + s.below(400);
        for (int k = s.below(600); k > 0; --k) {
            const double v = s.chance(3) ? std::nan("") : s.coordinate(steps, 0.25);
            qsizetype want = -1;
            for (qsizetype i = 0; i < lines.size() && want < 0; ++i)
                if (IsSameValue(lines[i], v))
                    want = i;
            ASSERT_EQ(index.first(v), want) << "round " << round << " value " << v;
            if (want < 0) {
                lines.append(v);
                index.append(v);
            }
        }
    }
}
