#include "shell/B_SkinButton.h"

#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinDraw.h"
#include "shell/B_SkinEvents.h"
#include "shell/B_SkinState.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace qv {

namespace {

QString ButtonCaption(const QWidget* button) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(button))
        return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(button))
        return g->title();
    return {};
}

void MakeFaces(QWidget* button, SkinState& state) {
    for (QImage& face : state.faces)
        face = CreateMemoryCanvas(button->width(), button->height());
    RenderButtonStates(button);
}

// The platform would repaint the whole button now.
void AskFullPaint(QWidget* button, SkinState& state) {
    state.needsFullPaint = true;
    button->update();
}

void Press(QWidget* button, SkinState& state) {
    StopFadeTimer(button);
    state.oldState = SkinPressed;
    state.alphaLevel = 255;
    PaintButtonFace(button, nullptr);
    state.alphaLevel = 0;
}

void Release(QWidget* button, SkinState& state, int fadeFrom) {
    state.mouseFlag = 0;
    state.oldState = SkinNormal;
    state.alphaLevel = fadeFrom;
    StartFadeTimer(button);
}

void PointerIn(QWidget* button, SkinState& state) {
    state.mouseFlag = 1;
    state.oldState = SkinHot;
    state.alphaLevel = 0;
    StartFadeTimer(button);
}

} // namespace

QRegion RoundedButtonRegion(int width, int height) {
    QRegion region(0, 0, width, height);
    if (width < 2 || height < 2)
        return region;
    region -= QRegion(0, 0, 1, 1);
    region -= QRegion(width - 1, 0, 1, 1);
    region -= QRegion(0, height - 1, 1, 1);
    region -= QRegion(width - 1, height - 1, 1, 1);
    return region;
}

void AttachButtonSkin(QWidget* button, SkinState& state) {
    // A plain push button gets the engine's face; a checkable one (the push-like check box)
    // and a group box keep their own painting, as owner-drawing would hide their state.
    const auto* push = qobject_cast<const QPushButton*>(button);
    state.ownerDrawn = push && !push->isCheckable();
    MakeFaces(button, state);
    state.mouseFlag = 0;
    state.alphaLevel = 0;
    state.oldState = button->isEnabled() ? SkinNormal : SkinDisabled;
    state.fadeTimer = std::make_unique<QTimer>();
    state.fadeTimer->setInterval(FadeIntervalMs);
    QObject::connect(state.fadeTimer.get(), &QTimer::timeout, button, [button] { FadeStep(button); });
    state.oldMask = button->mask();
    button->setMask(RoundedButtonRegion(button->width(), button->height()));
    AskFullPaint(button, state);
}

void DetachButtonSkin(QWidget* button, SkinState& state) {
    StopFadeTimer(button);
    state.fadeTimer.reset();
    for (QImage& face : state.faces)
        face = QImage();
    state.screen = QImage();
    if (state.oldMask.isEmpty())
        button->clearMask();
    else
        button->setMask(state.oldMask);
}

void RenderButtonStates(QWidget* button) {
    SkinState* state = FindSkinState(button);
    if (!state)
        return;
    const int w = button->width(), h = button->height();
    state->faceCaption = ButtonCaption(button);
    for (int i = 0; i < 4; ++i) {
        QImage& face = state->faces[i];
        if (face.isNull())
            continue;
        QPainter p(&face);
        p.setFont(button->font());
        DrawNineGrid(p, 0, 0, w, h, ButtonFaces, 0, 21 * i, 7, 21, 3, 3, 3, 3);
        p.setPen(QColor::fromRgb(i == SkinDisabled ? SkinCaptionDisabled : qRgb(0, 0, 0)));
        DrawTextInArea(p, state->faceCaption, 2, 2, w - 4, h - 4,
                       Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, true);
        if (button->hasFocus())
            DrawFocusArea(p, button, 2, 2, w - 4, h - 4);
    }
}

void PaintButtonFace(QWidget* button, QPainter* painter) {
    SkinState* state = FindSkinState(button);
    if (!state)
        return;
    if (!button->isEnabled())
        state->oldState = SkinDisabled;
    if (!state->ownerDrawn)
        return;
    const QImage& face = state->faces[state->oldState];
    if (face.isNull())
        return;
    if (state->screen.size() != face.size())
        state->screen = face.copy();
    {
        // Constant opacity over the previous result: successive blends accumulate.
        QPainter blend(&state->screen);
        blend.setOpacity(state->alphaLevel / 255.0);
        blend.drawImage(0, 0, face);
    }
    if (painter)
        painter->drawImage(0, 0, state->screen);
    else
        button->update();
}

int StartFadeTimer(QWidget* button) {
    SkinState* state = FindSkinState(button);
    if (!state || !state->fadeTimer || state->fadeTimer->isActive())
        return 0;
    state->fadeTimer->start();
    return state->fadeTimer->timerId();
}

int StopFadeTimer(QWidget* button) {
    SkinState* state = FindSkinState(button);
    if (!state || !state->fadeTimer || !state->fadeTimer->isActive())
        return 0;
    state->fadeTimer->stop();
    return 1;
}

void FadeStep(QWidget* button) {
    SkinState* state = FindSkinState(button);
    if (!state)
        return;
    int opacity = state->alphaLevel;
    PaintButtonFace(button, nullptr);
    opacity += 3;
    if (opacity > 255) {
        StopFadeTimer(button);
        opacity = 0;
    }
    state->alphaLevel = opacity;
}

bool ButtonSkinEvent(QWidget* button, SkinState& state, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        if (!state.ownerDrawn)
            return false;
        // A caption changed since the pictures were drawn would otherwise stay stale until
        // the next resize or focus change.
        if (state.faceCaption != ButtonCaption(button)) {
            RenderButtonStates(button);
            state.needsFullPaint = true;
        }
        QPainter painter(button);
        if (state.needsFullPaint) {
            state.needsFullPaint = false;
            StopFadeTimer(button);
            state.alphaLevel = 255;
            PaintButtonFace(button, &painter);
        } else {
            if (state.screen.isNull())
                PaintButtonFace(button, &painter);
            else
                painter.drawImage(0, 0, state.screen);
        }
        return true;
    }
    case QEvent::Resize:
        MakeFaces(button, state);
        button->setMask(RoundedButtonRegion(button->width(), button->height()));
        AskFullPaint(button, state);
        return false;
    case QEvent::Enter:
        if (state.mouseFlag == 0)
            PointerIn(button, state);
        return false;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (state.mouseFlag == 0) {
            PointerIn(button, state);
        } else if (!IsWidgetUnderCursor(button, mouse->globalPosition().toPoint())) {
            // The pointer is outside while the button holds the mouse: show the state at once.
            StopFadeTimer(button);
            state.alphaLevel = 255;
            PaintButtonFace(button, nullptr);
        }
        return false;
    }
    case QEvent::Leave:
        state.mouseFlag = 0;
        state.oldState = SkinHot;
        state.alphaLevel = 140;
        PaintButtonFace(button, nullptr);
        state.oldState = SkinNormal;
        state.alphaLevel = 0;
        StartFadeTimer(button);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (IsLeftButtonEvent(event))
            Press(button, state);
        return false;
    case QEvent::MouseButtonRelease:
        if (IsLeftButtonEvent(event))
            Release(button, state, 60);
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
            Press(button, state);
        return false;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports a held key as release and press pairs; only the real release counts.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            Release(button, state, 0);
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        RenderButtonStates(button);
        state.alphaLevel = 0;
        StartFadeTimer(button);
        return false;
    case QEvent::EnabledChange:
        state.oldState = button->isEnabled() ? SkinNormal : SkinDisabled;
        PaintButtonFace(button, nullptr);
        AskFullPaint(button, state);
        return false;
    default:
        return false;
    }
}

} // namespace qv
