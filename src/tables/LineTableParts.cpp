#include "tables/LineTableParts.h"

#include "automation/draw/Shape.h"

namespace qv {

void BreakTableIntoCurves(const draw::Shape& Table, draw::ShapeRange& Closed, draw::ShapeRange& Lines) {
    draw::ShapeRange parts = Table.BreakApartEx();
    parts.ConvertToCurves();
    Lines = parts.UngroupAllEx();
    Closed = Lines.FindShapes(
        {.Recursive = true, .Query = QStringLiteral("@type='curve' and @com.curve.closed= true")});
    Lines.RemoveRange(Closed);
}

void FinishLineTable(const draw::Shape& Table, bool KeepLines, bool KeepRects, const draw::ShapeRange& Texts) {
    draw::ShapeRange closed, lines;
    BreakTableIntoCurves(Table, closed, lines);
    // What stays of the table is left selected, so a caller can place things by it.
    draw::ShapeRange drawn;
    for (const auto& [shapes, keep] : {std::pair{closed, KeepRects}, std::pair{lines, KeepLines}}) {
        if (shapes.Count() == 0)
            continue;
        const draw::Shape group = shapes.Group();
        if (!keep)
            group.Delete();
        else
            drawn.Add(group);
    }
    // A table without any text leaves nothing to group.
    if (Texts.Count() > 0)
        drawn.Add(Texts.Group());
    if (drawn.Count() > 0)
        drawn.CreateSelection();
}

} // namespace qv
