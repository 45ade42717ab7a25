#include "colour/ChartShapeIndex.h"

#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"

namespace qv {

void ChartShapeIndex::build() {
    QHash<qint32, draw::Shape> byId;
    const QList<draw::Shape> all = m_doc.ActivePage().Shapes().FindShapes({.Recursive = true}).items();
    byId.reserve(all.size());
    for (const draw::Shape &s : all)
        byId.insert(s.StaticID(), s); // ids are unique: a recursive walk meets each once
    m_byId = std::move(byId);
}

draw::Shape ChartShapeIndex::Find(const QString &id) {
    bool ok = false;
    const qint32 value = id.toInt(&ok);
    if (!ok || value == 0)
        return {};
    if (!m_byId)
        build();
    const draw::Shape s = m_byId->value(value);
    return !s.IsNull() && s.IsAlive() ? s : draw::Shape();
}

void ChartShapeIndex::Add(const draw::Shape &shape) {
    if (m_byId)
        m_byId->insert(shape.StaticID(), shape);
}

} // namespace qv
