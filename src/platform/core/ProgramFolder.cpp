#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qv::platform {

namespace {
QString& folderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Never the shared data folder itself: the work folders would land among other programs'.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorvilla");
}

void SetProgramFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    folderOverride() = f;
}

QString ShippedFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString ShippedSettingsFilePath() { return ShippedFolder() + QStringLiteral("/Quorvilla.db"); }

QString SettingsFilePath() { return ProgramFolder() + QStringLiteral("/Quorvilla.db"); }

QString WorkFolderPath(const QString& name) {
    return ProgramFolder() + u'/' + name;
}

QString NativePath(const QString& systemPath) {
    QString p = systemPath;
    p.replace(u'\\', u'/');
    return p;
}

bool IsSafePathPart(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace qv::platform
