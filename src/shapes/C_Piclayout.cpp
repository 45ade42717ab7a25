/*
 * Lays the bitmaps of the active document's first page into a grid of cells, one picture per cell,
 * sheet after sheet. LayoutPicturesOnSheets asks for the counts and the margin through AskNumber
 * and derives the cell and frame sizes from the page. For each bitmap it builds a cell rectangle
 * and a smaller frame, fits the picture into the frame as a PowerClip, and collects both shapes.
 * CloseSheet turns each full sheet, and the leftover after the loop, into one group shifted
 * sideways by its sheet number.
 */
#include "shapes/C_Piclayout.h"

#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "host/A_CheckAppRun.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {

using draw::Shape;
using draw::ShapeRange;

namespace {

// The number in an answer (a text that is no number reads 0); nullopt when cancelled.
std::optional<double> AskNumber(const QString& prompt, const QString& defaultText) {
    const std::optional<QString> answer = platform::ui().InputBox(prompt, QString(), defaultText);
    if (!answer)
        return std::nullopt;
    return answer->trimmed().toDouble();
}

// Example: prefix "MOD-", sheet 2, column 1, row 0 gives "MOD-2-1-0".
QString CellName(const char16_t* prefix, int sheet, int column, int row) {
    return QString::fromUtf16(prefix) + QString::number(sheet) + u'-' + QString::number(column) + u'-' +
           QString::number(row);
}

// The sheet's rectangles in front of its frames, grouped, the group standing
// `sheet` page widths to the right of the page.
void CloseSheet(ShapeRange& rects, ShapeRange& frames, int sheet, double pageWidth) {
    if (rects.Count() == 0)
        return;
    // The rectangles come to the front so that they lie above the frames holding the pictures.
    rects.OrderToFront();
    ShapeRange all = frames.Clone();
    all.AddRange(rects);
    all.CreateSelection();
    const Shape group = all.Group();
    // Example: page width 210 and sheet 2 put the group's centre x at 525.
    group.SetCenterX(pageWidth * (sheet + 0.5));
    // Emptying both ranges lets the next sheet start fresh. It also makes the final call after the
    // loop return at once when the last sheet was already closed.
    rects.RemoveAll();
    frames.RemoveAll();
}

} // namespace

void LayoutPicturesOnSheets() {
    const std::optional<double> xs = AskNumber(QStringLiteral("X方向数量："), QStringLiteral("3"));
    if (!xs)
        return;
    const std::optional<double> ys = AskNumber(QStringLiteral("Y方向数量："), QStringLiteral("3"));
    if (!ys)
        return;
    const std::optional<double> margin = AskNumber(QStringLiteral("照片留白边(mm)"), QStringLiteral("0"));
    if (!margin)
        return;
    // Whole counts, rounded half to even; a count of 0 would divide the page by zero.
    const double cols = std::nearbyint(*xs), rows = std::nearbyint(*ys);
    // The upper bound keeps the later conversions to int and qint64 in range; a NaN fails every
    // comparison and also ends here.
    if (!(cols >= 1 && rows >= 1 && cols <= 2147483647.0 && rows <= 2147483647.0))
        return;
    if (!CheckAppRun(true))
        return;
    CDRActiveDoc.SetUnit(3);
    const draw::Page page = CDRActiveDoc.Pages(1);
    const double pageWidth = page.SizeWidth(), pageHeight = page.SizeHeight();
    const double cellW = pageWidth / cols, cellH = pageHeight / rows;
    // Example: a page of 210 × 297 in 3 × 3 cells gives cells of 70 × 99; a margin of 5 leaves
    // frames of 65 × 94.
    const double frameW = cellW - *margin, frameH = cellH - *margin;
    if (!(frameW > 0 && frameH > 0))
        return;

    // Rectangles are removed before the bitmaps are gathered, so cells from an earlier run do not
    // stay behind.
    page.Shapes().FindShapes(QString(), 0, false, QStringLiteral("@type='rectangle'")).Delete();
    const ShapeRange bitmaps = page.Shapes().FindShapes(QString(), 0, false, QStringLiteral("@type='bitmap'"));
    const draw::Layer layer = page.ActiveLayer();
    const qint64 perSheet = qint64(cols) * qint64(rows);
    const bool cellLandscape = cellW > cellH;
    draw::Color none;
    none.CMYKAssign(0, 0, 0, 0);

    ShapeRange rects, frames;
    qint64 index = 0;
    int sheet = 1;
    for (const Shape& picture : bitmaps.items()) {
        // sheet is set before any sheet closes, so after the loop it names the sheet of the last
        // picture. Example with 9 per sheet: index 10 gives sheet 2, inSheet 1, column 1, row 0.
        sheet = int(index / perSheet + 1);
        const qint64 inSheet = index % perSheet;
        const int column = int(inSheet % qint64(cols)), row = int(inSheet / qint64(cols));
        ++index;
        // Example: a 300 × 200 picture in a 70 × 99 cell is turned to 200 × 300, then scaled by
        // min(70/200, 99/300) = 0.33 to 66 × 99.
        if ((picture.SizeWidth() > picture.SizeHeight()) != cellLandscape)
            picture.Rotate(90);
        const double w = picture.SizeWidth(), h = picture.SizeHeight();
        // A zero size would divide by zero, so such a picture keeps its size.
        if (w > 0 && h > 0) {
            const double f = std::min(frameW / w, frameH / h);
            picture.SetSize(w * f, h * f);
        }
        const double left = column * cellW, bottom = row * cellH;
        const double cx = left + cellW / 2, cy = bottom + cellH / 2;
        const Shape cell = layer.CreateRectangle(left, bottom + cellH, left + cellW, bottom);
        cell.SetName(CellName(u"MOD-", sheet, column, row));
        ShapeRange({cell}).SetOutlineProperties(0, &none);
        // The frame starts as a copy of the cell and is then shrunk about the cell's centre to the
        // frame size.
        const Shape frame = cell.Duplicate();
        frame.SetName(CellName(u"PIC-", sheet, column, row));
        frame.SetSizeEx(cx, cy, frameW, frameH);
        picture.SetPositionEx(9, cx, cy);
        picture.AddToPowerClip(frame, false);
        rects.Add(cell);
        frames.Add(frame);
        if (inSheet == perSheet - 1)
            CloseSheet(rects, frames, sheet, pageWidth);
    }
    CloseSheet(rects, frames, sheet, pageWidth);
}

} // namespace qv
