#include "tables/C_Table.h"

#include <cmath>

namespace qv {

bool IsSameValue(double A, double B) {
    return std::fabs(A - B) < 1E-07;
}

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
    qsizetype p = 1;
    while (p <= n)
        p *= 2;
    const bool descending = Order == 1;
    for (qsizetype gap = p / 2 - 1; gap > 0; gap = (gap - 1) / 2) {
        for (qsizetype i = gap; i < n; ++i) {
            const double v = Values[i];
            qsizetype k = i;
            while (k >= gap && (descending ? v > Values[k - gap] : v < Values[k - gap])) {
                Values[k] = Values[k - gap];
                k -= gap;
            }
            Values[k] = v;
        }
    }
}

void GetGapIntervals(double Outer, qint32 Count, const QVector<double>& Edges,
                     const QVector<double>& Facing, QVector<GapPair>& Gaps, const QString& Side) {
    if (Count <= 0) {
        Gaps.clear();
        return;
    }
    Gaps.resize(Count);
    const bool topRight = Side == QLatin1String("TR");
    const qint32 facingCount = static_cast<qint32>(std::min<qsizetype>(Count, Facing.size()));
    for (qint32 i = 0; i < Count; ++i) {
        const double e = Edges.value(i);
        GapPair& g = Gaps[i];
        if (IsSameValue(e, Outer)) {
            g.Low = g.High = Outer;
            continue;
        }
        double found = Outer;
        for (qint32 j = 0; j < facingCount; ++j) {
            const double f = Facing[j];
            if (IsSameValue(e, f) || (topRight ? e < f : e > f)) {
                found = f;
                break;
            }
        }
        if (topRight) {
            g.Low = e;
            g.High = found;
        } else {
            g.Low = found;
            g.High = e;
        }
    }
    // Every pair is visited: the bands of cells in one row or column band shrink to their
    // common part, so that they all get the same midpoint.
    for (qint32 i = 0; i < Count; ++i) {
        for (qint32 j = 0; j < Count; ++j) {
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

void AssignCellRowsColumns(QVector<CellBox>& Cells, const ColumnLines& Columns, const RowLines& Rows) {
    const qsizetype r = Rows.size() - 1;
    const qsizetype c = Columns.size() - 1;
    for (CellBox& cell : Cells) {
        for (qsizetype j = 0; j <= r; ++j) {
            if (IsSameValue(cell.BottomLine, Rows[j]))
                cell.EndRow = static_cast<qint32>(r - j);
            if (IsSameValue(cell.TopLine, Rows[j])) {
                cell.StartRow = static_cast<qint32>(r - j + 1);
                break;
            }
        }
        for (qsizetype j = 0; j <= c; ++j) {
            if (IsSameValue(cell.LeftLine, Columns[j]))
                cell.StartColumn = static_cast<qint32>(j + 1);
            if (IsSameValue(cell.RightLine, Columns[j])) {
                cell.EndColumn = static_cast<qint32>(j);
                break;
            }
        }
    }
}

} // namespace qv
