#include "vardata/CopyPlacement.h"

#include "common/C_LayOutFunctions.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"

#include <algorithm>

namespace qv::vardata {

bool SameCellValue(const QVariant& a, const QVariant& b) {
    const bool emptyA = !a.isValid() || a.isNull();
    const bool emptyB = !b.isValid() || b.isNull();
    if (emptyA || emptyB)
        return emptyA == emptyB;
    const bool textA = a.typeId() == QMetaType::QString;
    const bool textB = b.typeId() == QMetaType::QString;
    if (textA != textB)
        return false;
    if (textA)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

QVector<CopyPlacement> ComputeNXMLayout(int Count, double Width, double Height, int N, int M, float GapX,
                                        float GapY, bool PageColumnSet, const QVector<QVariant>& PageValues,
                                        bool DocColumnSet, const QVector<QVariant>& DocValues, bool RowFirst) {
    // A typed 0 or negative count would divide by zero in the offsets.
    N = std::max(N, 1);
    M = std::max(M, 1);
    const qint64 perPage = qint64(N) * qint64(M);
    auto valueAt = [](const QVector<QVariant>& values, int j) {
        return j < values.size() ? values[j] : QVariant();
    };
    QVector<CopyPlacement> out;
    out.reserve(std::max(Count, 0));
    qint64 p = 0;
    for (int j = 0; j < Count; ++j) {
        CopyPlacement c;
        if (j == 0) {
            p = 1;
        } else if (DocColumnSet && !SameCellValue(valueAt(DocValues, j), valueAt(DocValues, j - 1))) {
            p = 1;
            c.BreakKind = 2;
        } else if (PageColumnSet && !SameCellValue(valueAt(PageValues, j), valueAt(PageValues, j - 1))) {
            p = 1;
            c.BreakKind = 1;
        } else if (++p > perPage) {
            p = 1;
            c.BreakKind = 1;
        }
        GetGridCellOffset(qint32(p), Width, Height, c.X, c.Y, N, GapX, GapY, RowFirst);
        c.Width = Width;
        c.Height = Height;
        out.push_back(c);
    }
    return out;
}

QVector<CopyPlacement> ReadPathLayout(const FlexGrid* GridPath) {
    QVector<CopyPlacement> out;
    if (!GridPath)
        return out;
    auto number = [&](int r, int c) {
        double v = 0;
        return TextToDouble(GridPath->CellText(r, c).trimmed(), v) ? v : 0.0;
    };
    for (int r = 1; r < GridPath->Rows(); ++r) {
        CopyPlacement c;
        c.X = number(r, 1);
        c.Y = number(r, 2);
        c.Width = number(r, 3);
        c.Height = number(r, 4);
        out.push_back(c);
    }
    return out;
}

} // namespace qv::vardata
