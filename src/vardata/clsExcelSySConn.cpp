/*
 * Holds an attached spreadsheet program and finds the order workbook among its open workbooks.
 */
#include "vardata/clsExcelSySConn.h"

namespace qv::vardata {

clsExcelSySConn::~clsExcelSySConn() {
    // The workbook is released before the program that holds it.
    SysEXCELBook.reset();
    ExcelApp.reset();
}

bool clsExcelSySConn::GetExcelFlag(const QString& kind) {
    if (kind != QStringLiteral("ORDER") || !ExcelApp)
        return false;
    try {
        for (const office::WorkbookPtr& book : ExcelApp->Workbooks()) {
            const auto sheets = book->Worksheets();
            if (!sheets.empty() && sheets.front()->Name() == QStringLiteral("Data")) {
                SysEXCELBook = book;
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace qv::vardata
