#pragma once
// Who holds a loopback TCP port, from the kernel's socket tables (/proc/net/tcp and
// /proc/net/tcp6): each entry names the account that owns the socket, and a connection's
// server end is owned by the account of the listening socket it came from. Any local
// account may listen on a free port; these tell a server of the user's from another's.
#include <QtGlobal>

namespace qv::imaging {

// The port has a listening socket, and every listening socket on it (any address, IPv4 or
// IPv6) belongs to the account this process runs as.
bool ListenedOnlyByUser(quint16 Port);
// Some account listens on the port.
bool Listened(quint16 Port);
// Whether the server end of this process's loopback connection from local port `From` to
// `Port` belongs to the account this process runs as (false when it is not listed).
bool ServerEndIsTheUsers(quint16 From, quint16 Port);

} // namespace qv::imaging
