#pragma once
// A holder for an attached spreadsheet program and the order workbook found in it. No
// command uses it yet.
#include "automation/office/Spreadsheet.h"

#include <QString>

namespace qv::vardata {

class clsExcelSySConn {
public:
    clsExcelSySConn() = default;
    // Lets go of the program. The office backend never ends an office a user may have
    // work in; nothing is quit here.
    ~clsExcelSySConn();

    office::ExcelAppPtr ExcelApp;
    // The program's main window (X11 id), 0 when unknown.
    quint32 ExcelHwnd = 0;
    office::WorkbookPtr SysEXCELBook;

    // Kind "ORDER": the first open workbook whose first worksheet is named "Data" becomes
    // SysEXCELBook; False when there is none, the program is not attached or it fails.
    // Other kinds: False.
    bool GetExcelFlag(const QString& kind);
};

} // namespace qv::vardata
