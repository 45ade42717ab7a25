#pragma once
// Document units and reference points. The model stores every length in millimetres;
// the document's Unit converts at the API boundary.
#include <QPointF>
#include <QRectF>

namespace qv::draw {

// Unit codes of the automation interface.
enum Unit : int {
    UnitTenthMicron = 0, // the host's internal unit, as FromUnits(value, 0) sees it
    UnitInch = 1,
    UnitFoot = 2,
    UnitMillimeter = 3,
    UnitCentimeter = 4,
    UnitPixel = 5, // 96 per inch
    UnitMeter = 7,
    UnitPoint = 14,
};

// Millimetres per one of the unit. Throws HostError for a code the host does not know.
double MillimetresPerUnit(int unit);
bool IsKnownUnit(int unit);

// Reference points: 1 top right, 2 top middle, 3 top left, 4 middle left, 5 bottom left,
// 6 bottom middle, 7 bottom right, 8 middle right, 9 centre. 0 ("none") acts as 9.
enum ReferencePoint : int {
    RefNone = 0,
    RefTopRight = 1,
    RefTopMiddle = 2,
    RefTopLeft = 3,
    RefMiddleLeft = 4,
    RefBottomLeft = 5,
    RefBottomMiddle = 6,
    RefBottomRight = 7,
    RefMiddleRight = 8,
    RefCenter = 9,
};

// The point of a box (x, y with y up: QRectF x() = left, y() = bottom) that a reference
// point names. Throws HostError outside 0..9.
QPointF ReferencePointOf(const QRectF& box, int ref);

} // namespace qv::draw
