#pragma once
// The named text operations on the text window's result grid: the string operations
// cell by cell, the sum of a selection, and the grid's own merge, add, delete, fold,
// transpose and split.
#include "text/C_StringWork.h"

namespace qv {

class FlexGrid;

// Applies OperationName to the selected block of Grid. The header row and column are
// never worked: a selection starting on them starts at row or column 1. Cells are visited
// column by column, each column top to bottom. Without an active cell the user is told
// "请选择区域". "累加" writes Params.Sum; "拆分成表格" appends a TAB to Params.PunctChars
// per row; the grid's updates are suspended while it is rewritten.
void DoTableOpInGrid(FlexGrid& Grid, const QString& OperationName, StringWorkParams& Params);

} // namespace qv
