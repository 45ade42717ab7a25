#pragma once
// The boundary window "巡边": draws, around every selected object, a closed boundary at a
// chosen distance from its edge (routines: C_Bounding.h). Single instance "EasyBounding"
// (icon 11, hot key 17), topmost, registered in OpenFormList while it lives.
//
// Handlers are public so that tests drive the window as a user would.
#include "shapes/C_Bounding.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qv {

class EasyBounding : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"EasyBounding";

    // Load: every control at its default (the load flag set meanwhile), topmost and
    // centred, registered.
    explicit EasyBounding(QWidget* parent = nullptr);
    ~EasyBounding() override;

    // "巡边": one undo step "Trace" over the selection; the selection is selected again
    // at the end. No notice; an offset that is not a number ends it with nothing made.
    void GetBounding_Click();
    // Keeps digits and one point (no minus); the caret goes to the end.
    void OutLineWidthLimit_Change();
    // A click on the background: on top, not centred.
    void Form_Click();

    // The codes handed to the routines: direction 1 "向外", 0 "向内", 2 "中间"; corner
    // 4 "直角", 2 "圆角", 0 "斜切角".
    qint32 DirectionCode() const;
    qint32 CornerCode() const;
    BoundingSettings Settings() const;

    QLineEdit* OffsetValue = nullptr;
    QComboBox* CornerType = nullptr;
    QComboBox* DirectionSel = nullptr;
    QCheckBox* PutinPowerClip = nullptr;
    QGroupBox* FrameBitmap = nullptr;
    QCheckBox* ManualMode = nullptr;
    QSlider* ScrollDetail = nullptr;
    QSlider* ScrollCornerSmooth = nullptr;
    QSlider* ScrollSmooth = nullptr;
    QGroupBox* FrameVector = nullptr;
    QCheckBox* CheckIgnoreOutline = nullptr;
    QLineEdit* OutLineWidthLimit = nullptr;
    QCheckBox* MoreDetailforCurve = nullptr;
    QCheckBox* CheckGroup = nullptr;
    QPushButton* GetBounding = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    bool m_loading = false;
};

} // namespace qv
