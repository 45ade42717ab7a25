#pragma once
// One read of a text for the code units the regular-expression actions must know about
// before matching: surrogates (the matcher is not told to check the text, so a lone one
// must be found first) and no-break spaces (the text actions match them as plain spaces).
// Both come from the same pass, with the widest vector instructions the processor has:
// on a text of megabytes that pass is a fixed cost of every call, as large as a sparse
// pattern's whole search.
#include <QtGlobal>

namespace qv::regexp {

struct UnitsSeen {
    bool surrogate = false;    // any unit of U+D800–U+DFFF
    bool noBreakSpace = false; // any U+00A0
};

UnitsSeen ScanUnits(const char16_t* Units, qsizetype Count);

} // namespace qv::regexp
