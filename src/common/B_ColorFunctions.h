#pragma once
// Colour values shared by every tool: the two integer colour forms, host colours made
// from them and from colour label texts, and random colours for charts and tables.
//
// Window colour (RGB): 0x00BBGGRR, red in the low byte: back colours of controls and
// grid cells, the host's RGB parts.
// ARGB colour: 0xAARRGGBB: pixels and brushes of pictures. An opaque ARGB colour is
// negative as a signed 32-bit value; nothing treats the sign as meaningful.
//
// Colour label texts (ColorSpecText) have three forms, written without blanks:
// "RGB:r,g,b" (0..255), "CMYK:c,m,y,k" (0..100), "Gray:g" (0..255).
//
// Host colours are made by CreateColor of the attached application CDRApp: a null
// CDRApp, or a value the host refuses, throws draw::HostError.
#include "automation/draw/Color.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// The source of every random number below: each call answers r with 0 <= r < 1.
// Null (the default) draws from the program's generator, Rnd(). Tests install the exact
// numbers a derivation needs and reset it to null.
inline std::function<float()> ColorRandomSource;

// Alpha*2^24 + Red*2^16 + Green*2^8 + Blue.
qint32 MakeArgb(quint8 Alpha, quint8 Red, quint8 Green, quint8 Blue);
// The four bytes of an ARGB colour, top byte first.
void SplitArgb(qint32 Argb, qint32& Alpha, qint32& Red, qint32& Green, qint32& Blue);
qint32 RgbToArgb(qint32 Rgb, quint8 Alpha);
// Alpha is dropped.
qint32 ArgbToRgb(qint32 Argb);
void SplitRgb(qint32 Rgb, qint32& Red, qint32& Green, qint32& Blue);
// The colour laid over white: each part (a*c + 255*(255 - a)) / 255, remainder dropped.
void ArgbOverWhite(qint32 Argb, qint32& Red, qint32& Green, qint32& Blue);

// A new host colour in RGB with the window colour's parts.
draw::Color RgbToCdrColor(qint32 Rgb);
// The window colour of a host colour, converted on a copy (X keeps its model).
qint32 CdrColorToRgb(const draw::Color& X);
// A new host colour from a colour label. The kind word before the first ":" is "RGB",
// "CMYK" or "Gray" in any case; a text without ":" or with another kind gives the colour
// as newly made (no colour). Each part is read as a number with surrounding blanks
// ignored and fractions rounded half to even; parts beyond those needed are ignored.
// Throws std::invalid_argument for a missing part or one that is no number.
draw::Color TextToCdrColor(const QString& T);

// A random window colour for charts: a lead channel chosen at random, all three
// channels derived from the same one random number.
qint32 RandomRgbColor();
// A random light CMYK host colour with its inks scaled by Factor / 255 (0..255).
draw::Color RandomCmykTint(qint32 Factor);

// The value with its top byte replaced by Alpha.
qint32 SetArgbAlpha(qint32 Value, quint8 Alpha);
// 255*2^24 + Red*2^16 + Green*2^8 + Blue.
qint32 OpaqueArgbFromParts(qint32 Red, qint32 Green, qint32 Blue);
// "r,g,b" as red + 256*green + 65536*blue, rounded half to even.
// Throws std::invalid_argument when a part is missing or no number.
qint32 RgbTextToColor(const QString& Text);
// "r,g,b" (cut at its first NUL) as three whole numbers, halves to even.
// Throws std::invalid_argument when a part is missing or no number.
void RgbTextToParts(const QString& Text, qint32& Red, qint32& Green, qint32& Blue);
// The text after the first ":" split at every ","; False (Parts untouched) without ":".
bool SplitColorSpecText(const QString& Text, QStringList& Parts);
// The parts of the window colour read from its six hexadecimal digits (low 24 bits).
void SplitRgbByHex(qint32 Rgb, qint32& Red, qint32& Green, qint32& Blue);
// The RGB parts of the colour a label names (TextToCdrColor, then converted to RGB).
// False, parts untouched, when the text has no ":" or any step fails.
bool ColorSpecTextToRgb(const QString& Text, qint32& Red, qint32& Green, qint32& Blue);
// A random colour as "r,g,b", each value from a random number of its own.
QString RandomRgbText();

// True when a pixel of Bitmap has the window colour Rgb (alpha is not compared). The
// rows are visited as a bottom-up device-independent bitmap of Width x Height: the
// bottom Height rows, the left Width pixels of each, clipped to the picture.
bool BitmapHasColor(const QImage& Bitmap, int Width, int Height, qint32 Rgb);

} // namespace qv
