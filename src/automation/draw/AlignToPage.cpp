// Centring on the page, for shapes and ranges, through their public box members so that
// the move is one ordinary Move (one undo step, document units).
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

// The move that aligns the box (left, right, bottom, top) to the page as asked.
void Offset(const Page& page, int alignType, double left, double right, double bottom, double top, double& dx,
            double& dy) {
    dx = dy = 0;
    switch (alignType & 3) {
    case 1: dx = page.LeftX() - left; break;
    case 2: dx = page.RightX() - right; break;
    case 3: dx = page.CenterX() - (left + right) / 2; break;
    default: break;
    }
    switch (alignType & 12) {
    case 4: dy = page.TopY() - top; break;
    case 8: dy = page.BottomY() - bottom; break;
    case 12: dy = page.CenterY() - (bottom + top) / 2; break;
    default: break;
    }
}

} // namespace

void Shape::AlignToPageCenter(int alignType, int) const {
    double dx = 0, dy = 0;
    Offset(PageOf(*this), alignType, LeftX(), RightX(), BottomY(), TopY(), dx, dy);
    if (dx != 0 || dy != 0)
        Move(dx, dy);
}

void ShapeRange::AlignToPageCenter(int alignType, int) const {
    if (Count() == 0)
        return;
    double dx = 0, dy = 0;
    Offset(PageOf(FirstShape()), alignType, LeftX(), RightX(), BottomY(), TopY(), dx, dy);
    if (dx != 0 || dy != 0)
        Move(dx, dy);
}

} // namespace qv::draw
