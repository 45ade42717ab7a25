#pragma once
// Range.Characters of a Calc cell: a text cursor over the cell's text, its character
// properties as Excel's Font. Internal to the backend.
#include "automation/office/Spreadsheet.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/table/XCell.hpp>
#include <span>

namespace qv::office::lo {

CellCharactersPtr MakeCellCharacters(const Reference<css::table::XCell>& cell, int start, int length);
// Range.WriteCharacters of the cell: one cursor over its text, the writes from the last.
void WriteCellCharacters(const Reference<css::table::XCell>& cell, std::span<const CharacterWrite> writes);

} // namespace qv::office::lo
