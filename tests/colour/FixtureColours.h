/*
 * Shared colour constants for the colour tests: eight CMYK colours given as ink amounts from 0 to
 * 100, one RGB red and one grey. Each is an inline const, so every test file that includes this
 * header sees the same object.
 */
#pragma once
// The colours the colour tests paint their fixture pages with.
#include "automation/draw/ColorValue.h"

namespace qv::test {

// CMYK arguments run cyan, magenta, yellow, black, so red is full magenta plus full yellow.
inline const draw::ColorValue kRed = draw::ColorValue::cmyk(0, 100, 100, 0),
                              kBlue = draw::ColorValue::cmyk(100, 100, 0, 0),
                              kYellow = draw::ColorValue::cmyk(0, 0, 100, 0),
                              kGreen = draw::ColorValue::cmyk(100, 0, 100, 0),
                              kCyan = draw::ColorValue::cmyk(100, 0, 0, 0),
                              kMagenta = draw::ColorValue::cmyk(0, 100, 0, 0),
                              kWhite = draw::ColorValue::cmyk(0, 0, 0, 0),
                              kBlack = draw::ColorValue::cmyk(0, 0, 0, 100),
                              kRgbRed = draw::ColorValue::rgb(255, 0, 0), kGray = draw::ColorValue::gray(200);

} // namespace qv::test
