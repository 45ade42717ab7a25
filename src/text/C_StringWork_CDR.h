#pragma once
// The named text operations over the selected texts of the active drawing: each text's
// story is changed through its ranges, so the format of untouched characters stays.
#include "text/C_StringWork.h"

#include <functional>

namespace qv {

namespace draw {
class Shape;
class ShapeRange;
}

// Called with each text before its story is worked; null in the program. Tests use it to
// change the document half-way, as another user of the host might.
inline std::function<void(const draw::Shape&)> TextOpInCDRBeforeText;

// Applies OperationName (a name of DoTextOpOnString) to every text of the active
// selection, texts inside groups too, in one undo step "ReplaceTxt". While the first
// text is being edited with characters selected, only those characters are converted.
// Nothing happens without a document or a selection. Answers false when a host call
// failed half-way: the texts changed so far stay changed, inside the undo step, and the
// caller tells the user the operation stopped.
bool DoTextOpInCDR(const QString& OperationName, StringWorkParams& Params);

// The work of DoTextOpInCDR on found texts (the first one's edited selection, the sum,
// or each story), without attaching or an undo group. Host failures pass to the caller.
void DoTextOpOnTexts(const QString& OperationName, const draw::ShapeRange& Texts, StringWorkParams& Params);

} // namespace qv
