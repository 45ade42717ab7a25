#pragma once
// The desktop's session manager as the program reaches it: a socket file of the user's own,
// on which a process of the user's listens, checked before libICE sends its first byte; and
// nothing else a SESSION_MANAGER list could lead libICE to.
//
// Why not the list as it is: libICE's local transport ("local/host:path") connects first to
// the abstract socket name of the path, which has no owner and no permissions, so any account
// may bind it before the session manager does; and a name checked now may lead to another
// file when libICE connects (the manager ended, another account's listener made in its
// place). Another account's listener would take the connection's set-up and the
// registration, and could answer as the session manager.
//
// So the file is opened and held (O_PATH, without following a link), and the held file is
// checked: a socket, owned by the user, and its listener running as the user (one connection
// that sends nothing, SO_PEERCRED). libICE is then given that very file, /proc/<pid>/fd/<n> over
// the unix transport, which names no abstract socket: whatever happens to the name
// meanwhile, it connects to the file that was checked, or to nothing.
//
// libICE finds the manager's cookie by the network id it connected with, and the manager files
// its cookies under the ids of its listeners: so the ids of the held file's listener are given
// beside (listenerIds), for SessionManagerCookies to file its cookies under the held file's id.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace qv::platform {

class SessionManagerSocket {
public:
    // Looks at the local entries of a SESSION_MANAGER list in order and holds the first whose
    // socket file is the user's with a listener of the user's. An entry names its file as
    // libICE reads it: "local/host:@path" and "unix/host:@path" (the abstract name and its
    // file twin, as desktops list them) and "local/host:path", "unix/host:path" name `path`;
    // a bare name, /tmp/.ICE-unix/<name>. A relative path (whose file depends on the folder
    // the program runs in) is refused, and so is an entry of another transport.
    // The check connects at most once to each file of the user's, and closes that connection
    // once the user's listener has taken it and spoken (libICE's managers greet at once; one
    // that found the connection closed could die of SIGPIPE): it holds the calling thread
    // while a listener's queue is full, or while the user's listener says nothing.
    explicit SessionManagerSocket(const QByteArray& sessionManager);
    // Lets the held file go: libICE has connected by then, or failed to.
    ~SessionManagerSocket();
    SessionManagerSocket(const SessionManagerSocket&) = delete;
    SessionManagerSocket& operator=(const SessionManagerSocket&) = delete;

    // The list for SmcOpenConnection that leads only to the held file
    // ("unix/host:/proc/<pid>/fd/<n>", a name of this process's own); empty when no entry was
    // the user's. Valid while this object lives.
    QByteArray address() const { return m_address; }
    // The network ids under which the manager's listener of the held file is listed (and under
    // which a manager files that listener's cookies): the file's path on the unix and on the
    // local transport. Not the abstract name's: its listener is another, with cookies of its own.
    QByteArrayList listenerIds() const { return m_listenerIds; }
    // When none was taken: whether a file or its listener was another account's (the first
    // reason to say), and a text for the error output naming why not.
    bool otherAccount() const { return m_otherAccount; }
    QString refusal() const { return m_refusal; }

private:
    int m_held = -1;
    QByteArray m_address;
    QByteArrayList m_listenerIds;
    bool m_otherAccount = false;
    QString m_refusal;
};

} // namespace qv::platform
