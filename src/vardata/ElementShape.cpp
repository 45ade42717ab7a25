#include "vardata/ElementShape.h"

#include "common/FlexGrid.h"

namespace qv::vardata {

namespace {
enum ElementCol { kID = 2, kName = 3 };
}

ElementShapeFound FindElementShape(const draw::Shapes& shapes, const QString& staticId, const QString& name) {
    bool ok = false;
    const qint32 id = staticId.trimmed().toInt(&ok);
    if (ok && id != 0) {
        const draw::Shape byId = shapes.FindShape({.StaticID = id, .Recursive = true});
        if (!byId.IsNull())
            return {byId, false};
    }
    if (name.isEmpty())
        return {};
    const draw::Shape byName = shapes.FindShape({.Name = name, .Recursive = true});
    if (byName.IsNull())
        return {};
    return {byName, true};
}

QString ElementIdOf(const FlexGrid* gridModl, const QString& name) {
    if (!gridModl || name.isEmpty())
        return {};
    for (int r = 1; r < gridModl->Rows(); ++r)
        if (gridModl->CellText(r, kName) == name)
            return gridModl->CellText(r, kID);
    return {};
}

} // namespace qv::vardata
