#pragma once
// Word ranges over a Writer document: story positions (UTF-16 offsets; body paragraphs
// end in CR, every table cell's text is followed by CR Chr(7)) mapped onto text cursors.
// Internal to the backend.
#include "automation/office/WordProcessor.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <vector>

namespace qv::office::lo {

WordRangePtr MakeWordRange(const Reference<css::frame::XModel>& model, int start, int end);
// From 0 to the end of the body's last paragraph, tables left out.
WordRangePtr MakeContentRange(const Reference<css::frame::XModel>& model);
// A text frame holding `text` anchored at the end of the body, made the selection.
void InsertTextBox(const Reference<css::frame::XModel>& model, const QString& text);
// The controller's selection: its text range (null for shapes and frames), the mso type
// of selected shapes and frames (0 for text), the ranges of selected table cells.
WordRangePtr SelectedRange(const Reference<css::frame::XModel>& model);
int SelectedShapeType(const Reference<css::frame::XModel>& model);
std::vector<WordRangePtr> SelectedCellRanges(const Reference<css::frame::XModel>& model);

} // namespace qv::office::lo
