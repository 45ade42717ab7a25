#pragma once
// Where a template element lies in its document. An element row keeps the element's
// StaticID and its name; documents repeat names (a sheet of cards names every name text
// alike), so the StaticID decides while it still finds a shape, and the name stands in
// only for an element whose shape was replaced (a template reopened from its file, a
// shape pasted back). The element click, the action editor and the batch all ask here,
// so that the three never see different shapes for one element.
#include "automation/draw/Shape.h"
#include "automation/draw/Shapes.h"

#include <QString>

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

struct ElementShapeFound {
    draw::Shape Shape;    // null when neither the StaticID nor the name finds one
    bool ByName = false;  // found by the name: the StaticID found nothing
};

// The element's shape among `shapes` and inside their groups: the shape of `staticId`
// (a number; "" or "0" finds nothing), else the first shape named `name` ("" finds
// nothing). Throws what the host throws.
ElementShapeFound FindElementShape(const draw::Shapes& shapes, const QString& staticId, const QString& name);

// The StaticID of the element named `name` in the element grid (column 2 of the row whose
// column 3 is the name), "" when no row has that name or `gridModl` is null.
QString ElementIdOf(const FlexGrid* gridModl, const QString& name);

} // namespace qv::vardata
