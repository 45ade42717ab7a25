#pragma once
// The small pictures of the colour replacer's buttons, drawn rather than shipped.
#include <QPixmap>

namespace qv {

// A pipette, for the two eyedroppers.
QPixmap EyedropperPicture();
// The slot pickers at `side` pixels: 0 a filled square (the selection's fill), 1 a drawn
// outline (its outline), 2 a crossed white square (no colour).
QPixmap SlotPickerPicture(int index, int side);
// An arrow to the right: the find colour into the replacement slot.
QPixmap CopyColourPicture();
// Two arrows both ways: exchange the slots.
QPixmap SwapPicture();

} // namespace qv
