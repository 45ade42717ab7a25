// The places are worked out before anything moves, and each object then moves once, by
// the sum of its move to its cell, the last one's move to the end and the spacing's,
// instead of moving to its cell and being read and moved again by Distribute: on long
// lines every second trip to a shape costs more than the arithmetic. Where the cells do
// not stand strictly in the order of the list along the line (cells of no height or
// width), Distribute's own order is not the list's, and it spaces the moved objects itself.
#include "shapes/C_EasySort_Place.h"

#include "automation/draw/ShapeRange.h"
#include "common/C_LayOutFunctions.h"

namespace qv {

namespace {

using draw::Shape;

struct Step {
    qsizetype at = 0;         // in reading order
    double dx = 0, dy = 0;    // the move
    double low = 0, high = 0; // its sides along the line after the move
};

// The cells of the line and the move that takes an object to its own.
class Cells {
public:
    Cells(qint32 n, bool column, double sLeft, double sTop, double kWidth, double kHeight)
        : m_n(n), m_column(column), m_sLeft(sLeft), m_sTop(sTop), m_width(kWidth / n), m_height(kHeight / n) {}

    // For a column the object's left and centre, for a row its centre and top; i: its place
    // in the list, at: in reading order. The sides and centres are the host's (a right side
    // is X + Width, a centre X + Width / 2).
    Step moveTo(const SortedBox& item, qint32 i, qsizetype at) const {
        double x = 0, y = 0;
        GetGridCellOffset(i, m_width, m_height, x, y, m_column ? 1 : m_n, 0, 0, true);
        Step s;
        s.at = at;
        if (m_column) {
            s.dx = m_sLeft + x - item.X;
            s.dy = m_sTop + y - (item.Y + item.Height / 2);
            s.low = item.Y + s.dy, s.high = (item.Y + item.Height) + s.dy;
        } else {
            s.dx = m_sLeft + x - (item.X + item.Width / 2);
            s.dy = m_sTop + y - (item.Y + item.Height);
            s.low = item.X + s.dx, s.high = (item.X + item.Width) + s.dx;
        }
        return s;
    }

private:
    qint32 m_n;
    bool m_column;
    double m_sLeft, m_sTop, m_width, m_height;
};

class Placement {
public:
    Placement(const QList<Shape>& inOrder, bool column) : m_inOrder(inOrder), m_column(column) {}

    // Each object's move to its cell, by its place in the list, and its sides after it.
    void toCells(const std::vector<SortedBox>& boxes, const std::vector<qint32>& rank, const Cells& cells) {
        m_byRank.assign(size_t(m_inOrder.size()), Step{});
        for (qsizetype p = 0; p < m_inOrder.size(); ++p)
            m_byRank[size_t(rank[size_t(p)] - 1)] = cells.moveTo(boxes[size_t(p)], rank[size_t(p)], p);
    }

    // Whether the line's order by centres (Distribute's) is the list's, with no two equal,
    // once the last object has moved on by endOfLast.
    bool inListOrder(double endOfLast) const {
        const auto centre = [&](size_t r) {
            const double c = m_byRank[r].low + m_byRank[r].high;
            return r + 1 == m_byRank.size() ? c + 2 * endOfLast : c;
        };
        for (size_t r = 1; r < m_byRank.size(); ++r)
            if (m_column ? !(centre(r - 1) > centre(r)) : !(centre(r - 1) < centre(r)))
                return false;
        return true;
    }

    // The last object's further move that puts its end on the outline box.
    double endOfLast(const DoubleRect& outline) const {
        const Step& last = m_byRank.back();
        return m_column ? outline.Bottom - last.low : outline.Right - last.high;
    }

    void moveLast(double by) {
        Step& last = m_byRank.back();
        (m_column ? last.dy : last.dx) += by;
        last.low += by, last.high += by;
    }

    // Distribute's even spacing on the sides after the moves so far: the first and the
    // last stay, the others' sides follow with equal gaps.
    void spaceEvenly() {
        const size_t n = m_byRank.size();
        if (n < 3)
            return;
        double inner = 0;
        for (size_t r = 1; r + 1 < n; ++r)
            inner += m_byRank[r].high - m_byRank[r].low;
        const Step& first = m_byRank.front();
        const Step& last = m_byRank.back();
        if (m_column) {
            const double gap = (first.low - last.high - inner) / double(n - 1);
            double at = first.low - gap;
            for (size_t r = 1; r + 1 < n; ++r) {
                Step& s = m_byRank[r];
                s.dy += at - s.high;
                at -= s.high - s.low + gap;
            }
        } else {
            const double gap = (last.low - first.high - inner) / double(n - 1);
            double at = first.high + gap;
            for (size_t r = 1; r + 1 < n; ++r) {
                Step& s = m_byRank[r];
                s.dx += at - s.low;
                at += s.high - s.low + gap;
            }
        }
    }

    // The moves, in reading order: the shapes of neighbours in it lie near each other in
    // memory, those of neighbours in the list do not.
    void move() const {
        std::vector<const Step*> byPlace(m_byRank.size());
        for (const Step& s : m_byRank)
            byPlace[size_t(s.at)] = &s;
        for (size_t p = 0; p < byPlace.size(); ++p)
            m_inOrder[qsizetype(p)].Move(byPlace[p]->dx, byPlace[p]->dy);
    }

    const Shape& last() const { return m_inOrder[m_byRank.back().at]; }

private:
    const QList<Shape>& m_inOrder;
    bool m_column;
    std::vector<Step> m_byRank; // by place in the list
};

} // namespace

SortedBox SortedBoxOf(const Shape& Shape) {
    SortedBox b;
    Shape.GetBoundingBox(b.X, b.Y, b.Width, b.Height, false);
    return b;
}

void PlaceSortedLine(const QList<Shape>& InOrder, const std::vector<SortedBox>& Boxes, const std::vector<qint32>& Rank,
                     bool Column, bool Nested, double SLeft, double STop, double KWidth, double KHeight,
                     const DoubleRect& Outline) {
    const qint32 n = qint32(InOrder.size());
    if (n == 0)
        return;
    const Cells cells(n, Column, SLeft, STop, KWidth, KHeight);
    Shape last;
    if (!Nested) {
        Placement place(InOrder, Column);
        place.toCells(Boxes, Rank, cells);
        const double end = place.endOfLast(Outline);
        if (place.inListOrder(end)) {
            place.moveLast(end);
            place.spaceEvenly();
            place.move();
            return;
        }
        place.move();
        last = place.last();
    } else {
        // A member moves with its group: each object in the order of the list, its cell
        // worked out from where it then lies.
        std::vector<qsizetype> byRank(size_t(n), 0);
        for (qsizetype p = 0; p < n; ++p)
            byRank[size_t(Rank[size_t(p)] - 1)] = p;
        for (qint32 i = 1; i <= n; ++i) {
            last = InOrder[byRank[size_t(i - 1)]];
            const Step s = cells.moveTo(SortedBoxOf(last), i, 0);
            last.Move(s.dx, s.dy);
        }
    }
    if (Column)
        last.SetBottomY(Outline.Bottom);
    else
        last.SetRightX(Outline.Right);
    draw::ShapeRange(InOrder).Distribute(Column ? 24 : 3);
}

} // namespace qv
