#pragma once
// The small numeric routines every tool shares: the filter behind each numeric text box,
// rectangle intersections, the colour distance of three-component values and the
// distance of a point from a line.
#include <QString>
#include <QtGlobal>
#include <span>

namespace qv {

// A rectangle in document coordinates: millimetres, y axis up, so a well-formed one has
// Left <= Right and Bottom <= Top. All four 0 stands for the empty intersection.
struct DoubleRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    friend bool operator==(const DoubleRect&, const DoubleRect&) = default;
};

// A window rectangle in pixels, y axis down (Top <= Bottom).
struct RECT {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Reduces what the user typed or pasted to a number text: never empty, at most one
// leading "-" and one ".", "-" and "." removed after the rest when not allowed
// ("1.5" without AllowDot is "15"). Leading zeros stay.
QString FilterNumberText(const QString& Text, bool AllowMinus, bool AllowDot);

// The intersection of two document rectangles (y up); all zeros when they are apart.
// Rectangles that only touch give a rectangle of zero width or height.
DoubleRect GetOverlapRect(const DoubleRect& A, const DoubleRect& B);

// The intersection of two window rectangles (y down); all zeros when they are apart.
RECT GetOverlapRectL(const RECT& A, const RECT& B);

// Euclidean distance of the first three components of A and B.
// Throws std::out_of_range when either holds fewer than three.
double GetDistance3D(std::span<const double> A, std::span<const double> B);

// Distance of the point (X, Y) from the line A·x + B·y + C = 0. With A and B both 0 there
// is no line: 0 when C is 0 too (every point satisfies it), +infinity otherwise.
float GetPointLineDistance(float A, float B, float C, qint32 X, qint32 Y);

} // namespace qv
