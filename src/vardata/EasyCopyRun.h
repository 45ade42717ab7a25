#pragma once
// The variable-data batch: the current template composed once per record of the linked
// sheet into pages and documents of copies (decisions: docs/vardata-batch.md).
//
// The variable-data window fills the settings from its controls and its data-source
// window; the run reads the template from the template state (its grids, GridPath,
// ModlCDRDOC, CDRPath) and reports through message boxes and one closing notice.
#include "automation/office/Spreadsheet.h"

#include <QString>

class QWidget;

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

class EasyCopyTemplate;

// The texts of the mode box ComboDataAction.
inline const QString kModeNXM = QStringLiteral("NXM排列");
inline const QString kModePath = QStringLiteral("指定位置尺寸");
inline const QString kModeInPlace = QStringLiteral("原位复制");
inline const QString kModeSearch = QStringLiteral("模板查找");

struct EasyCopyRunSettings {
    QString ComboDataAction = kModeNXM;
    QString HNums = QStringLiteral("5");
    QString VNums = QStringLiteral("20");
    QString Gap0 = QStringLiteral("5");
    QString Gap1 = QStringLiteral("5");
    bool OptionHV0 = true; // "横排"; false: "纵排"
    QString ComboDoc = QStringLiteral("无");
    QString ComboPage = QStringLiteral("无");
    // The window's flags; the run recomputes NoLayout from the copy flags and the mode.
    bool TemplateSearch = false;
    bool NoLayout = false;
    // The data-source window's ExcelApp, the chosen entry of ExcelFileList as shown (the
    // workbook's name without its folder) and the text of ExcelSheetlist.
    office::ExcelAppPtr ExcelApp;
    QString ExcelFileList;
    QString ExcelSheetlist;
    // The window and its progress label (either may be null).
    QWidget* Form = nullptr;
    QWidget* LabelPro = nullptr;
};

// How a run ended, for the window and the tests.
struct EasyCopyRunReport {
    bool Started = false;   // the undo group was opened
    bool Completed = false; // every record was composed and the closing steps ran
    int RecordsDone = 0;
    int Records = 0;
    // The files the document breaks wrote, in order.
    QStringList SavedFiles;
};

// True when every action row has an action cell and an element list; otherwise the
// first bad row's message and False. No rows pass.
bool CheckActionRows(const FlexGrid* GridAction);

EasyCopyRunReport RunEasyCopySequence(EasyCopyTemplate& modl, EasyCopyRunSettings& settings);

} // namespace qv::vardata
