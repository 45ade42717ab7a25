#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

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
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetProgramFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    folderOverride() = f;
}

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
