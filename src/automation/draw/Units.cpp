/*
 * Checks and converts the unit codes of the automation interface, and finds the point of a box
 * that a reference-point code names. IsKnownUnit and MillimetresPerUnit cover the same eight
 * codes, so a code IsKnownUnit accepts never throws in MillimetresPerUnit.
 */
#include "automation/draw/Units.h"

#include "automation/draw/HostError.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

bool IsKnownUnit(int unit) {
    switch (unit) {
    case UnitTenthMicron:
    case UnitInch:
    case UnitFoot:
    case UnitMillimeter:
    case UnitCentimeter:
    case UnitPixel:
    case UnitMeter:
    case UnitPoint:
        return true;
    default:
        return false;
    }
}

// Multiply a length in the unit by this to get millimetres: 3 inches give 76.2 mm, 12 points give
// 12 × 25.4 / 72 ≈ 4.233 mm, and 10 pixels give about 2.646 mm.
double MillimetresPerUnit(int unit) {
    switch (unit) {
    case UnitTenthMicron: return 0.0001;
    case UnitInch: return 25.4;
    case UnitFoot: return 304.8;
    case UnitMillimeter: return 1.0;
    case UnitCentimeter: return 10.0;
    case UnitPixel: return 25.4 / 96.0;
    case UnitMeter: return 1000.0;
    case UnitPoint: return 25.4 / 72.0;
    default: throw HostError(u"不支持单位%1"_s.arg(unit));
    }
}

QPointF ReferencePointOf(const QRectF& box, int ref) {
    // y() is the bottom and y() + height() the top. A box at (10, 20), 30 wide and 40 high, has
    // its top left at (10, 60) and its centre at (25, 40).
    const double l = box.x(), b = box.y(), r = box.x() + box.width(), t = box.y() + box.height();
    const double cx = (l + r) / 2, cy = (b + t) / 2;
    switch (ref) {
    case RefTopRight: return {r, t};
    case RefTopMiddle: return {cx, t};
    case RefTopLeft: return {l, t};
    case RefMiddleLeft: return {l, cy};
    case RefBottomLeft: return {l, b};
    case RefBottomMiddle: return {cx, b};
    case RefBottomRight: return {r, b};
    case RefMiddleRight: return {r, cy};
    case RefNone:
    case RefCenter: return {cx, cy};
    default: throw HostError(u"参考点%1超出0到9的范围"_s.arg(ref));
    }
}

} // namespace qv::draw
