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

// The bands of `s`: while shapes are left, the first in reading order and every shape
// left that overlaps the strip through its geometric box across the selection (a
// horizontal strip when `rows`, else a vertical one). The seed comes first in its band
// (the strip of a line has no height, and the seed is the band's first in reading
// order); the others follow in the range's order. Each band leaves the working range at
// once, so no shape is looked at again.
std::vector<ShapeRange> RecogniseBands(const ShapeRange& s, qint32 order, bool rows, const Box& sel) {
    std::vector<ShapeRange> bands;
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
        bands.push_back(band);
    }
    return bands;
}

// Places the ranges one below the other from `top`: the first with its top there, each
// next with its top `value` below the previous bottom (mode 0) or its centre `value`
// below the previous centre (mode 1). A range moves as a whole by its joint centre.
void PlaceDownwards(const std::vector<ShapeRange>& ranges, double top, qint32 mode, double value) {
    double prevBottom = 0, prevCenter = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const ShapeRange& r = ranges[i];
        const double h = r.SizeHeight();
        double cy = top - h / 2;
        if (i > 0)
            cy = mode == 1 ? prevCenter - value : prevBottom - value - h / 2;
        r.SetCenterY(cy);
        prevBottom = r.BottomY();
        prevCenter = r.CenterY();
    }
}

// The same rightwards from `left`.
void PlaceRightwards(const std::vector<ShapeRange>& ranges, double left, qint32 mode, double value) {
    double prevRight = 0, prevCenter = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const ShapeRange& r = ranges[i];
        const double w = r.SizeWidth();
        double cx = left + w / 2;
        if (i > 0)
            cx = mode == 1 ? prevCenter + value : prevRight + value + w / 2;
        r.SetCenterX(cx);
        prevRight = r.RightX();
        prevCenter = r.CenterX();
    }
}

// The k-th cross band holds the k-th shape of every band that has one.
std::vector<ShapeRange> CrossBandsBySequence(const std::vector<ShapeRange>& bands) {
    std::vector<ShapeRange> cross;
    for (const ShapeRange& band : bands) {
        const QList<Shape> shapes = band.items();
        if (cross.size() < size_t(shapes.size()))
            cross.resize(size_t(shapes.size()));
        for (qsizetype k = 0; k < shapes.size(); ++k)
            cross[size_t(k)].Add(shapes[k]);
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
        std::vector<ShapeRange> bands = RecogniseBands(Range, Order, Order == 1, sel);
        std::vector<ShapeRange> cross;
        if (TableMode && ByPosition)
            cross = RecogniseBands(Range, Order, Order != 1, sel);

        const auto placeBands = [&] {
            if (horizontal)
                PlaceDownwards(bands, sel.top, RowMode, RowValue);
            else
                PlaceRightwards(bands, sel.left, ColMode, ColValue);
        };
        for (ShapeRange& band : bands)
            LayOutLine(band, horizontal ? ColValue : RowValue, Order, RowMode, ColMode, RowAlign, ColAlign, Transpose,
                       TableMode);
        placeBands();

        if (TableMode) {
            if (!ByPosition)
                cross = CrossBandsBySequence(bands);
            const int type = horizontal ? ColAlignType(ColAlign) : RowAlignType(RowAlign);
            for (const ShapeRange& c : cross)
                if (type != 0 && c.Count() > 1)
                    c.AlignToShape(type, c.FirstShape());
            if (horizontal)
                PlaceRightwards(cross, sel.left, ColMode, ColValue);
            else
                PlaceDownwards(cross, sel.top, RowMode, RowValue);
            return;
        }

        placeBands();
        for (const ShapeRange& band : bands) {
            if (horizontal) {
                const int type = ColAlignType(ColAlign);
                const double x = type == 1 ? sel.left : type == 3 ? sel.left + selWidth / 2 : sel.right;
                if (type != 0)
                    band.AlignRangeToPoint(type, x, band.TopY());
            } else {
                const int type = RowAlignType(RowAlign);
                const double y = type == 4 ? sel.top : type == 12 ? sel.top - selHeight / 2 : sel.bottom;
                if (type != 0)
                    band.AlignRangeToPoint(type, band.LeftX(), y);
            }
        }
    } catch (const std::exception&) {
        // Ends quietly; what moved stays moved, the rest where it was.
    }
}

} // namespace qv
