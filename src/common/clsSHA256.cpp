/*
 * Hashes the text with SHA-256 after cutting each UTF-16 code unit to its low 8 bits, and returns
 * the digest as lower-case hexadecimal.
 */
#include "common/clsSHA256.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace qv {

QString clsSHA256::SHA256(const QString& sMessage) const {
    QByteArray bytes(sMessage.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < sMessage.size(); ++i)
        bytes[i] = char(sMessage[i].unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace qv
