#pragma once
// The linear bar codes the variable-data batch draws: Code 128 (code set A, B or C),
// GS1-128, Code 39 and Codabar, each as one curve of bars on CDRActiveDoc's active layer
// (CodeCurve.h): bars 10 document units high from y 0, x from 0, no outline, no quiet zone,
// no human-readable line, filled with the colour text (empty or unreadable: CMYK 0,0,0,100)
// and resized to width × height when that product is positive. docs/codes.md has the
// widths and the decisions.
#include "automation/draw/Shape.h"

#include <QString>

namespace qv {

enum Code128Set : qint32 { Code128SetA = 0, Code128SetB = 1, Code128SetC = 2, Code128SetGS1 = 3 };

// The code set a batch type names: "Code128A", "Code128B", "Code128C", "EAN128" (GS1-128);
// any other text set A.
qint32 Code128SetOf(const QString& codeType);

// The symbol's pattern of value 0 … 106 as module digits ("1" bar, "0" space): 11 digits,
// the stop pattern (106) 13 with its termination bar; "" outside the table.
QString GetCode128Pattern(qint32 value);

// The value of one character (sets A, B) or one pair of digits (C, GS1-128) in `set`, or
// of a special symbol's name ("FNC1", "STARTB", "STOP" …, compared in capitals); −1 when
// the set has no such symbol. Set A looks the character up as it is (EncodeCode128
// upper-cases first). `pattern`, when given, receives GetCode128Pattern of the value.
qint32 GetCode128Value(const QString& token, qint32 set, QString* pattern = nullptr);

// The module string of the whole symbol: start, (GS1-128: FNC1), the data, the check
// (start value + Σ weight × value) mod 103, stop. One code set throughout. "" when the
// text cannot be encoded: a character the set lacks (set A after upper-casing), or for
// sets C and GS1-128 a text of odd length or with a non-digit (a lone last digit would
// print as another number).
QString EncodeCode128(const QString& text, qint32 set);

// Draws Code 128 / GS1-128 of `text`. Throws draw::HostError, before drawing, when
// EncodeCode128 cannot encode it.
draw::Shape MakeCode128(const QString& text, const QString& codeType, const QString& colour, const double& width,
                        const double& height);

// Draws Code 39 of `text` upper-cased, with a "*" added in front and at the end unless
// already there. A null shape, without a message and with nothing drawn, for an empty
// text or a character outside "0"–"9", "A"–"Z", "-", ".", space, "*". `codeType` is not
// used. Narrow bars and spaces 11 units wide, wide ones 33; characters a narrow space apart.
draw::Shape MakeCode39(const QString& text, const QString& codeType, const QString& colour, const double& width,
                       const double& height);

// Module digits of a Codabar symbol: `start`, the characters of `text` (in capitals), `stop`;
// narrow elements 1 module, wide 3, a narrow space after every character. "" when `text`
// is empty or holds a character other than "0"–"9", "-", "$", ":", "/", ".", "+": the others have no
// pattern, and the start and stop letters A to D inside the data would end the symbol
// there.
QString EncodeCodabar(const QString& text, QChar start, QChar stop);

// Draws Codabar of `text`. A first, then a last character that is, in capitals, one of A,
// B, C, D or "|" is stripped (not from a text that has become empty) and `text` comes back
// without them; start and stop letters are drawn at random (common/Rnd.h) from A to D.
// A null shape, with nothing drawn and no message, for an empty text and for one that
// EncodeCodabar refuses after the stripping (a text of guards alone, such as "AB", among them).
draw::Shape MakeCodabar(QString& text, const QString& colour, const double& width, const double& height);

} // namespace qv
