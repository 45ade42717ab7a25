#pragma once
// The regular-expression actions of the text window over the drawing's selected texts
// and the selected cells of the spreadsheet: the matches of each text are worked from the
// last to the first and handed to the appliers (C_StringWork_RegExpActions.h); "提取"
// writes what it found beside its source instead.
//
// Groups: ticked group numbers joined by NUL ("" the whole match). A chosen group is
// placed by the engine's own offsets of the group inside the match. T1, T2, T3: the
// insert text or affix, the font setting, the numbering setting (style NUL start), as the
// action needs them.
//
// Both answer whether they ran to their end; when not, Failure (when given) tells why.
// What was changed before a failure stays changed.
#include <QString>

namespace qv {

namespace draw {
class ShapeRange;
}

// Over the texts of Shapes (texts inside groups too); a text being edited with at least a
// word selected is worked in that selection only. "提取" puts the found texts, one a line,
// into a duplicate of the text made in place. Numbering starts again in every text. Host
// errors are passed over step by step; the caller opens and closes the undo group.
bool DoRegExpOpInCDR(const draw::ShapeRange& Shapes, const QString& Pattern, const QString& Groups,
                     const QString& Action, const QString& T1, const QString& T2, const QString& T3,
                     QString* Failure = nullptr);

// Over the selected cells of the active sheet that lie in its used range, cell by cell in
// the range's order ("没有选中单元格" when the selection is no block of cells). "提取"
// writes the parts of each found item into the cells right of the cell. Numbers run in
// text order inside a cell and go on from cell to cell; the count handed on is the number
// of matches in the whole worked range, so that "01" pads every number alike. Screen
// updating is off while it works and on again on every way out.
bool DoRegExpOpInExcel(const QString& Pattern, const QString& Groups, const QString& Action, const QString& T1,
                       const QString& T2, const QString& T3, bool IsWPS, QString* Failure = nullptr);

// The description of a failure for the user.
QString FailureText(const std::exception& e);

} // namespace qv
