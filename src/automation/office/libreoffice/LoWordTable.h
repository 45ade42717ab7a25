#pragma once
// Writer's tables as Word's: cells by Word's numbering (Writer's cell names "A1", "B1", …,
// a row's cells lettered in order, so that a cell after a merged one is "B"), their looks,
// selections of cells and the copy into a scratch document. Internal to the backend.
#include "automation/office/WordProcessor.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/text/XTextTable.hpp>

namespace qv::office::lo {

// Writer's name of the cell in row `row`, `column`th of its row (both from 1): the
// column letters run A–Z, a–z, then AA, AB, …
QString WriterCellName(int row, int column);
// The reverse; false for a name that is not letters then digits (the split cells of
// nested rows, "A1.1.2", are not read).
bool ParseWriterCellName(const QString& name, int& row, int& column);

WordTablePtr MakeWordTable(const std::shared_ptr<Session>& session, const Reference<css::frame::XModel>& model,
                           const Reference<css::text::XTextTable>& table);

// Selection.Type and Selection.Tables(1) of a text document (see WordApp).
int TextSelectionType(const Reference<css::frame::XModel>& model);
Reference<css::text::XTextTable> TextSelectionTable(const Reference<css::frame::XModel>& model);

} // namespace qv::office::lo
