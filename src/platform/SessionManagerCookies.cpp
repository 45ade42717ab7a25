#include "platform/SessionManagerCookies.h"

#include <QFile>
#include <QList>

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::platform {

namespace {

// iceauth's own waits for the lock: 10 tries 2 s apart, a lock older than 10 minutes taken as
// left by a program that died.
constexpr int kLockTries = 10;
constexpr int kLockPause = 2;
constexpr long kDeadLock = 600;

struct Entry {
    QByteArray protocol;
    QByteArray protocolData;
    QByteArray networkId;
    QByteArray authName;
    QByteArray authData;

    // Its length in the file: five strings, each after its 16-bit length.
    qint64 size() const {
        return 10 + protocol.size() + protocolData.size() + networkId.size() + authName.size() + authData.size();
    }
};

// The entries of the open authority file `file` of `size` bytes; false when it holds anything
// else (a file cut short, or no authority file at all): such a file is not written over.
bool readEntries(FILE* file, qint64 size, QList<Entry>& entries) {
    qint64 read = 0;
    while (IceAuthFileEntry* e = IceReadAuthFileEntry(file)) {
        Entry entry{e->protocol_name,
                    QByteArray(e->protocol_data, e->protocol_data_length),
                    e->network_id,
                    e->auth_name,
                    QByteArray(e->auth_data, e->auth_data_length)};
        IceFreeAuthFileEntry(e);
        read += entry.size();
        entries << std::move(entry);
    }
    return read == size;
}

bool writeEntry(FILE* file, const Entry& entry) {
    IceAuthFileEntry e{};
    e.protocol_name = const_cast<char*>(entry.protocol.constData());
    e.protocol_data_length = static_cast<unsigned short>(entry.protocolData.size());
    e.protocol_data = const_cast<char*>(entry.protocolData.constData());
    e.network_id = const_cast<char*>(entry.networkId.constData());
    e.auth_name = const_cast<char*>(entry.authName.constData());
    e.auth_data_length = static_cast<unsigned short>(entry.authData.size());
    e.auth_data = const_cast<char*>(entry.authData.constData());
    return IceWriteAuthFileEntry(file, &e) != 0;
}

// Changes the user's ICE authority file as `change` does to its entries (false: nothing to
// change), under libICE's lock, writing the whole file anew and renaming it into place.
// "" or why it could not.
QString changeAuthorityFile(const std::function<bool(QList<Entry>&)>& change) {
    const char* named = IceAuthFileName();
    if (!named)
        return QStringLiteral("没有 ICE 授权文件（HOME 未设置）");
    const QByteArray name(named);
    const QString shown = QFile::decodeName(name);
    switch (IceLockAuthFile(name.constData(), kLockTries, kLockPause, kDeadLock)) {
    case IceAuthLockSuccess: break;
    case IceAuthLockTimeout: return QStringLiteral("ICE 授权文件 %1 被其他程序锁住").arg(shown);
    default: return QStringLiteral("ICE 授权文件 %1 无法加锁").arg(shown);
    }
    const auto failed = [&](const QString& why) {
        IceUnlockAuthFile(name.constData());
        return why;
    };
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        // No file: the manager filed no cookie, there is nothing to copy.
        return failed(errno == ENOENT ? QString() : QStringLiteral("ICE 授权文件 %1 打不开").arg(shown));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        return failed(QStringLiteral("ICE 授权文件 %1 不只属于当前用户，不予写入").arg(shown));
    }
    FILE* in = ::fdopen(fd, "rb");
    QList<Entry> entries;
    const bool whole = in && readEntries(in, status.st_size, entries);
    if (in)
        std::fclose(in);
    else
        ::close(fd);
    if (!whole)
        return failed(QStringLiteral("ICE 授权文件 %1 的内容无法读取").arg(shown));
    if (!change(entries))
        return failed(QString());

    // The new file beside the old one, made here and never a file someone put there.
    const QByteArray fresh = name + "-n";
    ::unlink(fresh.constData());
    const int out = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (out < 0)
        return failed(QStringLiteral("ICE 授权文件 %1 无法改写").arg(shown));
    FILE* file = ::fdopen(out, "wb");
    bool written = file != nullptr;
    for (const Entry& entry : entries)
        written = written && writeEntry(file, entry);
    written = written && std::fflush(file) == 0 && ::fchmod(out, status.st_mode & 0700) == 0 && ::fsync(out) == 0;
    written = (file ? std::fclose(file) == 0 : ::close(out) == 0) && written;
    if (!written || ::rename(fresh.constData(), name.constData()) != 0) {
        ::unlink(fresh.constData());
        return failed(QStringLiteral("ICE 授权文件 %1 无法改写").arg(shown));
    }
    IceUnlockAuthFile(name.constData());
    return {};
}

} // namespace

SessionManagerCookies::SessionManagerCookies(const QByteArrayList& listenerIds, const QByteArray& connectionId)
    : m_connectionId(connectionId) {
    if (connectionId.isEmpty() || listenerIds.isEmpty())
        return;
    int filed = 0;
    m_problem = changeAuthorityFile([&](QList<Entry>& entries) {
        QList<Entry> copies;
        for (const QByteArray& id : listenerIds) {
            for (const Entry& entry : entries)
                if (entry.networkId == id) {
                    copies << entry;
                    copies.last().networkId = connectionId;
                }
            if (!copies.isEmpty())
                break;
        }
        if (copies.isEmpty())
            return false;
        // libICE takes the first entry of an id: one left from before would stand first.
        entries.removeIf([&](const Entry& entry) { return entry.networkId == connectionId; });
        entries << copies;
        filed = int(copies.size());
        return true;
    });
    if (m_problem.isEmpty())
        m_filed = filed;
}

SessionManagerCookies::~SessionManagerCookies() {
    if (m_filed == 0)
        return;
    changeAuthorityFile([this](QList<Entry>& entries) {
        return entries.removeIf([this](const Entry& entry) { return entry.networkId == m_connectionId; }) > 0;
    });
}

} // namespace qv::platform
