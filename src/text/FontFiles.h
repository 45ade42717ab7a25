#pragma once
// The installed fonts as the font window sees them: the families Qt lists, the fonts the
// user installs while the program runs, the user's own font folder, and the font-file
// routines (a file's face name, adding and removing a font for this program, deleting a
// file, the temporary folder).
//
// Qt reads the system's font list once, when it first needs it; fonts installed later
// reach it only as application fonts. AddFontsFontconfigKnows closes that gap by asking
// fontconfig afresh. docs/fonts.md has the decisions.
#include <QString>
#include <QStringList>

namespace qv {

// Makes fontconfig, and so Qt, name each family by its Chinese name where the font has
// one (fontconfig keeps one family name per language and Qt takes the one of the
// default language). Sets FC_LANG to "zh-cn" unless it is set or the system's language
// is Chinese already. REQUIRES: no font list read yet in this process (call it before
// any window asks for fonts); later calls change nothing Qt has read.
void UseChineseFontNames();

// The families Qt lists, in its order, names of several foundries written
// "family [foundry]".
QStringList InstalledFontFamilies();

// Brings fontconfig's view of the installed fonts up to date (a configuration loaded
// afresh, which rescans changed font folders and rewrites their caches) and adds, as
// application fonts, the font files it lists none of whose family names Qt lists.
// A file Qt refuses is tried once per run. Answers the files added.
QStringList AddFontsFontconfigKnows();

// "fonts" in the user's XDG data folder, made when missing: the folder fontconfig reads
// the user's own fonts from. "" when it cannot be made.
QString UserFontFolder();

// ---- Font files (no command uses them; kept for the tools that will) ----

// The face name of a font file: the first family Qt reads from it (for a collection, its
// first face's). "" when the file is no font Qt can read. The file is added for the
// look-up and removed again unless AddFontFileResource added it before.
QString GetFontFileFaceName(const QString& Path);

// Makes the font file usable by this program; answers its face name as above, "" when
// refused. Adding a file twice adds it once.
QString AddFontFileResource(const QString& Path);

// Removes a font file added by AddFontFileResource; false when it was not added.
bool RemoveFontFileResource(const QString& Path);

// Deletes a file that exists and is no folder; false otherwise or when deleting fails.
bool DeleteFileIfExists(const QString& Path);

// The temporary folder, without a trailing "/".
QString GetTempFolderPath();

} // namespace qv
