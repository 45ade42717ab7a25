#pragma once
// The program folder: where the settings database the program reads and writes and the
// work folders live. It is the user's own data folder ($XDG_DATA_HOME/Quorvilla, else
// ~/.local/share/Quorvilla; a relative XDG_DATA_HOME is no path, as the XDG base-directory
// rules say, and is ignored), so that what the user keeps survives a new build or install;
// tests point it at a temporary one. What the build lays out beside the executable (the
// shipped settings database) is only read, to make and update the user's copy.
#include <QString>

namespace qv::platform {

// The program folder without a trailing separator. It may not exist yet: the start-up
// makes it (PrepareUserDataFolder).
QString ProgramFolder();
// Replaces the program folder (tests, benchmarks).
void SetProgramFolder(const QString& folder);
// Makes the program folder when missing, and every missing folder above it, readable by
// their owner only (the XDG base-directory rule); an existing program folder is made its
// owner's only too, as it holds the settings file where the user's secrets may be kept.
// 0, or the system's error number of the step that failed (ENOTDIR or EEXIST: a file in
// the place of a folder).
int MakeProgramFolder();

// The executable's folder, where the build lays out the shipped settings database: the
// program's, also when it was started through the dynamic loader, and then by a link to it
// (the folder of the file the link leads to).
QString ShippedFolder();
// The shipped settings database: the rows and tables every user's copy starts from.
QString ShippedSettingsFilePath();

// Work folder names, one constant each: Linux tells "PS" from "ps".
namespace WorkFolder {
inline constexpr const char16_t* ArtWork = u"ArtWork";
inline constexpr const char16_t* PieChart = u"PieChart";
inline constexpr const char16_t* ColorManagement = u"ColorManagement";
inline constexpr const char16_t* KnockOut = u"KnockOut";
inline constexpr const char16_t* PS = u"PS";
inline constexpr const char16_t* Favorites = u"Favorites";
inline constexpr const char16_t* OCR = u"OCR";
inline constexpr const char16_t* Table = u"Table";
inline constexpr const char16_t* EasyCopy = u"EasyCopy";
inline constexpr const char16_t* EasyCopyTemplates = u"Easycopy模板";
inline constexpr const char16_t* Order = u"Order";
} // namespace WorkFolder

// The settings database file in the program folder: the user's copy.
QString SettingsFilePath();

// ProgramFolder() + "/" + name.
QString WorkFolderPath(const QString& name);

// The system's paths are written with "\" separators; on Linux every "\" becomes "/".
QString NativePath(const QString& systemPath);

// True when a name taken from a document, a cell or the user may be used as one
// part of a path: not empty, no "/", no "\", not "." or "..".
bool IsSafePathPart(const QString& name);

} // namespace qv::platform
