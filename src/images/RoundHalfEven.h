#pragma once
// Whole-number rounding of the cut-out editor's arithmetic: to the nearest whole number,
// halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0). The view, the brushes
// and the metrics all round this way; results are pinned to the pixel by it.
#include <QtGlobal>
#include <cmath>

namespace qv {

// REQUIRES: the default floating-point rounding mode (round to nearest) and a value
// that fits 32 bits.
inline qint32 RoundHalfEven(double x) {
    // Adding and taking away 1.5 x 2^52 leaves x rounded to a whole number by that mode,
    // ties to even, in two additions (std::nearbyint is a library call per pixel); exact
    // for |x| < 2^51. Nothing here may reassociate floating-point sums (no fast-math).
    constexpr double kShift = 6755399441055744.0;
    return static_cast<qint32>((x + kShift) - kShift);
}

} // namespace qv
