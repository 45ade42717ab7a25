#pragma once
// A desktop's session manager as the end-to-end tests play it (XSMP, through libSM's manager
// side): it listens on a local socket, takes each client's registration and properties, and
// drives a logout as a desktop does — "save yourself" for a shutdown with the user allowed to
// be asked, the turn to ask given on request, and "die" once every client said it is done,
// unless one cancelled the logout (then "shutdown cancelled").
//
// It lets a client in as desktops' managers do (xsm, xfce4-session, GNOME's, KDE's): only with
// the MIT-MAGIC-COOKIE-1 made for the listener the client reached, one per listener and
// protocol, filed under the listener's network id in an ICE authority file of the test's own
// (iceAuthority(), for the ICEAUTHORITY of the programs in its session); no client is let in
// by its host alone.
//
// It works inside the test process's Qt event loop (Pause, WaitUntil), one message at a time.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// libICE's connection.
struct _IceConn;

namespace qv::e2e {

class SessionManager : public QObject {
public:
    // Where it listens: as libICE's managers do, on its socket file and on the abstract name
    // of the same path; or on its file only, the abstract name let go at once (free for any
    // account to take, as for a manager that listens on a file alone).
    enum Doors { FileAndAbstractName, FileOnly };
    explicit SessionManager(Doors doors = FileAndAbstractName);
    ~SessionManager() override;

    // False, with the reason in error(), when it could not listen.
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // The value of SESSION_MANAGER that leads to it.
    QByteArray address() const { return m_address; }
    // Its socket file.
    QByteArray socketFile() const { return m_socketFile; }
    // The ICE authority file its cookies are filed in (0600, in a folder of its own).
    QString iceAuthority() const;

    // What the manager has seen, in order: "register", "properties", "interact-request",
    // "interact-done", "interact-done-cancel", "save-done", "save-done-failed", "close".
    QStringList events() const { return m_events; }
    int clients() const;

    // The checkpoint a manager asks of every new client: a save without a shutdown, nobody
    // asked.
    void checkpoint();
    // The logout: "save yourself" for a shutdown, interaction of any kind allowed, to every
    // client. When all are done and none cancelled, "die" follows by itself; when one
    // cancelled, "shutdown cancelled".
    void logout();
    // Whether the last logout was cancelled by a client, and whether "die" was sent.
    bool cancelled() const { return m_cancelled; }
    bool diedSent() const { return m_dieSent; }

    struct Client;

private:
    void accept(int listener);
    void allDoneCheck();
    // A connection closed or broken: its client record and its notifier go, once libICE is
    // out of its processing.
    void drop(::_IceConn* ice);

    bool m_ok = false;
    QString m_error;
    QByteArray m_address;
    QByteArray m_socketFile;
    QStringList m_events;
    bool m_shutdown = false;
    bool m_cancelled = false;
    bool m_dieSent = false;
    struct Listening;
    std::unique_ptr<Listening> m_listening;
    QList<Client*> m_clients;

    friend struct ClientCallbacks;
};

} // namespace qv::e2e
