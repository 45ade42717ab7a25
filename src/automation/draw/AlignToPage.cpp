// Alignment of shapes and ranges to the page, to another shape and to a point, through
// their public box members so that each move is one ordinary Move (one undo step outside
// a command group, document units).
#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

namespace qv::draw {

namespace {

// The page a shape is seen on: its own, or the active page for the master layers.
Page PageOf(const Shape& s) {
    Page p = s.Page();
    if (p.IsNull() || p.IsMaster())
        p = s.Document().ActivePage();
    return p;
}

struct Box {
    double left, right, bottom, top;
};
Box BoxOf(const Page& p) { return {p.LeftX(), p.RightX(), p.BottomY(), p.TopY()}; }
Box BoxOf(const Shape& s) { return {s.LeftX(), s.RightX(), s.BottomY(), s.TopY()}; }

// The move that aligns the box to the target box as asked.
void Offset(const Box& target, int alignType, const Box& b, double& dx, double& dy) {
    dx = dy = 0;
    switch (alignType & 3) {
    case 1: dx = target.left - b.left; break;
    case 2: dx = target.right - b.right; break;
    case 3: dx = (target.left + target.right) / 2 - (b.left + b.right) / 2; break;
    default: break;
    }
    switch (alignType & 12) {
    case 4: dy = target.top - b.top; break;
    case 8: dy = target.bottom - b.bottom; break;
    case 12: dy = (target.bottom + target.top) / 2 - (b.bottom + b.top) / 2; break;
    default: break;
    }
}

} // namespace

void Shape::AlignToPageCenter(int alignType, int) const {
    double dx = 0, dy = 0;
    Offset(BoxOf(PageOf(*this)), alignType, BoxOf(*this), dx, dy);
    if (dx != 0 || dy != 0)
        Move(dx, dy);
}

void Shape::AlignToShape(int alignType, const Shape& target, int) const {
    double dx = 0, dy = 0;
    Offset(BoxOf(target), alignType, BoxOf(*this), dx, dy);
    if (dx != 0 || dy != 0)
        Move(dx, dy);
}

void ShapeRange::AlignToPageCenter(int alignType, int) const {
    if (Count() == 0)
        return;
    double dx = 0, dy = 0;
    Offset(BoxOf(PageOf(FirstShape())), alignType, {LeftX(), RightX(), BottomY(), TopY()}, dx, dy);
    if (dx != 0 || dy != 0)
        Move(dx, dy);
}

void ShapeRange::AlignToShape(int alignType, const Shape& target, int) const {
    const Box to = BoxOf(target);
    for (const Shape& s : items()) {
        if (s == target)
            continue;
        double dx = 0, dy = 0;
        Offset(to, alignType, BoxOf(s), dx, dy);
        if (dx != 0 || dy != 0)
            s.Move(dx, dy);
    }
}

void ShapeRange::AlignRangeToPoint(int alignType, double x, double y) const {
    if (Count() == 0)
        return;
    double dx = 0, dy = 0;
    Offset({x, x, y, y}, alignType, {LeftX(), RightX(), BottomY(), TopY()}, dx, dy);
    if (dx != 0 || dy != 0)
        Move(dx, dy);
}

} // namespace qv::draw
