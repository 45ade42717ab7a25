#pragma once
// One tooltip for one parent widget: plain or balloon shaped, optionally with a title and a
// title icon, custom colours and timings; shown when the pointer rests on the parent, or on
// demand at a given point. Set the properties, call CreateToolTip with the parent, and
// change text, title, icon and colours afterwards as needed. Times and shape take effect at
// the next CreateToolTip.
#include <QPointer>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace qv {

class TooltipWindow;

class clsTooltip {
public:
    clsTooltip() = default;
    ~clsTooltip();
    clsTooltip(const clsTooltip&) = delete;
    clsTooltip& operator=(const clsTooltip&) = delete;

    // Milliseconds the tip stays shown.
    qint32 VisibleTime() const { return VisibleTime_; }
    void SetVisibleTime(qint32 value) { VisibleTime_ = value; }
    // Milliseconds the pointer must rest on the parent before the tip shows.
    qint32 DelayTime() const { return DelayTime_; }
    void SetDelayTime(qint32 value) { DelayTime_ = value; }
    // Title icon: 0 none, 1 information, 2 warning, 3 error.
    qint32 Icon() const { return Icon_; }
    void SetIcon(qint32 value);
    // Colours with red in the low byte; 0 (black) at creation keeps the platform's colour.
    qint32 ForeColor() const { return ForeColor_; }
    void SetForeColor(qint32 value);
    qint32 BackColor() const { return BackColor_; }
    void SetBackColor(qint32 value);
    QString Title() const { return Title_; }
    void SetTitle(const QString& value);
    // The tip shows only through Show, at a given point.
    bool PopupOnDemand() const { return PopupOnDemand_; }
    void SetPopupOnDemand(bool value) { PopupOnDemand_ = value; }
    QString TipText() const { return TipText_; }
    void SetTipText(const QString& value);
    // 1 = balloon; any other value = the plain rectangular tip.
    qint32 Style() const { return Style_; }
    void SetStyle(qint32 value) { Style_ = value; }
    // The tip is centred below its tool, the parent.
    bool Centered() const { return Centered_; }
    void SetCentered(bool value) { Centered_ = value; }

    // Creates the tip window for `parent`, replacing one that exists. Always 0.
    qint32 CreateToolTip(QWidget* parent);
    // Shows the tip at (x, y) of the parent's client area; nothing without a tip window.
    void Show(int x, int y);
    // Destroys the tip window when one exists.
    void Destroy();

    // The tip window; null when none exists (or its parent took it away).
    TooltipWindow* Window() const { return window_; }

private:
    qint32 ToolFlags() const;
    void SendTitle();

    qint32 BackColor_ = 0;
    QString Title_;
    qint32 ForeColor_ = 0;
    qint32 Icon_ = 0;
    bool Centered_ = false;
    qint32 Style_ = 0;
    QString TipText_;
    qint32 VisibleTime_ = 5000;
    qint32 DelayTime_ = 500;
    bool PopupOnDemand_ = false;
    QPointer<TooltipWindow> window_;
    QPointer<QWidget> parent_;
};

} // namespace qv
