#include "shapes/C_Matrix.h"

#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace qv {

using draw::Shape;
using draw::ShapeRange;

int RowAlignType(qint32 RowAlign) {
    switch (RowAlign) {
    case 0: return 4;
    case 1: return 12;
    case 2: return 8;
    default: return 0;
    }
}

int ColAlignType(qint32 ColAlign) {
    switch (ColAlign) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    default: return 0;
    }
}

namespace {

bool HorizontalLines(qint32 order, bool transpose) {
    return (order == 0 && transpose) || (order == 1 && !transpose);
}

// Takes the first shape of `from` in reading order out of it; the drain stays one
// lookup a step because `from` only ever loses shapes between the calls.
Shape TakeFirst(ShapeRange& from, qint32 order) {
    const Shape s = GetFirstShapeInOrder(from, order, 0);
    from.RemoveRange(ShapeRange({s}));
    return s;
}

// The line as AlignSingleLine lays it out; host failures pass to the caller, with Range
// holding all its shapes again.
void LayOutLine(ShapeRange& Range, double d, qint32 order, qint32 rowMode, qint32 colMode, qint32 rowAlign,
                qint32 colAlign, bool transpose, bool tableMode) {
    if (Range.Count() == 0)
        return;
    const bool horizontal = HorizontalLines(order, transpose);
    ShapeRange done;
    try {
        const Shape first = TakeFirst(Range, order);
        done.Add(first);
        double right = first.RightX(), bottom = first.BottomY();
        double cx = first.CenterX(), cy = first.CenterY();
        while (Range.Count() > 0) {
            const Shape s = TakeFirst(Range, order);
            done.Add(s);
            if (tableMode)
                continue;
            if (horizontal) {
                if (rowMode == 1) {
                    s.SetCenterX(cx + d);
                    cx = s.CenterX();
                } else {
                    s.SetLeftX(right + d);
                    right = s.RightX();
                }
            } else if (colMode == 1) {
                s.SetCenterY(cy - d);
                cy = s.CenterY();
            } else {
                s.SetTopY(bottom - d);
                bottom = s.BottomY();
            }
        }
    } catch (...) {
        // The caller's range must not lose the shapes taken out so far.
        Range.AddRange(done);
        throw;
    }
    Range.AddRange(done);
    const int type = horizontal ? RowAlignType(rowAlign) : ColAlignType(colAlign);
    if (type != 0 && Range.Count() > 1)
        Range.AlignToShape(type, Range.FirstShape());
}

struct Box {
    double left, top, right, bottom;
};

// Bands are kept as lists of shapes and made into a range only where one is read or
// moved: a range that has waited while the rest of the selection moved must catch up with
// every move since (a cost of all the moves for each band, the whole run growing with the
// square of the bands), while a range made just before its use starts from there.
using Band = QList<Shape>;

// The bands of `s`: while shapes are left, the first in reading order and every shape
// left that overlaps the strip through its geometric box across the selection (a
// horizontal strip when `rows`, else a vertical one). The seed comes first in its band
// (the strip of a line has no height, and the seed is the band's first in reading
// order); the others follow in the range's order. Each band leaves the working range at
// once, so no shape is looked at again.
std::vector<Band> RecogniseBands(const ShapeRange& s, qint32 order, bool rows, const Box& sel) {
    std::vector<Band> bands;
    ShapeRange work = s.Clone();
    while (work.Count() > 0) {
        const Shape f = GetFirstShapeInOrder(work, order, 0);
        double x = 0, y = 0, w = 0, h = 0;
        f.GetBoundingBox(x, y, w, h, false);
        const ShapeRange found = rows ? FindShapesInBox(work, sel.left, y + h, sel.right, y, true, false)
                                      : FindShapesInBox(work, x, sel.top, x + w, sel.bottom, true, false);
        ShapeRange band;
        band.Add(f);
        band.AddRange(found);
        work.RemoveRange(band);
        bands.push_back(band.items());
    }
    return bands;
}

// Places ranges one after another as a caller hands them over: downwards from `start`
// (the first range's top there, each next one's top `value` below the previous bottom
// with mode 0, or its centre `value` below the previous centre with mode 1), or
// rightwards (left edges and right edges, centres `value` to the right). A range moves
// as a whole by its joint centre.
class Placer {
public:
    Placer(bool downwards, double start, qint32 mode, double value)
        : m_down(downwards), m_start(start), m_mode(mode), m_value(value) {}

    void place(const ShapeRange& r) {
        if (m_down) {
            const double h = r.SizeHeight();
            r.SetCenterY(!m_any ? m_start - h / 2 : m_mode == 1 ? m_center - m_value : m_edge - m_value - h / 2);
            m_edge = r.BottomY();
            m_center = r.CenterY();
        } else {
            const double w = r.SizeWidth();
            r.SetCenterX(!m_any ? m_start + w / 2 : m_mode == 1 ? m_center + m_value : m_edge + m_value + w / 2);
            m_edge = r.RightX();
            m_center = r.CenterX();
        }
        m_any = true;
    }

private:
    bool m_down;
    double m_start;
    qint32 m_mode;
    double m_value;
    bool m_any = false;
    double m_edge = 0, m_center = 0; // the previous range's far edge and centre
};

// The k-th cross band holds the k-th shape of every band that has one.
std::vector<Band> CrossBandsBySequence(const std::vector<Band>& bands) {
    std::vector<Band> cross;
    for (const Band& band : bands) {
        if (cross.size() < size_t(band.size()))
            cross.resize(size_t(band.size()));
        for (qsizetype k = 0; k < band.size(); ++k)
            cross[size_t(k)].append(band[k]);
    }
    return cross;
}

} // namespace

void AlignSingleLine(ShapeRange& Range, double Spacing, qint32 Order, qint32 RowMode, qint32 ColMode,
                     qint32 RowAlign, qint32 ColAlign, bool Transpose, bool TableMode) {
    try {
        LayOutLine(Range, Spacing, Order, RowMode, ColMode, RowAlign, ColAlign, Transpose, TableMode);
    } catch (const std::exception&) {
        // Ends quietly; what moved stays moved.
    }
}

void AlignAsMatrix(const ShapeRange& Range, double RowValue, double ColValue, qint32 Order, qint32 RowMode,
                   qint32 ColMode, qint32 RowAlign, qint32 ColAlign, bool Transpose, bool TableMode,
                   bool ByPosition) {
    try {
        if (Range.Count() == 0)
            return;
        const Box sel{Range.LeftX(), Range.TopY(), Range.RightX(), Range.BottomY()};
        const double selWidth = Range.SizeWidth(), selHeight = Range.SizeHeight();
        const bool horizontal = HorizontalLines(Order, Transpose);

        // Both recognitions read the shapes where the user left them.
        std::vector<Band> bands = RecogniseBands(Range, Order, Order == 1, sel);
        std::vector<Band> cross;
        if (TableMode && ByPosition)
            cross = RecogniseBands(Range, Order, Order != 1, sel);

        // Bands stack downwards from the selection's top (horizontal lines) or stand side
        // by side from its left; lines across the bands the other way.
        const auto bandPlacer = [&] {
            return horizontal ? Placer(true, sel.top, RowMode, RowValue) : Placer(false, sel.left, ColMode, ColValue);
        };
        Placer bandsAt = bandPlacer();
        for (Band& band : bands) {
            ShapeRange r(band);
            LayOutLine(r, horizontal ? ColValue : RowValue, Order, RowMode, ColMode, RowAlign, ColAlign, Transpose,
                       TableMode);
            bandsAt.place(r);
            band = r.items(); // in reading order now
        }

        if (TableMode) {
            if (!ByPosition)
                cross = CrossBandsBySequence(bands);
            const int type = horizontal ? ColAlignType(ColAlign) : RowAlignType(RowAlign);
            Placer crossAt = horizontal ? Placer(false, sel.left, ColMode, ColValue)
                                        : Placer(true, sel.top, RowMode, RowValue);
            for (const Band& c : cross) {
                const ShapeRange r(c);
                if (type != 0 && r.Count() > 1)
                    r.AlignToShape(type, r.FirstShape());
                crossAt.place(r);
            }
            return;
        }

        Placer again = bandPlacer();
        for (const Band& band : bands) {
            const ShapeRange r(band);
            again.place(r);
            if (horizontal) {
                const int type = ColAlignType(ColAlign);
                const double x = type == 1 ? sel.left : type == 3 ? sel.left + selWidth / 2 : sel.right;
                if (type != 0)
                    r.AlignRangeToPoint(type, x, r.TopY());
            } else {
                const int type = RowAlignType(RowAlign);
                const double y = type == 4 ? sel.top : type == 12 ? sel.top - selHeight / 2 : sel.bottom;
                if (type != 0)
                    r.AlignRangeToPoint(type, r.LeftX(), y);
            }
        }
    } catch (const std::exception&) {
        // Ends quietly; what moved stays moved, the rest where it was.
    }
}

} // namespace qv
