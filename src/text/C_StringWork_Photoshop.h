#pragma once
// The named text operations over the visible text layers of the image editor's active
// document (automation/imaging).
#include "text/C_StringWork.h"

namespace qv {

// The running editor, else one started and shown (and nothing else done); then each
// visible top-level text layer with text: "自定义替换" plain and case-sensitive when
// FindText is not empty, the eight string operations through DoTextOpOnString, the
// other names nothing. Every failure ends it quietly.
void DoTextOpInPhotoshop(const QString& Operation, StringWorkParams& Params);

} // namespace qv
