#pragma once
// The five skin pictures every skinned control is drawn from, and the skin's colours. The
// pictures are fixed data made in memory; nothing is read from files or from the screen.
#include <QImage>
#include <QRgb>

namespace qv {

inline constexpr QRgb SkinOutline = qRgb(84, 165, 213);
inline constexpr QRgb SkinOutlineDisabled = qRgb(164, 207, 233);
inline constexpr QRgb SkinOutlinePressed = qRgb(57, 134, 196);
inline constexpr QRgb SkinEdgeLight = qRgb(211, 231, 244);
inline constexpr QRgb SkinBarColour = qRgb(76, 214, 246);
// Caption of a disabled command button.
inline constexpr QRgb SkinCaptionDisabled = qRgb(121, 138, 150);
// Pixels of this colour are transparent wherever a picture is copied with it as key.
inline constexpr QRgb SkinKeyColour = qRgb(255, 0, 255);

// 7 x 84: four button cells of 7 x 21 from the top (normal, hot, pressed, disabled).
inline QImage ButtonFaces;
// 15 x 18: hot face x 0-3, pressed face x 4-7, drop-down arrows at x 8 (enabled rows 0-3,
// disabled rows 4-7).
inline QImage ComboButtonFaces;
// 18 x 24: tick 9 x 8 at (0, 0) / (9, 0), square 7 x 7 at (1, 9) / (10, 9), dot 5 x 5 at
// (2, 18) / (11, 18); enabled / disabled.
inline QImage CheckGlyphs;
// 13 x 52: four circles of 13 x 13 from the top (normal, hot, pressed, disabled).
inline QImage OptionFrames;
// 9 x 20: three header cells of 3 x 20 side by side (normal, hot, pressed).
inline QImage HeaderFaces;

// Makes the five pictures.
void BuildSkinBitmaps();
// Frees them (the engine is emptied).
void FreeSkinBitmaps();

} // namespace qv
