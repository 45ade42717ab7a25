/*
 * Keeps a tooltip's settings in fields and mirrors them onto a TooltipWindow while one exists.
 * CreateToolTip builds the window from all stored fields, the setters push later changes to it
 * live, and Destroy releases it. window_ is a QPointer, so it reads as null once the window is
 * deleted elsewhere, and each method checks it before use.
 */
#include "shell/clsTooltip.h"

#include "shell/TooltipWindow.h"

#include <QColor>
#include <QWidget>

namespace qv {

namespace {

// The low byte is red, the next green, the third blue, and the top byte is ignored: 0x00FF8000
// gives red 0, green 128, blue 255.
QColor FromColorValue(qint32 value) {
    const auto v = static_cast<quint32>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

} // namespace

clsTooltip::~clsTooltip() {
    Destroy();
}

void clsTooltip::SetIcon(qint32 value) {
    Icon_ = value;
    // The title goes to the window only when both an icon and a non-empty title are set.
    if (window_ && Icon_ != 0 && !Title_.isEmpty())
        SendTitle();
}

void clsTooltip::SetTitle(const QString& value) {
    Title_ = value;
    if (window_ && Icon_ != 0 && !Title_.isEmpty())
        SendTitle();
}

void clsTooltip::SetForeColor(qint32 value) {
    ForeColor_ = value;
    if (window_)
        window_->SetForeColor(FromColorValue(value));
}

void clsTooltip::SetBackColor(qint32 value) {
    BackColor_ = value;
    if (window_)
        window_->SetBackColor(FromColorValue(value));
}

void clsTooltip::SetTipText(const QString& value) {
    TipText_ = value;
    if (window_)
        window_->SetText(value);
}

// On-demand tips take the track flag, and automatic ones the subclass flag. Centering adds the
// centre flag, and an on-demand tip that is not centred also gets the transparent flag.
qint32 clsTooltip::ToolFlags() const {
    if (PopupOnDemand_)
        return Centered_ ? TtfIdIsHwnd | TtfCenterTip | TtfTrack : TtfIdIsHwnd | TtfTrack | TtfTransparent;
    return Centered_ ? TtfIdIsHwnd | TtfCenterTip | TtfSubclass : TtfIdIsHwnd | TtfSubclass;
}

void clsTooltip::SendTitle() {
    window_->SetTitle(Icon_, Title_);
}

qint32 clsTooltip::CreateToolTip(QWidget* parent) {
    // Any existing window is released first, so a second call replaces it rather than adding
    // another.
    Destroy();
    parent_ = parent;
    window_ = new TooltipWindow(parent, Style_ == 1, ToolFlags());
    window_->SetText(TipText_);
    if (!Title_.isEmpty() || Icon_ != 0)
        SendTitle();
    // A value of 0 is skipped, so the platform's colour stays.
    if (ForeColor_ != 0)
        window_->SetForeColor(FromColorValue(ForeColor_));
    if (BackColor_ != 0)
        window_->SetBackColor(FromColorValue(BackColor_));
    window_->SetTimes(VisibleTime_, DelayTime_);
    return 0;
}

void clsTooltip::Show(int x, int y) {
    if (!window_)
        return;
    // Coordinates are relative to the parent, mapped to global ones. Without a parent they are
    // used as they are.
    const QPoint point = parent_ ? parent_->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    window_->ShowAt(point);
}

void clsTooltip::Destroy() {
    // The tool is released before the window is deleted.
    if (window_)
        window_->ReleaseTool();
    delete window_.data();
    window_ = nullptr;
}

} // namespace qv
