#pragma once
// One read of a text for the code units the regular-expression actions must know about:
// surrogates (the matcher is not told to check the text, so a lone one must be found
// first) and no-break spaces (the text actions match them as plain spaces). Both come
// from the same pass, with the widest vector instructions the processor has, as cheap per
// unit on the few hundred units between two matches as on a text of megabytes.
#include <QtGlobal>

#include <vector>

namespace qv::regexp {

struct UnitsSeen {
    bool surrogate = false;    // any unit of U+D800–U+DFFF
    bool noBreakSpace = false; // any U+00A0
};

UnitsSeen ScanUnits(const char16_t* Units, qsizetype Count);

// Every way of scanning this processor can run, the one ScanUnits takes first: the tests
// hold each to the same answers.
using UnitScan = UnitsSeen (*)(const char16_t* Units, qsizetype Count);
std::vector<UnitScan> UnitScans();

} // namespace qv::regexp
