/*
 * Translates registry path text. SplitRegistryPath strips an optional "My Computer\" prefix and
 * uses GetRootKeyHandle to turn the root name into a handle number. GetRegistryErrorText gives a
 * message for an error code.
 */
#include "common/B_Registry.h"

#include <iterator>

namespace qv {

qint32 GetRootKeyHandle(const QString& Name) {
    static const char16_t* const roots[] = {
        u"HKEY_CLASSES_ROOT",     u"HKEY_CURRENT_USER",   u"HKEY_LOCAL_MACHINE", u"HKEY_USERS",
        u"HKEY_PERFORMANCE_DATA", u"HKEY_CURRENT_CONFIG", u"HKEY_DYN_DATA",
    };
    // Names match with case. Each root is 0x80000000 plus its place, so HKEY_LOCAL_MACHINE gives
    // 0x80000002 and an unknown name gives 0.
    for (quint32 i = 0; i < std::size(roots); ++i)
        if (Name == QStringView(roots[i]))
            return qint32(0x80000000u + i);
    return 0;
}

void SplitRegistryPath(QString& Path, qint32& RootKey) {
    const QString computer = QStringLiteral("My Computer\\");
    if (Path.startsWith(computer))
        Path.remove(0, computer.size());
    // A path not starting with "HKEY_" leaves RootKey as the caller set it.
    if (!Path.startsWith(u"HKEY_"))
        return;
    const qsizetype slash = Path.indexOf(u'\\');
    if (slash < 0) {
        RootKey = GetRootKeyHandle(Path);
        Path.clear();
        return;
    }
    // Example: "My Computer\HKEY_CURRENT_USER\Software\X" gives RootKey 0x80000001 and Path
    // "Software\X"; an unknown root such as "HKEY_FOO\A" gives RootKey 0 and Path "A".
    RootKey = GetRootKeyHandle(Path.left(slash));
    Path = Path.mid(slash + 1);
}

QString GetRegistryErrorText(qint32 Code) {
    switch (Code) {
    case 2:
    case 1010: return QStringLiteral("Bad Key Name!");
    case 4:
    case 1012: return QStringLiteral("Can't Read Key");
    case 5: return QStringLiteral("Access to this key is denied.");
    case 8:
    case 14: return QStringLiteral("Out of memory");
    case 87: return QStringLiteral("Invalid Parameter");
    case 234: return QStringLiteral("Error - There is more data than the buffer can handle!");
    case 1009:
    case 1015: return QStringLiteral("The Registry Database is corrupt!");
    case 1011: return QStringLiteral("Can't Open Key");
    case 1013: return QStringLiteral("Can't Write Key");
    default: break;
    }
    // A number's text has a leading blank where a minus sign would stand.
    const QString number = Code < 0 ? QString::number(Code) : u' ' + QString::number(Code);
    return QStringLiteral("Undefined Key Error Code") + number + u'!';
}

bool ListRegistryValues(QString& KeyPath, QStringList& Names, QStringList& Values) {
    qint32 root = 0;
    SplitRegistryPath(KeyPath, root);
    return false;
}

} // namespace qv
