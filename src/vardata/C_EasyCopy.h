#pragma once
// The template library's folder: the setting `EasycopyModlFolder` of table Config, and the
// rules that keep the library's files inside it (docs/vardata-formats.md, "The template
// library"). The library's rows and files are in ModlLibrary.h.
#include <QString>

namespace qv::vardata {

// The stored folder setting; "" when the database cannot be opened or the row is missing.
QString GetModlFolder();
// Writes the setting; nothing when the row is missing. Silent on failure.
void SaveModlFolder(const QString& folder);

// The folder the library commands use for a setting: "Easycopy" in any letter case is the
// program folder's "Easycopy模板"; any other value becomes a Linux path ("\" read as "/")
// with a closing "/". An empty setting stays "" (no folder chosen).
QString UsableModlFolder(const QString& setting);

// A library folder the commands may work in: not empty and not the file system's root.
bool IsLibraryFolder(const QString& folder);

// A class name that can be a sub-folder of the library: not empty, no "/" or "\", no "..".
bool IsModlClassName(const QString& name);

// The file a row's Url (class, "\", time text, extension) names in the library folder:
// "" when the folder is no library folder or the Url does not resolve inside it (an
// absolute Url, ".." parts, an empty Url).
QString LibraryFilePath(const QString& folder, const QString& url);

} // namespace qv::vardata
