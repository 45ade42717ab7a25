#pragma once
// Local sockets of the user's own. A socket file in a folder every account can write (/tmp)
// may be another account's, put there before the user's program came, and a program of that
// account then takes whatever is sent to it. The program talks only to a socket that is the
// user's: the file owned by the user (in a sticky folder no other account can replace it)
// and the process that listens running as the user.
#include <QByteArray>
#include <functional>
#include <sys/types.h>

namespace qv::platform {

// Whether the process at the other end of the connected local socket `fd` runs as the user
// this process runs as (SO_PEERCRED: for a connection this process made, the account that
// listened).
bool PeerIsTheUser(int fd);

// Who holds the socket file at `path`.
struct SocketHolder {
    enum Kind {
        // No file there, or a socket of the user's that nobody listens on any more.
        Nobody,
        // A socket of the user's that a process of the user's listens on.
        User,
        // A file of another account, or a listener that runs as another account.
        OtherAccount,
        // A file of the user's that is no socket.
        NotASocket,
    };
    Kind kind = Nobody;
    // The other account.
    uid_t account = 0;
    // The process that listens, for a socket of the user's.
    pid_t listener = 0;
};
// Looks at the file without following a link, and for a socket of the user's connects once
// to learn who listens (the connection is closed at once; a listener whose queue is full
// holds the call until it takes it).
SocketHolder WhoHoldsSocket(const QByteArray& path);
// The same for a socket file held open (`fd`, opened with O_PATH and without following a
// link): the held file is looked at, and connected to through /proc/self/fd/<fd>, so that the
// answer is about that file whatever its name leads to by now. `beforeClose` is given the
// connection to a listener of the user's before it is closed.
SocketHolder WhoHoldsHeldSocket(int fd, const std::function<void(int connection)>& beforeClose = {});

} // namespace qv::platform
