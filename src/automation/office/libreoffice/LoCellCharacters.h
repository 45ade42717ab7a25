#pragma once
// Range.Characters of a Calc cell: a text cursor over the cell's text, its character
// properties as Excel's Font. Internal to the backend.
#include "automation/office/Spreadsheet.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/table/XCell.hpp>

namespace qv::office::lo {

CellCharactersPtr MakeCellCharacters(const Reference<css::table::XCell>& cell, int start, int length);

} // namespace qv::office::lo
