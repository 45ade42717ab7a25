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
    return static_cast<qint32>(std::nearbyint(x));
}

} // namespace qv
