#pragma once
// "Excel/Wps文件选择": the spreadsheet data source of the variable-data window. Its first
// page attaches to the spreadsheet program and lists the open workbooks and the sheets
// of the chosen one (the batch reads ExcelApp, ExcelFileList and ExcelSheetlist); its
// second page, "表格数据处理", holds the sheet tools: drawing texts into the sheet,
// exporting the sheet's pictures, a numbering column, matching picture files to rows,
// folding a column. The variable-data window owns one instance and shows it modally;
// "OK" hides it. "Excel" and "WPS" reach the same office backend (docs/vardata-batch.md).
#include "automation/office/Spreadsheet.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace qv::vardata {

class ExcelConfig : public QDialog {
    Q_OBJECT
public:
    explicit ExcelConfig(QWidget* parent = nullptr);
    ~ExcelConfig() override;

    office::ExcelAppPtr ExcelApp;
    bool ISConnectingWPS = false;

    // "刷新": attaches again and lists the open workbooks anew.
    void CommandRefreshExcel_Click();

    // Page 0.
    QWidget* FrameExcel[2] = {nullptr, nullptr};
    QAction* DataSource = nullptr;    // "Excel\WPS"
    QAction* TableDataDeal = nullptr; // "表格数据处理"
    QPushButton* CommandRefreshExcel = nullptr;
    QListWidget* ExcelFileList = nullptr;
    QLineEdit* ExcelFileName = nullptr;
    QComboBox* ExcelSheetlist = nullptr;
    QPushButton* CommandOK = nullptr;
    // Page 1.
    QComboBox* InsCol = nullptr;
    QLineEdit* InsRngAddr = nullptr;
    QPushButton* CommandCDRToExcel = nullptr;
    QCheckBox* CheckMatch = nullptr;
    QComboBox* SrcCol = nullptr;
    QLineEdit* SrcRngAddr = nullptr;
    QCheckBox* PreciseMatch = nullptr;
    QPushButton* MatchPic = nullptr;
    QPushButton* FolderSel = nullptr;
    QComboBox* NameCol = nullptr;
    QComboBox* ExportPicCol = nullptr;
    QLineEdit* ScalePara = nullptr;
    QCheckBox* CheckDel = nullptr;
    QPushButton* CommandExportJPG = nullptr;
    QLineEdit* TextBefore = nullptr;
    QLineEdit* TextLong = nullptr;
    QLineEdit* TextAfter = nullptr;
    QCheckBox* Emit[2] = {nullptr, nullptr};
    QLineEdit* TextEmit = nullptr;
    QCheckBox* EmitLast = nullptr;
    QCheckBox* EmitMiddle = nullptr;
    QLineEdit* TextStart = nullptr;
    QLineEdit* TextEnd = nullptr;
    QCheckBox* AZNum = nullptr;
    QPushButton* CommandNumering = nullptr;
    QLineEdit* TextColNum = nullptr;
    QPushButton* CommandCollapse = nullptr;

    // The handlers, public so that the owner and the tests can press them.
    void ShowPage(int page);
    void ExcelFileList_Click();
    void ExcelSheetlist_Change();
    void InsCol_Click();
    void SrcCol_Click();
    void CommandCDRToExcel_Click();
    void CommandExportJPG_Click();
    void CommandNumering_Click();
    void MatchPic_Click();
    void FolderSel_Click();
    // Writes the files into the sheet as "手工选图" and "文件夹选取" do.
    void MatchPictureFilesToSheet(const QStringList& files);
    void CommandCollapse_Click();
    void TextColNum_Validate();
    void ScalePara_Change();

    // The full names of the listed workbooks, in list order.
    QStringList ListedWorkbooks() const { return m_listed; }

protected:
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;

private:
    void BuildLayout();
    // The active sheet of the attached program, null without one.
    office::WorksheetPtr ActiveSheet() const;
    // First and last used rows and columns of the active sheet; false when the used range
    // has no second corner or cannot be read.
    bool UsedRows(int& firstRow, int& lastRow, int& firstCol, int& lastCol) const;

    QStringList m_listed;
};

} // namespace qv::vardata
