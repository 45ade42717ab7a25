#pragma once
// The spreadsheet side of the in-memory office.
#include "automation/office/Spreadsheet.h"
#include "automation/office/memory/MemoryModel.h"

namespace qv::office::memory {

ExcelAppPtr MakeExcelApp(const std::shared_ptr<OfficeState>& state);

// A cell value as the model keeps it: invalid for empty, double for numbers, QString.
QVariant NormalizeCellValue(const QVariant& value);

} // namespace qv::office::memory
