#pragma once
// The table engine's records and small helpers: the cell record that travels between the
// detectors (loose shapes, OCR, spreadsheets, Word, the editable grid) and the builders,
// the gap narrowing that lines cells of one band up on one grid line, the numbering of
// cells by grid lines, and the loading of a detected table into the table window's grid.
//
// Lengths are millimetres of the drawing, y pointing up. Grid units are the editable
// grid's: 2.54 per millimetre (one unit is one pixel of the grid at 96 dpi).
#include "common/B_ExcelSelection.h"

#include <QString>
#include <QVector>

#include <cmath>
#include <memory>

namespace qv {

class FlexGrid;
}
class QWidget;
namespace qv {

// One detected table cell.
struct CellBox {
    double LeftX = 0;      // left edge of the cell's shapes minus the left tolerance
    double RightX = 0;     // right edge plus the right tolerance
    double TopY = 0;       // top edge plus the top tolerance
    double BottomY = 0;    // bottom edge minus the bottom tolerance
    double LeftLine = 0;   // vertical grid line the left side was snapped to
    double RightLine = 0;
    double TopLine = 0;    // horizontal grid line of the top side
    double BottomLine = 0;
    qint32 StartRow = 0;   // 1-based, rows counted from the top
    qint32 EndRow = 0;
    qint32 StartColumn = 0; // 1-based, from the left
    qint32 EndColumn = 0;
    QString CellText;      // several texts of one cell joined by CR LF

    bool Spans() const { return StartRow < EndRow || StartColumn < EndColumn; }
};

// Every horizontal (RowLines) or vertical (ColumnLines) grid line of a table, outer lines
// included, ascending: RowLines[0] is the bottom edge, ColumnLines[0] the left edge. With
// R = RowLines.size() - 1 the table has R rows; row r (1 = top) lies between RowLines[R-r+1]
// above and RowLines[R-r] below; column c between ColumnLines[c-1] and ColumnLines[c].
using RowLines = QVector<double>;
using ColumnLines = QVector<double>;

// The empty band between a cell edge and the nearest facing edge.
struct GapPair {
    double Low = 0;
    double High = 0;
};

// One Word cell while a Word table is copied: its text and its unique marker colour.
class ClsCellInfo {
public:
    qint32 StartRow() const { return m_StartRow; }
    void SetStartRow(qint32 Vdata) { m_StartRow = Vdata; }
    qint32 Endrow() const { return m_Endrow; }
    void SetEndrow(qint32 Vdata) { m_Endrow = Vdata; }
    qint32 StartColumn() const { return m_StartColumn; }
    void SetStartColumn(qint32 Vdata) { m_StartColumn = Vdata; }
    qint32 EndColumn() const { return m_EndColumn; }
    void SetEndColumn(qint32 Vdata) { m_EndColumn = Vdata; }
    QString CellText() const { return m_CellText; }
    void SetCellText(const QString& Vdata) { m_CellText = Vdata; }
    float Width() const { return m_Width; }
    void SetWidth(float Vdata) { m_Width = Vdata; }
    float Height() const { return m_Height; }
    void SetHeight(float Vdata) { m_Height = Vdata; }
    qint32 TempCellColor() const { return m_TempCellColor; }
    void SetTempCellColor(qint32 Vdata) { m_TempCellColor = Vdata; }
    qint32 RealCellColor() const { return m_RealCellColor; }
    void SetRealCellColor(qint32 Vdata) { m_RealCellColor = Vdata; }

private:
    qint32 m_StartRow = 0;
    qint32 m_Endrow = 0;
    qint32 m_StartColumn = 0;
    qint32 m_EndColumn = 0;
    QString m_CellText;
    float m_Width = 0;
    float m_Height = 0;
    qint32 m_TempCellColor = 0;
    qint32 m_RealCellColor = 0;
};

// Every comparison of line positions goes through this: |A - B| < 1E-07.
inline bool IsSameValue(double A, double B) {
    return std::fabs(A - B) < 1E-07;
}

// Millimetres to grid units (x 2.54, halves to even) and back.
int MmToGridUnits(double mm);
double GridUnitsToMm(int units);

// Shell sort in place with the gaps 2^k - 1; Order 0 ascending, 1 descending. Equal values
// never move relative to each other within a pass.
void ShellSortDoubles(QVector<double>& Values, qint32 Order);

// Fills Gaps[0 .. Count-1] with the empty band beyond each of Edges (Side "TR": above or
// right of it, up to the first facing edge not below it; "BL": below or left), then narrows
// the bands of neighbouring cells to their common part, pair by pair in (i, j) order; the
// order of the steps decides the result. Gaps is resized to Count.
void GetGapIntervals(double Outer, qint32 Count, const QVector<double>& Edges,
                     const QVector<double>& Facing, QVector<GapPair>& Gaps, const QString& Side);

// Sets StartRow/EndRow/StartColumn/EndColumn of every cell from the lines its sides were
// snapped to; an index whose line is not among the grid lines keeps its value.
void AssignCellRowsColumns(QVector<CellBox>& Cells, const ColumnLines& Columns, const RowLines& Rows);

// Loads a detected table into the editable grid: R data rows and C data columns sized in
// grid units, spanning cells merged, texts at each cell's top-left grid cell. Stops
// quietly at the first cell that does not fit the grid; what was filled stays.
void FillGridFromCells(const QVector<CellBox>& Cells, const RowLines& Rows,
                       const ColumnLines& Columns, FlexGrid* Grid);

// Saves the editable grid's table (rows and columns 1 on, the headers left out) as a
// workbook: texts, merged ranges, column widths and row heights. False when the file
// cannot be written (nothing is left behind then).
bool WriteGridWorkbook(const FlexGrid* Grid, const QString& Path);

// Path of a new workbook in Folder named Stem & ".xlsx", or Stem & "-2.xlsx", "-3" … when
// that name is taken: an earlier export is never replaced.
QString NewWorkbookPath(const QString& Folder, const QString& Stem);

// ---- On the drawing host (CDRActiveDoc; the callers hold the command group) ----
namespace draw {
class Shape;
class ShapeRange;
} // namespace draw

// Draws a detected table as a group of cell rectangles and a group of lines (lines behind):
// a standard table is built with the named fill "CellFill" and broken apart; each group is
// kept or deleted by KeepRects and KeepLines. The progress label (full width 3600 twips)
// shows the merging of the cells. False when the table cannot be created; otherwise Result
// holds the kept groups (empty when nothing was kept) and later failures are skipped.
bool CreateLineTable(const QVector<CellBox>& Cells, const RowLines& Rows, const ColumnLines& Columns,
                     bool KeepLines, bool KeepRects, draw::ShapeRange& Result, QWidget* Form = nullptr,
                     QWidget* ProgressBar = nullptr);

// Fills the non-empty paragraph texts of the active page's standard tables red.
void MarkFilledTableTexts();

// Reads a table from loose shapes: lines without width or height and guidelines are
// dropped; then, each time from the first shape left in ReadingOrder, the shapes whose
// boxes overlap its box with a positive area make one cell (its box grown by the
// tolerances, its texts joined by CR LF in reading order). Grid lines go into the middle
// of the gaps between cells (the outer ones as far out as the nearest inner gap is wide)
// and the cells are snapped to them and numbered. SortMode "ShellSort" or "" sorts the
// edge and line lists. Shapes is consumed: no cell shape stays in it. Sets CDRApp's unit
// to millimetres. False for a range without a usable shape, and at the first failure of
// the host (the arrays then hold what was filled and are to be ignored).
bool ReadGridFromShapes(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, RowLines& Rows,
                        ColumnLines& Columns, const QString& SortMode, qint32 ReadingOrder, double TolLeft,
                        double TolRight, double TolTop, double TolBottom);

// Builds a standard table on CDRActiveDoc's active layer over the lines: rows and columns
// at least 4 mm, spanning cells merged where the host allows, with PutTexts each
// non-empty CellText in its top-left cell ("黑体" 8 pt, centred both ways, margins
// 0.2 mm); white cells (the named fill "EmptyCellFill") with black 0.2 mm borders. The
// progress label (full width 3600 twips) runs against rows × columns. False ("Nothing")
// when the host makes no table, and nothing else is done; once it exists every failing
// step is skipped (a cell the reader could not place among them) and Result holds it.
bool CreateStandardTable(const QVector<CellBox>& Cells, const RowLines& Rows, const ColumnLines& Columns,
                         bool PutTexts, draw::ShapeRange& Result, QWidget* Form = nullptr,
                         QWidget* ProgressBar = nullptr);

// Moves the texts of TxTRng into the cells of the standard table TB, each cell in the
// table's cell order taking the texts whose centre lies in its box (inside groups too):
// they are combined into the first in reading order (CR LF between), whose formatted text
// goes to the end of the cell's text, with its alignments; the text is then deleted.
// Placed texts leave TxTRng. The first failure of the host ends it: texts placed so far
// stay in their cells, the rest where they were. The clipboard is not used.
void FillTextIntoStandardTable(const draw::Shape& TB, draw::ShapeRange& TxTRng);

// Moves the texts of TxTRng into the closed shapes of TBRng, shape by shape in the range's
// order: the texts whose centre lies in a shape's box (inside groups too), less those
// placed in another shape, leave TxTRng and become one text in that shape: the text
// already placed in it, else the first in reading order, placed in it as its container;
// the others follow it in reading order, each after CR LF. The first failure of the host
// ends it quietly; what was placed stays.
void FillTextIntoRectTable(const draw::ShapeRange& TBRng, draw::ShapeRange& TxTRng);

// ---- On the spreadsheet of the office link ----
namespace office {
class ExcelApp;
class Range;
class Worksheet;
} // namespace office

// Runs of one interior colour from the cell (Row, Column): RunRow := the last row below it,
// up to LastRow, down to which the cells of its column have Color; RunColumn likewise to
// the right in its row, up to LastColumn. Each keeps the value the caller put in when the
// next cell already differs. The office's errors reach the caller.
void FindColorRunEnd(const std::shared_ptr<office::Worksheet>& Sheet, qint32 Color, qint32 Row, qint32 Column,
                     qint32 LastRow, qint32 LastColumn, qint32& RunRow, qint32& RunColumn);

} // namespace qv
