#pragma once
// The built-in pinyin table: 403 toneless syllables in alphabetical order, each with the
// GB2312 characters that read so. Made by data/tools/make_pinyin_table.py.
//
// Every character of GB2312 but 40 (37 stroke and radical forms, 盱, 虔, 筇) stands in
// one row, plus 啟; level-1 characters under the reading by which the standard orders
// them, level-2 characters under their common reading. 翟 and 综 stand in two rows each,
// and the first row in table order gives their reading.
namespace qv {

struct PinyinRow {
    const char16_t* Syllable;   // lower-case; "ü" is U+00FC
    const char16_t* Characters; // the characters that read so, as one text
};

inline constexpr int PinyinSyllableCount = 403;

extern const PinyinRow PinyinSyllableTable[PinyinSyllableCount];

} // namespace qv
