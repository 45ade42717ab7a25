#pragma once
// The program folder: where the settings database and the work folders live.
// In the program it is the executable's folder; tests point it at a temporary one.
#include <QString>

namespace qv::platform {

// The program folder without a trailing separator.
QString ProgramFolder();
// Replaces the program folder (tests, or an installed layout).
void SetProgramFolder(const QString& folder);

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

// The settings database file in the program folder.
QString SettingsFilePath();

// ProgramFolder() + "/" + name.
QString WorkFolderPath(const QString& name);

// The system's paths are written with "\" separators; on Linux every "\" becomes "/".
QString NativePath(const QString& systemPath);

// True when a name taken from a document, a cell or the user may be used as one
// part of a path: not empty, no "/", no "\", not "." or "..".
bool IsSafePathPart(const QString& name);

} // namespace qv::platform
