#pragma once
// The built-in pictures of the colour-management window, drawn at start: the six
// variant buttons, the first fountain preview and the first palette picture.
#include <QImage>
#include <QPixmap>

namespace qv {

// The picture of variant button Mode (0..2 brightness, 3..5 hue), Side pixels square.
QPixmap FountainVariantPicture(int Mode, int Side);
// A two-colour ramp, the preview before any fountain was read.
QImage BuiltInFountainPreview(int Side);
// Colour bars, the palette picture before any colours were taken.
QImage BuiltInPalettePicture(int Side);

} // namespace qv
