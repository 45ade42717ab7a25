#pragma once
// The spreadsheet through LibreOffice Calc. Internal to the backend.
#include "automation/office/Spreadsheet.h"
#include "automation/office/libreoffice/LoCommon.h"

namespace qv::office::lo {

ExcelAppPtr MakeExcelApp(const std::shared_ptr<Session>& session);

} // namespace qv::office::lo
