#include "common/B_ExcelSelection.h"

#include "common/B_Math.h"
#include "platform/Ui.h"

#include <algorithm>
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

namespace {

// The widest sheet the office keeps (Excel's and Calc's 16,384 columns).
constexpr qint64 MaxSheetColumns = 16384;

// Writes the folded rows: every full row of N values at once, then the rest of the last row.
void writeFolded(const office::Worksheet& sheet, const office::CellRows& list, int firstRow, int column, int n) {
    const size_t full = list.size() / size_t(n);
    if (full > 0) {
        office::CellRows rows(full);
        for (size_t k = 0; k < full; ++k)
            for (int i = 0; i < n; ++i)
                rows[k].push_back(list[k * size_t(n) + size_t(i)].front());
        sheet.Range(firstRow, column + 1, firstRow + int(full) - 1, column + n)->SetValues(rows);
    }
    const int rest = int(list.size() % size_t(n));
    if (rest > 0) {
        office::CellRows last(1);
        for (int i = 0; i < rest; ++i)
            last[0].push_back(list[full * size_t(n) + size_t(i)].front());
        const int row = firstRow + int(full);
        sheet.Range(row, column + 1, row, column + rest)->SetValues(last);
    }
}

} // namespace

void FoldColumnIntoColumns(office::Worksheet& Sheet, const office::Range& Worked, qint32 N) {
    N = std::max<qint32>(N, 1);
    const int firstRow = Worked.Row(), column = Worked.Column(), width = Worked.ColumnsCount();
    const int lastRow = firstRow + Worked.RowsCount() - 1;
    // N insertions of the range's width right of it, made as one: a count too large for
    // the sheet is refused before any column moves.
    const qint64 inserted = qint64(N) * width;
    if (column + inserted > MaxSheetColumns)
        return;
    Sheet.Range(firstRow, column + 1, lastRow, column + int(inserted))->InsertEntireColumns();
    writeFolded(Sheet, Sheet.Range(firstRow, column, lastRow, column)->Values(), firstRow, column, N);
}

void WrapColumnIntoColumns(const std::shared_ptr<office::ExcelApp>& ExcelApp, qint32& N) {
    if (!ExcelApp)
        return;
    try {
        const office::WorksheetPtr sheet = ExcelApp->ActiveSheet();
        if (!sheet)
            return;
        if (!ExcelApp->Selection()) {
            platform::ui().MsgBox(QStringLiteral("没有选中单元格"));
            return;
        }
        const office::RangePtr range = GetSelectedUsedRange(ExcelApp, sheet);
        if (!range)
            return;
        ExcelApp->SetScreenUpdating(false);
        // A count below 1 would never pass the last row and write ever more cells.
        if (N < 1)
            N = 1;
        FoldColumnIntoColumns(*sheet, *range, N);
    } catch (const std::exception&) {
        // Nothing is reported but the missing selection; what was written stays.
    }
    try {
        ExcelApp->SetScreenUpdating(true);
    } catch (const std::exception&) {
    }
}

} // namespace qv
