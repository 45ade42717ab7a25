#pragma once
// "可变数据排版" (registry name "EasyCopy", icon 1, hot key 21): the variable-data window.
// The user makes a template from selected shapes, binds action rows to its elements,
// links a spreadsheet sheet and runs the batch. The template itself (grids, serial,
// document, loaded templates) is the template state `Modl` (EasyCopyTemplate.h); this
// window places its grids, adds the menus, frames and handlers, and opens the action
// editor, the library windows and the data-source window modally. Single instance,
// topmost, in OpenFormList while it lives.
//
// Files: EasyCopy.cpp (load, unload, menus, mode and number boxes, data source, batch),
// EasyCopy_Layout.cpp (the controls), EasyCopy_Grids.cpp (element and action grids,
// "＋", "—", "↑", "↓", "○", the action editor), EasyCopy_Library.cpp (the template
// library's save and load), EasyCopy_Sheets.cpp (the element grid to and from a workbook).
// Handlers are public so that tests drive the window as a user would.
#include "vardata/EasyCopyTemplate.h"

#include <QPixmap>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QRadioButton;

namespace qv::vardata {

class ExcelConfig;

class EasyCopy : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"EasyCopy";

    explicit EasyCopy(QWidget* parent = nullptr);
    ~EasyCopy() override;

    // The template state; its grids and frames are this window's children.
    std::unique_ptr<EasyCopyTemplate> Modl;
    // The data-source window, made when first needed.
    ExcelConfig* DataSource = nullptr;
    // Current element and action rows (0: none) and the flags the batch reads.
    int CurElementRow = 0;
    int CurActionRow = 0;
    bool NoLayout = false;
    bool TemplateSearch = false;

    // ---- Handlers ----
    void Form_Click();
    void HNums_Change();
    void VNums_Change();
    void Gap_Change(int index);
    void ComboDataAction_Click();
    void GridModl_CellChange(int row, int col);
    void GridModl_Click(int row);
    void GridModl_DblClick(int row, int col);
    void GridAction_Click(int row);
    void GridAction_DblClick(int row);
    void EditActionRow();
    void AddElementToModl_Click(int index);
    void DelRow_Click(int index);
    void UpRow_Click();
    void DownRow_Click();
    void RefreshRow_Click();
    void LoadFromSelection_Click();
    void LoadFromCDRDoc_Click();
    void LoadFromDataBase_Click();
    void SwitchModl_Click();
    void CDRDOCModlManagement_Click();
    void SaveModlToCDR_Click();
    void SaveModlToDatabase_Click();
    void LinkDataSource(bool IsWPS);
    void EasyCopySequence_Click();
    // The view of loaded templates ("当前文档中已选模板") in place of the editing frame.
    void ShowLoadedTemplates();

    // The two procedures no command calls: the element grid written to a workbook named
    // after the template document (".xls" in place of its extension), and element rows
    // read from the first sheet of a workbook (rows of nine columns). Through the office
    // backend. Answer the file written / the rows read (-1 when the workbook was not read).
    QString SaveModlGridToExcel();
    int LoadModlGridFromExcel(const QString& path);

    // ---- Controls ----
    QMenuBar* MenuBar = nullptr;
    QMenu* InstallModl = nullptr;
    QAction* LoadFromSelection = nullptr;
    QAction* LoadFromCDRDoc = nullptr;
    QAction* LoadFromDataBase = nullptr;
    QAction* SwitchModl = nullptr;
    QAction* CDRDOCModlManagement = nullptr;
    QAction* SaveModlToCDR = nullptr;
    QAction* SaveModlToDatabase = nullptr;
    QMenu* CommandExcelData = nullptr;
    QAction* CommandLoadExcelData = nullptr;
    QAction* CommandLoadWPSData = nullptr;
    QAction* EasyCopySequence = nullptr;
    QAction* RedoAction = nullptr;
    QPixmap MenuIcon[9];

    QGroupBox* FrameDocPage = nullptr;
    QComboBox* ComboDataAction = nullptr;
    QComboBox* ComboDoc = nullptr;
    QComboBox* ComboPage = nullptr;
    QLabel* AddElementToModl[2] = {};
    QLabel* DelRow[2] = {};
    QLabel* UpRow = nullptr;
    QLabel* DownRow = nullptr;
    QLabel* RefreshRow = nullptr;
    QGroupBox* FrameNM = nullptr;
    QLineEdit* HNums = nullptr;
    QLineEdit* VNums = nullptr;
    QLineEdit* Gap[2] = {};
    QRadioButton* OptionHV[2] = {};
    QLineEdit* CDRPathBox = nullptr;  // "文件：" in Frame1
    QLineEdit* CurModlSNBox = nullptr; // "编号" in Frame1
    QLabel* LabelPro = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(class QMouseEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateEditingFrame();
    void CreateLoadedFrame();
    void ConnectControls();
    void LoadStartValues();
    // The current template's string written into its entry of the loaded-template list.
    void RefreshCurrentEntry();
    // Every element row's "选中" mark from the action row's element list.
    void MarkElementsOf(int actionRow);
    // The three frames of the layout hidden while no element is copied, shown together
    // when one is again (the copy flags' rule).
    void ApplyNoLayoutFlag();
    // Rewrites the order keys of rows first..last to their positions.
    void RenumberOrderKeys(int first, int last);
    // The element row's picture and Base64 text from the selected shape `S` (65 px).
    bool TakeThumbnail(int row, const QString& name);
    // Sets a number box to `fallback` when its text is not a number.
    static void NumberBoxFallback(QLineEdit* box, const QString& fallback);
};

} // namespace qv::vardata
