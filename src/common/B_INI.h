#pragma once
// Values of INI files in a settings folder (by default the work folder Order, file
// Quorvilla.ini), read and written by the Windows profile rules: section and key names
// match without regard to case, names and values lose their surrounding blanks, a value
// in matching quotes loses the quotes, the first matching section and key count, and
// lines that are not "[section]" or "key=value" are kept as they are.
//
// Files are UTF-8 (a byte-order mark is accepted); a rewrite keeps the file's own line
// ends (LF for a new file) and replaces the file atomically. See docs/ini-and-registry.md.
#include <QString>

namespace qv {

// The value of Key in Section of FileFolder/Quorvilla.ini, at most 2,047 characters;
// Default (without trailing blanks) when the file, the section or the key is missing.
// An empty FileFolder becomes the work folder Order; a missing folder is made; the
// folder gets a closing separator. FileFolder receives the folder used.
QString ReadIniValue(const QString& Section, const QString& Key, const QString& Default, QString& FileFolder);

// Writes Key=Value into Section of FileFolder/FileName. An empty Key removes the whole
// section, an empty Value removes the key. Non-zero on success; 0 when FileName is
// empty or the file cannot be written. FileFolder is completed as by ReadIniValue.
qint32 WriteIniValue(const QString& Section, const QString& Key, const QString& Value, QString& FileFolder,
                     const QString& FileName);

} // namespace qv
