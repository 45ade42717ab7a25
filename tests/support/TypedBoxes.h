#pragma once
// A user at a number box, key by key: the window shown and active, a click at the box's
// right end (the caret after its text), Backspace or select-all, the keys, and the box
// left by Tab or by a click on another control. Real key and mouse events through Qt's
// delivery, so that the box's focus, its change signals and its window's handlers meet
// them as they meet a user's.
#include <QString>

class QLineEdit;
class QWidget;

namespace qv::test {

// What the user does in the box after clicking into it, in this order.
struct Typing {
    int backspaces = 0;     // Backspace pressed this many times
    bool selectAll = false; // Ctrl+A, so that the keys replace the whole text
    QString keys;           // then typed, one key a character (Chinese ones too)
};

// How the user is done with the box.
enum class Leave { Stay, Tab, Click };

// Shows `window` and waits until it is the active window; false when it never becomes so.
bool ShowActive(QWidget* window);

// Clicks into `box` at its right end and does what `typing` says.
// REQUIRES: the box's window is shown and active.
void TypeInto(QLineEdit* box, const Typing& typing);

// Leaves the box with the focus: Tab, or a left click on `clicked` (another control).
void LeaveBox(QLineEdit* box, Leave how, QWidget* clicked = nullptr);

// A left click in the middle of `target`, as the mouse gives it.
void ClickOn(QWidget* target);

} // namespace qv::test
