#pragma once
// Texts of the whole active drawing turned into simplified Chinese.

namespace qv {

// Every artistic and paragraph text of every page of the active document, groups
// searched too, becomes simplified Chinese run by run, so each run keeps its own
// character format. Nothing happens when no drawing host with a document is attached.
void ConvertDocumentToSimplified();

} // namespace qv
