#pragma once
// The export window "导图输出参数": the export settings and the 导出 button above, and
// below them either the preview list with its PDF buttons (preview output) or the order
// frame (order output), chosen by OptionOutputMethod.
//
// Doors: icon 14 opens it by name (Registration.cpp); hot keys 6 and 7 open it and call
// SelectOutputMethod(0 or 1). A single instance: the registry brings an open one forward.
//
// Files: OutputWork.cpp (load, unload, mode), OutputWork_Layout.cpp (the controls),
// OutputWork_Handlers.cpp (the buttons of the settings and of the preview list). The
// engines: C_ArtworkExport (one shape to a file), C_ExportRun (the run), PreviewList,
// C_CombinePdf, ConfigList (the stored folder and material lists). Handlers are public so
// that tests drive the window as a user would.
#include "output/ExportProgress.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class FlexGrid;
class OrderFrame;
class PreviewList;
struct ExportRunRequest;

class OutputWork : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"OutputWork";
    static constexpr int ProgressFullWidth = 4800; // twips

    explicit OutputWork(QWidget* parent = nullptr);
    ~OutputWork() override;

    // Hot keys 6 and 7: choose the option; the frames follow even when it was chosen.
    Q_INVOKABLE void SelectOutputMethod(int index);
    // The option's own change handler: 0 shows the preview frame, 1 the order frame.
    void OptionOutputMethod_Click(int index);
    int OutputMethod() const;

    // ---- export settings and run (OutputWork_Handlers.cpp)
    void OutputFile_Click();
    void CommandGetName_Click();
    void TextMateria_Click(const QString& material);
    // The scale box's rule, run when the box is left or the export reads it (BoxRule.h).
    void TextScalePara_Change();
    void CommandSetPath_Click(int index);
    void CommandSaveMaterialToDataBase_Click(int index);
    // The request the run gets from the boxes.
    ExportRunRequest RunRequest() const;
    ExportProgress Progress();

    // ---- preview list (OutputWork_Handlers.cpp)
    void Grid1_FilesDropped(const QStringList& files);
    void Grid1_DblClick(int row);
    void AdjustBtn_Click(int index);
    void CommandCombinePDFAll_Click();
    void CommandCombinePDFSel_Click();
    PreviewList& Preview() const { return *m_preview; }

    // ---- controls (objectName = member name)
    QComboBox* OutputDPI = nullptr;
    QComboBox* OuputColor = nullptr;
    QLineEdit* TextScalePara = nullptr;
    QComboBox* OuputType = nullptr;
    QComboBox* OutputPath = nullptr;
    std::array<QPushButton*, 3> CommandSetPath{};
    QPushButton* CommandGetName = nullptr;
    QLineEdit* PicName = nullptr;
    QComboBox* TextMateria = nullptr;
    std::array<QPushButton*, 2> CommandSaveMaterialToDataBase{};
    QCheckBox* AddFileNameToPic = nullptr;
    std::array<QRadioButton*, 2> OptionOutputMethod{};
    QPushButton* OutputFile = nullptr;
    QGroupBox* FramePreview = nullptr;
    QLabel* LabelPreview = nullptr;
    std::array<QPushButton*, 3> AdjustBtn{};
    FlexGrid* Grid1 = nullptr;
    std::array<QRadioButton*, 2> OptionCombine{};
    QPushButton* CommandCombinePDFSel = nullptr;
    QPushButton* CommandCombinePDFAll = nullptr;
    OrderFrame* FrameOrder = nullptr;
    QLabel* ProgressBar = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void connectControls();
    void loadStoredLists();
    void unload();
    void insertIntoPicName(const QString& text);
    void combine(int first, int last);

    std::unique_ptr<PreviewList> m_preview;
    QButtonGroup* m_methodGroup = nullptr;
    bool m_unloaded = false;
    // PicName's selection when it last lost the focus (a click elsewhere clears the
    // selection before the click's handler runs; the caret stays).
    int m_picSelStart = -1, m_picSelLength = 0;
};

} // namespace qv
