#pragma once
// The names of the font list: which installed families are listed, their first characters
// (FontInitialList), the rows of the first-character index for each choice of the
// window's "中"/"英"/"全" option, and the search keys and their matching.
//
// Plain text work, so that the font window (FontManagement) only moves the answers into
// its grids. A name's search key holds its pinyin and is made once per filling of the
// list (MakeFontSearchEntry); a search is then one substring test a row.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qv {

// Which names the index and the search take (OptionCNEN's index).
enum class FontNameScope { Chinese = 0, Latin = 1, All = 2 };

// The distinct first characters of the listed names in the order met, each preceded by
// one NUL, so that a filled list begins with a NUL. "" before the first name.
inline QString FontInitialList;

// Whether an installed family is listed: a name beginning with "@", the name "System"
// and names containing "Bold" or "Italic" (case as written) are not.
bool IsListedFontFace(const QString& FaceName);

// A name's first character: one UTF-16 unit, both units of a character beyond the basic
// plane (so that no half character enters the index). "" for "".
QString FontNameInitial(const QString& FaceName);

// Appends the name's first character to FontInitialList, a NUL before it, unless the
// list holds that character already (exact comparison). Nothing for "".
void AddFontInitial(const QString& FaceName);

// The index rows for an initial list: its pieces between NULs (the first is the empty
// text) taken in order and filtered by Scope, ten to a row joined by TAB.
// Chinese: the pieces that in lower case are not found in
// "abcdefghijklmnopqrstuvwxyz0123456789"; Latin: those found there (the empty piece
// counts as found); All: every piece. No rows for an empty list.
QStringList FontIndexRows(const QString& InitialList, FontNameScope Scope);

// Whether a name's first character, in lower case, is one of
// "abcdefghijklmnopqrstuvwxyz0123456789@".
bool IsLatinFontName(QStringView FaceName);

// What the search needs of one name, made once per filling of the list.
struct FontSearchEntry {
    // The name, its pinyin initials and its full pinyin (both by the built-in table,
    // without separator), case-folded.
    QString Key;
    // How much of Key is the name itself.
    qsizetype NameLength = 0;
    bool Latin = false;
};
FontSearchEntry MakeFontSearchEntry(const QString& FaceName);

// The search text as the keys hold it (case-folded).
QString FoldFontSearchText(const QString& Text);

// Whether a name matches a folded, non-empty search text. Chinese: only names that are
// not Latin, on their whole key; Latin: only Latin names, on the name; All: every name,
// on its whole key.
bool FontEntryMatches(const FontSearchEntry& Entry, QStringView FoldedText, FontNameScope Scope);

} // namespace qv
