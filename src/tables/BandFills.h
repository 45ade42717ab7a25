#pragma once
// Banded fills of tables: the first rows (or columns) in the head colours, the rest in
// the body colours in turn. Colours are colour labels ("CMYK:20,0,0,0"); an empty entry
// stands for "CMYK:0,0,0,0". The table window reads its two colour lists and calls these.
#include "automation/draw/Forward.h"
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QStringList>

namespace qv {

// The head and body colour lists in their order.
struct BandColours {
    QStringList Head;
    QStringList Body;
};

// The colour label of band Index (0-based) among Bands: head entries first, then the body
// entries in turn. Empty when the band gets no colour (head spent and no body entries).
QString BandColourText(const BandColours& Colours, int Index);

// Fills the rows (FillRow) or columns of a standard table: its selected rows (columns) or
// all of them; each band's cells get a uniform fill through the document's named fill
// "CellFill", so later changes of that fill leave filled rows alone.
void AlternatingStandardTable(const draw::Shape& MyTable, bool FillRow, const BandColours& Colours);

// A table drawn as loose shapes: shapes not taller (by rows) or not wider (by columns)
// than SizeLimit mm count as lines. Without lines its closed shapes are the cells and are
// filled band by band; with lines, one rectangle without outline is made per gap between
// two line levels, filled, grouped, sent to the back of its layer and selected.
// Host failures pass to the caller; what was done stays.
void AlternatinRectOrLineTable(const draw::ShapeRange& ShpRng, bool FillRow, double SizeLimit,
                               const BandColours& Colours);

} // namespace qv
