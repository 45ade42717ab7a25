#pragma once
// Colour models of one top-level shape and the bitmaps inside its PowerClips, for the
// batch operations 转CMYK, 转RGB, 转灰度 and 转换裁剪框内部位图. Both descend into PowerClip
// contents at every depth (entering the PowerClip's edit mode to change them) and leave
// groups as they are. Both end quietly at the host's first failure: what was converted
// stays converted. They run inside the caller's command group.
#include "automation/draw/Shape.h"

#include <QString>

namespace qv {

// Mode "CMYK", "RGB" or "Gray" (any other text converts no colour, though bitmaps are
// still made RGB). Visits a table's cells (each cell's uniform fill colour, then its text
// shape's fill and outline colours), a bitmap (ConvertToBitmapEx to RGB 4, CMYK 5 or grey
// 2 unless it is in that mode already, dithered, its own transparency and horizontal
// resolution, smoothed, colour profile, no overprint, limit 90), or else the fill (the
// uniform colour; every fountain stop, the start and end colours included; a pattern's
// front and back colours), the outline colour of a solid, dot-dash or enhanced outline,
// and the PowerClip contents. A colour is converted unless it is in the mode already:
// IsCMYK, a colour text containing "RGB" (a fountain stop: IsRGB), IsGray.
void ConvertShapeColorMode(const draw::Shape& Shape, const QString& Mode);

// The bitmaps directly inside Shape's PowerClip (not inside groups there) converted by
// ConvertToBitmapEx with these arguments, then the same for every shape of the PowerClip
// that holds a PowerClip itself. Nothing for a shape without one.
void ConvertPowerClipBitmaps(const draw::Shape& Shape, int ImageType, bool Dithered, bool Transparent,
                             int Resolution, int AntiAliasing, bool UseColorProfile, bool AlwaysOverprintBlack,
                             int OverprintBlackLimit);

} // namespace qv
