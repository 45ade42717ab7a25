#include "platform/core/ProgramFolder.h"

#include "platform/core/StartedProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::platform {

namespace {
QString& folderOverride() {
    static QString folder;
    return folder;
}

// QStandardPaths takes a relative XDG_DATA_HOME as it is, relative to whatever folder the
// program was started in.
QString dataHome() {
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return QDir::homePath() + QStringLiteral("/.local/share");
}
} // namespace

QString ProgramFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Never the shared data folder itself: the work folders would land among other programs'.
    QString name = QStringLiteral("Quorvilla");
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty()) {
        name = QCoreApplication::applicationName();
        if (!QCoreApplication::organizationName().isEmpty())
            name = QCoreApplication::organizationName() + u'/' + name;
    }
    return dataHome() + u'/' + name;
}

int MakeProgramFolder() {
    const QString folder = ProgramFolder();
    // The missing folders, from the top down.
    QStringList missing;
    for (QString f = folder; !f.isEmpty() && !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (f == QFileInfo(f).path())
            break;
    }
    for (const QString& f : missing) {
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // A folder an earlier build made with the umask's permissions; one the user does not
    // own is left as it is.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.constData(), st.st_mode & 0700);
    return 0;
}

void SetProgramFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    folderOverride() = f;
}

namespace {
// The folder of the program's own file. A launcher's link to the program (/usr/bin/quorvilla
// to the program's folder) is followed to the file it names; a link that no longer leads
// anywhere (the program moved since) leaves the folder it lies in.
QString folderOfProgramFile(const char* started) {
    const QFileInfo file(QFile::decodeName(started));
    const QString real = file.canonicalFilePath();
    return QFileInfo(real.isEmpty() ? file.absoluteFilePath() : real).absolutePath();
}
} // namespace

QString ShippedFolder() {
    // Started through the dynamic loader, the executable Qt finds is the loader: the
    // program's own folder is that of the file it was started as, taken at the first call
    // (the start), before anything changes the current folder.
    if (!ExecutableIsTheProgram()) {
        static const QString started = StartedProgramPath() ? folderOfProgramFile(StartedProgramPath()) : QString();
        if (!started.isEmpty())
            return started;
    }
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
