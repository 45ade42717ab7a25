#pragma once
// What the shell needs of the rest of the program, supplied by app/ at start-up so the
// shell stays free of the host's and tools' headers.
#include <QString>
#include <QWidget>
#include <functional>

namespace qv {

// The main window while it lives.
inline QWidget* ShellMainForm = nullptr;
// Reads and sets the chosen drawing-host version (CDRVersionName).
inline std::function<QString()> ShellVersionName;
inline std::function<void(const QString&)> ShellSetVersionName;
// Runs after the main window has gone: ends the program.
inline std::function<void()> ShellLeaveHook;

} // namespace qv
