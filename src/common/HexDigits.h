#pragma once
// The value of one hexadecimal digit, either case, for the text readers (URL escapes,
// JSON \u escapes).
#include <QChar>

namespace qv {

// -1 when c is not a hexadecimal digit.
inline int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace qv
