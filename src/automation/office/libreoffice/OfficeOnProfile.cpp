#include "automation/office/libreoffice/OfficeOnProfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

#include <unistd.h>

namespace qv::office {

namespace {

// The profile is folder 4 of the profiles (LibreOffice's bootstraprc: UserInstallation=
// $SYSUSERCONFIG/libreoffice/4); the pipe is named after the MD5 of its URL as UTF-16, each
// byte in hex without a leading zero.
QByteArray singleInstanceName(const QString& profiles) {
    const QString url = QUrl::fromLocalFile(profiles + QStringLiteral("/4")).toString(QUrl::FullyEncoded);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(url.utf16()), url.size() * qsizetype(sizeof(char16_t))),
        QCryptographicHash::Md5);
    QByteArray hash;
    for (const char byte : digest)
        hash += QByteArray::number(uchar(byte), 16);
    return "OSL_PIPE_" + QByteArray::number(::getuid()) + "_SingleOfficeIPC_" + hash;
}

} // namespace

bool OfficeRunsOnProfile(const QString& profiles) {
    const QByteArray name = singleInstanceName(profiles);
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // Num RefCount Protocol Flags Type St Inode Path; a listening socket's flags hold
    // __SO_ACCEPTCON (0x10000). The office makes the pipe in /tmp, else in /var/tmp.
    table.readLine();
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || !(fields.at(3).toUInt(nullptr, 16) & 0x10000u))
            continue;
        const QByteArray& path = fields.at(7);
        if (path == "/tmp/" + name || path == "/var/tmp/" + name)
            return true;
    }
    return false;
}

} // namespace qv::office
