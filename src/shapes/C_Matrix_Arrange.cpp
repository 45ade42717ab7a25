// The N×M rearrangement of the matrix engine.
#include "shapes/C_Matrix.h"

#include "common/B_SortShapeRange.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {

// ⌈n / fixed⌉ for the free count. A fixed count of 0 cannot hold the shapes.
qint32 RaisedCount(qint64 n, qint32 fixed) {
    if (fixed == 0)
        throw std::domain_error("矩阵排列：数量为0，放不下对象");
    const double c = std::ceil(double(n) / double(fixed));
    if (!(c >= -2147483648.0 && c <= 2147483647.0))
        throw std::overflow_error("矩阵排列：数量太大");
    return qint32(c);
}

} // namespace

void ArrangeAsMatrix(ShapeRange& Range, qint32& ColCount, qint32& RowCount, double GapX, double GapY,
                     qint32 Order) {
    const qint64 n = Range.Count();
    // A grid of one row and one column asks for no arrangement: raising its free count
    // would stack the shapes in one row or column. Any other grid too small for the
    // shapes (a count left 0 on the free side among them) grows on its free side first.
    if (ColCount == 1 && RowCount == 1)
        return;
    if (qint64(ColCount) * RowCount < n) {
        if (Order == 1)
            RowCount = RaisedCount(n, ColCount);
        else
            ColCount = RaisedCount(n, RowCount);
    }
    if (qint64(ColCount) * RowCount <= 1)
        return;

    const double x0 = Range.LeftX(), y0 = Range.TopY();
    // The lines: rows of ColCount shapes with Order 1, columns of RowCount with Order 0.
    const bool rows = Order == 1;
    const qint32 lines = rows ? RowCount : ColCount, perLine = rows ? ColCount : RowCount;
    ShapeRange placed;
    try {
        double x = x0, y = y0;
        for (qint32 line = 0; line < lines && Range.Count() > 0; ++line) {
            double largest = 0;
            for (qint32 k = 0; k < perLine && Range.Count() > 0; ++k) {
                const Shape s = GetFirstShapeInOrder(Range, rows ? 1 : 0, 0);
                placed.Add(s);
                Range.RemoveRange(ShapeRange({s}));
                double w = 0, h = 0;
                s.GetSize(w, h);
                s.SetPositionEx(3, x, y);
                if (rows) {
                    x += w + GapX;
                    largest = std::max(largest, h);
                } else {
                    y -= h + GapY;
                    largest = std::max(largest, w);
                }
            }
            if (rows) {
                x = x0;
                y -= largest + GapY;
            } else {
                x += largest + GapX;
                y = y0;
            }
        }
    } catch (...) {
        Range.AddRange(placed);
        throw;
    }
    Range.AddRange(placed);
}

} // namespace qv
