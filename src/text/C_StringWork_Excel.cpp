// DoTextOpInExcel: the named text operations over the selected cells of the sheet.
#include "automation/office/Spreadsheet.h"
#include "common/B_ExcelSelection.h"
#include "text/C_StringWork_Matches.h"
#include "text/C_StringWork_Office.h"
#include "text/C_StringWork_OfficeRun.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Doubles are written with 15 significant digits, so a cell holding 0.1+0.2 reads as "0.3" and not
// with a 17-digit tail; every other value goes through QVariant's own text.
QString rawText(const QVariant& v) {
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}
// No-break spaces (U+00A0) become plain spaces before any operation sees the text.
QString cellText(const QVariant& v) { return rawText(v).replace(QChar(0x00A0), u' '); }

bool isStringOperation(const QString& op) {
    static const QStringList names = {u"数字自变"_s,   u"数字空隔"_s,   u"阿数->中数"_s,         u"中数->阿数"_s,
                                      u"繁体转简体"_s, u"简体转繁体"_s, u"删除头尾及重复空格"_s, u"标点符号->空格"_s};
    return names.contains(op);
}

// Each cell's value through `change`; a cell whose text stays as it was is not written.
template <class Change>
void rewriteCells(office::Range& cells, Change&& change) {
    // The values are read once. Their indexes are zero-based, while Cells is one-based within the
    // range, hence the +1. The result is compared with rawText, not cellText, so a cell whose only
    // change is a no-break space made plain is still written, and a number cell whose text comes
    // back the same keeps its number.
    office::CellRows values = cells.Values();
    for (size_t r = 0; r < values.size(); ++r)
        for (size_t c = 0; c < values[r].size(); ++c) {
            const QString after = change(cellText(values[r][c]));
            if (after != rawText(values[r][c]))
                cells.Cells(int(r) + 1, int(c) + 1)->SetValue(after);
        }
}

// Sum is reset, then each cell's text, row by row, is joined with "+" and the whole line is
// evaluated: cells "3" and "4=7" give "3+4" and Sum 7. A line with no operator, such as a single
// cell, leaves Sum at 0.
void sumCells(const office::Range& cells, StringWorkParams& Params) {
    Params.Sum = 0;
    QString running;
    bool first = true;
    for (const auto& row : cells.Values())
        for (const QVariant& v : row) {
            QString t = cellText(v);
            if (regexp::HasMatch(stringwork::OldTotal(), t)) {
                t.remove(u' ');
                t = regexp::ReplaceAll(t, stringwork::OldTotal(), QString());
            }
            running = first ? t : running + u'+' + t;
            first = false;
        }
    EvaluateLine(running, Params.Sum);
}

// Rows go bottom up so a deletion never shifts a row still to be checked, and the values, read
// once before any deletion, still index by r - firstRow. The loop stops above firstRow, so the
// range's first row is kept even when it is blank.
void deleteEmptyRows(office::Worksheet& sheet, const office::Range& cells) {
    const int firstRow = cells.Row(), lastRow = firstRow + cells.RowsCount() - 1;
    const int firstColumn = cells.Column(), lastColumn = firstColumn + cells.ColumnsCount() - 1;
    const office::CellRows values = cells.Values();
    for (int r = lastRow; r > firstRow; --r) {
        QString joined;
        for (const QVariant& v : values[size_t(r - firstRow)])
            joined += cellText(v);
        if (joined.trimmed().isEmpty())
            sheet.Range(r, firstColumn, r, lastColumn)->DeleteEntireRows();
    }
}

} // namespace

// The lambda runs inside RunOnSelectedCells with screen updating off; the answer is that frame's
// answer.
bool DoTextOpInExcel(const QString& OperationName, StringWorkParams& Params, bool IsWPS, QString* Failure) {
    return RunOnSelectedCells(IsWPS, Failure, [&](office::ExcelApp&, office::Worksheet& sheet, office::Range& cells) {
        const QString& op = OperationName;
        if (op == u"自定义替换") {
            if (!Params.FindText.isEmpty())
                rewriteCells(cells, [&](QString t) { return t.replace(Params.FindText, Params.ReplaceText); });
        } else if (isStringOperation(op) || op == u"计算") {
            if (op == u"计算")
                Params.Sum = 0;
            rewriteCells(cells, [&](QString t) {
                DoTextOpOnString(op, t, Params);
                return t;
            });
        } else if (op == u"累加") {
            sumCells(cells, Params);
        } else if (op == u"删除空行") {
            deleteEmptyRows(sheet, cells);
        } else if (op == u"折叠") {
            // A count of 0 is taken as 1 and written back to Params, so the caller sees the count
            // that was used.
            if (Params.Count == 0)
                Params.Count = 1;
            FoldColumnIntoColumns(sheet, cells, Params.Count);
        }
    });
}

} // namespace qv
