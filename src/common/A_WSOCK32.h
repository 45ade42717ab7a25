#pragma once
// Host-name lookup. No command calls it yet; it stands ready. The system's resolver is
// used as it is configured: names from the hosts file resolve without any traffic.
#include <QString>

namespace qv {

// The first IPv4 address of `HostName` (blanks around it removed) as dotted decimal text,
// or of this machine when it is ""; "" when the name does not resolve to an IPv4 address.
// Blocks until the resolver answers.
QString GetHostIPAddress(const QString& HostName);

} // namespace qv
