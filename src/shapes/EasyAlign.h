#pragma once
// The smart-centring window "智能居中": four commands on the selection of the current
// document, each one undo step: centre the selected shapes in the frames around them,
// arrange and centre them in a dragged area or in a clicked shape, and find the texts of
// the selection and centre them in their frames (engine: C_EasyAlign.h).
//
// Stand-alone it is the registry's single instance "EasyAlign" (icon 4, hot key 16). The
// table window also makes instances of its own and embeds them as child widgets (see
// docs/smart-centring.md); each instance registers itself in OpenFormList under its own
// FormHandle when it loads and leaves the list when it is destroyed, keeps its own
// options, and hides and shows itself around a pick wherever it lives. Nothing here
// depends on which of the two it is.
//
// Files: EasyAlign.cpp (load, controls, events), EasyAlign_Commands.cpp (the commands).
// Handlers are public so that tests drive the window as a user would.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qv {

// The shapes of the active page's top level that overlap the range's box, directly or
// through a chain of overlapping shapes: Range is replaced by them (emptied when it
// held nothing). The box only ever grows, so the search ends. True when Range ends
// non-empty.
bool GrowToTouchingShapes(draw::ShapeRange& Range);

class EasyAlign : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"EasyAlign";

    // Load: the controls with their defaults, topmost and centred, registered.
    explicit EasyAlign(QWidget* parent = nullptr);
    ~EasyAlign() override;

    // ---- Commands ----
    // "选中对象自动居中" (undo step "指定对象居中").
    void AutoCenterSelection();
    // "GetUserArea" (a dragged area) or "GetUserClick" (a clicked shape), undo step
    // "选定对象居中分布". A pick that is cancelled or times out ends the command: the
    // window shows again and nothing changes.
    void CenterInPickedBox(const QString& Mode);
    // "检测文本自动居中" (undo step "文本快速居中").
    void CenterTextsInFrames();

    // ---- Handlers ----
    void CMDAlign_Click(int Index);
    void CMDAlign_MouseMove(int Index);
    void CheckLayout_Click();
    void Num_Change();
    void Gap_Change(int Index);
    // A click on the background: on top, not centred.
    void Form_Click();

    // ---- Controls ----
    QCheckBox* CheckPowerClip = nullptr;
    QCheckBox* ForceH = nullptr;
    QCheckBox* ForceV = nullptr;
    QCheckBox* CheckLayout = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptionH = nullptr;
    QRadioButton* Option1 = nullptr;
    QLineEdit* Num = nullptr;
    std::array<QLineEdit*, 2> Gap{};
    QCheckBox* RCAlignCenter = nullptr;
    std::array<QToolButton*, 4> CMDAlign{};
    QLabel* CMDDescription = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Options {
        bool powerClips = false, centreH = true, centreV = true, rearrange = false, rows = true, centreLines = true;
        qint32 perLine = 1;
        double gapX = 0, gapY = 0;
    };
    Options ReadOptions() const;
    void CreateControls();
};

} // namespace qv
