#include "vardata/C_EasyCopy.h"

#include "common/B_ADODB.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>

namespace qv::vardata {

namespace {
const QString kFolderKey = QStringLiteral("EasycopyModlFolder");
}

QString GetModlFolder() {
    return GetConfigValue(kFolderKey);
}

void SaveModlFolder(const QString& folder) {
    SetConfigValue(kFolderKey, folder);
}

QString UsableModlFolder(const QString& setting) {
    if (setting.compare(QStringLiteral("Easycopy"), Qt::CaseInsensitive) == 0)
        return platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::EasyCopyTemplates)) + u'/';
    if (setting.isEmpty())
        return {};
    QString folder = platform::NativePath(setting);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool IsLibraryFolder(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return false;
    return !QDir(QDir::cleanPath(platform::NativePath(folder))).isRoot();
}

bool IsModlClassName(const QString& name) {
    return platform::IsSafePathPart(name) && !name.contains(QStringLiteral("..")) && !name.trimmed().isEmpty();
}

QString LibraryFilePath(const QString& folder, const QString& url) {
    if (!IsLibraryFolder(folder) || url.isEmpty())
        return {};
    const QString relative = platform::NativePath(url);
    if (relative.startsWith(u'/') || QDir::isAbsolutePath(relative))
        return {};
    for (const QString& part : relative.split(u'/'))
        if (part == QStringLiteral(".."))
            return {};
    const QString base = QDir::cleanPath(platform::NativePath(folder));
    const QString path = QDir::cleanPath(base + u'/' + relative);
    if (!path.startsWith(base + u'/'))
        return {};
    return path;
}

} // namespace qv::vardata
