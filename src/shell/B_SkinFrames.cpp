/*
 * Skins header views, progress bars and framed widgets such as scroll areas, line edits, lists and
 * grids. For headers, the event handler tracks the hot section in hmIndex and the pressed one in
 * hdIndex. PaintHeaderItem records each section's state in itemStates and repaints only that
 * section, and the paint branch composes the whole header from itemStates in one canvas. Progress
 * bars are drawn entirely by the skin. Framed widgets paint themselves first, and outlines are
 * then drawn over their borders.
 */
#include "shell/B_SkinFrames.h"

#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinDraw.h"
#include "shell/B_SkinEvents.h"
#include "shell/B_SkinState.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>

namespace qv {

namespace {

// The item's rectangle in the header; empty for an index that has no visible item.
QRect ItemRect(const QHeaderView* header, int index) {
    // index is a logical section index; its position comes from sectionViewportPosition.
    if (index < 0 || index >= header->count() || header->isSectionHidden(index))
        return {};
    return QRect(header->sectionViewportPosition(index), 0, header->sectionSize(index),
                 header->viewport()->height());
}

QString ItemText(const QHeaderView* header, int index) {
    if (!header->model())
        return {};
    QString text = header->model()->headerData(index, Qt::Horizontal, Qt::DisplayRole).toString();
    // NUL characters are removed from the header text before it is drawn.
    return text.remove(QChar(0));
}

void DrawHeaderItem(QPainter& painter, const QHeaderView* header, int index, int state, const QRect& item,
                    int height) {
    // Sections use the 3-pixel-wide cells of HeaderFaces at columns 0, 3 and 6 for normal, hot and
    // pressed; out-of-range states are clamped.
    QImage canvas = CreateMemoryCanvas(item.width(), height);
    if (canvas.isNull())
        return;
    {
        QPainter p(&canvas);
        DrawNineGrid(p, 0, 0, item.width(), height, HeaderFaces, 3 * qBound(0, state, 2), 0, 3, 20, 1, 1, 1, 1);
        p.setFont(header->font());
        p.setPen(Qt::black);
        DrawTextInArea(p, ItemText(header, index), 0, 0, item.width(), height,
                       Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, true);
    }
    // Only item.height() rows of the canvas are copied, which is the viewport height, even when
    // the surface is taller.
    painter.drawImage(item.left(), 0, canvas, 0, 0, item.width(), item.height());
}

void PaintHeader(QHeaderView* header, SkinState& state) {
    QWidget* surface = state.surface;
    const int w = surface->width(), h = surface->height();
    QImage canvas = CreateMemoryCanvas(w, h);
    if (canvas.isNull())
        return;
    {
        QPainter p(&canvas);
        // The middle column of the normal cell is the background.
        DrawNineGrid(p, 0, 0, w, h, HeaderFaces, 1, 0, 1, 20, 0, 0, 0, 0);
        for (int i = 0; i < header->count(); ++i) {
            const QRect item = ItemRect(header, i);
            if (!item.isEmpty())
                DrawHeaderItem(p, header, i, state.itemStates.value(i, SkinNormal), item, h);
        }
    }
    QPainter painter(surface);
    painter.drawImage(0, 0, canvas);
}

// Draws an outline on the outer pixel, then paints the remaining border rings in the client's
// background colour. For example, with a border width of 2 and w = 100, rings 1 and 2 are 98 and
// 96 wide. The horizontal border size is also used for the vertical rings.
void DrawClientEdgeOutline(QPainter& p, const QWidget* widget) {
    const int w = widget->width(), h = widget->height();
    FrameArea(p, 0, 0, w, h, widget->isEnabled() ? SkinOutline : SkinOutlineDisabled);
    // The rest of the sunken border takes the colour behind the client area.
    const QWidget* client = widget;
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget))
        client = area->viewport();
    const QRgb background = client->palette().color(client->backgroundRole()).rgb();
    const int bx = GetBorderSize(widget).width();
    for (int i = 1; i <= bx; ++i)
        FrameArea(p, i, i, w - 2 * i, h - 2 * i, background);
}

void DrawListOutline(QPainter& p, const QWidget* widget, bool whiteInside) {
    const int w = widget->width(), h = widget->height();
    FrameArea(p, 0, 0, w, h, widget->isEnabled() ? SkinOutline : SkinOutlineDisabled);
    if (whiteInside)
        FrameArea(p, 1, 1, w - 2, h - 2, qRgb(255, 255, 255));
}

} // namespace

// Always answers 0. With a painter it draws immediately without recording. Without one it grows
// itemStates as needed, records the state and repaints only the section's rectangle. An index with
// no visible section returns before anything is recorded.
int PaintHeaderItem(QWidget* widget, QPainter* painter, int index, int state) {
    auto* header = qobject_cast<QHeaderView*>(widget);
    SkinState* s = FindSkinState(widget);
    if (!header || !s || index < 0)
        return 0;
    const QRect item = ItemRect(header, index);
    if (item.isEmpty())
        return 0;
    if (painter) {
        DrawHeaderItem(*painter, header, index, state, item, s->surface->height());
    } else {
        if (s->itemStates.size() <= index)
            s->itemStates.resize(index + 1);
        s->itemStates[index] = state;
        s->surface->update(item);
    }
    return 0;
}

int HeaderItemAt(const QWidget* widget, int x) {
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    if (!header)
        return -1;
    for (int i = 0; i < header->count(); ++i) {
        const QRect item = ItemRect(header, i);
        // The right bound left + width is inclusive, so at the boundary between two touching
        // sections the lower index wins.
        if (!item.isEmpty() && item.left() <= x && x <= item.left() + item.width())
            return i;
    }
    return -1;
}

QSize GetBorderSize(const QWidget* widget) {
    if (const auto* frame = qobject_cast<const QFrame*>(widget)) {
        // The contents rectangle of a scroll area holds its scroll bars, so they are left out.
        const QRect contents = frame->contentsRect();
        // Half the difference is taken. For example, a width of 200 with contents 196 wide gives
        // 2, and a difference of 3 gives Nearest(1.5) = 2.
        return QSize(Nearest((frame->width() - contents.width()) / 2.0),
                     Nearest((frame->height() - contents.height()) / 2.0));
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        if (!edit->hasFrame())
            return QSize(0, 0);
        const int border = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        return QSize(border, border);
    }
    return QSize(0, 0);
}

bool HasClientEdge(const QWidget* widget) {
    // Only a sunken frame with a visible width counts as a client edge.
    if (const auto* frame = qobject_cast<const QFrame*>(widget))
        return frame->frameShape() != QFrame::NoFrame && frame->frameShadow() == QFrame::Sunken &&
               frame->frameWidth() > 0;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->hasFrame();
    return false;
}

int DrawClientEdge(QPainter& painter, const QWidget* widget, bool hot) {
    if (!widget || !HasClientEdge(widget))
        return 0;
    const int w = widget->width(), h = widget->height();
    // hot swaps the two colours between the outer and inner rings.
    FrameArea(painter, 0, 0, w, h, hot ? SkinEdgeLight : SkinOutline);
    FrameArea(painter, 1, 1, w - 2, h - 2, hot ? SkinOutline : SkinEdgeLight);
    return 1;
}

float ProgressFraction(const QWidget* widget) {
    const auto* bar = qobject_cast<const QProgressBar*>(widget);
    // Equal limits answer 0. A value below the minimum gives a negative fraction, and the fill
    // then draws nothing because its size is negative.
    if (!bar || bar->maximum() == bar->minimum())
        return 0.0f;
    return static_cast<float>(bar->value() - bar->minimum()) / static_cast<float>(bar->maximum() - bar->minimum());
}

bool HeaderSkinEvent(QWidget* widget, SkinState& state, QEvent* event) {
    auto* header = qobject_cast<QHeaderView*>(widget);
    if (!header)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        PaintHeader(header, state);
        return true;
    case QEvent::Enter:
    case QEvent::MouseMove: {
        state.mouseFlag = 1;
        const int hit = HeaderItemAt(header, EventPosition(event).x());
        const int old = state.hmIndex;
        const int pressed = state.hdIndex;
        // Work is done only when the pointer crosses into another section, or off all sections
        // (-1, which PaintHeaderItem ignores). For example, moving from hot section 2 to 3 with no
        // button held paints 2 normal and 3 hot.
        if (hit != old) {
            if (old >= 0 && old != pressed)
                PaintHeaderItem(header, nullptr, old, SkinNormal);
            // While the button is held hmIndex is not updated, and only the pressed section lights
            // up again, as pressed, when the pointer returns to it.
            if (IsLeftButtonHeld(event)) {
                if (hit == pressed)
                    PaintHeaderItem(header, nullptr, hit, SkinPressed);
            } else {
                state.hmIndex = hit;
                PaintHeaderItem(header, nullptr, hit, SkinHot);
            }
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (IsLeftButtonEvent(event) && header->count() > 0) {
            state.hdIndex = HeaderItemAt(header, EventPosition(event).x());
            if (state.hdIndex >= 0)
                PaintHeaderItem(header, nullptr, state.hdIndex, SkinPressed);
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (IsLeftButtonEvent(event)) {
            const int pressed = state.hdIndex;
            // hdIndex is cleared before the repaint, so later moves no longer treat the section as
            // pressed.
            state.hdIndex = -1;
            if (pressed >= 0) {
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                PaintHeaderItem(header, nullptr, pressed,
                                IsWidgetUnderCursor(state.surface, global) ? SkinNormal : SkinHot);
            }
        }
        return false;
    case QEvent::Leave: {
        const int old = state.hmIndex;
        state.mouseFlag = 0;
        // Leaving clears both the pressed and hot indices so that the next entry starts fresh.
        state.hdIndex = -1;
        state.hmIndex = -1;
        if (old >= 0)
            PaintHeaderItem(header, nullptr, old, SkinNormal);
        return false;
    }
    default:
        return false;
    }
}

bool ProgressSkinEvent(QWidget* bar, SkinState&, QEvent* event) {
    if (event->type() != QEvent::Paint)
        return false;
    const int w = bar->width(), h = bar->height();
    QImage canvas = CreateMemoryCanvas(w, h);
    if (canvas.isNull())
        return true;
    {
        // A one-pixel outline around a white field; the field is the bar's client area.
        QPainter p(&canvas);
        FillArea(p, 0, 0, w, h, SkinOutline);
        FillArea(p, 1, 1, w - 2, h - 2, qRgb(255, 255, 255));
        const int cw = w - 2, ch = h - 2;
        const float f = ProgressFraction(bar);
        if (f != 0.0f) {
            const auto* progress = static_cast<const QProgressBar*>(bar);
            if (progress->orientation() == Qt::Vertical)
                FillArea(p, 1, 1 + Nearest(ch - ch * double(f)), cw, Nearest(ch * double(f)), SkinBarColour);
            else
                FillArea(p, 1, 1, Nearest(cw * double(f)), ch, SkinBarColour);
        }
    }
    QPainter painter(bar);
    painter.drawImage(0, 0, canvas);
    return true;
}

bool FrameSkinEvent(QWidget* widget, SkinState& state, QEvent* event) {
    if (event->type() != QEvent::Paint)
        return false;
    // A list that is a window is a drop-down popup. A list inside a window gets no client-edge
    // drawing, only the list outline.
    const bool dropList = state.family == SkinFamily::List && widget->isWindow();
    const bool dataList = state.family == SkinFamily::List && !dropList;
    const bool edge = !dataList && HasClientEdge(widget);
    const bool gridBorder = state.family == SkinFamily::BorderedGrid &&
                            static_cast<const QFrame*>(widget)->frameShape() != QFrame::NoFrame;
    if (!edge && state.family != SkinFamily::List && !gridBorder)
        return false;
    PaintWidgetFirst(widget, event);
    QPainter p(widget);
    // The client edge is drawn first, so a list's white ring then replaces the innermost of its
    // background rings.
    if (edge)
        DrawClientEdgeOutline(p, widget);
    if (state.family == SkinFamily::List)
        DrawListOutline(p, widget, true);
    else if (gridBorder)
        DrawListOutline(p, widget, false);
    return true;
}

} // namespace qv
