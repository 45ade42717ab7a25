#pragma once
// The cut-out editor's redraw: the preview's picture painted from the model and the
// view. Kept apart from the window so that it can be measured on its own.
#include "images/KnockoutModel.h"

#include <QImage>

namespace qv {

// What the redraw lays on the preview, besides the model.
struct KnockoutRedrawOptions {
    bool PickingOnWhite = false; // tool state 5: colours are read over opaque white
    bool ShowResult = false;     // "显示结果": BmpRst instead of BmpSrc
    bool ShowMask = false;       // "查看与编辑蒙版": BmpMask over the picture
    bool ShowStamp = false;      // "仿制图章(F)" chosen: BmpStamp over the picture
};

// Paints `canvas` (the preview's picture, its width the preview's width):
// 1. ViewScale (from the canvas width) and the drawn rectangle;
// 2. the canvas cleared to opaque white when PickingOnWhite, else to BackColorArgb;
// 3. BmpRst (ShowResult) or BmpSrc (or BmpOri while no BmpSrc exists), its part
//    (SrcLeft, SrcTop, SrcWidth, SrcHeight) stretched over the drawn rectangle: smoothed
//    while the view is zoomed out (ViewScale < 1), pixel by pixel when zoomed in;
// 4. BmpMask and BmpStamp laid over it with the same rectangles when asked.
// A missing picture or an empty part draws nothing of it.
void RedrawPreviewCanvas(QImage& canvas, KnockoutModel& m, const KnockoutRedrawOptions& options);

} // namespace qv
