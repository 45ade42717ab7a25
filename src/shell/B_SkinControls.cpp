/*
 * Skins combo boxes, check boxes and option buttons by drawing over what each control paints for
 * itself. ComboSkinEvent and CheckOptionSkinEvent turn pointer, key and focus events into a state
 * (normal, hot or pressed), record it in the control's SkinState::oldState through
 * PaintComboButton or RecordGlyphState, and ask for a repaint. The paint branch of each handler
 * then draws from oldState alone. Every other event returns false so the control still handles it;
 * paint returns true because the handler has already run or replaced the control's own painting.
 */
#include "shell/B_SkinControls.h"

#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinDraw.h"
#include "shell/B_SkinEvents.h"
#include "shell/B_SkinState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

namespace qv {

namespace {

// No style option is passed, so the style answers from the widget alone.
int Metric(const QWidget* w, QStyle::PixelMetric metric) {
    return w->style()->pixelMetric(metric, nullptr, w);
}

// Check of a check box or option button: 0 clear, 1 checked, 2 indeterminate.
int CheckOf(const QWidget* control) {
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
        }
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(control))
        return option->isChecked() ? 1 : 0;
    // A control of neither type counts as clear, so no check glyph is drawn for it.
    return 0;
}

bool IsEditableCombo(const QWidget* combo) {
    const auto* box = qobject_cast<const QComboBox*>(combo);
    return box && box->isEditable();
}

// The pointer over the part of a combo box that turns its button hot: the button strip of
// an editable combo box, the whole of any other.
bool InComboHotArea(const QWidget* combo, QPoint pos) {
    // For a non-editable combo box the whole control is the hot area.
    if (!IsEditableCombo(combo))
        return true;
    const int w = combo->width(), h = combo->height();
    const int strip = Metric(combo, QStyle::PM_ScrollBarExtent);
    // The bounds are inclusive. For example, width 120 with a 17-pixel strip makes x from 101 to
    // 118 hot, and y from 2 to h - 2.
    return pos.x() >= w - strip - 2 && pos.x() <= w - 2 && pos.y() >= 2 && pos.y() <= h - 2;
}

// The strip is bw wide and h - 2 tall and is drawn at (w - bw - 1, 1), inside the one-pixel frame.
// The normal state is only the arrow on white. Hot and pressed stretch a 4x18 cell of
// ComboButtonFaces (column 0 or 4) under it, with borders 2, 1, 1, 1.
void DrawComboStrip(QWidget* combo, QPainter& painter, int state) {
    const int w = combo->width(), h = combo->height();
    const int bw = Metric(combo, QStyle::PM_ScrollBarExtent) + 1;
    QImage canvas = CreateMemoryCanvas(bw, h - 2);
    if (canvas.isNull())
        return;
    // RGB32 canvases start with undefined pixels, so the fill is needed before any partial
    // drawing.
    canvas.fill(qRgb(255, 255, 255));
    {
        QPainter p(&canvas);
        if (state == SkinHot || state == SkinPressed)
            DrawNineGrid(p, 0, 0, bw, h - 2, ComboButtonFaces, state == SkinHot ? 0 : 4, 0, 4, 18, 2, 1, 1, 1);
        // The arrow is 7x4 and is taken from column 8, row 0 when enabled or row 4 when disabled.
        // With bw = 18, x = 11 and its left is Nearest(5.5) = 6, because the half rounds to even.
        const int x = bw - 7;
        BlitTransparent(p, Nearest(x - x / 2.0), Nearest((h - 6) / 2.0), 7, 4, ComboButtonFaces, 8,
                        combo->isEnabled() ? 0 : 4, SkinKeyColour);
    }
    painter.drawImage(w - bw - 1, 1, canvas);
}

// Draws nothing itself. It answers 0 when the control has no skin state, or when the state is
// unchanged and not forced. Otherwise it records the state and update() schedules the paint that
// draws it.
int RecordGlyphState(QWidget* control, int state, bool force) {
    SkinState* s = FindSkinState(control);
    if (!s || (state == s->oldState && !force))
        return 0;
    s->oldState = state;
    control->update();
    return 1;
}

// Both branches end in RecordGlyphState; the split only chooses by type.
int PaintGlyph(QWidget* control, int state, bool force) {
    return qobject_cast<QRadioButton*>(control) ? PaintOptionButton(control, state, force)
                                                : PaintCheckBox(control, state, force);
}

} // namespace

bool IsComboDroppedDown(const QWidget* combo) {
    // The list lives in a popup window that the combo box owns.
    for (const QObject* child : combo->children()) {
        if (child->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(child);
            if (w->isWindow() && w->isVisible())
                return true;
        }
    }
    return false;
}

void PaintComboButton(QWidget* combo, QPainter* painter, int& state, bool force) {
    SkinState* s = FindSkinState(combo);
    if (!s)
        return;
    // While the list is open every hover state becomes pressed, in the caller's variable too, so
    // the button stays pressed until the popup closes.
    if (IsComboDroppedDown(combo))
        state = SkinPressed;
    if (state == s->oldState && !force)
        return;
    s->oldState = state;
    // A painter is present only inside a paint event. Otherwise update() brings a paint event
    // whose handler calls this again with force set, drawing the recorded state.
    if (painter)
        DrawComboStrip(combo, *painter, state);
    else
        combo->update();
}

int PaintCheckBox(QWidget* checkBox, int state, bool force) {
    return RecordGlyphState(checkBox, state, force);
}

int PaintOptionButton(QWidget* optionButton, int state, bool force) {
    return RecordGlyphState(optionButton, state, force);
}

// Paints an opaque indicator-sized canvas at the left edge, vertically centred, over the control's
// own indicator. For example, height 24 and indicator 13 put it at y = Nearest(5.5) = 6.
void DrawCheckBoxGlyph(QWidget* checkBox, QPainter& painter) {
    const SkinState* s = FindSkinState(checkBox);
    if (!s)
        return;
    const int cx = Metric(checkBox, QStyle::PM_IndicatorWidth);
    const int cy = Metric(checkBox, QStyle::PM_IndicatorHeight);
    QImage canvas = CreateMemoryCanvas(cx, cy);
    if (canvas.isNull())
        return;
    canvas.fill(qRgb(255, 255, 255));
    const int check = CheckOf(checkBox);
    const bool enabled = checkBox->isEnabled();
    {
        QPainter p(&canvas);
        if (enabled) {
            // The pressed outline colour is used only in the pressed state. Hot and pressed
            // stretch a 10x4 piece of OptionFrames, from row 17 or 30, over the whole inside.
            FrameArea(p, 0, 0, cx, cy, s->oldState == SkinPressed ? SkinOutlinePressed : SkinOutline);
            // The middle of the hot or pressed circle fills the box.
            if (s->oldState == SkinHot)
                DrawNineGrid(p, 1, 1, cx - 2, cy - 2, OptionFrames, 1, 17, 10, 4, 0, 0, 0, 0);
            else if (s->oldState == SkinPressed)
                DrawNineGrid(p, 1, 1, cx - 2, cy - 2, OptionFrames, 1, 30, 10, 4, 0, 0, 0, 0);
        } else {
            FrameArea(p, 0, 0, cx, cy, SkinOutlineDisabled);
        }
        // A check is a 9x8 glyph from column 0, or 9 when disabled, of row 0. An indeterminate
        // mark is a 7x7 glyph from column 1 or 10 of row 9. With a 13x13 indicator the check lands
        // at (2, Nearest(2.5) = 2).
        if (check == 1)
            BlitTransparent(p, Nearest((cx - 9) / 2.0), Nearest((cy - 8) / 2.0), 9, 8, CheckGlyphs, enabled ? 0 : 9,
                            0, SkinKeyColour);
        else if (check == 2)
            BlitTransparent(p, Nearest((cx - 7) / 2.0), Nearest((cy - 7) / 2.0), 7, 7, CheckGlyphs,
                            enabled ? 1 : 10, 9, SkinKeyColour);
    }
    painter.drawImage(0, Nearest((checkBox->height() - cy) / 2.0), canvas);
}

void DrawOptionButtonGlyph(QWidget* optionButton, QPainter& painter) {
    const SkinState* s = FindSkinState(optionButton);
    if (!s)
        return;
    const int cx = Metric(optionButton, QStyle::PM_ExclusiveIndicatorWidth);
    const int cy = Metric(optionButton, QStyle::PM_ExclusiveIndicatorHeight);
    const bool enabled = optionButton->isEnabled();
    // d is the vertical offset that centres the circle, and the dot below is drawn relative to it.
    const int d = Nearest((optionButton->height() - cy) / 2.0);
    // Each state has a 13-pixel row of OptionFrames: normal, hot and pressed are rows 0 to 2,
    // clamped, and disabled is row 3 (sy 39).
    const int k = enabled ? qBound(0, s->oldState, 2) : 3;
    // The key colour lets the control's own picture show around the circle. The 13x13 cell is
    // stretched to the indicator size while its 5-pixel corners are kept.
    DrawNineGrid(painter, 0, d, cx, cy, OptionFrames, 0, 13 * k, 13, 13, 5, 5, 5, 5, SkinKeyColour);
    if (CheckOf(optionButton) == 1)
        BlitTransparent(painter, Nearest((cx - 5) / 2.0), Nearest(d + (cy - 5) / 2.0), 5, 5, CheckGlyphs,
                        enabled ? 2 : 11, 18, SkinKeyColour);
}

bool ComboSkinEvent(QWidget* combo, SkinState& state, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        const QRgb outline = combo->isEnabled() ? SkinOutline : SkinOutlineDisabled;
        const int w = combo->width(), h = combo->height();
        // Only a copy is passed, so a dropped-down list changes the drawn state and oldState but
        // not this local.
        int current = state.oldState;
        if (IsEditableCombo(combo)) {
            // The edit field paints itself inside; the rest of the control is the skin's.
            QPainter p(combo);
            // For an editable combo box the control's own paint is skipped. The skin fills and
            // frames the whole control, and the edit field is a separate child widget that paints
            // itself.
            FillArea(p, 0, 0, w, h, qRgb(255, 255, 255));
            FrameArea(p, 0, 0, w, h, outline);
            PaintComboButton(combo, &p, current, true);
        } else {
            PaintWidgetFirst(combo, event);
            QPainter p(combo);
            FrameArea(p, 0, 0, w, h, outline);
            // The white ring covers the inner pixel of the control's own border.
            FrameArea(p, 1, 1, w - 2, h - 2, qRgb(255, 255, 255));
            PaintComboButton(combo, &p, current, true);
        }
        return true;
    }
    case QEvent::Enter:
    case QEvent::MouseMove: {
        state.mouseFlag = 1;
        const bool hot = InComboHotArea(combo, EventPosition(event));
        // Outside the hot area the button turns normal even while the pointer is over the edit
        // field of an editable combo box.
        int next = hot ? (IsLeftButtonHeld(event) ? SkinPressed : SkinHot) : SkinNormal;
        PaintComboButton(combo, nullptr, next, false);
        return false;
    }
    case QEvent::MouseButtonPress:
        if (IsLeftButtonEvent(event) && InComboHotArea(combo, EventPosition(event))) {
            int next = SkinPressed;
            PaintComboButton(combo, nullptr, next, false);
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (IsLeftButtonEvent(event)) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // widgetAt returns the deepest child, so a release over the edit field of an editable
            // combo box reads as not under the cursor and gives normal.
            int next = IsWidgetUnderCursor(combo, global) ? SkinHot : SkinNormal;
            PaintComboButton(combo, nullptr, next, false);
        }
        return false;
    case QEvent::Leave: {
        state.mouseFlag = 0;
        int next = SkinNormal;
        PaintComboButton(combo, nullptr, next, false);
        return false;
    }
    case QEvent::Move:
    case QEvent::Resize: {
        int next = SkinNormal;
        // This is not forced, so nothing happens when the button is already normal.
        PaintComboButton(combo, nullptr, next, false);
        return false;
    }
    default:
        return false;
    }
}

bool CheckOptionSkinEvent(QWidget* control, SkinState& state, QEvent* event) {
    const bool option = state.family == SkinFamily::OptionButton;
    switch (event->type()) {
    case QEvent::Paint: {
        PaintWidgetFirst(control, event);
        QPainter p(control);
        if (option)
            DrawOptionButtonGlyph(control, p);
        else
            DrawCheckBoxGlyph(control, p);
        return true;
    }
    case QEvent::Enter:
    case QEvent::MouseMove:
        state.mouseFlag = 1;
        // This is forced, so every move asks for a repaint even when the state is unchanged.
        PaintGlyph(control, IsLeftButtonHeld(event) ? SkinPressed : SkinHot, true);
        return false;
    case QEvent::MouseButtonPress:
        if (IsLeftButtonEvent(event))
            PaintGlyph(control, SkinPressed, false);
        return false;
    case QEvent::MouseButtonRelease:
        if (IsLeftButtonEvent(event))
            PaintGlyph(control, SkinNormal, false);
        return false;
    case QEvent::Leave:
        state.mouseFlag = 0;
        PaintGlyph(control, SkinNormal, false);
        return false;
    case QEvent::KeyPress:
        // Auto-repeated presses record pressed again, which is unchanged and so asks for no
        // repaint.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
            PaintGlyph(control, SkinPressed, false);
        return false;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            PaintGlyph(control, SkinNormal, false);
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Only option buttons repaint on focus changes; for check boxes the focus leaves the
        // recorded state alone.
        if (option)
            PaintGlyph(control, SkinNormal, true);
        return false;
    default:
        return false;
    }
}

} // namespace qv
