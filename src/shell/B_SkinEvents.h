#pragma once
// Small helpers the skin engine's event handlers share.
#include <QPoint>

class QEvent;
class QObject;
class QWidget;

namespace qv {

// Whether `widget` itself (not a child or another window) is under the global position.
bool IsWidgetUnderCursor(const QWidget* widget, QPoint globalPos);

// A press, double click or release of the left button.
bool IsLeftButtonEvent(const QEvent* event);
// Whether the left button is held during a pointer move or entry.
bool IsLeftButtonHeld(const QEvent* event);
// The pointer position of a move, press, release or entry, in the receiver's coordinates.
QPoint EventPosition(const QEvent* event);

// Lets the widget paint itself first, so that the engine can draw over its picture.
// REQUIRES: `event` is the paint event being delivered to `surface`.
void PaintWidgetFirst(QObject* surface, QEvent* event);

} // namespace qv
