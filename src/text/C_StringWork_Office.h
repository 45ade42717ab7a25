#pragma once
// The text window's operations on the office sources: the named text operations over the
// selected cells of the active sheet and over the selection of the active document, and
// the regular-expression actions in the document (the sheet's are in
// C_StringWork_RegExpRuns.h). "WPS表格" and "WPS文档" reach the same office (IsWPS only
// picks texts).
//
// Each answers whether it ran to its end; when not, Failure (when given) tells why. What
// was changed before a failure stays changed; screen updating is switched on again (and
// the document's screen refreshed) on every way out.
#include "text/C_StringWork.h"

namespace qv {

// Over the part of the sheet's selection inside its used range, cell by cell: the eight
// string operations, "自定义替换", "计算" (Sum := 0 first), "累加" (Sum := the total of the
// cells, old totals left out; no cell changes), "删除空行" (whole sheet rows, bottom up,
// never the range's first row), "折叠" (Count columns, 0 as 1). "没有选中单元格" when the
// selection is no block of cells; other names do nothing.
bool DoTextOpInExcel(const QString& OperationName, StringWorkParams& Params, bool IsWPS, QString* Failure = nullptr);

// Over the document's selection (the whole body when there is none to take); an empty
// selection ends it. Every change is written through the range of what changed, so the
// text around keeps its fonts. "累加" puts its line right after the selection and leaves
// Sum alone.
bool DoTextOpInWord(const QString& OperationName, StringWorkParams& Params, bool IsWPS, QString* Failure = nullptr);

// The regular-expression actions on the selected text of the document, or on each
// selected table cell: "提取" appends one paragraph per found item (NULs made TABs); the
// other actions go from the last match to the first, numbered in document order per text.
// A selection of text boxes or drawing shapes gets "文本框内文本不可实现正则操作！".
bool DoRegExpOpInWord(const QString& Pattern, const QString& Groups, const QString& Method, const QString& ActionText,
                      const QString& FontSpec, const QString& NumberingSpec, bool IsWPS, QString* Failure = nullptr);

} // namespace qv
