#pragma once
// The cut-out editor's crop frame as plain arithmetic, in preview pixels: which part of
// the frame lies under the pointer, and where a drag of that part puts the frame.
//
// Parts: "C" the inside (the whole frame moves), "T", "B", "L", "R" the edges, "LT",
// "RB", "RT", "LB" the corners, "" none. A part is within `grab` pixels (CropGrab, 20)
// of its edge. The frame never becomes smaller than 2 x grab each way and never leaves
// the picture's rectangle in the preview.
#include "images/KnockoutToolStates.h"

#include <QString>
#include <QtGlobal>

namespace qv {

// A rectangle as the frame keeps it: right and bottom are Left + Width and Top + Height.
struct KnockoutCropBox {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 Right() const { return Left + Width; }
    qint32 Bottom() const { return Top + Height; }
    friend bool operator==(const KnockoutCropBox&, const KnockoutCropBox&) = default;
};

// The part of `frame` under (x, y) and the pointer it shows, tested in this order:
// 1. strictly inside the frame less `grab` on every side: "C", four-way;
// 2. between the left and right grab bands, within grab of the top or bottom edge:
//    "T" or "B", north-south;
// 3. between the top and bottom grab bands, within grab of the left or right edge:
//    "L" or "R", west-east;
// 4. the corners "LT", "RB" (north-west to south-east), "RT", "LB" (north-east to
//    south-west), in that order;
// 5. otherwise "" and the arrow.
QString HitTestCropFrame(const KnockoutCropBox& frame, float x, float y, qint32 grab, KnockoutPointer& pointer);

// The frame after a drag of `handle` by (dx, dy) from the frame `atPress`:
// "R": width + dx, at least 2 grab, cut back at the picture's right edge (left stays);
// "B" likewise downwards; "L": left + dx, at least the picture's left edge and at most
// right - 2 grab, right stays; "T" likewise upwards; a corner moves both its edges so;
// "C": moved, held inside the picture. Any other handle leaves the frame as at the press.
KnockoutCropBox DragCropFrame(const QString& handle, const KnockoutCropBox& atPress, const KnockoutCropBox& picture,
                              qint32 dx, qint32 dy, qint32 grab);

} // namespace qv
