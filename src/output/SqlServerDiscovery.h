#pragma once
// Finding SQL Server instances on the network by the server browser protocol: one UDP
// datagram (CLNT_BCAST_EX, byte 0x02) to port 1434, answers collected for a while, each
// answer's instances named "server" (the default instance) or "server\instance".
// The address the datagram goes to is Config key SQLServerBrowseAddress ("host" or
// "host:port"; default the broadcast address 255.255.255.255:1434).
#include <QString>
#include <QStringList>

namespace qv {

inline constexpr const char16_t* BrowseAddressConfigKey = u"SQLServerBrowseAddress";

// The instance names of one browser answer (SVR_RESP: 0x05, a 16-bit little-endian
// length, then "ServerName;A;InstanceName;B;...;;" records), in the order given.
QStringList ParseBrowserAnswer(const QByteArray& datagram);

// Sends the request to Address ("host[:port]") and collects the names of every answer that
// comes within WaitMs milliseconds, in the order they come, each name once. False with
// Error set when the request could not be sent.
bool DiscoverSqlServers(const QString& Address, int WaitMs, QStringList& Names, QString& Error);

// The configured browse address.
QString SqlServerBrowseAddress();

} // namespace qv
