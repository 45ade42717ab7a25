/*
 * Draws one tip as a rectangle or as a balloon path, sized from the measured title and text and
 * placed so that its anchor sits at the stem's point. On a watched tool, pointer events restart a
 * delay timer that shows the tip near the last pointer position. A pop timer then hides it, except
 * for tips shown on demand. The suppressed flag keeps a tip that was clicked away or timed out
 * from returning until the pointer leaves. Size, place and mask are derived in Relayout, so
 * Relayout runs after every change of title, text or anchor.
 */
#include "shell/TooltipWindow.h"

#include <QEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace qv {

namespace {

// Padding in pixels between the body's edge and its content.
constexpr int kMargin = 5;
constexpr int kIconSize = 16;
constexpr int kGap = 4;
// Height of the stem above the balloon's body; the body starts this many pixels down.
constexpr int kStemHeight = 12;
constexpr int kStemWidth = 14;
constexpr int kStemOffset = 16; // from the left edge to the stem of an uncentred balloon
constexpr int kRadius = 8;
// An uncentred plain tip of a watched tool shows below the pointer, clear of the cursor.
constexpr int kBelowPointer = 20;

QFont TitleFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    return font;
}

// Returns 0x0 for empty text, so a missing title or text adds no height. The large box honours
// line breaks but not word wrap, so the width is that of the longest line.
QSize TextSize(const QFont& font, const QString& text) {
    if (text.isEmpty())
        return {0, 0};
    return QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// Unknown values fall back to information here, but HasIcon keeps them from being drawn at all.
QStyle::StandardPixmap IconPixmap(int icon) {
    switch (icon) {
    case TipIconWarning:
        return QStyle::SP_MessageBoxWarning;
    case TipIconError:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

bool HasIcon(int icon) {
    return icon == TipIconInfo || icon == TipIconWarning || icon == TipIconError;
}

} // namespace

// Showing without activating leaves keyboard focus on the tool. SetTimes(-1, -1) installs the
// defaults of 500 and 5000 milliseconds.
TooltipWindow::TooltipWindow(QWidget* owner, bool balloon, int flags)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner), balloon_(balloon), flags_(flags) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (flags & TtfTransparent)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    delayTimer_.setSingleShot(true);
    delayTimer_.setTimerType(Qt::PreciseTimer);
    popTimer_.setSingleShot(true);
    popTimer_.setTimerType(Qt::PreciseTimer);
    SetTimes(-1, -1);
    // Picks the anchor when the delay ends. A centred tip of a 100x30 owner anchors at the owner's
    // point (50, 30), its bottom middle. An uncentred plain tip sits 20 pixels below the pointer,
    // and an uncentred balloon points at the pointer itself.
    connect(&delayTimer_, &QTimer::timeout, this, [this] {
        QPoint anchor = lastPointer_;
        if ((flags_ & TtfCenterTip) && owner_)
            anchor = owner_->mapToGlobal(QPoint(owner_->width() / 2, owner_->height()));
        else if (!balloon_)
            anchor += QPoint(0, kBelowPointer);
        ShowAt(anchor);
    });
    // Timing out suppresses the tip, so it does not reappear while the pointer stays on the tool.
    connect(&popTimer_, &QTimer::timeout, this, [this] { PopDown(true); });
    // Only a subclassing tip with an owner watches events; the previous tracking state is kept for
    // ReleaseTool.
    if ((flags & TtfSubclass) && owner) {
        owner->installEventFilter(this);
        // Qt reports pointer moves without a held button only to widgets that track the mouse.
        toolTracked_ = owner->hasMouseTracking();
        owner->setMouseTracking(true);
    }
    Relayout();
}

void TooltipWindow::ReleaseTool() {
    // Does nothing for an unwatched tip or once the owner is gone, because the QPointer is then
    // null.
    if (!owner_ || !(flags_ & TtfSubclass))
        return;
    owner_->removeEventFilter(this);
    owner_->setMouseTracking(toolTracked_);
}

void TooltipWindow::SetTimes(int visibleMs, int delayMs) {
    // Only negative values mean the default; zero is kept, so a zero delay shows the tip as soon
    // as the timer fires.
    popTimer_.setInterval(visibleMs < 0 ? 5000 : visibleMs);
    delayTimer_.setInterval(delayMs < 0 ? 500 : delayMs);
}

void TooltipWindow::SetTitle(int icon, const QString& title) {
    icon_ = icon;
    title_ = title;
    Relayout();
}

void TooltipWindow::SetText(const QString& text) {
    text_ = text;
    // Emptying the text hides the tip without suppressing it.
    if (text_.isEmpty())
        PopDown(false);
    Relayout();
}

void TooltipWindow::SetForeColor(const QColor& colour) {
    fore_ = colour;
    update();
}

void TooltipWindow::SetBackColor(const QColor& colour) {
    back_ = colour;
    update();
}

QColor TooltipWindow::ForeColor() const {
    // When no colour has been set, the colours of Qt's own tooltips are used.
    return fore_ ? *fore_ : QToolTip::palette().color(QPalette::ToolTipText);
}

QColor TooltipWindow::BackColor() const {
    return back_ ? *back_ : QToolTip::palette().color(QPalette::ToolTipBase);
}

void TooltipWindow::ShowAt(QPoint globalPoint) {
    // The anchor is stored even when there is no text, so Anchor reports it. A tracked tip never
    // starts the pop timer.
    anchor_ = globalPoint;
    // A tool without text shows no tip.
    if (text_.isEmpty())
        return;
    Relayout();
    show();
    if (!(flags_ & TtfTrack))
        popTimer_.start();
}

// Example: a 60x14 title with an icon becomes 80x16, and with 100x30 text and a gap of 4 the
// content is 100x50.
QSize TooltipWindow::ContentSize() const {
    QSize title = TextSize(TitleFont(font()), title_);
    if (!title_.isEmpty() && HasIcon(icon_))
        title = QSize(title.width() + kIconSize + kGap, std::max(title.height(), kIconSize));
    const QSize text = TextSize(font(), text_);
    const int gap = title_.isEmpty() || text_.isEmpty() ? 0 : kGap;
    return {std::max(title.width(), text.width()), title.height() + gap + text.height()};
}

QPainterPath TooltipWindow::Outline() const {
    QPainterPath path;
    if (!balloon_) {
        path.addRect(QRectF(rect()));
        return path;
    }
    // The stem's base lies one pixel inside the body, so the union leaves no seam between them.
    const QRectF body(0, kStemHeight, width(), height() - kStemHeight);
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath stem;
    if (flags_ & TtfCenterTip) {
        const qreal apex = width() / 2.0;
        stem.moveTo(apex - kStemWidth / 2.0, kStemHeight + 1);
        stem.lineTo(apex, 0);
        stem.lineTo(apex + kStemWidth / 2.0, kStemHeight + 1);
    } else {
        stem.moveTo(kStemOffset, kStemHeight + 1);
        stem.lineTo(kStemOffset, 0);
        stem.lineTo(kStemOffset + kStemWidth, kStemHeight + 1);
    }
    stem.closeSubpath();
    return path.united(stem);
}

void TooltipWindow::Relayout() {
    const QSize content = ContentSize();
    // Example: 100x50 content gives 110x60; a balloon is widened to at least 16+14+8 = 38 pixels
    // and grows to 110x72. That minimum keeps the stem clear of the right corner.
    QSize size(content.width() + 2 * kMargin, content.height() + 2 * kMargin);
    if (balloon_)
        size = QSize(std::max(size.width(), kStemOffset + kStemWidth + kRadius), size.height() + kStemHeight);
    resize(size);
    // The anchor is the stem's point of a balloon and the top of a plain tip; a centred tip
    // has it in the middle of its width.
    int apex = 0;
    if (flags_ & TtfCenterTip)
        apex = size.width() / 2;
    else if (balloon_)
        apex = kStemOffset;
    // Moving by the apex puts the stem's point, or the plain tip's top left or top middle, on the
    // anchor.
    move(anchor_ - QPoint(apex, 0));
    if (balloon_)
        setMask(QRegion(Outline().toFillPolygon().toPolygon()));
    update();
}

void TooltipWindow::PopDown(bool suppress) {
    // Both timers stop, so a pending show cannot fire after the hide.
    delayTimer_.stop();
    popTimer_.stop();
    hide();
    if (suppress)
        suppressed_ = true;
}

// Always returns false, so the tool still receives every event it is watched for.
bool TooltipWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != owner_)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        lastPointer_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        if (!isVisible() && !suppressed_)
            delayTimer_.start();
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        lastPointer_ = mouse->globalPosition().toPoint();
        // The pointer must rest for the whole delay: every move starts it again.
        if (!isVisible() && !suppressed_ && mouse->buttons() == Qt::NoButton)
            delayTimer_.start();
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        PopDown(false);
        // Leaving or hiding the tool ends the suppression, so the next visit may show the tip
        // again.
        suppressed_ = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // Any press, wheel turn or key hides the tip and keeps it away until the pointer leaves.
        PopDown(true);
        break;
    default:
        break;
    }
    return false;
}

void TooltipWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Antialiasing is used only for the curved balloon outline.
    p.setRenderHint(QPainter::Antialiasing, balloon_);
    const QPainterPath outline = Outline();
    p.fillPath(outline, BackColor());
    p.setPen(QPen(ForeColor(), 1));
    if (balloon_)
        p.drawPath(outline);
    else
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Icon and text are drawn without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    int y = kMargin + (balloon_ ? kStemHeight : 0);
    int x = kMargin;
    if (!title_.isEmpty()) {
        const QSize titleSize = TextSize(TitleFont(font()), title_);
        // The title line is as tall as the taller of the title and the icon, and the title is
        // centred on it vertically.
        int lineHeight = titleSize.height();
        if (HasIcon(icon_)) {
            const QIcon icon = style()->standardIcon(IconPixmap(icon_), nullptr, this);
            p.drawPixmap(x, y, icon.pixmap(kIconSize, kIconSize));
            x += kIconSize + kGap;
            lineHeight = std::max(lineHeight, kIconSize);
        }
        p.setFont(TitleFont(font()));
        p.drawText(QRect(x, y, titleSize.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
        p.setFont(font());
        // The advance includes kGap, matching the gap that ContentSize counts between title and
        // text.
        y += lineHeight + kGap;
    }
    // The text always starts at the left margin, even when the title above it is indented by an
    // icon.
    p.drawText(QRect(kMargin, y, width() - 2 * kMargin, height() - y), Qt::AlignLeft | Qt::AlignTop, text_);
}

} // namespace qv
