#pragma once
// The option tables of Office printing: what the advanced options' texts and the row's
// paper name become.
#include <QSize>
#include <QString>

namespace qv {

// Word pages per sheet ("2版" … "16版") as zoom columns × rows; 0 × 0 for "1版" and any
// other text.
struct ZoomGrid {
    int columns = 0, rows = 0;
    int cells() const { return columns * rows; }
};
ZoomGrid WordZoomGrid(const QString& nUp);
// The zoom paper of a paper name in twips ("A3", "A4", "A5", "B4", "B5"; any other name
// the A4 size).
QSize WordZoomPaper(const QString& paperName);

// PowerPoint's output type and slides a page for a content text ("2张讲义" → 2, 2;
// "幻灯片" → 1, 1; "备注页" → 5, 1; "大纲" → 6, 1; any other text 0, 1).
struct PowerPointOutput {
    int type = 0, slidesPerPage = 1;
};
PowerPointOutput PowerPointOutputOf(const QString& content);
inline constexpr int ppPrintOutputSlides = 1, ppPrintOutputNotesPages = 5, ppPrintOutputOutline = 6;
// The print colour type of a colour text: "灰度" 2, "黑白" 3, "彩色" 1, any other 0.
int PowerPointColorTypeOf(const QString& colour);

// The spreadsheet's paper number of a paper name ("A3" 8, "A4" 9, "A5" 11, "B4" 12,
// "B5" 13); 0 for any other name, which leaves the sheet's paper as it is.
int ExcelPaperSizeOf(const QString& paperName);

// The pages a print answers: `count` ÷ `perSheet` rounded up (`perSheet` below 2: count).
int PagesPerSheetCount(int count, int perSheet);

} // namespace qv
