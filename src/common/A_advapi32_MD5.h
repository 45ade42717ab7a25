#pragma once
// MD5 of a text (the part of the module A_advapi32 that signs translation requests).
#include <QString>

namespace qv {

// The 32 lower-case hexadecimal digits of the MD5 digest (RFC 1321) of the text's
// UTF-8 bytes; "" for an empty text.
QString GetMD5String(const QString& Text);

} // namespace qv
