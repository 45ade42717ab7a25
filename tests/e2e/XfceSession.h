#pragma once
// A desktop's session manager nobody here wrote: Xfce's xfce4-session, on the test's X server,
// with a D-Bus session bus of its own (its settings come from xfconfd, its logout from
// xfce4-session-logout, as from the panel's 注销). It lets in only clients that show the cookie
// it filed in the user's ICE authority file, as every desktop's manager does.
//
// Its session is the user's home given at the start: no program of the machine's own
// autostart list is started, no agent, and its one client writes the SESSION_MANAGER that
// every program started in the session gets.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace qv::e2e {

class XfceSession {
public:
    XfceSession() = default;
    // Ends xfce4-session, if the logout did not, and the session's bus.
    ~XfceSession();
    XfceSession(const XfceSession&) = delete;
    XfceSession& operator=(const XfceSession&) = delete;

    // Starts the bus and xfce4-session for the user of `user` (its HOME is the session's home)
    // and waits until the session runs; "" or what went wrong.
    QString Start(const QProcessEnvironment& user);

    // The environment of a program the user starts in the session: `user` with the session
    // manager's address and the session's bus.
    QProcessEnvironment ForPrograms(QProcessEnvironment user) const;
    // The ICE authority file the manager filed its cookies in.
    QString IceAuthority() const;

    // Whether the process `pid` is one of the session's clients (asked over D-Bus).
    bool HasClient(qint64 pid);
    // The logout as the panel asks for it, without Xfce's own dialog; false when it was not
    // asked for.
    bool Logout();
    // Whether xfce4-session has ended, waiting up to `ms` for it.
    bool Ended(int ms);

private:
    QTemporaryDir m_folder;
    QProcessEnvironment m_environment;
    QProcess m_bus;
    QProcess m_manager;
    QString m_busAddress;
    QByteArray m_address;
};

} // namespace qv::e2e
