#pragma once
// The cut-out editor's pictures of its own, drawn by the program: the help sheet behind
// the preview, the eight tool pictures, the four zoom pictures and the three pointers
// (picking, zoom box, hand).
#include <QCursor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace qv {

// The help sheet: how the editor is used and its keys, on a light page of `size`.
QPixmap KnockoutHelpSheet(QSize size);

// Tool pictures 0..7: restore, eraser, stamp, magic eraser, colour difference, keep
// area, delete area, mask value. 24 x 24.
QPixmap KnockoutToolPicture(int index);

// Zoom pictures by control name: "ScaleLarge", "ScaleSmall", "ScaleRectCLK", "ScaleFit".
// 24 x 24.
QPixmap KnockoutZoomPicture(const QString& name);

// Pointer pictures 1..3 (picking, zoom box, hand), 32 x 32, and the pointers made of
// them with their hot spots.
QPixmap KnockoutPointerPicture(int index);
QCursor KnockoutPointerCursor(int index);

} // namespace qv
