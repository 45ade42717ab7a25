#pragma once
// The super-sort window "超级排序" (icon 9, hot key 19): reorders a row or a column of
// objects of the current document by a key read from the same place in each (engine:
// C_EasySort.h), and groups loose shapes into objects by a sample box first.
//
// Single instance under the registry name "EasySort"; topmost, entered in OpenFormList
// while it exists. Nothing is stored between runs.
//
// Files: EasySort.cpp (load, controls, events), EasySort_Commands.cpp (the commands).
// Handlers are public so that tests drive the window as a user would.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class EasySort : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"EasySort";
    // Window heights (twips) without and with the sequence options.
    static constexpr int HeightTwips = 2860;
    static constexpr int SequenceHeightTwips = 5400;

    // Load: attaches to the host (its answer is not needed here), the lists with their
    // defaults, the sequence options hidden, topmost and centred, registered.
    explicit EasySort(QWidget* parent = nullptr);
    ~EasySort() override;

    // ---- Commands ----
    // "框选群组": the selection (or the active page) grouped by a dragged sample box; the
    // result line tells how many groups were made.
    void CommandGroup_Click();
    // "框选单个对象的排序依据区域": drag the key area and sort (SortSelectionByKeyArea).
    void CommandGetRefShape_Click();

    // ---- Handlers ----
    // The sequence options show exactly for "文本序列"; the height follows.
    void Method_Click();
    // A sample fills an empty sequence box; a sequence already typed stays.
    void TextQueueSample_Click();
    // A click on the background or the result line: on top, not centred.
    void Form_Click();

    // Not reached from any control: tells how many shapes Range holds and, unless its
    // first shape in reading order 1 stands alone in its row or its column, that a row
    // or column holds several shapes and should be grouped first.
    void ShowSelectionCount(const draw::ShapeRange& Range);

    // ---- Controls ----
    QLabel* Label5 = nullptr;
    QLabel* RstLabel = nullptr;
    QPushButton* CommandGroup = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Method = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ASCDSC = nullptr;
    QPushButton* CommandGetRefShape = nullptr;
    QGroupBox* FrameTextSerial = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TextQueue = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* TextQueueSample = nullptr;

    // The five samples of TextQueueSample, in the list's order.
    static QStringList Samples();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
};

} // namespace qv
