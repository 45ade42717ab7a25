#pragma once
// The percent-encoders and escapes of the module B_StrFunctions: they prepare texts for
// the query strings and bodies of web requests. Pure functions; hexadecimal digits are
// always upper case.
#include <QString>

namespace qv {
namespace B_StrFunctions {

// Each UTF-16 code unit from 128 up becomes its two or three UTF-8 bytes as %XX (the two
// halves of a surrogate pair three bytes each). ASCII passes unchanged, "%", "&", "=",
// "+", "/", "?", "#" and blanks included: callers encode those themselves.
QString URLEncodeUTF8(const QString& Text);

// Letters A-Z and a-z stay; every other character becomes its byte or bytes in code page
// 936 as %XX ("0" gives %30, "中" %D6%D0); a character the code page cannot represent
// becomes %3F ("?").
QString URLEncodeANSI(const QString& Text);

// Undoes %XX escapes read as code page 936: an escaped byte above 127 takes the byte
// escaped right after it as its trail byte. "+" stays "+". A "%" not followed by two
// hexadecimal digits is kept as it stands.
QString URLDecodeANSI(const QString& Text);

// Each character that takes two bytes in code page 936 becomes \u and its four
// hexadecimal UTF-16 digits; every other character is copied.
QString EncodeUnicodeEscapes(const QString& Text);

// Every "U" becomes "u"; the text is split at "\u"; each piece of four or more
// characters gives the character of its first four (hexadecimal) digits followed by the
// rest of the piece, shorter pieces give nothing. (B_RegExp has a regular-expression
// decoder of the same name that behaves differently: this one is always called by its
// module's name.)
QString DecodeUnicodeEscapes(const QString& Text);

} // namespace B_StrFunctions

using B_StrFunctions::EncodeUnicodeEscapes;
using B_StrFunctions::URLDecodeANSI;
using B_StrFunctions::URLEncodeANSI;
using B_StrFunctions::URLEncodeUTF8;

} // namespace qv
