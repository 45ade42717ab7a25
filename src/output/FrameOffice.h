#pragma once
// The print manager's advanced Office options: Word page ranges and pages per sheet,
// PowerPoint content and colour, Excel black and white and the sheets' own print areas.
// The print manager places the frame and reads its controls when it prints an Office file.
//
// Every change of `WordPages` is judged by the page-range filter: a text that cannot be
// printed turns the "页码:" label red and is announced through PagesAcceptedChanged, so
// that the print manager disables its print button. The text is cleaned in place when the
// box is left or the print reads it (BoxRule.h), not while the user types.
#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class FrameOffice : public QGroupBox {
    Q_OBJECT
public:
    // The frame with its items and the state the print manager's window gives it when it
    // loads: Word off (its page and N-up boxes disabled, "1版"), PowerPoint on with
    // "9张讲义" and "黑白", Excel on with both boxes ticked.
    explicit FrameOffice(QWidget* parent = nullptr);

    // Whether the page ranges now in `WordPages` can be printed.
    bool PagesAccepted() const { return m_accepted; }

    // The click handlers of the three option boxes: each enables its own controls exactly
    // when it is ticked. Public so that tests click as the user does.
    void WordAdv_Click();
    void PPTAdv_Click();
    void ExcelAdv_Click();

    QCheckBox* WordAdv = nullptr;
    QLabel* LabelWordPages = nullptr;
    QLineEdit* WordPages = nullptr;
    QLabel* LabelWordNUp = nullptr;
    QComboBox* WordNUp = nullptr;
    QCheckBox* PPTAdv = nullptr;
    QLabel* LabelPPTContent = nullptr;
    QComboBox* ComboPPTContent = nullptr;
    QLabel* LabelPPTColor = nullptr;
    QComboBox* ComboPPTColor = nullptr;
    QCheckBox* ExcelAdv = nullptr;
    QCheckBox* ExcelBW = nullptr;
    QCheckBox* IgnorePrintArea = nullptr;

signals:
    // After every run of the page-range filter: the print button follows `accepted`.
    void PagesAcceptedChanged(bool accepted);

private:
    void WordPages_Change();

    bool m_accepted = true;
};

} // namespace qv
