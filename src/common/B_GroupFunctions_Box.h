#pragma once
// Boxes as the grouping engines read them: GetBoundingBox without the outline, as Left,
// Top, Right and Bottom in document units (y up), grown by the four tolerances.
#include "automation/draw/ShapeRange.h"

namespace qv::grouping {

struct Tolerances {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct Box {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    Box grown(const Tolerances& t) const { return {Left - t.Left, Top + t.Top, Right + t.Right, Bottom - t.Bottom}; }
};

template <class T> Box boxOf(const T& shapeOrRange, bool withOutline = false) {
    double x, y, w, h;
    shapeOrRange.GetBoundingBox(x, y, w, h, withOutline);
    return {x, y + h, x + w, y};
}

} // namespace qv::grouping
