#pragma once
// Conversions between the drawing host's tables and the other forms of a table: the
// table window's editable grid, spreadsheet ranges and word-processor tables.
//
// Lengths: grid units, spreadsheet points and word-processor points ÷ 2.54 are taken as
// millimetres (a point so read is 0.139 mm where it is 0.353: the tables come out about
// 12 % larger than in the office, as they always have). Colours of the grid and the office
// hold red in the low byte.
//
// The drawing engines work on the application's active document and layer in millimetres
// (the callers hold a command group, which sets the unit). They do not trap failures: a
// refused host or office call ends them with its exception, and what was drawn so far
// stays in the document. Each restores what it switched off (the grid's redraw, screen
// updating, the progress label) on every way out.
#include "automation/draw/Forward.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"
#include "tables/GridTables.h"

#include <QString>
#include <QVector>

#include <exception>

class QWidget;

namespace qv {

class FlexGrid;

// The editable grid to the drawing host: GridToStandardTable, GridToLineTable in
// tables/GridTables.h.

// ---- Spreadsheet ranges to the drawing host ----

// The range the conversions take: the used range with UseUsedRange, else the selection
// within the used range. Says "没有选中单元格区域！" and answers null when the selection is
// no range of cells; null without a word when nothing of the used range is selected.
office::RangePtr SourceRange(const office::ExcelAppPtr& App, const office::WorksheetPtr& Sheet, bool UseUsedRange);

// A standard table of the range, one cell per merge area, at the range's place (points ÷
// 2.54, y up from the sheet's top): row heights and column widths (at least 4 mm; hidden
// rows and columns keep the table's default size and their cells are not visited),
// fills, merges, texts (LF becomes CR) with the cells' fonts, colours and alignments; when
// the range lies in a list and the user agrees, the list is made a normal range first.
// The progress label (3600 twips) shows the cells done. Null when no range is selected.
draw::Shape ExcelRangeToStandardTable(const office::ExcelAppPtr& ExcelApp, const office::WorksheetPtr& Sheet,
                                      const draw::Application& App, bool UseUsedRange, bool KeepProgress,
                                      QWidget* Form = nullptr, QWidget* ProgressBar = nullptr);

// The same as a table of curves below the page's origin (y negative), sizes unchanged,
// one paragraph text per merge area in the cell's font, size, colour and alignment (" "
// for an empty cell), artistic with ToArtistic; groups as GridToLineTable. False when no
// range is selected.
bool ExcelRangeToLineTable(const office::ExcelAppPtr& ExcelApp, const office::WorksheetPtr& Sheet,
                           const draw::Application& App, bool ToArtistic, bool KeepLines, bool KeepRects,
                           bool UseUsedRange, QWidget* Form = nullptr, QWidget* ProgressBar = nullptr);

// ---- Standard tables back ----

// Writes the standard table into a new workbook of SheetApp (screen updating off while it
// writes): per cell its fill as the interior colour and, where its story is not empty, the
// text's colour, font and text (paragraphs as line breaks); merged cells merged (a merged
// cell whose edge meets no boundary is written unmerged). Sizes are not carried. Answers
// the workbook's name; after a failure "" with the failure in *Failure, screen updating on
// again and the new workbook left open with what was written.
QString StandardTableToExcel(const draw::Shape& TableShape, const office::ExcelAppPtr& SheetApp,
                             std::exception_ptr* Failure = nullptr);

// Loads the standard table into the grid: R + 1 rows and C + 1 columns with the headers,
// sizes × 2.54 in whole grid units, back colours from the fills, fore colours, font names
// and texts, merged cells spanned. Failures pass to the caller; the grid keeps what was
// filled.
void StandardTableToGrid(const draw::Shape& TableShape, FlexGrid* Grid);

// ---- Word tables ----

// Converts the table the word processor's selection lies in (whole rows or columns of
// it) into a standard table (StandardTable) or a table of curves with free texts, with
// the Word rows' heights, columns' widths, shading, fonts, colours and alignments. No
// word processor or no document: nothing, answers false. Another selection: says
// "未选中Word表格！" and answers false. True when the table was made. Failures pass to
// the caller after the closing step (progress label hidden, the word processor's screen
// updating on); what was drawn stays.
bool WordTableToCDRTable(bool StandardTable, bool ToArtistic, bool KeepLines, bool KeepRects, bool Wps,
                         QWidget* Form = nullptr, QWidget* ProgressBar = nullptr);

// The Word table rebuilt on a scratch sheet of a new hidden workbook: merged cells from
// the runs of each cell's unique marker colour, the texts put back as text, the fills
// white. RowHeights and ColumnWidths get the smallest defined height of each Word row and
// width of each Word column (points; 0 where none was defined). Null when no spreadsheet
// program can be had. The caller closes the sheet's workbook unsaved; a failure closes it
// here and passes on.
office::WorksheetPtr WordTableToExcelSheet(const office::WordAppPtr& WordApp, const office::WordTablePtr& WordTable,
                                           QVector<float>& RowHeights, QVector<float>& ColumnWidths, bool Wps);

// The k-th (from 1) marker colour of the scratch copy: a count over all cells that leaves
// out 16777215, the white a cell without fill answers, so that no two cells share one.
qint32 WordCellMarker(qint32 k);

} // namespace qv
