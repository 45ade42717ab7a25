#pragma once
// The word processor as the system drives it (Word's object model, reached through
// LibreOffice Writer or the in-memory model). Handles are shared pointers; null is
// "Nothing". Every member may throw OfficeError.
//
// Paragraphs are those of the document's body, tables not counted; a paragraph's text
// has no paragraph mark. Table rows and columns count from 1.
#include "automation/office/CharacterRange.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv::office {

class WordDocument;
using WordDocumentPtr = std::shared_ptr<WordDocument>;

// Word's wdUndefined: a size the cell has no fixed value for.
inline constexpr double WordUndefined = 9999999;
// Word's wdColorAutomatic: shading and text colours left to the program.
inline constexpr int WordAutomaticColor = -16777216;

// Word's selection types that the table conversion tells apart.
namespace wd {
inline constexpr int SelectionIP = 1;
inline constexpr int SelectionNormal = 2;
inline constexpr int SelectionColumn = 4; // whole columns of a table
inline constexpr int SelectionRow = 5;    // whole rows of a table
inline constexpr int SelectionBlock = 6;  // a column block of text
inline constexpr int SelectionShape = 8;  // drawing shapes (text boxes, frames)
} // namespace wd

// Word's shape types (MsoShapeType) of a selection of drawing shapes.
namespace mso {
inline constexpr int AutoShape = 1;
inline constexpr int Freeform = 5;
inline constexpr int TextBox = 17;
inline constexpr int Mixed = -2;
} // namespace mso

// A span of a document's story (Word's Range). Positions are UTF-16 offsets from the
// start of the story: each body paragraph ends in CR; a table cell's text is followed by
// its end-of-cell mark CR and Chr(7), which belongs to the cell's range but that no
// write reaches. A range stays where it was made; writes elsewhere do not move it.
class WordRange : public CharacterRange {
public:
    virtual int Start() const = 0;
    virtual int End() const = 0;
    // The text goes directly after the range, in the font of its last character; the
    // range grows to cover it.
    virtual void InsertAfter(const QString& text) = 0;
    // Makes the range the document's selection.
    virtual void Select() = 0;
};
using WordRangePtr = std::shared_ptr<WordRange>;

// One cell of a table's Range.Cells as the table conversion reads it.
struct WordCell {
    // Word's RowIndex and ColumnIndex: the column counts the cells of its row, so a cell
    // after one merged over two columns is column 2.
    int row = 0;
    int column = 0;
    // The cell's text without the end-of-cell mark; paragraphs end in CR.
    QString text;
    // Points; WordUndefined when the office fixes no value (a row of automatic height).
    double width = WordUndefined;
    double height = WordUndefined;
    // Shading.BackgroundPatternColor, red in the low byte; WordAutomaticColor when none.
    int shading = WordAutomaticColor;
    // 0 top, 1 centre, 3 bottom (Word's wdCellAlignVertical).
    int verticalAlignment = 0;
    // The first paragraph's: 0 left, 1 centre, 2 right, 3 justify, 4 distribute.
    int paragraphAlignment = 0;
    // Font.NameFarEast and Font.Name of the text; "" when its characters have several.
    QString fontNameFarEast;
    QString fontName;
    // Font.Size of the first character, points.
    double fontSize = 0;
    // Font.Color, red in the low byte; WordAutomaticColor for the automatic colour.
    int fontColor = WordAutomaticColor;
};

class WordTable {
public:
    virtual ~WordTable() = default;
    // The grid: rows, and the columns of its widest row.
    virtual int RowsCount() const = 0;
    virtual int ColumnsCount() const = 0;
    // By grid position, in a table without merged cells.
    virtual QString CellText(int row, int column) const = 0;
    virtual void SetCellText(int row, int column, const QString& text) = 0;

    // Range.Cells in order (row by row; a merged cell once), read in one pass.
    virtual std::vector<WordCell> RangeCells() const = 0;
    // Writes the text, shading, alignments, fonts, size and colour of the cell at
    // (cell.row, cell.column) in RangeCells' numbering; sizes are not written.
    virtual void WriteCell(const WordCell& cell) = 0;
    // The shading background of one cell (RangeCells' numbering); WordAutomaticColor
    // resets it.
    virtual void SetCellShading(int row, int column, int color) = 0;
    // Rows(row).Height with the exact rule, points; WordUndefined makes it automatic.
    virtual void SetRowHeight(int row, double points) = 0;
    // Cell(row1, column1).Merge(Cell(row2, column2)) in grid positions of a table
    // without merged cells.
    virtual void Merge(int row1, int column1, int row2, int column2) = 0;
    // Every border of every cell set to no line; every cell's shading automatic.
    virtual void ClearBorders() = 0;
    virtual void ResetShading() = 0;

    // Selections in the table's document: the whole table; the cells from (row1,
    // column1) to (row2, column2) of a table without merged cells; the text of one cell.
    virtual void Select() = 0;
    virtual void SelectCells(int row1, int column1, int row2, int column2) = 0;
    virtual void SelectCellText(int row, int column) = 0;

    // A new hidden document holding a copy of this table alone (texts, merges, looks),
    // made without the clipboard. The caller closes it.
    virtual WordDocumentPtr CopyToScratchDocument() const = 0;
};
using WordTablePtr = std::shared_ptr<WordTable>;

// One colour of a document theme's colour scheme, by the scheme's own order:
// 1 dark 1, 2 light 1, 3 dark 2, 4 light 2, 5…10 accents 1…6, 11 hyperlink,
// 12 followed hyperlink.
inline constexpr int ThemeSchemeColours = 12;

class WordDocument {
public:
    virtual ~WordDocument() = default;

    // The file name, or the window title of a document never saved.
    virtual QString Name() const = 0;
    // The folder without a trailing "/"; "" for a document never saved.
    virtual QString Path() const = 0;
    QString FullName() const;

    // A new document holds one empty paragraph.
    virtual int ParagraphsCount() const = 0;
    // From 1; OfficeError when out of range.
    virtual QString Paragraphs(int index) const = 0;
    // Adds a paragraph holding `text` at the end of the document.
    virtual void AppendParagraph(const QString& text) = 0;

    // Range(start, end) of the story (see WordRange); OfficeError when it leaves the
    // story, or spans a body paragraph and a table, or two table cells.
    virtual WordRangePtr Range(int start, int end) const = 0;
    // The whole body text (Content): from 0 to the end of the last paragraph of the body,
    // tables left out.
    virtual WordRangePtr Content() const = 0;
    // A text box holding `text` at the end of the document, made the selection.
    virtual void AddTextBox(const QString& text) = 0;

    virtual int TablesCount() const = 0;
    // From 1; OfficeError when out of range.
    virtual WordTablePtr Tables(int index) const = 0;
    // Adds an empty table at the end of the document.
    virtual WordTablePtr AddTable(int rows, int columns) = 0;

    // DocumentTheme.ThemeColorScheme(index).RGB as a window colour (red in the low
    // byte). A document without a theme of its own has the default Office theme.
    virtual quint32 ThemeColorScheme(int index) const = 0;

    virtual void SaveAs(const QString& path) = 0;
    // Closes without saving. Every handle into it throws afterwards.
    virtual void Close() = 0;

    // The pages of the laid-out document (Selection.Information(wdNumberOfPagesInDocument)).
    // OfficeError where the office cannot lay pages out (the in-memory model).
    virtual int PagesCount() const = 0;
    // Writes the pages `pageRanges` names ("1-3,5"; "" all pages) as PDF. OfficeError where
    // the office cannot render or the file cannot be written.
    virtual void ExportPdf(const QString& pdf, const QString& pageRanges) = 0;
};

class WordApp {
public:
    virtual ~WordApp() = default;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    // The open documents, oldest first.
    virtual std::vector<WordDocumentPtr> Documents() const = 0;
    // Documents.Add: a new document, which becomes the active one.
    virtual WordDocumentPtr AddDocument() = 0;
    // Documents.Open: opens the file, or answers the document that already holds it.
    virtual WordDocumentPtr OpenDocument(const QString& path) = 0;
    // Opens the file read-only and hidden, for printing (see ExcelApp::OpenWorkbookReadOnly).
    virtual WordDocumentPtr OpenDocumentReadOnly(const QString& path) = 0;
    // Null when no document is open.
    virtual WordDocumentPtr ActiveDocument() const = 0;

    // Selection.Type of the active document: wd::SelectionRow when the selected cells of
    // a table span every column, wd::SelectionColumn when they span every row but not every
    // column, another value (wd::SelectionIP, wd::SelectionNormal) otherwise; 0 without a
    // document.
    virtual int SelectionType() const = 0;
    // Selection.Tables(1): the table the selection lies in; null when none.
    virtual WordTablePtr SelectionTable() const = 0;

    // Selection.Range: the selected span of the active document's story (an insertion
    // point is an empty range); null without a document or when shapes are selected.
    virtual WordRangePtr SelectionRange() const = 0;
    // Selection.ShapeRange.Type: a namespace mso value while drawing shapes (text boxes,
    // frames, pictures) are selected; 0 otherwise.
    virtual int SelectionShapeType() const = 0;
    // Selection.Cells: the range of each selected table cell, row by row (text and
    // end-of-cell mark); empty when the selection holds no table cells.
    virtual std::vector<WordRangePtr> SelectionCells() const = 0;

    // Application.ScreenUpdating and ScreenRefresh; the flag is on at the start.
    virtual bool ScreenUpdating() const = 0;
    virtual void SetScreenUpdating(bool on) = 0;
    virtual void ScreenRefresh() = 0;
};
using WordAppPtr = std::shared_ptr<WordApp>;

} // namespace qv::office
