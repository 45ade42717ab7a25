#pragma once
// The smart-grouping window (caption "EasyGroup", icon 3, hot key 24): groups the shapes
// of the current document by a sample box dragged in the document ("自由框选群组"), by
// the overlap of their boxes grown by four tolerances ("相交群组") or by containment
// ("包含群组"), on the active page or on every page. The grouping engines are the common
// ones (common/B_GroupFunctions.h); this window collects the options, walks the pages
// and tells the count.
//
// Single instance under the registry name "EasyGroup"; topmost, entered in OpenFormList
// while it exists. Nothing is stored between runs.
//
// Files: EasyGroup.cpp (load, controls, filters, events), EasyGroup_Commands.cpp (the
// three commands), EasyGroup_Pictures.cpp (the illustrations).
// Handlers are public so that tests drive the window as a user would.
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;

namespace qv {

class EasyGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"EasyGroup";

    // Load: every control with its default (handlers silenced meanwhile), topmost and
    // centred, registered.
    explicit EasyGroup(QWidget* parent = nullptr);
    ~EasyGroup() override;

    // ---- Commands ----
    // "自由框选群组": the selection or the active page, grouped by a dragged sample box.
    void GroupByDrawRectCMD_Click();
    // "相交群组" and "包含群组" over the page range, one undo step each.
    void GroupIntersectCMD_Click();
    void GroupIncludeCMD_Click();

    // ---- Handlers ----
    // Index 0 left, 1 top, 2 right, 3 bottom: the box keeps a number (minus and point
    // allowed), the caret at its end.
    void GRPRC_Change(int Index);
    // Clearing asks whether to go on; No checks the box again.
    void ExcludeMasterPage_Click();
    void Multiple_Click();
    // A click on the background: on top, not centred.
    void Form_Click();

public slots:
    // Hot key 24: on top again, not centred.
    void ShowEasyGroupTop();

public:
    // ---- Controls ----
    QCheckBox* UnlockedShp = nullptr;
    QCheckBox* ExcludeMasterPage = nullptr;
    QCheckBox* AllPage = nullptr;
    QCheckBox* AddPageRect = nullptr;
    QLineEdit* GRPRCL = nullptr;
    QLineEdit* GRPRCT = nullptr;
    QLineEdit* GRPRCR = nullptr;
    QLineEdit* GRPRCB = nullptr;
    QRadioButton* OptionRect = nullptr;
    QRadioButton* OptionVisual = nullptr;
    QCheckBox* Multiple = nullptr;
    QLabel* ImageMultiple = nullptr;
    QCheckBox* Touch = nullptr;
    QRadioButton* OptionScanH = nullptr;
    QRadioButton* OptionScanV = nullptr;
    QPushButton* GroupByDrawRectCMD = nullptr;
    QPushButton* GroupIntersectCMD = nullptr;
    QPushButton* GroupIncludeCMD = nullptr;
    QLabel* RstLabel = nullptr;
    QLabel* Picture1 = nullptr; // the tolerance sides
    QLabel* Picture2 = nullptr; // the intersection basis
    QLabel* Picture3 = nullptr; // the sample box

    // The four tolerance boxes in the order left, top, right, bottom.
    std::array<QLineEdit*, 4> Tolerances() const { return {GRPRCL, GRPRCT, GRPRCR, GRPRCB}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    // Intersection (true) or containment over the page range.
    void GroupPages(bool Intersection);

    // Set while the window writes its own controls: their handlers then do nothing.
    bool m_settingControls = false;
};

// The window's illustrations (EasyGroup_Pictures.cpp): 1 the four tolerance sides, 2 the
// intersection basis, 3 the sample box repeated over the items, 4 the "包含未搭接" option.
QPixmap EasyGroupPicture(int Which);

} // namespace qv
