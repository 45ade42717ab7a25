#include "tables/TableBorders.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/Table.h"

namespace qv {

namespace {

// O as a line of the width in the colour, or no line.
void setLine(draw::Outline& O, bool used, double width, const draw::Color& colour) {
    if (!used || width <= 0) {
        O.SetNoOutline();
        return;
    }
    O.SetWidth(width);
    O.SetDashStyle(0);
    O.Color().CopyAssign(colour);
}

draw::CellRange selectedOrAll(const draw::Table& t) {
    draw::CellRange selected = t.Selection();
    return selected.Count() > 0 ? selected : t.CellRange(1, 1, t.ColumnCount(), t.RowCount());
}

// Sides of every cell on its own box, not of the block the cells make.
void setEachCell(const draw::Table& t, int sides, const draw::Outline& O) {
    const QList<draw::Cell> cells = t.Cells().items(); // held: the collection is a temporary
    for (const draw::Cell& c : cells) {
        const int c1 = c.ColumnIndex(), r1 = c.RowIndex();
        t.CellRange(c1, r1, c1 + c.ColumnSpan() - 1, r1 + c.RowSpan() - 1).SetBorders(sides, O);
    }
}

draw::Outline newOutline(const draw::Shape& table) {
    return table.Layer().Page().Document().CreateOutline();
}

} // namespace

void SetOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                 double width2, const draw::Color& C2) {
    draw::Table t = MyTable.Custom();
    draw::Outline O = newOutline(MyTable);
    if (usec2) {
        setLine(O, true, width2, C2);
        t.SetSeparatedBorders(false);
        t.SetBorders(15, O);
    }
    if (usec1) {
        setLine(O, true, width1, C1);
        selectedOrAll(t).SetBorders(48, O);
    }
}

void Set3dOutlines(const draw::Shape& MyTable, bool usec1, double width1, const draw::Color& C1, bool usec2,
                   double width2, const draw::Color& C2, bool usefc, const draw::Color& FC, bool showOutside,
                   double XSpace, double YSpace) {
    draw::Table t = MyTable.Custom();
    t.SetSeparatedBorders(true);
    t.SetCellSpacingX(XSpace);
    t.SetCellSpacingY(YSpace);
    draw::Outline O = newOutline(MyTable);
    setLine(O, usec1, width1, C1);
    setEachCell(t, 3, O);
    if (showOutside)
        t.SetBorders(12, O);
    setLine(O, usec2, width2, C2);
    setEachCell(t, 12, O);
    if (showOutside) {
        t.SetBorders(3, O);
    } else {
        O.SetNoOutline();
        t.SetBorders(15, O);
    }
    if (usefc)
        t.ApplyUniformFill(FC);
    else
        t.ApplyNoFill();
}

} // namespace qv
