#pragma once
// The cells' geometry, merges, looks and number formats of a Calc sheet, and its rows'
// and columns' sizes, as the spreadsheet interface speaks them (points, Excel's codes,
// red in the low byte). Internal to the backend.
#include "automation/office/CellAddress.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>

namespace qv::office::lo {

using SheetRef = Reference<css::sheet::XSpreadsheet>;
using CellRangeRef = Reference<css::table::XCellRange>;

// Calc keeps colours as 0xRRGGBB; the spreadsheet counts red in the low byte.
inline int SwapRedBlue(int color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Position and size of a block on its sheet, points.
struct SheetGeometry {
    double left = 0, top = 0, width = 0, height = 0;
};
SheetGeometry RangeGeometry(const CellRangeRef& range);

// The merged block holding the sheet cell (row, column).
CellBlock MergedBlockAt(const SheetRef& sheet, int row, int column);
void MergeRange(const CellRangeRef& range, bool merge);

CellFormat ReadCellFormat(const CellRangeRef& range);
void SetCellFontName(const CellRangeRef& range, const QString& name);
void SetCellFontSize(const CellRangeRef& range, double points);
void SetCellFontColor(const CellRangeRef& range, int color);
void SetCellHorizontalAlignment(const CellRangeRef& range, int code);
void SetCellVerticalAlignment(const CellRangeRef& range, int code);
QString CellNumberFormat(const Reference<css::frame::XModel>& model, const CellRangeRef& range);
void SetCellNumberFormat(const Reference<css::frame::XModel>& model, const CellRangeRef& range,
                         const QString& code);
void ClearCellContents(const CellRangeRef& range);

double SheetRowHeight(const SheetRef& sheet, int row);
double SheetColumnWidth(const SheetRef& sheet, int column);
void SetSheetRowHeight(const SheetRef& sheet, int row, double points);
void SetSheetColumnWidth(const SheetRef& sheet, int column, double points);
void SetSheetRowHidden(const SheetRef& sheet, int row, bool hidden);
void SetSheetColumnHidden(const SheetRef& sheet, int column, bool hidden);

// A new hidden spreadsheet document holding the tables of the text document `source`:
// a copy of it is written as HTML to a temporary file, which Calc opens (and which is
// removed again).
Reference<css::frame::XModel> OpenTablesInCalc(Session& session, const Reference<css::frame::XModel>& source);

} // namespace qv::office::lo
