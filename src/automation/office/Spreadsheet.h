#pragma once
// The spreadsheet application as the system drives it (Excel's object model, reached
// through LibreOffice Calc or the in-memory model). Handles are shared pointers; a null
// handle is the automation "Nothing". Every member may throw OfficeError: a closed
// workbook, a missing sheet or a refused call.
//
// Rows and columns count from 1. Cell values are QVariants: invalid for an empty cell,
// a double for a number, a QString for a text.
#include "automation/office/CharacterRange.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace qv::office {

class Range;
class SheetPicture;
class WordDocument;
class Worksheet;
class Workbook;
using RangePtr = std::shared_ptr<Range>;
using SheetPicturePtr = std::shared_ptr<SheetPicture>;
using WorksheetPtr = std::shared_ptr<Worksheet>;
using WorkbookPtr = std::shared_ptr<Workbook>;

// Range.Characters(start, length) of one cell: part of its text, with Font and the
// font's style words. Positions count UTF-16 characters from 1, as the office does.
class CellCharacters : public CharacterRange {
public:
    // Font.FontStyle: the style words "加粗" (bold) and "倾斜" (italic) separated by
    // blanks; words the office does not know are OfficeError; "" or blanks alone make
    // the characters upright and not bold.
    virtual void SetFontStyle(const QString& style) = 0;
};
using CellCharactersPtr = std::shared_ptr<CellCharacters>;

// One text write of a cell's characters: the `length` characters from `start` (from 1)
// become `text`.
struct CharacterWrite {
    int start = 1;
    int length = 0;
    QString text;
};

// One cell's share of Range::WriteCellsCharacters: the next `count` writes of the list,
// for the cell at (row, column) counted from the range's top-left corner (1, 1).
struct CellWrites {
    int row = 1;
    int column = 1;
    size_t count = 0;
};
// The backends' check of one share, `next` writes of `writes` taken before it, in a
// range of rows × columns cells: OfficeError when it lies outside.
void CheckCellShare(int rows, int columns, const CellWrites& cell, size_t next, size_t writes);

// Rows of cell values, top to bottom, each left to right.
using CellRows = std::vector<std::vector<QVariant>>;

// Excel's alignment codes, which both backends speak.
namespace xl {
inline constexpr int General = 1;      // horizontal only
inline constexpr int Fill = 5;         // horizontal only
inline constexpr int CenterAcrossSelection = 7;
inline constexpr int Left = -4131;
inline constexpr int Right = -4152;
inline constexpr int Top = -4160;
inline constexpr int Bottom = -4107;
inline constexpr int Center = -4108;
inline constexpr int Justify = -4130;
inline constexpr int Distributed = -4117;
} // namespace xl

// The look of one cell as the table conversions read it, taken in one call.
struct CellFormat {
    // As Range::InteriorColor: red in the low byte, 16777215 (white) without fill.
    int interiorColor = 16777215;
    // The font of the cell's text; "" and 0 when its characters have no one font or size.
    QString fontName;
    double fontSize = 0;
    // Red in the low byte; the automatic colour answers 0, black.
    int fontColor = 0;
    // Excel's codes (namespace xl); 0 when the cell has no one value.
    int horizontalAlignment = xl::General;
    int verticalAlignment = xl::Bottom;
    // The text as the sheet shows it.
    QString text;
};

class Range {
public:
    virtual ~Range() = default;

    virtual int Row() const = 0;
    virtual int Column() const = 0;
    virtual int RowsCount() const = 0;
    virtual int ColumnsCount() const = 0;
    // "$A$1" for one cell, "$B$2:$F$40" for a block.
    virtual QString Address() const = 0;

    // The top-left cell's value.
    virtual QVariant Value() const = 0;
    // Writes every cell of the range: a QString is stored as a text (even "123"), a
    // number as a number, an invalid QVariant empties the cells.
    virtual void SetValue(const QVariant& value) = 0;
    // The top-left cell as the sheet shows it.
    virtual QString Text() const = 0;

    // All values at once, RowsCount() rows of ColumnsCount() values. The bulk calls are
    // the fast road over many cells.
    virtual CellRows Values() const = 0;
    // REQUIRES: `rows` has RowsCount() rows of ColumnsCount() values (else OfficeError).
    virtual void SetValues(const CellRows& rows) = 0;

    // The cell at (row, column) counted from this range's top-left corner (1, 1).
    virtual RangePtr Cells(int row, int column) const = 0;
    // The same-sized range moved by the given rows and columns.
    virtual RangePtr Offset(int rows, int columns) const = 0;

    // Interior.Color of the top-left cell, as the spreadsheet counts colours: red in the
    // low byte, then green, then blue. A cell without fill answers 16777215 (white).
    virtual int InteriorColor() const = 0;
    // Fills every cell of the range with `color` (same counting; 0 .. 16777215, else
    // OfficeError).
    virtual void SetInteriorColor(int color) = 0;

    // EntireColumn.Insert: as many empty columns as the range is wide go in before its
    // first column; that column and every one right of it move right with their values
    // and fills. The new columns take the fills of the column left of them (the office's
    // "format from the left"). OfficeError, and nothing changes, when cells in the
    // sheet's last columns would be pushed off the sheet.
    virtual void InsertEntireColumns() = 0;

    // Position and size on the sheet in points: Left and Top from the sheet's top-left
    // corner, hidden rows and columns counting 0.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    // The merged block that holds the top-left cell; that cell alone when it is not merged.
    virtual RangePtr MergeArea() const = 0;
    // Merges the block into one cell (a block of one cell stays as it is). OfficeError when
    // it overlaps a merged block reaching beyond it.
    virtual void Merge() = 0;
    // Splits every merged block that overlaps the range; every cell keeps the format.
    virtual void UnMerge() = 0;

    // The top-left cell's look (see CellFormat); one call whatever the backend.
    virtual CellFormat Format() const = 0;
    // Formats every cell of the range. Alignment codes outside namespace xl: OfficeError.
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetFontColor(int color) = 0;
    virtual void SetHorizontalAlignment(int code) = 0;
    virtual void SetVerticalAlignment(int code) = 0;
    // The top-left cell's number format code ("General", "@" for text, "0.00", ...).
    virtual QString NumberFormat() const = 0;
    virtual void SetNumberFormat(const QString& code) = 0;
    // Empties the cells' values; fills, fonts, alignments, number formats and merges stay.
    virtual void ClearContents() = 0;

    // Whether the top-left cell belongs to a list (Excel's table object, Range.ListObject).
    virtual bool HasListObject() const = 0;
    // ListObject.Unlist: that list becomes a normal range, its cells and looks kept.
    // Nothing when there is none.
    virtual void UnlistListObject() = 0;

    // The top-left cell's characters from `start` (from 1) for `length`; a cell holding a
    // number is read as its text. OfficeError when they lie outside its text. Writing
    // makes the cell a text; its other characters keep their fonts.
    virtual CellCharactersPtr Characters(int start, int length) const = 0;
    // Characters(start, length).SetText(text) of the top-left cell for every write, from
    // the last to the first: the writes are in text order, do not overlap, and their
    // positions are those of the text before any of them. The result is that of the single
    // writes (every other character keeps its font) at the cost of about one write of the
    // cell. A write outside the text is OfficeError; the writes after it stay made.
    virtual void WriteCharacters(const std::vector<CharacterWrite>& writes) = 0;
    // WriteCharacters of many cells of the range in one call (one call per cell is the cost
    // a run over thousands of cells would pay), cell by cell in list order, each taking
    // its share of `writes` (writes after the last share's are not read). A cell outside
    // the range, shares beyond the writes or a write outside its cell's text is
    // OfficeError; the cells before that one stay written.
    virtual void WriteCellsCharacters(const std::vector<CellWrites>& cells,
                                      const std::vector<CharacterWrite>& writes) = 0;
    // EntireRow.Delete: the sheet rows of the range go; the rows below move up with their
    // values and looks.
    virtual void DeleteEntireRows() = 0;

    // Makes this range the selection of its sheet's window (the sheet is activated).
    virtual void Select() = 0;
    // The sheet that holds the range.
    virtual WorksheetPtr Parent() const = 0;
};

// A picture lying on a sheet (a graphic shape of its drawing layer). OfficeError once it
// was deleted or its workbook closed.
class SheetPicture {
public:
    virtual ~SheetPicture() = default;
    // The cell under its top-left corner.
    virtual int TopLeftRow() const = 0;
    virtual int TopLeftColumn() const = 0;
    // Its size on the sheet, points.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // The picture's own image as stored (PNG, JPEG, ...), whatever size it is shown at.
    virtual QByteArray ImageData() const = 0;
    virtual void Delete() = 0;
};

// A sheet's page setup as the print run writes it (Excel's PageSetup). Lengths in points.
// BlackAndWhite is no part of it: printing in black and white is an option of the job.
struct SheetPageSetup {
    int orientation = 1; // 1 portrait, 2 landscape
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    double headerMargin = 0, footerMargin = 0;
    // Excel's paper number (8 A3, 9 A4, 11 A5, 12 B4, 13 B5, ...); reading answers the
    // number of the sheet's paper, 0 for a paper of no number. Writing 0 keeps the paper.
    int paperSize = 0;
    // False: the pages are scaled to fit fitToPagesWide × fitToPagesTall (0: no limit).
    bool zoom = true;
    int fitToPagesWide = 0, fitToPagesTall = 0;
    bool centerHorizontally = false, centerVertically = false;
};

class Worksheet {
public:
    virtual ~Worksheet() = default;

    virtual QString Name() const = 0;
    virtual void SetName(const QString& name) = 0;
    // Position in the workbook, from 1.
    virtual int Index() const = 0;
    virtual void Activate() = 0;

    virtual RangePtr Cells(int row, int column) const = 0;
    // An A1 reference such as "D1:D20" or "$B$2"; OfficeError when it is not one.
    virtual RangePtr Range(const QString& reference) const = 0;
    virtual RangePtr Range(int row, int column, int lastRow, int lastColumn) const = 0;
    // The block from the first to the last cell holding a value or a fill; "$A$1" when
    // none does.
    virtual RangePtr UsedRange() const = 0;

    // The workbook that holds the sheet.
    virtual WorkbookPtr Parent() const = 0;

    // Rows(row).Height and Columns(column).Width in points; 0 while hidden.
    virtual double RowHeight(int row) const = 0;
    virtual double ColumnWidth(int column) const = 0;
    // REQUIRES: points > 0 (else OfficeError). A hidden row or column stays hidden.
    virtual void SetRowHeight(int row, double points) = 0;
    virtual void SetColumnWidth(int column, double points) = 0;
    virtual void SetRowHidden(int row, bool hidden) = 0;
    virtual void SetColumnHidden(int column, bool hidden) = 0;
    // Shapes.Delete: every picture and drawing shape on the sheet goes.
    virtual void DeleteShapes() = 0;

    virtual SheetPageSetup PageSetup() const = 0;
    // Writes every field. A workbook's sheets may share one page style (LibreOffice):
    // writing one sheet's setup may change another's.
    virtual void SetPageSetup(const SheetPageSetup& setup) = 0;
    // The sheet's own print area ("$A$1:$D$20"; the first of several), "" when it has none.
    virtual QString PrintArea() const = 0;
    // "" removes the print area; OfficeError for a text that is no cell reference.
    virtual void SetPrintArea(const QString& address) = 0;
    // Pages.Count: the pages the sheet prints on with its page setup and print area.
    // OfficeError where the office cannot lay pages out (the in-memory model).
    virtual int PagesCount() const = 0;

    // The pictures on the sheet, in its drawing order (other drawing shapes left out).
    virtual std::vector<SheetPicturePtr> Pictures() const = 0;
    // Places the picture file with its top-left corner on the cell's top-left corner,
    // width × height points. OfficeError for a file that is no picture.
    virtual SheetPicturePtr AddPicture(const QString& file, int row, int column, double width,
                                       double height) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;

    // The file name ("Prices.xlsx"), or the window title of a workbook never saved.
    virtual QString Name() const = 0;
    // The folder without a trailing "/"; "" for a workbook never saved.
    virtual QString Path() const = 0;
    // Path() + "/" + Name(), or Name() alone when never saved.
    QString FullName() const;

    // The title of the workbook's window (Excel's Windows(1).Caption): what the user sees
    // the workbook called, while Name() and the file stay as they are. Until a caller sets
    // one, each office answers its own title.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;

    // The sheets in the workbook's order.
    virtual std::vector<WorksheetPtr> Worksheets() const = 0;
    // From 1; OfficeError when out of range.
    virtual WorksheetPtr Worksheets(int index) const = 0;
    // Exact name; OfficeError when there is none.
    virtual WorksheetPtr Worksheets(const QString& name) const = 0;
    virtual WorksheetPtr ActiveSheet() const = 0;

    // Stores the workbook under `path` (the format follows the extension) and keeps it open
    // under that name.
    virtual void SaveAs(const QString& path) = 0;
    // Closes without saving. Every handle into it throws afterwards.
    virtual void Close() = 0;

    // Writes the whole workbook as PDF, the sheets in order with their page setups: the
    // pages of a sheet follow those of the sheets before it. OfficeError where the office
    // cannot render (the in-memory model) or the file cannot be written.
    virtual void ExportPdf(const QString& pdf) = 0;
};

class ExcelApp {
public:
    virtual ~ExcelApp() = default;

    virtual bool Visible() const = 0;
    // Shows or hides the application's windows; workbooks opened or added later follow it.
    virtual void SetVisible(bool visible) = 0;

    // The open workbooks, oldest first.
    virtual std::vector<WorkbookPtr> Workbooks() const = 0;
    // The open workbook whose Name() equals `name` exactly; OfficeError when none.
    WorkbookPtr Workbooks(const QString& name) const;
    // Workbooks.Open: opens the file, or answers the workbook that already holds it.
    virtual WorkbookPtr OpenWorkbook(const QString& path) = 0;
    // Opens the file read-only and hidden, for printing: changes are never saved and the
    // file is not locked. Opening a file that is open already may answer that workbook:
    // print from a copy to keep the user's own workbook out of reach.
    virtual WorkbookPtr OpenWorkbookReadOnly(const QString& path) = 0;
    // Workbooks.Add: a new workbook with one sheet, which becomes the active one.
    virtual WorkbookPtr AddWorkbook() = 0;
    // A new hidden workbook whose first sheet holds the tables of `source` (a document of
    // the same suite's word processor) as pasting them would put them there: texts, cell
    // backgrounds and merged cells, a cell merged over two columns becoming two merged
    // sheet cells. No clipboard is involved; the caller closes the workbook (unsaved).
    // OfficeError for a document of another suite.
    virtual WorkbookPtr OpenDocumentTables(const WordDocument& source) = 0;

    // Null when no workbook is open.
    virtual WorkbookPtr ActiveWorkbook() const = 0;
    // The active workbook's active sheet; null when no workbook is open.
    WorksheetPtr ActiveSheet() const;
    // The selected cells of the active workbook; null when there is no workbook or the
    // selection is not a block of cells.
    virtual RangePtr Selection() const = 0;

    // Application.ScreenUpdating: while it is off the office does not redraw the
    // workbooks that were open when it was switched off; values and fills still change.
    // One flag for the application, whichever handle reaches it; on at the start.
    // Callers switch it on again also after a failure.
    virtual bool ScreenUpdating() const = 0;
    virtual void SetScreenUpdating(bool on) = 0;
};
using ExcelAppPtr = std::shared_ptr<ExcelApp>;

} // namespace qv::office
