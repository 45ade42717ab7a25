#include "tables/C_Table.h"

#include "tables/EqualKeys.h"
#include "tables/LineIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>

namespace qv {

int MmToGridUnits(double mm) {
    // The default rounding mode rounds halves to the even number.
    return static_cast<int>(std::nearbyint(mm * 2.54));
}

double GridUnitsToMm(int units) {
    return units / 2.54;
}

void ShellSortDoubles(QVector<double>& Values, qint32 Order) {
    const qsizetype n = Values.size();
    if (n <= 1)
        return;
    double* v = Values.data();
    const bool descending = Order == 1;
    // Sorted values are the same bits whatever the sort, unless NaN is among them or zeros
    // of both signs (equal, yet told apart): then only the shell sort gives its own order.
    bool nan = false, plusZero = false, minusZero = false;
    for (qsizetype i = 0; i < n; ++i) {
        nan = nan || std::isnan(v[i]);
        if (v[i] == 0)
            (std::signbit(v[i]) ? minusZero : plusZero) = true;
    }
    if (!nan && !(plusZero && minusZero)) {
        // A table's edges take few values: those are sorted, each repeated as often as met.
        EqualKeys equal;
        if (GroupEqualKeys<1>(size_t(n), size_t(n) / 4, [&](size_t i) { return std::array<quint64, 1>{std::bit_cast<quint64>(v[i])}; },
                              equal)) {
            std::vector<std::pair<double, int>> distinct;
            distinct.reserve(equal.first.size());
            for (size_t g = 0; g < equal.first.size(); ++g)
                distinct.emplace_back(v[equal.first[g]], equal.count[g]);
            if (descending)
                std::sort(distinct.begin(), distinct.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            else
                std::sort(distinct.begin(), distinct.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            double* out = v;
            for (const auto& [value, count] : distinct)
                out = std::fill_n(out, count, value);
            return;
        }
        if (descending)
            std::sort(v, v + n, std::greater<double>());
        else
            std::sort(v, v + n);
        return;
    }
    qsizetype p = 1;
    while (p <= n)
        p *= 2;
    for (qsizetype gap = p / 2 - 1; gap > 0; gap = (gap - 1) / 2) {
        for (qsizetype i = gap; i < n; ++i) {
            const double x = v[i];
            qsizetype k = i;
            while (k >= gap && (descending ? x > v[k - gap] : x < v[k - gap])) {
                v[k] = v[k - gap];
                k -= gap;
            }
            v[k] = x;
        }
    }
}

void AssignCellRowsColumns(QVector<CellBox>& Cells, const ColumnLines& Columns, const RowLines& Rows) {
    // Each scan of the lines stops at the side it finds last (the top, the right); the
    // other side keeps the last line found up to there.
    const qsizetype r = Rows.size() - 1;
    const qsizetype c = Columns.size() - 1;
    const LineIndex rows(Rows), columns(Columns);
    for (CellBox& cell : Cells) {
        const qsizetype top = rows.first(cell.TopLine);
        if (top >= 0)
            cell.StartRow = static_cast<qint32>(r - top + 1);
        if (const qsizetype bottom = rows.lastUpTo(cell.BottomLine, top >= 0 ? top : r); bottom >= 0)
            cell.EndRow = static_cast<qint32>(r - bottom);
        const qsizetype right = columns.first(cell.RightLine);
        if (right >= 0)
            cell.EndColumn = static_cast<qint32>(right);
        if (const qsizetype left = columns.lastUpTo(cell.LeftLine, right >= 0 ? right : c); left >= 0)
            cell.StartColumn = static_cast<qint32>(left + 1);
    }
}

} // namespace qv
