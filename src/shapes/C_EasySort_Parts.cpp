#include "shapes/C_EasySort_Parts.h"

#include "automation/draw/Query.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "common/B_SortShapeRange.h"

#include <cmath>

namespace qv {

namespace {

using draw::Shape;

constexpr int kGroup = 7;
constexpr int kText = 6;

// A box query compares each difference with 0 as the query language compares numbers.
bool atLeastZero(double d) { return draw::Query::AtLeast(d, 0); }
bool atMostZero(double d) { return draw::Query::AtMost(d, 0); }

class Walk {
public:
    Walk(const SortKeyBox& key, SortKeyParts& parts) : m_key(key), m_parts(parts) {}

    // The shape, then its members front to back, as a recursive search visits them.
    bool visit(const Shape& s) {
        double x = 0, y = 0, w = 0, h = 0;
        s.GetBoundingBox(x, y, w, h, false);
        const double left = x, bottom = y, right = x + w, top = y + h;
        if (!std::isfinite(left) || !std::isfinite(bottom) || !std::isfinite(right) || !std::isfinite(top))
            return false;
        // The touch query «!(@bottom.value-Top>=0 or @top.value-Bottom<=0 or
        // @right.value-Left<=0 or @left.value-Right>=0)».
        const bool apart = atLeastZero(bottom - m_key.Top) || atMostZero(top - m_key.Bottom) ||
                           atMostZero(right - m_key.Left) || atLeastZero(left - m_key.Right);
        const int type = s.Type();
        const bool group = type == kGroup;
        // Other shapes with members (tables, effect groups) have rules of their own.
        if (!group && type != kText && s.Shapes().Count() > 0)
            return false;
        if (!apart) {
            m_parts.Shapes << s;
            m_parts.Flat = m_parts.Flat && !group;
        }
        return !group || members(s);
    }

    bool members(const Shape& group) {
        // One by one: a group's few members need no range of their own.
        const draw::Shapes members = group.Shapes();
        for (int i = 1, n = members.Count(); i <= n; ++i)
            if (!visit(members.Item(i)))
                return false;
        return true;
    }

private:
    const SortKeyBox& m_key;
    SortKeyParts& m_parts;
};

} // namespace

SortKeyBox SortKeyBox::Of(const DoubleRect& Box) {
    return {QueryNumberValue(Box.Left), QueryNumberValue(Box.Top), QueryNumberValue(Box.Right),
            QueryNumberValue(Box.Bottom)};
}

bool ReadSortKeyParts(const Shape& Object, const SortKeyBox& Key, SortKeyParts& Into) {
    Into.Shapes.clear();
    Into.Flat = true;
    if (!std::isfinite(Key.Left) || !std::isfinite(Key.Top) || !std::isfinite(Key.Right) ||
        !std::isfinite(Key.Bottom))
        return false;
    Walk walk(Key, Into);
    return Object.Type() == kGroup ? walk.members(Object) : walk.visit(Object);
}

} // namespace qv
