#pragma once
// The window of one tooltip (clsTooltip): a frameless tool-tip window, plain or balloon
// shaped, with an optional title and title icon. It either watches its tool (the owner
// widget) and shows itself when the pointer rests there, or shows only when asked, at a
// given point.
#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace qv {

// How the tip works with its tool.
enum TooltipToolFlag : int {
    TtfIdIsHwnd = 0x1,      // the tool is the whole owner widget
    TtfCenterTip = 0x2,     // centred below the tool (or on the given point)
    TtfTrack = 0x20,        // shown only on demand, at a given point
    TtfSubclass = 0x10,     // watches the tool's pointer events and shows by itself
    TtfTransparent = 0x100, // pointer events pass through the tip
};

// Title icons.
enum TooltipIcon : int { TipIconNone = 0, TipIconInfo = 1, TipIconWarning = 2, TipIconError = 3 };

class TooltipWindow : public QWidget {
public:
    // `owner` is the tool and owns the window; `flags` combine TooltipToolFlag values.
    TooltipWindow(QWidget* owner, bool balloon, int flags);

    // Gives the tool back what watching it changed. Call before deleting the window while
    // the tool lives on.
    void ReleaseTool();

    // Times in milliseconds; a negative value means the default (500 and 5000).
    void SetTimes(int visibleMs, int delayMs);
    void SetTitle(int icon, const QString& title);
    void SetText(const QString& text);
    void SetForeColor(const QColor& colour);
    void SetBackColor(const QColor& colour);
    // Shows the tip with its anchor at the global point. A tip shown on demand stays until
    // it is destroyed; a tip of a watched tool pops down after the visible time.
    void ShowAt(QPoint globalPoint);

    bool IsBalloon() const { return balloon_; }
    int Flags() const { return flags_; }
    QString ShownTitle() const { return title_; }
    int ShownIcon() const { return title_.isEmpty() ? TipIconNone : icon_; }
    QString ShownText() const { return text_; }
    QColor ForeColor() const;
    QColor BackColor() const;
    int DelayTime() const { return delayTimer_.interval(); }
    int VisibleTime() const { return popTimer_.interval(); }
    // The point the tip points at, global.
    QPoint Anchor() const { return anchor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout();
    QSize ContentSize() const;
    QPainterPath Outline() const;
    void PopDown(bool suppress);

    QPointer<QWidget> owner_;
    bool balloon_;
    int flags_;
    int icon_ = TipIconNone;
    QString title_;
    QString text_;
    std::optional<QColor> fore_;
    std::optional<QColor> back_;
    QTimer delayTimer_;
    QTimer popTimer_;
    QPoint anchor_;
    QPoint lastPointer_;
    // The pointer has not left the tool since the tip popped down or was clicked away.
    bool suppressed_ = false;
    bool toolTracked_ = false;
};

} // namespace qv
