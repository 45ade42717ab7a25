#include "platform/TraceDialog.h"

#include "platform/Ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace qv::platform {

TraceDialog::TraceDialog(int detailLevelPercent, int cornerSmoothness, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("人工控制描摹结果"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    Detail = addSlider(form, QStringLiteral("细节："), 1, detailLevelPercent);
    CornerSmooth = addSlider(form, QStringLiteral("角平滑："), 0, cornerSmoothness);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QSlider* TraceDialog::addSlider(QFormLayout* form, const QString& caption, int minimum, int value) {
    auto* row = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(minimum, 100);
    slider->setPageStep(10);
    slider->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
    auto* shown = new QLabel(this);
    // Wide enough for "100", so that the slider keeps its length as the number changes.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(slider, &QSlider::valueChanged, shown, [shown](int v) { shown->setNum(v); });
    slider->setValue(std::clamp(value, minimum, 100));
    shown->setNum(slider->value());
    row->addWidget(slider);
    row->addWidget(shown);
    form->addRow(caption, row);
    return slider;
}

int TraceDialog::detailLevelPercent() const { return Detail->value(); }
int TraceDialog::cornerSmoothness() const { return CornerSmooth->value(); }

bool QtUi::AdjustTrace(int& detailLevelPercent, int& cornerSmoothness) {
    TraceDialog dialog(detailLevelPercent, cornerSmoothness, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    detailLevelPercent = dialog.detailLevelPercent();
    cornerSmoothness = dialog.cornerSmoothness();
    return true;
}

} // namespace qv::platform
