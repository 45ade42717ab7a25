/*
 * Hashes the text's UTF-8 bytes with QCryptographicHash and answers the hexadecimal digest; empty
 * text is not hashed.
 */
#include "common/A_advapi32_MD5.h"

#include <QCryptographicHash>

namespace qv {

QString GetMD5String(const QString& Text) {
    const QByteArray bytes = Text.toUtf8();
    if (bytes.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace qv
