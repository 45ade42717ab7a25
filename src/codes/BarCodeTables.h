#pragma once
// The symbol tables of the linear codes, shared by B_BarCode and clsBarCode.
#include <QString>
#include <array>

namespace qv {

// Code 128 values 0 … 106 as module digits ("1" bar, "0" space); 106 is the stop pattern
// with its termination bar (13 digits).
const std::array<QString, 107>& Code128Modules();

// Code 39 in element order (bar, space, bar, … bar; "1" wide) for "0"–"9", "A"–"Z", "-",
// ".", space, "$", "/", "+", "%", "*" — the 44 characters of clsBarCode; nullptr for others.
const char* Code39Elements(char16_t ch);

// Code 39 with the five bars first and the four spaces after them, for the 40 characters
// "0"–"9", "A"–"Z", "-", ".", space, "*" of MakeCode39; nullptr for others ("$", "/", "+"
// and "%" included).
const char* Code39BarsFirst(char16_t ch);

// Codabar: seven flags, bar, space, bar, space, bar, space, bar ("1" wide), for "0"–"9",
// "-", "$", ":", "/", ".", "+", "A"–"D"; nullptr for others.
const char* CodabarFlags(char16_t ch);

} // namespace qv
