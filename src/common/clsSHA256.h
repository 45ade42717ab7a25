#pragma once
// SHA-256 of a text, the way the translation signatures hash it.
#include <QString>

namespace qv {

class clsSHA256 {
public:
    // The 64 lower-case hexadecimal digits of the SHA-256 digest of a byte string as
    // long as the text, each byte the low 8 bits of one UTF-16 code unit: a character
    // above U+00FF hashes like the character of its low byte. The only caller hashes
    // ASCII text, for which this is the digest of the text itself.
    QString SHA256(const QString& sMessage) const;
};

} // namespace qv
