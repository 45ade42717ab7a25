#pragma once
// A balloon from the program's notification-area icon, for the tool windows: the icon
// belongs to the shell, which the tools cannot reach, so the shell installs the way to
// its icon here while the icon exists. Without it (no shell, no icon) nothing is shown.
#include <QString>
#include <functional>

namespace qv {

// Shows a balloon with `title` and `text`; `kind` 1 information, 2 warning, 3 error.
using TrayBalloonHook = std::function<void(const QString& title, const QString& text, qint16 kind)>;

// Installed by the shell with its icon, and cleared (null) when the icon goes.
void SetTrayBalloonHook(TrayBalloonHook hook);
bool HasTrayBalloonHook();

// Hands the balloon to the installed hook; false, showing nothing, when none is installed.
bool ShowTrayBalloon(const QString& title, const QString& text, qint16 kind);

} // namespace qv
