#include "TableReference.h"

#include "automation/draw/Application.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"

#include <exception>

namespace qv::test {

void referenceGaps(double Outer, qint32 Count, const QVector<double>& Edges, const QVector<double>& Facing,
                   QVector<GapPair>& Gaps, const QString& Side) {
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

void referenceShellSort(QVector<double>& Values, qint32 Order) {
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

void referenceAssign(QVector<CellBox>& Cells, const ColumnLines& Columns, const RowLines& Rows) {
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

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The line of Lines equal to Value; -1 when none is.
qsizetype lineIndex(const QVector<double>& Lines, double Value) {
    for (qsizetype i = 0; i < Lines.size(); ++i)
        if (IsSameValue(Lines[i], Value))
            return i;
    return -1;
}

// The cell's texts, each time the first left in reading order, joined by CR LF.
QString textsInReadingOrder(const draw::ShapeRange& group, qint32 ReadingOrder) {
    draw::ShapeRange texts = group.FindShapes(
        {.Recursive = true, .Query = QStringLiteral("@type='text:artistic' or @type='text:paragraph'")});
    QString out;
    while (texts.Count() > 0) {
        const draw::Shape first = GetFirstShapeInOrder(texts, ReadingOrder, 0);
        const QString story = first.Text().Story().Text();
        out = out.isEmpty() ? story : out + kCrLf + story;
        texts.RemoveRange(texts.FindShapes(
            {.Query = QStringLiteral("@com.staticid = ") + QString::number(first.StaticID())}));
    }
    return out;
}

// Snaps each cell's midpoint onto an equal line or appends it as a new line.
void snapOrAppend(const QVector<GapPair>& Gaps, QVector<double>& Lines, QVector<CellBox>& Cells,
                  double CellBox::*Side) {
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        const double p = (Gaps[i].Low + Gaps[i].High) / 2;
        const qsizetype at = lineIndex(Lines, p);
        if (at >= 0) {
            Cells[i].*Side = Lines[at];
        } else {
            Lines.append(p);
            Cells[i].*Side = p;
        }
    }
}

// Snaps each cell's midpoint onto an equal line; a midpoint without one leaves the side 0.
void snapOnly(const QVector<GapPair>& Gaps, const QVector<double>& Lines, QVector<CellBox>& Cells,
              double CellBox::*Side) {
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        const qsizetype at = lineIndex(Lines, (Gaps[i].Low + Gaps[i].High) / 2);
        if (at >= 0)
            Cells[i].*Side = Lines[at];
    }
}

void readGridPlainly(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns,
              bool Sort, qint32 ReadingOrder, double TolLeft, double TolRight, double TolTop,
              double TolBottom, bool& Read) {
    Shapes.RemoveRange(Shapes.FindShapes(
        {.Recursive = true, .Query = QStringLiteral("@width={0 mm} or @height={0 mm}")}));
    Shapes.RemoveRange(Shapes.FindShapes({.Query = QStringLiteral("@Type = 'guideline'")}));
    if (Shapes.Count() == 0)
        return;
    CDRApp.SetUnit(3);

    const double outerLeft = Shapes.LeftX() - TolLeft;
    const double outerRight = Shapes.RightX() + TolRight;
    const double outerTop = Shapes.TopY() + TolTop;
    const double outerBottom = Shapes.BottomY() - TolBottom;

    while (Shapes.Count() > 0) {
        const draw::Shape first = GetFirstShapeInOrder(Shapes, ReadingOrder, 0);
        // Overlap with a positive area: a shape that only touches the first one's box
        // starts a cell of its own.
        draw::ShapeRange group =
            FindShapesInBox(Shapes, first.LeftX(), first.TopY(), first.RightX(), first.BottomY(), true, false);
        group.Add(first);
        CellBox cell;
        cell.LeftX = group.LeftX() - TolLeft;
        cell.RightX = group.RightX() + TolRight;
        cell.TopY = group.TopY() + TolTop;
        cell.BottomY = group.BottomY() - TolBottom;
        cell.CellText = textsInReadingOrder(group, ReadingOrder);
        Shapes.RemoveRange(group);
        Cells.append(cell);
    }

    const qint32 count = qint32(Cells.size());
    QVector<double> lefts(count), rights(count), tops(count), bottoms(count);
    for (qint32 i = 0; i < count; ++i) {
        lefts[i] = Cells[i].LeftX;
        rights[i] = Cells[i].RightX;
        tops[i] = Cells[i].TopY;
        bottoms[i] = Cells[i].BottomY;
    }
    QVector<double> leftsUp = lefts, topsDown = tops, bottomsUp = bottoms, rightsDown = rights;
    if (Sort) {
        referenceShellSort(leftsUp, 0);
        referenceShellSort(topsDown, 1);
        referenceShellSort(bottomsUp, 0);
        referenceShellSort(rightsDown, 1);
    }

    QVector<GapPair> gaps;
    referenceGaps(outerTop, count, tops, bottomsUp, gaps, QStringLiteral("TR"));
    Rows = {outerBottom, outerTop};
    snapOrAppend(gaps, Rows, Cells, &CellBox::TopLine);
    referenceGaps(outerRight, count, rights, leftsUp, gaps, QStringLiteral("TR"));
    Columns = {outerLeft, outerRight};
    snapOrAppend(gaps, Columns, Cells, &CellBox::RightLine);
    if (Sort) {
        referenceShellSort(Columns, 0);
        referenceShellSort(Rows, 0);
    }
    referenceGaps(outerBottom, count, bottoms, topsDown, gaps, QStringLiteral("BL"));
    snapOnly(gaps, Rows, Cells, &CellBox::BottomLine);
    referenceGaps(outerLeft, count, lefts, rightsDown, gaps, QStringLiteral("BL"));
    snapOnly(gaps, Columns, Cells, &CellBox::LeftLine);

    // Outer margins: the outer cells end up as far inside the table's edge as the nearest
    // inner gap is wide, at most the whole outer band.
    const qsizetype n = Rows.size() - 1, m = Columns.size() - 1;
    double d, f, e, g;
    if (n == 1) {
        d = f = (Rows[1] - Rows[0]) / 4;
    } else {
        d = Rows[1] - outerBottom;
        f = outerTop - Rows[n - 1];
    }
    if (m == 1) {
        e = g = (Columns[1] - Columns[0]) / 4;
    } else {
        e = Columns[1] - outerLeft;
        g = outerRight - Columns[m - 1];
    }
    for (const CellBox& c : std::as_const(Cells)) {
        if (const double v = Rows[1] - c.TopY; v > 0 && v < d)
            d = v;
        if (const double v = c.BottomY - Rows[n - 1]; v > 0 && v < f)
            f = v;
        if (const double v = Columns[1] - c.RightX; v > 0 && v < e)
            e = v;
        if (const double v = c.LeftX - Columns[m - 1]; v > 0 && v < g)
            g = v;
    }
    for (CellBox& c : Cells) {
        if (IsSameValue(c.TopLine, Rows[n]))
            c.TopLine = Rows[n] + f;
        if (IsSameValue(c.BottomLine, Rows[0]))
            c.BottomLine = Rows[0] - d;
        if (IsSameValue(c.RightLine, Columns[m]))
            c.RightLine = Columns[m] + g;
        if (IsSameValue(c.LeftLine, Columns[0]))
            c.LeftLine = Columns[0] - e;
    }
    Rows[0] -= d;
    Rows[n] += f;
    Columns[0] -= e;
    Columns[m] += g;

    referenceAssign(Cells, Columns, Rows);
    Read = true;
}

} // namespace

bool referenceReadGrid(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns,
                       const QString& SortMode, qint32 ReadingOrder, double TolLeft, double TolRight, double TolTop,
                       double TolBottom) {
    Cells.clear();
    Rows.clear();
    Columns.clear();
    const bool sort = SortMode.isEmpty() || SortMode == QLatin1String("ShellSort");
    bool read = false;
    try {
        readGridPlainly(Shapes, Cells, Rows, Columns, sort, ReadingOrder, TolLeft, TolRight, TolTop, TolBottom,
                        read);
    } catch (const std::exception&) {
        return false;
    }
    return read;
}

} // namespace qv::test
