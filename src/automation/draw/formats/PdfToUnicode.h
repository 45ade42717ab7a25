#pragma once
// Mending the ToUnicode maps QPdfWriter writes for embedded fonts.
//
// The writer finds the character of each glyph by looking the glyph up in the font's
// character map from U+0000 upwards and taking the first character that shows it. Where
// a font draws several characters with one glyph the lowest wins: in CJK fonts the Kangxi
// radicals (U+2F00–U+2FDF) share their glyphs with the ideographs they stand for, so "文"
// is read back from the PDF as "⽂" (U+2F42) and a search for "文字" finds nothing; a space
// shared with the tab is read back as a tab.
#include <QByteArray>

namespace qv::draw {

// The CMap with every glyph that maps to a Kangxi radical or a CJK radical supplement
// character mapped instead to the ideograph the radical decomposes to (NFKC), and every
// glyph that maps to a control character (U+0000–U+001F, except the .notdef at code 0)
// mapped to a space. `cmap` itself when nothing needs mending or when it is not a CMap of
// the form the writer produces (bfchar and bfrange blocks of hexadecimal codes).
QByteArray RepairedToUnicode(const QByteArray& cmap);

} // namespace qv::draw
