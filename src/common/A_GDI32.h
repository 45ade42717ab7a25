#pragma once
// Two small drawing and picture helpers.
#include <QString>

class QPainter;

namespace qv {

// Draws a line from (X1, Y1) towards (X2, Y2) with the painter's current pen; the end
// point itself is not painted, so lines drawn end to end never paint a pixel twice.
void DrawLine(QPainter& surface, int X1, int Y1, int X2, int Y2);

// The pixel size of a picture file. Metafiles (.emf, .wmf), which carry no pixel size,
// give 0 and 0.
// Throws std::runtime_error when the file cannot be read as a picture.
void GetPictureSize(const QString& Path, int& Width, int& Height);

} // namespace qv
