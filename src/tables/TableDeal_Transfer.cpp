// The table window's conversions between standard tables, the editable grid, spreadsheets,
// Word tables and the clipboard.
#include "tables/TableDeal.h"

#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OfficeAttach.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "tables/C_TableConvert.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <exception>

namespace qv {

namespace {

const QString kShapeToTable = QStringLiteral("ShapeToTable");
const QString kDone = QStringLiteral("表格转CDR完成");

// The first standard table of the selection, not looking into groups; null when none.
draw::Shape firstSelectedTable() {
    const draw::ShapeRange tables =
        CDRActiveDoc.SelectionRange().FindShapes({.Query = QStringLiteral("@type='plugin:Table'")});
    return tables.Count() > 0 ? tables.Item(1) : draw::Shape();
}

} // namespace

void TableDeal::ConnectTransfers() {
    const auto door = [this](QAbstractButton* button, void (TableDeal::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button, handler] { platform::RunDoor(button->text(), [this, handler] { (this->*handler)(); }); });
    };
    door(CDRtoFlex, &TableDeal::CDRtoFlex_Click);
    door(FlexcellToCDR, &TableDeal::FlexcellToCDR_Click);
    door(CDRtoExcel, &TableDeal::CDRtoExcel_Click);
    door(LoadFromExcel, &TableDeal::LoadFromExcel_Click);
    door(PasteTable, &TableDeal::PasteTable_Click);
}

void TableDeal::CDRtoFlex_Click() {
    if (!CheckAppRun(true))
        return;
    // The grid is shown wide whatever the reading gave, also after a failure.
    struct Wide {
        TableDeal* form;
        ~Wide() { form->ShowWideView(); }
    } wide{this};
    CDRCommandGroup group(kShapeToTable);
    if (const draw::Shape table = firstSelectedTable(); !table.IsNull())
        StandardTableToGrid(table, FlexTable);
}

void TableDeal::FlexcellToCDR_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(kShapeToTable);
    const bool artistic = ToArtistic->isChecked(), lines = TableLine->isChecked(), rects = TableRect->isChecked();
    if (GetTableKind() == 2)
        GridToLineTable(FlexTable, CDRApp, artistic, lines, rects);
    else
        GridToStandardTable(FlexTable, CDRApp, artistic, lines, rects);
}

void TableDeal::CDRtoExcel_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(QStringLiteral("CDRtoExcel"));
    const draw::Shape table = firstSelectedTable();
    if (table.IsNull()) {
        platform::ui().MsgBox(QStringLiteral("此按钮只能将标准表格另存为Excel"));
        return;
    }
    office::ExcelAppPtr excel;
    GetExcelApp(excel, OptionExcelWPS[1]->isChecked());
    if (!excel) {
        platform::ui().MsgBox(QStringLiteral("没有安装Excel！"));
        return;
    }
    std::exception_ptr failure;
    const QString name = StandardTableToExcel(table, excel, &failure);
    // A workbook that could not be written is told as the failure it was, not as a name.
    if (failure)
        std::rethrow_exception(failure);
    platform::ui().MsgBox(QStringLiteral("Excel文件名：\r\n") + name);
    excel->SetVisible(true);
}

void TableDeal::LoadFromExcel_Click() {
    if (!CheckAppRun(true))
        return;
    bool made = false;
    if (OptionExcelWPS[0]->isChecked() || OptionExcelWPS[1]->isChecked()) {
        office::ExcelAppPtr excel;
        GetExcelApp(excel, OptionExcelWPS[1]->isChecked());
        if (!excel)
            return;
        const office::WorksheetPtr sheet = excel->ActiveSheet();
        if (!sheet)
            return;
        CDRCommandGroup group(QStringLiteral("加载表格"));
        const bool used = OptionUsedRange->isChecked();
        if (StandardTable->isChecked())
            made = !ExcelRangeToStandardTable(excel, sheet, CDRApp, used, false, this, ProgressBar).IsNull();
        else
            made = ExcelRangeToLineTable(excel, sheet, CDRApp, ToArtistic->isChecked(), TableLine->isChecked(),
                                         TableRect->isChecked(), used, this, ProgressBar);
    } else if (OptionExcelWPS[2]->isChecked() || OptionExcelWPS[3]->isChecked()) {
        CDRCommandGroup group(QStringLiteral("Word表格转CDR"));
        made = WordTableToCDRTable(StandardTable->isChecked(), ToArtistic->isChecked(), TableLine->isChecked(),
                                   TableRect->isChecked(), OptionExcelWPS[3]->isChecked(), this, ProgressBar);
    }
    if (made)
        ShowInfoMessage(kDone, 1);
}

void TableDeal::PasteTable_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(QStringLiteral("PasteTable"));
    CDRActiveDoc.ClearSelection();
    hide();
    struct ShowAgain {
        TableDeal* form;
        ~ShowAgain() { form->show(); }
    };
    try {
        const ShowAgain again{this};
        CDRActiveDoc.ActiveLayer().PasteSpecial(StandardTable->isChecked() ? QStringLiteral("Rich Text Format")
                                                                           : QStringLiteral("Enhanced Metafile"));
    } catch (const draw::HostError& e) {
        if (e.code() != draw::HostError::ClipboardFormatMissing)
            throw;
        platform::ui().MsgBox(QStringLiteral("剪贴板中没有表格，没有粘贴任何内容"));
        return;
    }
    const draw::ShapeRange pasted = CDRActiveDoc.SelectionRange();
    if (pasted.Count() > 0)
        pasted.UngroupAll();
}

} // namespace qv
