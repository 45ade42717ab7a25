#pragma once
// The selected cells of the spreadsheet as the tools work them: the part of the selection
// inside the sheet's used range, and the fold of a one-column list into several columns.
// The table window and the text window both work sheets through these.
#include "automation/office/Spreadsheet.h"

#include <QtGlobal>
#include <memory>

namespace qv {

// The part of the application's selected block of cells that lies in the sheet's used
// range; null when the used range is only "$A$1", when the selection is no block of cells,
// when the two do not overlap, or when the office refuses a step.
std::shared_ptr<office::Range> GetSelectedUsedRange(const std::shared_ptr<office::ExcelApp>& App,
                                                     const std::shared_ptr<office::Worksheet>& Sheet);

// Folds the selected part of a one-column list into N columns inserted right of the
// selection: each run of N rows becomes one row, from the selection's first row down; the
// list itself stays. A count below 1 is taken as 1 and written back to N. Says
// "没有选中单元格" when the selection is no block of cells; no application, no active
// sheet, a selection outside the used range or a refusing office end it without a word.
// Screen updating is off while it works and on again afterwards.
void WrapColumnIntoColumns(const std::shared_ptr<office::ExcelApp>& ExcelApp, qint32& N);

// The work of WrapColumnIntoColumns on a worked range: N (at least 1) columns inserted
// right of it and the fold written. The office's errors reach the caller.
void FoldColumnIntoColumns(office::Worksheet& Sheet, const office::Range& Worked, qint32 N);

} // namespace qv
