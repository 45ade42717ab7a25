/*
 * Rectangle overlap and union with y growing upwards, so Bottom is y and Top is y plus height.
 */
#include "automation/draw/Rect.h"

#include <algorithm>

namespace qv::draw {

Rect::Rect(double x, double y, double width, double height) : m_x(x), m_y(y), m_w(width), m_h(height) {}

Rect Rect::Intersect(const Rect& o) const {
    const double l = std::max(Left(), o.Left()), r = std::min(Right(), o.Right());
    const double b = std::max(Bottom(), o.Bottom()), t = std::min(Top(), o.Top());
    // Touching edges (r equal to l) also count as no overlap and give the all-zero default Rect.
    if (r <= l || t <= b) return Rect();
    return Rect(l, b, r - l, t - b);
}

Rect Rect::Union(const Rect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    const double l = std::min(Left(), o.Left()), r = std::max(Right(), o.Right());
    const double b = std::min(Bottom(), o.Bottom()), t = std::max(Top(), o.Top());
    return Rect(l, b, r - l, t - b);
}

} // namespace qv::draw
