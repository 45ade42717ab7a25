#pragma once
// Tables from the table-recognition service's JSON result: one form read into the cell
// record and grid lines of C_Table.h, and every form of a result built as a drawing table
// or written as a workbook.
//
// A result is an object whose "forms" member lists forms; a form holds "header", "body"
// and "footer" arrays of items; an item has "column" and "row" (one or two numbers),
// "word", and one member whose value is an object: its location ("top", "left", "width",
// "height") in pixels of the captured picture.
#include "tables/C_Table.h"

#include <QString>

namespace qv {

class FlexGrid;
class JsonValue;

// The logical dots per inch of the screen the captures are taken on (the one under the
// cursor), horizontally and vertically; 96 when no screen answers.
double OcrScreenDpiX();
double OcrScreenDpiY();

// Reads one form: a cell per body item that is an object, in body order (columns and rows
// from the arrays: the first number the start, the second the end, one number both; the
// word as its text); pixels become millimetres at DpiX for lefts and widths, DpiY for tops
// and heights. RowLines: the negated distinct tops and the negated bottom edge B;
// ColumnLines: each distinct left less the right edge A, and 0; both ascending. A and B are
// the greatest width + left (height + top), each term first rounded to a whole millimetre
// (halves to even), with the left (top) read last. Values are distinct by their text to 15
// significant digits. Rows (columns) of a form numbered from 0 are shifted by 1, since the
// builders and the grid count from 1. Answers the header words joined by CR LF, a NUL, and
// the footer words likewise. Cells and the lines are emptied first.
// A form that is not an object reads nothing. Throws std::runtime_error when no body item
// carried a location (no lines can be made) or a row or column number cannot be read.
QString ParseOcrForm(const JsonValue& Form, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns,
                     double DpiX, double DpiY);
QString ParseOcrForm(const JsonValue& Form, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns);

// Every form of the result text as a table on CDRActiveDoc's active layer: Kind 1 a standard
// table with the cell texts, Kind 2 rectangles and lines without them. A non-empty header
// (footer) becomes artistic text in "黑体" 12 pt, its left edge at the table's left, its
// baseline on the table's top (bottom) edge, in the undo group "创建表头表尾". A top value
// that is no object, or "forms" that is no array, builds nothing. The first failure ends it
// (groups it opened are closed) and is thrown to the caller; what was built stays.
void OcrJsonToCDRTables(const QString& JsonText, qint32 Kind);

// Every form of the result text through Grid into a workbook in Folder ("" becomes the work
// folder Table, written back; made when missing): the header in the header row, column 1;
// the footer in a new last row, first data column; each workbook named by GetTimeString,
// with a counter when that name is taken, so that every form keeps its file. Answers the
// paths joined by CR LF ("" when none). The grid keeps the last form. Failures are thrown
// after the workbooks written so far.
QString OcrJsonToExcelFiles(const QString& JsonText, FlexGrid* Grid, QString& Folder);

} // namespace qv
