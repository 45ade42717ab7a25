#pragma once
// The manual tracing dialog ("人工控制描摹结果"): the trace's detail and corner smoothness
// on two sliders, OK and Cancel. QtUi::AdjustTrace shows it modally.
#include <QDialog>

class QFormLayout;
class QSlider;

namespace qv::platform {

class TraceDialog : public QDialog {
public:
    // Detail 1–100 and corner smoothness 0–100; values outside are brought inside.
    TraceDialog(int detailLevelPercent, int cornerSmoothness, QWidget* parent = nullptr);

    int detailLevelPercent() const;
    int cornerSmoothness() const;

    QSlider* Detail = nullptr;
    QSlider* CornerSmooth = nullptr;

private:
    QSlider* addSlider(QFormLayout* form, const QString& caption, int minimum, int value);
};

} // namespace qv::platform
