#pragma once
// The align-and-distribute window "智能对齐分布" (registry name "EasyAlignDistribute",
// icon 15). On the current selection it aligns and distributes rows, columns or a table,
// aligns and spaces one line, or rearranges the shapes into a grid of rows × columns
// (engine: C_Matrix.h); each run is one undo step "智能对齐分布". A 3×3 picker chooses
// the alignment of the direction recognised first (blue) and of the other (green); with
// "实时调整" every change of an option runs the command again, each run its own step.
//
// A busy flag is set while the window loads and while a handler writes into its own
// controls: the number boxes, steppers and picker do nothing while it is set, so what a
// handler writes never runs a command again.
//
// Files: EasyAlignDistribute.cpp (load, controls, picker), EasyAlignDistribute_Events.cpp
// (option handlers and the commands). Handlers are public so that tests drive the window
// as a user would.
#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {

class FlexGrid;

class EasyAlignDistribute : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"EasyAlignDistribute";
    static inline const QColor FirstColor{0, 0, 255};
    static inline const QColor SecondColor{0, 255, 0};

    // Load: the controls with their defaults, topmost and centred, registered.
    explicit EasyAlignDistribute(QWidget* parent = nullptr);
    ~EasyAlignDistribute() override;

    // The alignment codes the two captions name: "行…顶/中/底对齐" set RowAlign 0/1/2,
    // "列…左/中/右对齐" set ColAlign 0/1/2; a caption naming neither leaves both at 0.
    static void AlignCodesFromCaptions(const QString& First, const QString& Second, qint32& RowAlign,
                                       qint32& ColAlign);

    // ---- Commands ----
    // Aligns and distributes the selection (SingleLine false) or lays it out as one line
    // spaced by the row value (UseRowValue) or the column value. The line's direction
    // comes from the order and "转置", not from the button. "转置" is cleared after a
    // transposed run. Silent when no document or nothing is selected, and on a failure.
    void RunAlignDistribute(bool SingleLine, bool UseRowValue);
    // The selection laid out as a grid of "行数" × "列数"; a count the engine raises is
    // not written back.
    void RunMatrixRearrange();
    // With a document and a selection of n shapes: RowsFixed → Cols := ⌈n / Rows⌉, else
    // Rows := ⌈n / Cols⌉. A count of 0 to divide by leaves both as they were.
    void AdjustMatrixCounts(qint32& Rows, qint32& Cols, bool RowsFixed);
    // The picker at its start: rows first row 1 blue and column 1 green below it,
    // captions "行先顶对齐" and "列后左对齐"; columns first column 1 blue and row 1 green,
    // "列先左对齐" and "行后顶对齐".
    void ResetAlignPicker(bool RowsFirst);

    // ---- Handlers ----
    void OptionRowSet_Click(int Index);
    void OptionColSet_Click(int Index);
    void OptionRecognizeAsRC_Click();
    void OptionRecognizeAsTable_Click();
    void AccordingRow_Click();
    void AccordingCol_Click();
    void RowSetValue_Change();
    void ColSetValue_Change();
    void RowNum_Change();
    void ColNum_Change();
    void LayoutNumberAdjust_Click(int Index);
    void CmdReMatrix_Click();
    void CommandSmartAlign_Click();
    void CommandOneRow_Click();
    void CommandOneCol_Click();
    // A click on the picker: the handler with the active cell, if any.
    void GridAlign_Click();
    // The picker handler for the cell (Row, Col), 1..3 each (0 leaves that direction).
    void GridAlign_SelChange(int Row, int Col);
    // A click on the background: on top, not centred.
    void Form_Click();

    // ---- Controls ----
    QGroupBox* ReMatrixFrame = nullptr;
    QLineEdit* RowNum = nullptr;
    QLineEdit* ColNum = nullptr;
    std::array<QToolButton*, 4> LayoutNumberAdjust{};
    QRadioButton* AccordingRow = nullptr;
    QRadioButton* AccordingCol = nullptr;
    QCheckBox* RTime = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* OptionRecognizeAsRC = nullptr;
    QRadioButton* OptionRecognizeAsTable = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> OptionTableRec{};
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> OptionRowSet{};
    QLineEdit* RowSetValue = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QRadioButton*, 2> OptionColSet{};
    QLineEdit* ColSetValue = nullptr;
    QLabel* Label2 = nullptr;
    FlexGrid* GridAlign = nullptr;
    QLabel* FirstAlign = nullptr;
    QLabel* SecondAlign = nullptr;
    QCheckBox* Reverse = nullptr;
    QPushButton* CommandSmartAlign = nullptr;
    QPushButton* CommandOneRow = nullptr;
    QPushButton* CommandOneCol = nullptr;
    QPushButton* CmdReMatrix = nullptr;

    bool Busy() const { return m_busy; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateMatrixFrame();
    QWidget* CreateAlignFrames();
    void ClearPicker();
    void PaintRow(int Row, const QColor& Color);
    void PaintColumn(int Col, const QColor& Color);
    void CountsChanged();
    void ValueChanged(QLineEdit* Box);
    // The value boxes' rule, run when the box is left or a command reads it (BoxRule.h).
    void FilterValue(QLineEdit* Box);
    bool m_busy = false;
};

} // namespace qv
