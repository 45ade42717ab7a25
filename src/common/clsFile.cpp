#include "common/clsFile.h"

#include "common/B_FileFunctions.h"
#include "common/LikePattern.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <optional>

namespace qv {

namespace {

const QChar Nul(u'\0');

QFileInfoList filesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                      QDir::Name | QDir::IgnoreCase);
}

// Subfolders, linked ones included when `withLinks` (to remove the link, never to enter it).
QFileInfoList subfoldersOf(const QString& folder, bool withLinks) {
    QDir::Filters filter = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
    if (!withLinks)
        filter |= QDir::NoSymLinks;
    return QDir(folder).entryInfoList(filter, QDir::Name | QDir::IgnoreCase);
}

bool removeFolder(const QFileInfo& folder) {
    if (folder.isSymLink())
        return QFile::remove(folder.absoluteFilePath());
    return QDir(folder.absoluteFilePath()).removeRecursively();
}

// Copies `from` over `to`; an existing `to` stays as it was until the copy is whole, so a
// source that vanishes or a disk that fills mid-copy loses nothing.
bool copyReplacing(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (in.error() != QFileDevice::NoError)
        out.cancelWriting();
    if (!platform::CommitWhole(out))
        return false;
    QFile::setPermissions(to, in.permissions());
    return true;
}

// The name filter of the searches: the full path matches "*" NameLike "*".
class NameFilter {
public:
    explicit NameFilter(const QString& nameLike) {
        if (!nameLike.isEmpty())
            m_like.emplace(u'*' + nameLike + u'*');
    }
    bool passes(const QString& text) const { return !m_like || m_like->matches(text); }

private:
    std::optional<LikePattern> m_like;
};

// The type filter of the searches: the path's extension occurs in FileType as text.
bool typePasses(const QString& fullPath, const QString& fileType) {
    if (fileType.isEmpty())
        return true;
    if (!fullPath.contains(u'.'))
        return false;
    return fileType.contains(GetFileExtName(fullPath), Qt::CaseInsensitive);
}

// The extensions of a FileType list, as like-patterns: "*.jpg;*.png" -> ".jpg", ".png".
QStringList extensionPatterns(const QString& fileType) {
    QStringList out;
    for (const QString& item : fileType.split(u';', Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        const qsizetype dot = t.lastIndexOf(u'.');
        if (dot >= 0)
            out << t.mid(dot);
    }
    return out;
}

} // namespace

bool clsFile::IsArrEmpt(const QStringList& TempArr) const {
    return TempArr.join(Nul).isEmpty();
}

bool clsFile::IsFileExists(const QString& FileFolder, const QString& Filename) const {
    if (!PassesPathCheck(FileFolder) || Filename.isEmpty())
        return false;
    return IsFilePathExists(FolderPathArgument(FileFolder) + u'/' + Filename);
}

bool clsFile::IsFolderExists(const QString& FileFolder) const {
    if (!PassesPathCheck(FileFolder))
        return false;
    const QString p = FolderPathArgument(FileFolder);
    const qsizetype slash = p.lastIndexOf(u'/');
    const QString name = p.mid(slash + 1);
    if (name.contains(u'*') || name.contains(u'?')) {
        QDir dir(slash == 0 ? QStringLiteral("/") : p.left(slash));
        dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        dir.setNameFilters({name});
        return !dir.entryList().isEmpty();
    }
    return QFileInfo::exists(p);
}

void clsFile::DelAllFilesInFolder(const QString& FileFolder, bool InSubFolder) {
    if (!PassesPathCheck(FileFolder))
        return;
    const QString folder = FolderPathArgument(FileFolder);
    if (InSubFolder)
        for (const QFileInfo& sub : subfoldersOf(folder, true))
            removeFolder(sub);
    for (const QFileInfo& f : filesOf(folder))
        QFile::remove(f.absoluteFilePath());
}

void clsFile::DelFileTypeLike(const QString& FileFolder, bool InSubFolder, const QString& FileType,
                              const QString& NameLike) {
    if (!PassesPathCheck(FileFolder) || !IsFolderExists(FileFolder))
        return;
    m_filesCount = 0;
    deleteTypeLike(FolderPathArgument(FileFolder), InSubFolder, extensionPatterns(FileType), NameLike);
}

void clsFile::deleteTypeLike(const QString& folder, bool inSubFolder, const QStringList& extensions,
                             const QString& nameLike) {
    m_filesCount = 0;
    const NameFilter names(nameLike);
    for (const QFileInfo& f : filesOf(folder)) {
        const QString name = f.fileName();
        if (!names.passes(name))
            continue;
        if (!extensions.isEmpty()) {
            const qsizetype dot = name.lastIndexOf(u'.');
            const QString ext = dot < 0 ? QString() : name.mid(dot);
            bool typed = false;
            for (const QString& e : extensions)
                typed = typed || (!ext.isEmpty() && IsLike(ext, e));
            if (!typed)
                continue;
        }
        if (QFile::remove(f.absoluteFilePath()))
            ++m_filesCount;
    }
    if (inSubFolder)
        for (const QFileInfo& sub : subfoldersOf(folder, false))
            deleteTypeLike(sub.absoluteFilePath(), true, extensions, nameLike);
}

void clsFile::DelFileByName(const QString& FileFolder, const QString& Filename) {
    if (Filename.isEmpty() || !IsFileExists(FileFolder, Filename))
        return;
    for (const QFileInfo& f : filesOf(FolderPathArgument(FileFolder)))
        if (f.fileName().compare(Filename, Qt::CaseInsensitive) == 0)
            QFile::remove(f.absoluteFilePath());
}

bool clsFile::GetFileTypeLike(const QString& FileFolder, bool InSubFolder, QStringList& RstFile,
                              const QString& FileType, const QString& NameLike, const QDateTime& CheckDT) {
    m_filesCount = 0;
    if (!PassesPathCheck(FileFolder) || !IsFolderExists(FileFolder))
        return false;
    QStringList found;
    collectFiles(FolderPathArgument(FileFolder), InSubFolder, found, FileType, NameLike, CheckDT);
    m_filesCount = static_cast<qint32>(found.size());
    if (found.isEmpty())
        return false;
    RstFile = found;
    return true;
}

void clsFile::collectFiles(const QString& folder, bool inSubFolder, QStringList& found,
                           const QString& fileType, const QString& nameLike, const QDateTime& checkDT) {
    const NameFilter names(nameLike);
    for (const QFileInfo& f : filesOf(folder)) {
        const QString path = f.absoluteFilePath();
        if (!names.passes(path) || !typePasses(path, fileType))
            continue;
        if (checkDT.isValid() && f.lastModified() < checkDT)
            continue;
        found << path;
    }
    if (inSubFolder)
        for (const QFileInfo& sub : subfoldersOf(folder, false))
            collectFiles(sub.absoluteFilePath(), true, found, fileType, nameLike, checkDT);
}

bool clsFile::CreatAFolder(const QString& FileFolder) {
    if (!PassesPathCheck(FileFolder))
        return false;
    const QString target = FolderPathArgument(FileFolder);
    QString level = target.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (!level.isEmpty() && !level.endsWith(u'/'))
            level += u'/';
        level += part;
        if (!QFileInfo::exists(level))
            QDir().mkdir(level);
    }
    return QFileInfo(target).isDir();
}

bool clsFile::DeleteAFolder(const QString& FileFolder) {
    if (!PassesPathCheck(FileFolder))
        return false;
    const QString path = FolderPathArgument(FileFolder);
    const QFileInfo folder(path);
    if (folder.isDir())
        removeFolder(folder);
    const QFileInfo after(path);
    return !after.exists() && !after.isSymLink();
}

bool clsFile::DeleteSubFolders(const QString& FileFolder) {
    if (!PassesPathCheck(FileFolder))
        return false;
    const QString folder = FolderPathArgument(FileFolder);
    if (!QFileInfo(folder).isDir())
        return true;
    for (const QFileInfo& sub : subfoldersOf(folder, true))
        removeFolder(sub);
    return subfoldersOf(folder, true).isEmpty();
}

bool clsFile::CopyFileByName(const QString& OriFilefolder, const QString& OriFileName,
                             const QString& NewFilefolder, const QString& NewFileName) {
    const QString from = OriFilefolder.isEmpty() ? QString() : FolderPathArgument(OriFilefolder);
    const QString to = NewFilefolder.isEmpty() ? QString() : FolderPathArgument(NewFilefolder);
    if (from.isEmpty() || OriFileName.isEmpty() || to.isEmpty() || !IsFolderExists(from))
        return false;
    if (!QFileInfo(to).isDir() && !CreatAFolder(to))
        return false;

    bool matched = false;
    bool copied = true;
    for (const QFileInfo& f : filesOf(from)) {
        if (f.fileName().compare(OriFileName, Qt::CaseInsensitive) != 0)
            continue;
        matched = true;
        const QString target = to + u'/' + (NewFileName.isEmpty() ? f.fileName() : NewFileName);
        const QFileInfo targetInfo(target);
        // Replacing a file by itself would delete it first.
        if (targetInfo.exists() && targetInfo.canonicalFilePath() == f.canonicalFilePath())
            continue;
        copied = copyReplacing(f.absoluteFilePath(), target) && copied;
    }
    return matched && copied;
}

bool clsFile::RenameFileTypeLike(const QString& FileFolder, bool InSubFolder, const QString& PreName,
                                 bool KeepOldName, const QString& FileType, const QString& NameLike) {
    m_filesCount = 0;
    if (!PassesPathCheck(FileFolder) || !IsFolderExists(FileFolder))
        return false;
    if (PreName.contains(u'/') || PreName.contains(u'\\'))
        return false;
    renameFiles(FolderPathArgument(FileFolder), InSubFolder, PreName, KeepOldName, FileType, NameLike);
    return m_filesCount > 0;
}

void clsFile::renameFiles(const QString& folder, bool inSubFolder, const QString& preName,
                          bool keepOldName, const QString& fileType, const QString& nameLike) {
    const NameFilter names(nameLike);
    // The folder's list is taken before the first rename, so a new name is never met again.
    for (const QFileInfo& f : filesOf(folder)) {
        const QString path = f.absoluteFilePath();
        if (!names.passes(path) || !typePasses(path, fileType))
            continue;
        const QString name = f.fileName();
        const QString tail = keepOldName ? name : GetFileExtName(name);
        const QString number = QStringLiteral("%1").arg(m_filesCount, 4, 10, QLatin1Char('0'));
        QFile::rename(path, folder + u'/' + preName + number + tail);
        ++m_filesCount;
    }
    if (inSubFolder)
        for (const QFileInfo& sub : subfoldersOf(folder, false))
            renameFiles(sub.absoluteFilePath(), true, preName, keepOldName, fileType, nameLike);
}

float clsFile::GetFileKbSize(const QString& FileHoleName) const {
    if (!PassesPathCheck(FileHoleName))
        return 0;
    const QFileInfo info(platform::NativePath(FileHoleName));
    return info.isFile() ? static_cast<float>(info.size()) : 0.0f;
}

} // namespace qv
