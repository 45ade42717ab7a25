/*
 * Paints tables in alternating bands of colour. BandColourText maps a band number to a colour
 * label: head entries first, then the body entries repeating. AlternatingStandardTable fills whole
 * rows or columns of a host table through named fills. AlternatinRectOrLineTable splits loose
 * shapes into bands, either closed cells grouped strip by strip or new rectangles made between
 * successive line levels, and colours them with the same labels. Bands are taken in reading order
 * through a ReadingOrderIndex that is kept in step with the shrinking shape range.
 */
#include "tables/BandFills.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Table.h"
#include "common/B_ColorFunctions.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "common/B_SortShapeRange_Index.h"
#include "automation/draw/Page.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Host query for shapes that can serve as cells: ellipses, perfect shapes, rectangles, polygons
// and closed curves.
const QString kClosedShapes = u"@type='ellipse'  or @type= 'perfectshape' or @type= 'rectangle' or @type= 'polygon' "
                              u"or (@type='curve' and @com.curve.closed= true)"_s;

// A band box never collapses: a zero-high strip would find no line, not even its seed.
constexpr double kMinBandSize = 0.001;

// A blank or whitespace-only entry counts as the CMYK zero label.
QString entryText(const QString& text) {
    return text.trimmed().isEmpty() ? u"CMYK:0,0,0,0"_s : text;
}

} // namespace

// With Head [A, B] and Body [C, D, E], Index 1 gives B, Index 4 gives Body[(4-2)%3] = E, and Index
// 5 gives C.
QString BandColourText(const BandColours& Colours, int Index) {
    const int h = int(Colours.Head.size());
    if (Index < h)
        return entryText(Colours.Head.at(Index));
    if (Colours.Body.isEmpty())
        return {};
    return entryText(Colours.Body.at((Index - h) % int(Colours.Body.size())));
}

void AlternatingStandardTable(const draw::Shape& MyTable, bool FillRow, const BandColours& Colours) {
    const draw::Table table = MyTable.Custom();
    const int lines = FillRow ? table.RowCount() : table.ColumnCount();
    int first = 1;
    int last = lines;
    const draw::CellRange selected = table.Selection();
    // With a selection, the range runs from the lowest start to the highest end over all selected
    // cells, capped at the line count. A span below 1 counts as 1. Cells at row 3 with span 2 and
    // at row 6 give rows 3 to 6.
    if (selected.Count() > 0) {
        int lo = lines + 1;
        int hi = 0;
        for (const draw::Cell& c : selected.items()) {
            const int start = FillRow ? c.RowIndex() : c.ColumnIndex();
            const int span = FillRow ? c.RowSpan() : c.ColumnSpan();
            lo = std::min(lo, start);
            hi = std::max(hi, start + std::max(span, 1) - 1);
        }
        first = lo;
        last = std::min(hi, lines);
    }
    const draw::Document doc = MyTable.Layer().Page().Document();
    // Each line gets its own newly created fill, applied to every cell across the table.
    const auto fillLine = [&](int index, const QString& text) {
        draw::Fill named = doc.CreateFill(u"CellFill"_s);
        named.ApplyUniformFill(TextToCdrColor(text));
        draw::CellRange cells = FillRow ? table.CellRange(1, index, table.ColumnCount(), index)
                                              : table.CellRange(index, 1, index, table.RowCount());
        cells.ApplyFill(named);
    };
    for (int index = first, band = 0; index <= last; ++index, ++band) {
        const QString text = BandColourText(Colours, band);
        if (text.isEmpty())
            return; // head spent and no body colours: the rest keep their fills
        fillLine(index, text);
    }
}

void AlternatinRectOrLineTable(const draw::ShapeRange& ShpRng, bool FillRow, double SizeLimit,
                               const BandColours& Colours) {
    if (ShpRng.Count() == 0)
        return;
    const double x0 = ShpRng.LeftX();
    const double y0 = ShpRng.BottomY();
    const double W = ShpRng.SizeWidth();
    const double H = ShpRng.SizeHeight();
    // Rows read with order 1 and columns with order 0 in the reading-order calls.
    const qint32 order = FillRow ? 1 : 0;
    const QString lineQuery =
        (FillRow ? u"@height.value <= 0"_s : u"@width.value <= 0"_s) + PlainDecimalText(SizeLimit);
    draw::ShapeRange lines = ShpRng.FindShapes({.Recursive = true, .Query = lineQuery});

    QList<draw::ShapeRange> bands;
    draw::ShapeRange bandRects;
    // The first shape in reading order, asked once a band: from an index over the range
    // as it shrinks, or from the host for shapes the index cannot read.
    const auto firstOf = [order](ReadingOrderIndex& index, const draw::ShapeRange& range) {
        return index.usable() ? index.first(range, 0) : GetFirstShapeInOrder(range, order, 0);
    };
    // Shapes are removed from both the range and the index, so that later first-shape lookups skip
    // them.
    const auto leave = [](ReadingOrderIndex& index, draw::ShapeRange& range, const draw::ShapeRange& gone) {
        range.RemoveRange(gone);
        for (const draw::Shape& s : gone.items())
            index.release(s);
    };
    if (lines.Count() == 0) {
        draw::ShapeRange cells = ShpRng.FindShapes({.Recursive = true, .Query = kClosedShapes});
        ReadingOrderIndex index(cells.items(), order, true);
        // Each pass removes at least its seed, so the loop ends.
        while (cells.Count() > 0) {
            const draw::Shape s = firstOf(index, cells);
            // For rows the box spans the full width and the seed's height: a seed with bottom 10
            // and height 5 collects every cell overlapping y 10 to 15.
            draw::ShapeRange band =
                FillRow ? FindShapesInBox(cells, x0, s.BottomY() + s.SizeHeight(), x0 + W, s.BottomY(), true)
                        : FindShapesInBox(cells, s.LeftX(), y0 + H, s.LeftX() + s.SizeWidth(), y0, true);
            // A flat seed overlaps nothing with an area, itself included: it still leaves.
            if (!band.Contains(s))
                band.Add(s);
            leave(index, cells, band);
            bands.append(band);
        }
    } else {
        // The lines at the level of s: a strip through its centre, as thick as s (or the
        // limit when s is flat, and never flat itself). s is always among them.
        const auto levelOf = [&](const draw::Shape& s, double thickness) {
            // Thickness 0.3 gives a strip of centre ±0.15. Thickness 0 takes ±0.0005.
            const double half = std::max(thickness, kMinBandSize) / 2;
            draw::ShapeRange level =
                FillRow ? FindShapesInBox(lines, x0, s.CenterY() + half, x0 + W, s.CenterY() - half, true)
                        : FindShapesInBox(lines, s.CenterX() - half, y0 + H, s.CenterX() + half, y0, true);
            if (!level.Contains(s))
                level.Add(s);
            return level;
        };
        const auto thicknessOf = [&](const draw::Shape& s) {
            const double t = FillRow ? s.SizeHeight() : s.SizeWidth();
            // A flat line takes SizeLimit as its thickness.
            return t == 0 ? SizeLimit : t;
        };
        ReadingOrderIndex index(lines.items(), order, true);
        draw::Shape s = firstOf(index, lines);
        // prev starts at the first line's far edge. A line with centre 100 and height 0.2 gives
        // prev 99.9, the next line at centre 90 gives a rectangle from 99.9 to 90, and prev then
        // becomes 90 minus half its thickness.
        double prev = FillRow ? s.CenterY() - s.SizeHeight() / 2 : s.CenterX() + s.SizeWidth() / 2;
        draw::ShapeRange level = levelOf(s, thicknessOf(s));
        for (;;) {
            // The current level leaves before the next seed is picked, so n levels yield n-1
            // rectangles.
            leave(index, lines, level);
            if (lines.Count() == 0)
                break;
            s = firstOf(index, lines);
            const double t = thicknessOf(s);
            level = levelOf(s, t);
            draw::Shape rect = FillRow ? s.Layer().CreateRectangle(x0, prev, x0 + W, s.CenterY())
                                       : s.Layer().CreateRectangle(prev, y0 + H, s.CenterX(), y0);
            // The rectangles start with no outline and no fill. Only the bands that get a colour
            // label are filled.
            rect.Outline().SetNoOutline();
            rect.Fill().ApplyNoFill();
            prev = FillRow ? s.CenterY() - t / 2 : s.CenterX() + t / 2;
            bandRects.Add(rect);
            bands.append(draw::ShapeRange({rect}));
        }
    }
    // A band's fill goes to every shape in its range, whether cells or one rectangle.
    for (int k = 0; k < bands.size(); ++k) {
        const QString text = BandColourText(Colours, k);
        if (text.isEmpty())
            break; // no body colours: the remaining bands stay as they are
        bands[k].ApplyUniformFill(TextToCdrColor(text));
    }
    // The rectangles are grouped and sent to the back of the layer so the lines stay visible above
    // them, and the group is left selected.
    if (bandRects.Count() > 0) {
        const draw::Shape group = bandRects.Group();
        group.OrderToBack();
        group.CreateSelection();
    }
}

} // namespace qv
