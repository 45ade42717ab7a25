#include "common/C_LayOutFunctions.h"

#include "common/B_SortShapeRange.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qv {

using draw::Shape;
using draw::ShapeRange;

void GetGridCellOffset(qint32 n, double CellWidth, double CellHeight, double& OffsetX, double& OffsetY,
                       qint32 PerLine, float GapX, float GapY, bool RowFirst) {
    if (PerLine == 0) throw std::domain_error("GetGridCellOffset：除数为零（每行0个）");
    if (PerLine == -1 && n == std::numeric_limits<qint32>::min())
        throw std::overflow_error("GetGridCellOffset：行号超出32位范围");
    const double w = CellWidth + GapX, h = CellHeight + GapY;
    const qint32 k = n / PerLine, m = n % PerLine; // truncated towards zero, m has n's sign
    if (RowFirst) {
        OffsetX = m != 0 ? m * w : PerLine * w;
        OffsetY = m != 0 ? -double(k) * h : -(double(k) - 1) * h;
    } else {
        OffsetX = m != 0 ? k * w : (double(k) - 1) * w;
        OffsetY = m != 0 ? -double(m) * h : -double(PerLine) * h;
    }
}

namespace {

// Aligns the line's shapes on their centres across the line to its last shape.
void alignLine(const ShapeRange& line, bool horizontal) {
    const Shape last = line.LastShape();
    for (Shape s : line.items()) {
        if (s == last) continue;
        if (horizontal) s.SetCenterY(last.CenterY());
        else s.SetCenterX(last.CenterX());
    }
}

void centreIn(ShapeRange& placed, const DoubleRect& r, bool cv, bool ch) {
    const double x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    if (ch && cv) placed.SetPositionEx(9, x, y);
    else if (ch) placed.SetCenterX(x);
    else if (cv) placed.SetCenterY(y);
}

} // namespace

void ArrangeShapesInRect(ShapeRange& Range, const DoubleRect& Rect, bool Horizontal, qint32 PerLine,
                         bool CentreVertically, bool CentreHorizontally, double GapX, double GapY, bool CentreLines) {
    const int n = Range.Count();
    if (n == 0) return;
    if (n == 1) {
        ShapeRange one = Range.Clone();
        Range.RemoveAll();
        centreIn(one, Rect, CentreVertically, CentreHorizontally);
        return;
    }
    const double x0 = Range.LeftX(), y0 = Range.TopY();
    const double cx = Range.CenterX(), cy = Range.CenterY();
    double x = x0, y = y0;
    ShapeRange placed;
    while (Range.Count() > 0) {
        ShapeRange line;
        double largest = 0;
        // Checked after each shape: a per-line count of 0 or less is never reached, and
        // every shape goes into one line.
        qint32 inLine = 0;
        do {
            Shape s = GetFirstShapeInOrder(Range, Horizontal ? 1 : 0, 0);
            line.Add(s);
            placed.Add(s);
            Range.RemoveRange(ShapeRange({s}));
            s.SetPositionEx(3, x, y);
            if (Horizontal) {
                x += s.SizeWidth() + GapX;
                largest = std::max(largest, s.SizeHeight());
            } else {
                y -= s.SizeHeight() + GapY;
                largest = std::max(largest, s.SizeWidth());
            }
        } while (++inLine != PerLine && Range.Count() > 0);
        if (Horizontal) {
            x = x0;
            y = y - largest - GapY;
            if (CentreLines) line.SetCenterX(cx);
        } else {
            x = x + largest + GapX;
            y = y0;
            if (CentreLines) line.SetCenterY(cy);
        }
        alignLine(line, Horizontal);
    }
    centreIn(placed, Rect, CentreVertically, CentreHorizontally);
}

} // namespace qv
