#pragma once
// The pipe of a LibreOffice profile's single instance. Every office start first looks there
// for an office already running on the same profile, and hands it the start's arguments (the
// profile's path, the pipe it is to accept on, the options) instead of starting: its socket,
// OSL_PIPE_<uid>_<name> in the system's temporary folder, is named after the profile's URL,
// so any account can work the name out. Qt Core only: the tests find an office's socket files
// by the same names.
#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace qv::office {

// The URL of the profile folder `folder` as it is given to the office
// (-env:UserInstallation=) and as LibreOffice makes it for its default profile: a file URL of
// the absolute path, percent-encoded.
inline QString OfficeProfileUrl(const QString& folder) {
    return QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// The profile an office started without -env:UserInstallation uses: its default user
// installation, "4" in the folder of the user's profiles `profiles` (the installation's
// bootstraprc: $SYSUSERCONFIG/libreoffice/4).
inline QString DefaultOfficeProfileUrl(const QString& profiles) {
    return OfficeProfileUrl(profiles + QStringLiteral("/4"));
}

// The name of the single-instance pipe of the profile `profileUrl`: "SingleOfficeIPC_" and the
// MD5 of the URL in UTF-16, each byte in hex without a leading zero (as LibreOffice writes it).
inline QString SingleInstancePipeName(const QString& profileUrl) {
    // The string's own UTF-16 units in memory, as the office digests them.
    const QByteArray units(reinterpret_cast<const char*>(profileUrl.utf16()),
                           profileUrl.size() * qsizetype(sizeof(char16_t)));
    QString name = QStringLiteral("SingleOfficeIPC_");
    for (const char byte : QCryptographicHash::hash(units, QCryptographicHash::Md5))
        name += QString::number(uchar(byte), 16);
    return name;
}

} // namespace qv::office
