#pragma once
// Photo sheets: the bitmaps of page 1 of CDRActiveDoc laid out, one a cell, on sheets of
// X × Y cells the size of the page, each picture inside a frame (a PowerClip) within a
// cell rectangle, the sheets side by side to the right of the page. No command of the
// program calls it; it is kept with the module that owns it.
namespace qv {

// Asks "X方向数量：" (3), "Y方向数量：" (3) and "照片留白边(mm)" (0) through the platform's
// input box. The cells, page width / X by page height / Y, start at the document's origin
// and run to the right, row by row upwards (column and row from 0, sheet from 1). Every
// top-level rectangle of page 1 is deleted; then each top-level bitmap is turned by 90°
// when it lies the other way from the cell, scaled (keeping its proportions) to fit the
// cell less the margin, and put centred into a frame of that size ("PIC-" sheet "-"
// column "-" row) inside the cell rectangle ("MOD-" sheet "-" column "-" row, outline
// width 0, outline colour CMYK 0,0,0,0). Each sheet (also a last partial one) becomes one
// group, rectangles in front, with its centre x at page width × (sheet + 0.5).
// A cancelled question, a count below 1 or a margin that leaves no room ends it before
// anything changes. Host failures pass to the caller.
void LayoutPicturesOnSheets();

} // namespace qv
