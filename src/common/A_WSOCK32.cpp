/*
 * Resolves a host name, or this machine's name when the text is blank, with a blocking QHostInfo
 * lookup and answers its first IPv4 address as text.
 */
#include "common/A_WSOCK32.h"

#include <QHostAddress>
#include <QHostInfo>

namespace qv {

QString GetHostIPAddress(const QString& HostName) {
    QString name = HostName.trimmed();
    if (name.isEmpty())
        name = QHostInfo::localHostName();
    if (name.isEmpty())
        return QString();
    const QHostInfo info = QHostInfo::fromName(name);
    for (const QHostAddress& address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    return QString();
}

} // namespace qv
