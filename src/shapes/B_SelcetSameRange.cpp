#include "shapes/B_SelcetSameRange.h"

#include <QSet>
#include <QStringList>

namespace qv {

std::optional<draw::ShapeRange> FindShapesOfTypes(const draw::ShapeRange& Range, const QString& TypeList) {
    if (TypeList.isEmpty())
        return std::nullopt;
    QSet<int> types;
    for (const QString& item : TypeList.split(u'|')) {
        int type = 0;
        for (int n = 0; n <= 27; ++n)
            if (item == QString::number(n))
                type = n;
        types.insert(type);
    }
    // The host's FindAnyOfType over a list known only at run time: the same test of
    // each top-level shape's type, in the range's order.
    draw::ShapeRange found;
    for (const draw::Shape& s : Range.items())
        if (types.contains(s.Type()))
            found.Add(s);
    return found;
}

} // namespace qv
