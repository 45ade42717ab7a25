#pragma once
// The run's desktop: an X server of its own (Xvfb, 1366 × 768 × 24, a free display number,
// a cookie of its own in an authority file, as xvfb-run makes it for the end-to-end tests)
// managed by openbox. Starting it points DISPLAY and XAUTHORITY of this process at it.
#include <QProcess>
#include <QString>

namespace qv::monkey {

class Desktop {
public:
    ~Desktop();

    // Starts the server and the window manager; their output goes to files in `folder`.
    // "" or what went wrong.
    QString Start(const QString& folder);
    // Ends the window manager and the server.
    void Stop();

    QString Display() const { return m_display; }
    QString AuthorityFile() const { return m_auth; }
    qint64 ServerPid() const { return m_server.processId(); }
    qint64 WindowManagerPid() const { return m_wm.processId(); }
    bool Alive() const;

private:
    QString startServer(const QString& folder, int number);

    QProcess m_server;
    QProcess m_wm;
    QString m_display;
    QString m_auth;
};

} // namespace qv::monkey
