// The browser's record modes: the edit window for one record, and the export.
#include "output/SQLMain.h"

#include "automation/office/OfficeSuite.h"
#include "automation/office/OfficeError.h"
#include "common/FlexGrid.h"
#include "host/OfficeAttach.h"
#include "output/SQLEditList.h"
#include "platform/Ui.h"

#include <QComboBox>

#include <algorithm>

namespace qv {

void SQLMain::PEditListMnu(int Index) {
    QStringList captions, fields, values;
    for (int c = 1; c < Grid2->Cols(); ++c) {
        captions << Grid2->CellText(0, c);
        fields << Grid2->CellTag(0, c);
    }
    QString caption;
    if (Index == 0) {
        if (SelectedTable.isEmpty()) {
            platform::ui().MsgBox(QStringLiteral("请选择要增加记录的表..."));
            return;
        }
        caption = QStringLiteral("增加记录");
    } else {
        const int row = Grid2->ActiveRow();
        const int col = Grid2->ActiveCol();
        if (row < 1 || col < 1 || row >= Grid2->Rows() || col >= Grid2->Cols() || Grid2->CellText(row, col).isEmpty()) {
            platform::ui().MsgBox(Index == 1 ? QStringLiteral("请选择要修改的记录...")
                                             : QStringLiteral("请选择要删除的记录..."));
            return;
        }
        caption = Index == 1 ? QStringLiteral("修改记录") : QStringLiteral("删除记录");
        for (int c = 1; c < Grid2->Cols(); ++c)
            values << Grid2->CellText(row, c);
    }
    if (!EditWindow)
        EditWindow = new SQLEditList(this);
    EditWindow->Fill(caption, SelectedTable, captions, fields, values);
    EditWindow->show();
    EditWindow->raise();
}

void SQLMain::ToEXCELMnu() {
    // Asked before anything is created, so that a cancel leaves no spreadsheet behind.
    if (Grid2->Rows() >= 100 &&
        platform::ui().MsgBox(QStringLiteral("由于输出到Excel的数据较多，本次操作可能需要较长时间，继续吗？"),
                              platform::vbInformation | platform::vbOKCancel, QString()) != platform::vbOK)
        return;
    office::WorkbookPtr book;
    office::WorksheetPtr sheet;
    office::ExcelAppPtr app;
    try {
        office::OfficeSuite* suite = ToolsOfficeSuite();
        if (suite) {
            app = suite->AttachExcel();
            book = app->AddWorkbook();
            // The export's window carries the table's name, as its own application would.
            book->SetCaption(SelectedTable);
            sheet = book->Worksheets(1);
            sheet->SetName(QStringLiteral("New"));
            sheet->Activate();
        }
    } catch (const office::OfficeError&) {
        sheet.reset();
    }
    if (!sheet) {
        platform::ui().MsgBox(QStringLiteral("没有安装 Microsoft Excel 或 Microsoft Excel 版本不匹配\r\n\r\n"
                                             "该功能需安装 Microsoft Excel 2000 请安装后再执行该功能。"),
                              platform::vbCritical, QStringLiteral("错误"));
        return;
    }
    const int rows = Grid2->Rows();
    const int cols = Grid2->Cols() - 1;
    // Blocks of rows, one office call each: a call per cell costs a round trip per cell.
    constexpr int kBlock = 500;
    for (int first = 0; cols > 0 && first < rows; first += kBlock) {
        const int last = std::min(rows, first + kBlock) - 1;
        office::CellRows block;
        block.reserve(last - first + 1);
        for (int r = first; r <= last; ++r) {
            std::vector<QVariant> line;
            line.reserve(cols);
            for (int c = 1; c <= cols; ++c)
                line.emplace_back(Grid2->CellText(r, c));
            block.push_back(std::move(line));
        }
        sheet->Range(first + 1, 1, last + 1, cols)->SetValues(block);
    }
    app->SetVisible(true);
}

} // namespace qv
