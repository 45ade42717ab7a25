#pragma once
// Pinyin by the built-in table (PinyinSyllableTable): each character is looked up alone and
// gets one toneless reading whatever its context; the first row in table order wins.
// Runs on every key press of the search boxes and on every sort key: one hash look-up a
// character.
#include <QString>

namespace qv {

// The syllable of the first character of Char once leading and trailing blanks are
// removed; a single blank when nothing else is left; Char itself, unchanged, when the
// table does not hold the character (Latin letters, digits, signs, other characters).
QString GetCharPinYin(const QString& Char);

// The pinyin of every character of Text. A converted character becomes Separator and its
// syllable, or with InitialOnly its initial ("zh", "ch" and "sh" keep two letters); every
// other character is kept as it is, with no separator.
QString GetPinYinByTable(const QString& Text, bool InitialOnly, const QString& Separator);

} // namespace qv
