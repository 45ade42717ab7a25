#pragma once
// Code page 936 (GBK), the ANSI code page of Chinese Windows, through a fixed converter:
// the answers never depend on the locale of the machine the program runs on.
#include <QByteArray>
#include <QString>

namespace qv {

// The bytes of Text in code page 936; a character it cannot represent becomes "?".
QByteArray ToCp936(const QString& Text);

// The number of bytes code point `c` takes in code page 936: 1 for ASCII and for a
// character the code page cannot represent (it becomes "?"), 2 for the others.
int Cp936ByteCount(char32_t c);

} // namespace qv
