/*
 * Reverts symbol instances into plain shapes, recursing into any symbols that a revert exposes.
 * Also computes anchor points on a shape's bounding box; RotateAboutAnchor uses GetAnchorPoint to
 * find the point it rotates about.
 */
#include "common/B_CDRAction.h"

#include "automation/draw/Symbol.h"
#include "host/A_CheckAppRun.h"

namespace qv {

using namespace Qt::StringLiterals;

std::optional<draw::ShapeRange> RevertSymbolsToShapes(draw::ShapeRange& Range) {
    if (Range.Count() == 0) return std::nullopt;
    draw::ShapeRange result;
    try {
        while (Range.Count() > 0) {
            draw::Shape s = Range.Item(1);
            Range.Remove(1);
            draw::Symbol symbol = s.Symbol();
            if (symbol.IsNull()) break;
            draw::ShapeRange reverted = symbol.RevertToShapes();
            // Nested symbols are taken out of the reverted shapes and reverted in turn by
            // recursion, which empties the nested range.
            draw::ShapeRange nested = reverted.FindShapes({.Recursive = true, .Query = u"@type='symbol'"_s});
            reverted.RemoveRange(nested);
            if (nested.Count() > 0) {
                if (reverted.Count() > 0) result.AddRange(reverted);
                if (auto inner = RevertSymbolsToShapes(nested)) result.AddRange(*inner);
            } else {
                result.AddRange(reverted);
            }
        }
    } catch (const std::exception&) {
    }
    return result;
}

QPointF GetAnchorPoint(const draw::Shape& Shape, qint32 Anchor) {
    const double left = Shape.LeftX(), top = Shape.TopY();
    const double w = Shape.SizeWidth(), h = Shape.SizeHeight();
    // Anchors outside 0..8 are clamped. Anchor 5 gives column 2 and row 1: x = left + w and y =
    // top − h/2, since y grows upward.
    const int a = std::clamp(Anchor, 0, 8);
    return QPointF(left + w * (a % 3) / 2.0, top - h * (a / 3) / 2.0);
}

void RotateAboutAnchor(draw::Shape& Shape, double Angle, qint32 Anchor) {
    const QPointF p = GetAnchorPoint(Shape, Anchor);
    Shape.RotateEx(Angle, p.x(), p.y());
}

} // namespace qv
