#pragma once
// Registry key paths in the manner of the Windows registry editor
// ("My Computer\HKEY_CURRENT_USER\Software\..."), their predefined root keys and the
// error texts of the registry calls. Linux has no registry: a listing of a key's values
// finds nothing.
#include <QString>
#include <QStringList>

namespace qv {

// The predefined root key handle of a root key's name (exact spelling), as the 32-bit
// value the registry calls take ("HKEY_CURRENT_USER" 0x80000001, ...); 0 for any other.
qint32 GetRootKeyHandle(const QString& Name);

// Drops a leading "My Computer\" from Path; when Path then begins with "HKEY_", RootKey
// receives the handle of its first part and Path the rest ("" for a bare root key).
// A path that does not begin with "HKEY_" leaves both alone.
void SplitRegistryPath(QString& Path, qint32& RootKey);

// The text for an error code of the registry calls; "Undefined Key Error Code 99!" for
// a code it does not know.
QString GetRegistryErrorText(qint32 Code);

// Lists the values of the key KeyPath (split as by SplitRegistryPath, KeyPath receiving
// the subkey path). There is no registry to open: the answer is False, without a message,
// and Names and Values are left alone.
bool ListRegistryValues(QString& KeyPath, QStringList& Names, QStringList& Values);

} // namespace qv
