#include "automation/imaging/PortOwners.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <functional>
#include <unistd.h>

namespace qv::imaging {

namespace {

constexpr char kListen[] = "0A";
constexpr char kEstablished[] = "01";
constexpr char kSynReceived[] = "03"; // listed under the listening socket's owner

struct Entry {
    QByteArray localAddress, remoteAddress;
    quint16 localPort = 0, remotePort = 0;
    QByteArray state;
    uid_t owner = 0;
};

// "0100007F:2718" → address "0100007F", port 0x2718.
bool splitAddress(const QByteArray& field, QByteArray& address, quint16& port) {
    const qsizetype colon = field.indexOf(':');
    if (colon < 0)
        return false;
    bool ok = false;
    port = quint16(field.mid(colon + 1).toUInt(&ok, 16));
    address = field.left(colon);
    return ok;
}

// Every entry of both tables; `take` answers false to stop.
void eachEntry(const std::function<bool(const Entry&)>& take) {
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine(); // the column names
        while (!f.atEnd()) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
            const QList<QByteArray> fields = f.readLine().simplified().split(' ');
            if (fields.size() < 8)
                continue;
            Entry e;
            bool ok = false;
            e.owner = uid_t(fields[7].toUInt(&ok));
            if (!ok || !splitAddress(fields[1], e.localAddress, e.localPort) ||
                !splitAddress(fields[2], e.remoteAddress, e.remotePort))
                continue;
            e.state = fields[3];
            if (!take(e))
                return;
        }
    }
}

// 127.0.0.1 in either table (IPv4, or IPv4 mapped into IPv6), as the kernel prints it.
bool isLoopbackV4(const QByteArray& address) {
    return address == "0100007F" || address == "0000000000000000FFFF00000100007F";
}

} // namespace

bool ListenedOnlyByUser(quint16 Port) {
    bool any = false, others = false;
    eachEntry([&](const Entry& e) {
        if (e.state == kListen && e.localPort == Port) {
            any = true;
            others = others || e.owner != ::geteuid();
        }
        return !others;
    });
    return any && !others;
}

bool Listened(quint16 Port) {
    bool any = false;
    eachEntry([&](const Entry& e) {
        any = e.state == kListen && e.localPort == Port;
        return !any;
    });
    return any;
}

bool ServerEndIsTheUsers(quint16 From, quint16 Port) {
    bool found = false, users = false;
    // The connection is made: its server end is listed, at the latest once the kernel has
    // taken the last packet of the handshake.
    for (int attempt = 0; attempt < 50 && !found; ++attempt) {
        if (attempt > 0)
            ::usleep(2000);
        eachEntry([&](const Entry& e) {
            if ((e.state == kEstablished || e.state == kSynReceived) && e.localPort == Port && e.remotePort == From &&
                isLoopbackV4(e.localAddress) && isLoopbackV4(e.remoteAddress)) {
                found = true;
                users = e.owner == ::geteuid();
            }
            return !found;
        });
    }
    return found && users;
}

} // namespace qv::imaging
