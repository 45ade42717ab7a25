#pragma once
// The parameters dialog of the select-same batch operations: one frame of settings per
// kind of operation, at the same place, the one of the operation being prepared shown.
// SelectSame::PreparePara prepares it; the batch runner reads its controls after it has
// closed. It lives as long as the select-same window that made it, hidden between runs,
// so its settings persist from one run to the next.
//
// It leaves by OK (CommandFinish), which accepts by the rules of Method, or by its close
// box (or Escape), which hides it and marks the showing Cancelled: the run it was
// prepared for does not take place. Files: ActionPrameters.cpp (handlers, filters),
// ActionPrameters_Layout.cpp (controls).
#include <QDialog>
#include <QRadioButton>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class ActionPrameters : public QDialog {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 4920;
    static constexpr int HeightTwips = 2130;

    explicit ActionPrameters(QWidget* parent = nullptr);

    // Shows the dialog modally until OK accepts or the close box cancels; true after OK.
    bool ShowModal();
    // Tests act in the shown dialog through this hook instead of an event loop; the
    // hook must leave by OK or close(). A dialog still shown afterwards counts as closed.
    static inline std::function<void(ActionPrameters&)> ModalHook;

    // The operation being edited; "" once OK accepted.
    QString Method;
    // The anchor of 统一尺寸, 0..8 row by row from the top left.
    qint32 RefP = 4;
    // Set while a text filter rewrites its box.
    bool FilterBusy = false;
    // The last showing ended by the close box.
    bool Cancelled = false;

    // ---- Handlers ----
    void CommandFinish_Click();
    // The first selected shape's size into the size boxes, "0.00"; failures ignored.
    void CommandGetsize_Click();
    // The first selected shape's rotation angle into the angle box.
    void CommandGetRotation_Click();
    void OptionRefPoint_Click(int Index);
    void OptionScanMethod_Click(int Index);
    void OptionDistribute_Click(int Index);
    void OptionScale_Click(int Index);
    void OptionSetSizeMode_Click(int Index);
    // The chosen option of a set (-1 when none).
    template <size_t N> static int Chosen(const std::array<QRadioButton*, N>& options);

    // ---- Controls ----
    QPushButton* CommandFinish = nullptr;

    QGroupBox* FrameRandomColor = nullptr;
    std::array<QLineEdit*, 4> TextCor{};
    QCheckBox* CheckSeed = nullptr;
    QLineEdit* CorRC = nullptr;

    QFrame* FrameSubstituteShapes = nullptr;
    QGroupBox* FrameScanMethod = nullptr;
    std::array<QRadioButton*, 2> OptionScanMethod{};
    QGroupBox* FrameDistribute = nullptr;
    std::array<QRadioButton*, 2> OptionDistribute{};
    QLabel* Label5 = nullptr;
    QLineEdit* TextGap = nullptr;
    QGroupBox* FrameSizeChange = nullptr;
    std::array<QRadioButton*, 3> OptionChangeSize{};
    QGroupBox* FrameReplaceOrder = nullptr;
    std::array<QRadioButton*, 2> OptionRandom{};
    QCheckBox* CheckRotate = nullptr;
    QCheckBox* CheckDelOriShp = nullptr;

    QFrame* FrameChangeSize = nullptr;
    QGroupBox* FrameRefPoint = nullptr;
    std::array<QRadioButton*, 9> OptionRefPoint{};
    QFrame* FrameSetSize = nullptr;
    std::array<QRadioButton*, 2> OptionSetSizeMode{};
    QPushButton* CommandGetsize = nullptr;
    QGroupBox* FrameTargetSize = nullptr;
    QLabel* LabelWidth = nullptr;
    QLineEdit* TWidth = nullptr;
    QLabel* LabelHeight = nullptr;
    QLineEdit* THeight = nullptr;
    QCheckBox* CheckAutoRotate = nullptr;
    std::array<QRadioButton*, 7> OptionScale{};

    QFrame* FrameNumbering = nullptr;
    QLineEdit* TextBefore = nullptr;
    QLineEdit* TextLong = nullptr;
    QLineEdit* TextAfter = nullptr;
    QComboBox* TextPosition = nullptr;
    std::array<QCheckBox*, 2> Emit{};
    QLineEdit* TextEmit = nullptr;
    QCheckBox* EmitLast = nullptr;
    QCheckBox* EmitMiddle = nullptr;
    QLineEdit* TextStart = nullptr;
    QCheckBox* AZNum = nullptr;
    QCheckBox* VerticalNumbering = nullptr;

    QGroupBox* FrameRotate = nullptr;
    QLineEdit* Angle = nullptr;
    QPushButton* CommandGetRotation = nullptr;

    QGroupBox* FrameRect = nullptr;
    QComboBox* CornerType = nullptr;
    QLineEdit* CornerRound = nullptr;

    QGroupBox* FrameConvertBMP = nullptr;
    QLineEdit* Resolution = nullptr;
    QComboBox* ColorMode = nullptr;
    QCheckBox* CheckTransparent = nullptr;
    QCheckBox* CheckAntiAliasing = nullptr;
    QCheckBox* CheckDithered = nullptr;
    QCheckBox* CheckICC = nullptr;
    QCheckBox* CheckOverprintBlack = nullptr;
    QLineEdit* Overprintblacklimit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Escape: as the close box.
    void reject() override;

private:
    void CreateControls(); // ActionPrameters_Layout.cpp
    void ConnectHandlers();
    // Shows or hides the size boxes with their labels.
    void ShowSizeBoxes(bool Width, bool Height);
    // Runs one text filter on its box unless another filter is rewriting.
    void Filter(QLineEdit* Box, const std::function<QString(const QString&)>& Rule);
    void Cancel();
};

template <size_t N> int ActionPrameters::Chosen(const std::array<QRadioButton*, N>& options) {
    for (size_t i = 0; i < N; ++i)
        if (options[i] && options[i]->isChecked())
            return int(i);
    return -1;
}

} // namespace qv
