#pragma once
// The pipe of a LibreOffice profile's single instance. Every office start first looks there
// for an office already running on the same profile, and hands it the start's arguments (the
// profile's path, the pipe it is to accept on, the options) instead of starting: its socket,
// OSL_PIPE_<uid>_<name> in the system's temporary folder, is named after the profile's URL as
// the office makes it (OfficePaths.h: OfficeProfileUrl), so any account can work the name out.
// Qt Core only: the tests find an office's socket files by the same names.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace qv::office {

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
