#pragma once
// The print manager "打印作业管理": a list of files, each with a printer and its settings,
// printed in order; the printers with their status and an N-up number each, and a panel
// with the selected printer's settings; the selected printer's jobs; a summary of the
// printed sheets by paper, colour and sides with prices.
//
// Door: icon 20 opens the window by name (RegisterFormFactory in Registration.cpp). A
// successful load enters it in OpenFormList; without printers the window stays open but
// inert and unlisted.
//
// A run gives every job its row's printer and settings as job options: the user's default
// printer and stored options are never changed by it, so closing the window during a run
// leaves nothing to restore. One flag keeps a run from being entered twice (a second click
// or a job-watch tick while a row is being started do nothing).
//
// Files: PrintManagement.cpp (load, unload, layout, file list, drops, status refresh),
// PrintManagement_Run.cpp (the run and its job watch), PrintManagement_Panel.cpp (printer
// list and settings panel), PrintManagement_Tabs.cpp (tabs, job list, list buttons,
// summary and prices). Handlers are public so that tests drive the window as a user would.
#include "output/clsPrinters.h"

#include <QString>
#include <QWidget>
#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace qv {

class FlexGrid;
class FrameOffice;

class PrintManagement : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"PrintManagement";
    // GridFile's columns.
    enum { ColPages = 0, ColPath, ColPrinter, ColDuplex, ColOrientation, ColColour, ColCopies, ColPaper, ColWidth,
           ColHeight, ColBin };

    // Loads the window (not shown).
    explicit PrintManagement(QWidget* parent = nullptr);
    ~PrintManagement() override;

    // Whether the load found printers (else the window is inert).
    bool Loaded() const { return m_loaded; }
    // The printer list of the last status refresh (null without printers).
    clsPrinters* Printers() const { return m_printers.get(); }

    // ---- file list and run (PrintManagement.cpp, PrintManagement_Run.cpp)
    // One row per accepted file; `settings` (TAB-joined columns 2 to 10) or none.
    void AddDroppedFiles(const QStringList& files, const QString& settings = QString());
    void CommandPrint_Click();
    void RunPrintRow();
    // The row at PrintRow as job options of its printer; false where they cannot be made,
    // RowRefusal() then saying which setting and why.
    bool WriteRowSettingsToDriver();
    QString RowRefusal() const { return m_rowRefusal; }
    void StartShellPrint();
    // One job-watch tick.
    void JobWatch_Tick();
    // Nothing to restore: a run never changes the user's default or stored options.
    void RestorePrinterSettings();
    // One status tick: the printer list rebuilt, the status column rewritten.
    void StatusRefresh();
    bool Running() const { return m_running; }
    bool JobWatchArmed() const;
    int PrintRow = 0;
    QString SelectedPrinter;
    QString JobSnapshot;
    qint64 ViewerProcess = 0;
    int SpooledPages = 0;
    QString MachineTag;
    bool PanelFilling = false;

    // ---- printer list and panel (PrintManagement_Panel.cpp)
    // The highlighted GridPrinter row is the chosen printer (SelectedPrinter), whose
    // settings the panel shows unless a file row's values have filled it since.
    // SelectPrinterRow chooses the row's printer and fills the panel from it; the grid's own
    // highlight moves by the user (click, keys) and calls it. ChoosePrinterRow moves the
    // highlight first, for choices made by the window (load, a file row, a drop). A click
    // on a row of either grid fills the panel from it even when it was highlighted already.
    void SelectPrinterRow(int row);
    void ChoosePrinterRow(int row);
    // A click on a printer row; the highlight has moved to it already.
    void GridPrinter_Click(int row);
    // A click on a file row; the highlight has moved to it already.
    void GridFile_Click(int row);
    void ShowPrinterSettings();
    void PanelFromFileRow(int row);
    void GridPrinter_CellChange(int row, int col);
    void GridPrinter_FilesDropped(const QStringList& files, int row);
    void ComboDuplex_Change();
    void ComboPaper_Change();
    void ComboSource_Change();
    // The copies check, run when the box is left and before its value is used (the panel
    // applied to file rows, "写入驱动"), not while the user types: an empty box counts as
    // 1; another text that is no whole number of at least 1, or one above the printer's
    // maximum, is told and corrected, and the use that asked stops (false) so that the user
    // sees the value before it goes anywhere.
    bool Copys_Validate();
    void PaperSize_LostFocus(QLineEdit* box);
    void CommandModifyPrn_Click();
    void ApplyPrinterSettingToFiles_Click();
    bool WritePanelSettingsToDriver();
    // The panel's settings text: columns 2 to 10 joined by TAB.
    QString PanelSettingsText() const;

    // ---- tabs, job list, summary (PrintManagement_Tabs.cpp)
    void OptionFiles_Click(int index);
    int CurrentTab() const { return m_tab; }
    void FillJobGrid();
    void ControlSelectedJobs(int mode);
    void CommandJobControl_Click(int index);
    void CommandSort_Click(int index);
    void BuildSheetSummary();
    void CalculatePrices();
    // The N-UP number of a GridPrinter row named `printer`; 1 when none is listed.
    int NUpOf(const QString& printer) const;

    // Controls.
    FlexGrid* GridPrinter = nullptr;
    QGroupBox* FramePrinterSetting = nullptr;
    QComboBox* ComboDuplex = nullptr;
    QRadioButton* OptionVertical = nullptr;
    QRadioButton* OptionHorizon = nullptr;
    QComboBox* ComboBWC = nullptr;
    QLineEdit* Copys = nullptr;
    QComboBox* ComboPaper = nullptr;
    QLineEdit* PaperSizeWidth = nullptr;
    QLineEdit* PaperSizeHeight = nullptr;
    QComboBox* ComboSource = nullptr;
    QLineEdit* Quality = nullptr;
    QPushButton* CommandModifyPrn = nullptr;
    QPushButton* ApplyPrinterSettingToFiles = nullptr;
    FrameOffice* Office = nullptr;
    QGroupBox* FrameFileJob = nullptr;
    std::array<QRadioButton*, 3> OptionFiles{};
    std::array<QPushButton*, 3> CommandSort{};
    std::array<QPushButton*, 3> CommandJobControl{};
    QPushButton* CommandPrint = nullptr;
    FlexGrid* GridFile = nullptr;
    FlexGrid* GridJob = nullptr;
    FlexGrid* GridSum = nullptr;
    QGroupBox* Frame1 = nullptr;
    QMenu* JobCtrl = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void placeLowerGrids();
    void unload();
    // Ends the run at PrintRow: the message (if any) and the watch disarmed.
    void stopRun(const QString& message);
    void finishRow(int pages);
    PrinterInfoPtr printerNamed(const QString& name) const;
    // The GridPrinter row of that printer; 0 when the list lacks it.
    int printerRowOf(const QString& name) const;
    void showTab(int index);
    // The panel's settings into the selected printer's stored options, each value checked
    // first (a refusal says which); the writer's answer.
    bool panelToDriver(const QString& orientation);

    std::unique_ptr<clsPrinters> m_printers;
    bool m_loaded = false;
    int m_extraHeight = 0; // what the settings panel grew by, and everything below it moved
    bool m_unloaded = false;
    bool m_running = false;  // a run is under way (from the click to its end or stop)
    bool m_starting = false; // a row is being started
    int m_tab = 0;
    // What the panel shows: a printer row's own settings, or a file row's values (0: neither).
    int m_panelPrinterRow = 0;
    int m_panelFileRow = 0;
    QString m_rowPrinter, m_rowPath;
    int m_awaitedJob = 0;
    platform::SpoolerOptions m_rowOptions;
    QString m_rowRefusal;
};

} // namespace qv
