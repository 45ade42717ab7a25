/*
 * Sends one server-browser request over UDP and gathers the instance names from the answers.
 * DiscoverSqlServers resolves the address and sends the single request byte. It then reads
 * datagrams until the wait runs out, passes each one to ParseBrowserAnswer and keeps each name
 * once. SqlServerBrowseAddress supplies the configured address that callers pass in.
 */
#include "output/SqlServerDiscovery.h"

#include "common/B_ADODB.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

using namespace Qt::Literals::StringLiterals;

namespace qv {

QStringList ParseBrowserAnswer(const QByteArray& datagram) {
    QStringList names;
    // A datagram too short to hold the length, or not starting with the answer byte, yields no
    // names.
    if (datagram.size() < 3 || static_cast<unsigned char>(datagram[0]) != 0x05)
        return names;
    const int length = static_cast<unsigned char>(datagram[1]) | (static_cast<unsigned char>(datagram[2]) << 8);
    // If the stated length is larger than the datagram, mid clamps it to the bytes that are there.
    const QString text = QString::fromLocal8Bit(datagram.mid(3, length));
    // Records end with ";;"; inside a record keys and values alternate, split by ";".
    for (const QString& record : text.split(u";;"_s, Qt::SkipEmptyParts)) {
        const QStringList parts = record.split(u';');
        QString server, instance;
        for (int i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i].compare(u"ServerName", Qt::CaseInsensitive) == 0)
                server = parts[i + 1];
            else if (parts[i].compare(u"InstanceName", Qt::CaseInsensitive) == 0)
                instance = parts[i + 1];
        }
        if (server.isEmpty())
            continue;
        // Example: ServerName;DB1;InstanceName;SQLEXPRESS gives DB1\SQLEXPRESS, and an instance
        // named MSSQLSERVER gives plain DB1; a record without a server name was dropped just
        // above.
        names << (instance.isEmpty() || instance.compare(u"MSSQLSERVER", Qt::CaseInsensitive) == 0
                      ? server
                      : server + u'\\' + instance);
    }
    return names;
}

QString SqlServerBrowseAddress() {
    const QString v = GetConfigValue(QString::fromUtf16(BrowseAddressConfigKey)).trimmed();
    return v.isEmpty() ? u"255.255.255.255"_s : v;
}

bool DiscoverSqlServers(const QString& Address, int WaitMs, QStringList& Names, QString& Error) {
    Names.clear();
    QString host = Address.trimmed();
    quint16 port = 1434;
    // A port suffix is split off only when a colon follows some host text and the address has no
    // "::". For example, "db1:1500" sends to port 1500. An unparsable or out-of-range port keeps
    // 1434 but still cuts the suffix.
    if (const int colon = host.lastIndexOf(u':'); colon > 0 && !host.contains(u"::"_s)) {
        bool ok = false;
        const uint p = host.mid(colon + 1).toUInt(&ok);
        if (ok && p > 0 && p < 65536)
            port = static_cast<quint16>(p);
        host = host.left(colon);
    }
    // A literal address is used as it is; otherwise the name is looked up and its first address is
    // taken.
    QHostAddress target(host);
    if (target.isNull()) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty()) {
            Error = info.errorString();
            return false;
        }
        target = info.addresses().first();
    }
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        Error = socket.errorString();
        return false;
    }
    const char request = 0x02;
    if (socket.writeDatagram(&request, 1, target, port) != 1) {
        Error = socket.errorString();
        return false;
    }
    // The loop runs until the deadline even after answers arrive, because a broadcast may be
    // answered by several servers. A true result with no names means that nobody answered in time.
    QDeadlineTimer deadline(WaitMs);
    while (!deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            continue;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            for (const QString& name : ParseBrowserAnswer(d.data()))
                if (!Names.contains(name, Qt::CaseInsensitive))
                    Names << name;
        }
    }
    return true;
}

} // namespace qv
