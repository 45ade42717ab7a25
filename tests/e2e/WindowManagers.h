#pragma once
// The window managers users have, started on the display DISPLAY names with a home of their
// own: openbox, fluxbox, xfwm4 (which keeps its settings in xfconfd, reached over a session
// bus: a bus of its own is started with it), or none at all.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

namespace qv::e2e {

class XDisplay;

enum class WindowManagerKind { None, Openbox, Fluxbox, Xfwm4 };

const char* NameOf(WindowManagerKind kind);
// How a test's name and its failures show it.
inline void PrintTo(WindowManagerKind kind, std::ostream* out) { *out << NameOf(kind); }

class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager() { Stop(); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts it and waits until it has taken the screen `x` shows (named its check window on
    // the root); "" or what went wrong. None starts nothing.
    QString Start(WindowManagerKind kind, XDisplay& x);
    // Ends it and its session bus.
    void Stop();

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_manager;
};

} // namespace qv::e2e
