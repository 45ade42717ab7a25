#include "text/FontFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

namespace qv {

namespace {
// Files this program added, by absolute path, with Qt's id for each.
QHash<QString, int>& addedFiles() {
    static QHash<QString, int> files;
    return files;
}

// Files already offered to Qt by AddFontsFontconfigKnows (added or refused).
QSet<QString>& offeredFiles() {
    static QSet<QString> files;
    return files;
}

// Qt writes a family that several foundries make as "family [foundry]".
QString familyWithoutFoundry(const QString& name) {
    const qsizetype open = name.lastIndexOf(u" [");
    return open > 0 && name.endsWith(u']') ? name.left(open) : name;
}

QString absolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

void UseChineseFontNames() {
    if (!qEnvironmentVariableIsEmpty("FC_LANG") || QLocale::system().language() == QLocale::Chinese)
        return;
    qputenv("FC_LANG", "zh-cn");
}

QStringList InstalledFontFamilies() {
    return QFontDatabase::families();
}

QStringList AddFontsFontconfigKnows() {
    QSet<QString> known;
    for (const QString& family : QFontDatabase::families())
        known.insert(familyWithoutFoundry(family).toCaseFolded());

    QStringList added;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return added;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet* fonts = (all && fields) ? FcFontList(config, all, fields) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        const QString path = QString::fromLocal8Bit(reinterpret_cast<const char*>(file));
        if (offeredFiles().contains(path))
            continue;
        // Qt lists a font by one of its names (the one of the default language).
        bool listed = false;
        FcChar8* family = nullptr;
        for (int k = 0; !listed && FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
            listed = known.contains(QString::fromUtf8(reinterpret_cast<const char*>(family)).toCaseFolded());
        if (listed)
            continue;
        offeredFiles().insert(path);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        added << path;
        for (const QString& name : QFontDatabase::applicationFontFamilies(id))
            known.insert(name.toCaseFolded());
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    if (fields)
        FcObjectSetDestroy(fields);
    if (all)
        FcPatternDestroy(all);
    FcConfigDestroy(config);
    return added;
}

QString UserFontFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    const QString folder = QDir(data).filePath(QStringLiteral("fonts"));
    return QDir().mkpath(folder) ? folder : QString();
}

QString GetFontFileFaceName(const QString& Path) {
    const QString path = absolutePath(Path);
    if (const auto it = addedFiles().constFind(path); it != addedFiles().constEnd())
        return QFontDatabase::applicationFontFamilies(*it).value(0);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return {};
    const QString name = QFontDatabase::applicationFontFamilies(id).value(0);
    QFontDatabase::removeApplicationFont(id);
    return name;
}

QString AddFontFileResource(const QString& Path) {
    const QString path = absolutePath(Path);
    auto it = addedFiles().constFind(path);
    if (it == addedFiles().constEnd()) {
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            return {};
        it = addedFiles().insert(path, id);
    }
    return QFontDatabase::applicationFontFamilies(*it).value(0);
}

bool RemoveFontFileResource(const QString& Path) {
    const QString path = absolutePath(Path);
    const auto it = addedFiles().find(path);
    if (it == addedFiles().end())
        return false;
    const bool removed = QFontDatabase::removeApplicationFont(*it);
    addedFiles().erase(it);
    return removed;
}

bool DeleteFileIfExists(const QString& Path) {
    const QFileInfo file(Path);
    if (Path.isEmpty() || !file.exists() || file.isDir())
        return false;
    return QFile::remove(file.absoluteFilePath());
}

QString GetTempFolderPath() {
    return QDir::tempPath();
}

} // namespace qv
