#pragma once
// One-to-one character maps between simplified and traditional Chinese, read once from
// OpenCC's character dictionaries (STCharacters, TSCharacters). Phrase dictionaries are
// left out on purpose: they change the length of a text.
#include <QHash>

namespace qv {

enum class ChineseScript { Simplified, Traditional };

// code point -> code point, into `target`. Holds only pairs of code page 936 characters
// of the same UTF-16 length, taking the dictionary's first candidate. Empty when OpenCC's
// data cannot be read.
const QHash<char32_t, char32_t>& ChineseCharacterMap(ChineseScript target);

} // namespace qv
