#pragma once
// Window geometry is kept in twips, as the stored settings hold it; the window
// system wants pixels. 15 twips make one pixel at 96 dpi.
namespace qv::platform {

inline constexpr int TwipsPerPixel = 15;

// Whole-number division, as the stored values have always been converted.
constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace qv::platform
