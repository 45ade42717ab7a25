#include "tables/C_Table.h"

#include "automation/office/Spreadsheet.h"
#include "common/B_Math.h"

#include <exception>

namespace qv {

namespace {

RECT cellRect(const office::Range& r) {
    RECT rc;
    rc.Left = r.Column();
    rc.Top = r.Row();
    rc.Right = r.Column() + r.ColumnsCount() - 1;
    rc.Bottom = r.Row() + r.RowsCount() - 1;
    return rc;
}

} // namespace

std::shared_ptr<office::Range> GetSelectedUsedRange(const std::shared_ptr<office::ExcelApp>& App,
                                                     const std::shared_ptr<office::Worksheet>& Sheet) {
    if (!App || !Sheet)
        return nullptr;
    try {
        const office::RangePtr selection = App->Selection();
        const office::RangePtr used = Sheet->UsedRange();
        if (!used || used->Address() == QStringLiteral("$A$1") || !selection)
            return nullptr;
        const RECT both = GetOverlapRectL(cellRect(*selection), cellRect(*used));
        if (both.Left == 0 && both.Top == 0 && both.Right == 0 && both.Bottom == 0)
            return nullptr;
        return Sheet->Range(both.Top, both.Left, both.Bottom, both.Right);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace qv
