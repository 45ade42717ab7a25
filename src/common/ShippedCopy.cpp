#include "common/ShippedCopy.h"

#include "common/CopyTempFile.h"
#include "common/ShippedTables.h"
#include "platform/SqliteConnection.h"
#include "platform/core/ReplacementFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::shipped {

namespace {

// Gives `temp` the name `target` unless a file has it: 0, or the system's error number
// (EEXIST when another start's copy has the name).
int renameWithoutReplacing(const QString& temp, const QString& target) {
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without that rename: a second link fails just as well on a taken name.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT, some network file systems): the narrow window a plain rename leaves
    // is all there is.
    if (QFileInfo::exists(target))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Remembers every row of the copy as brought in, and where it came from.
void rememberEverything(QSqlDatabase& db, const QString& stamp) {
    QSqlQuery check = Run(db, QStringLiteral("pragma quick_check"));
    if (!check.next() || check.value(0).toString() != u"ok")
        throw SqlFailure(QStringLiteral("数据库文件已损坏"));
    QVector<Table> tables;
    QVector<Index> indexes;
    ReadTables(db, tables, indexes);
    if (tables.isEmpty())
        throw SqlFailure(QStringLiteral("其中没有任何设置表"));
    MakeRowTable(db);
    for (const Table& t : tables) {
        if (t.key.isEmpty())
            Remember(db, t.name, WholeRowColumnsKey(t));
        for (const QVector<QVariant>& row : t.rows)
            Remember(db, t.name, RowKey(t, row));
    }
    WriteStamp(db, stamp);
}

} // namespace

QString FileStepCause(int error) {
    if (error == EEXIST || error == ENOTDIR)
        return QStringLiteral("该位置已有同名的文件");
    if (error == ENOENT)
        return QStringLiteral("文件夹不存在");
    const QString cause = platform::WriteFailureCause(error);
    return cause.isEmpty() ? QStringLiteral("系统错误（代码%1）").arg(error) : cause;
}

WholeCopy MakeWholeCopy(const QByteArray& bytes, const QString& stamp, const QString& user) {
    // Made with its owner's permissions only: the copy may come to hold secrets.
    TempFile temp(user, "new");
    if (temp.error() != 0)
        return {WholeCopy::CannotWrite, FileStepCause(temp.error())};
    if (const int error = temp.write(bytes); error != 0)
        return {WholeCopy::CannotWrite, FileStepCause(error)};
    {
        platform::SqliteConnection copy("first", temp.path(), QString());
        if (!copy.open())
            return {WholeCopy::ShippedDamaged, SqlFailure(copy.sqlError()).cause()};
        QSqlDatabase db = copy.get();
        try {
            if (!db.transaction())
                throw SqlFailure(db.lastError());
            rememberEverything(db, stamp);
            if (!db.commit())
                throw SqlFailure(db.lastError());
        } catch (const SqlFailure& f) {
            db.rollback();
            return {WholeCopy::ShippedDamaged, f.cause()};
        }
    }
    const int error = renameWithoutReplacing(temp.path(), user);
    if (error == EEXIST)
        return {WholeCopy::FoundOne, {}};
    if (error != 0)
        return {WholeCopy::CannotWrite, FileStepCause(error)};
    temp.keep();
    return {WholeCopy::Made, {}};
}

bool IsEmptyFile(const QString& user) {
    struct stat st {};
    return ::stat(QFile::encodeName(user).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

EmptyCopy SetAsideEmptyCopy(const QString& user) {
    const QByteArray path = QFile::encodeName(user);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    EmptyCopy result;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size == 0) {
        // Of two starts at once the second waits here, and then finds the name free or
        // given to the first one's new copy.
        ::flock(fd, LOCK_EX);
        struct stat named {};
        if (::stat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            named.st_size == 0) {
            const QString stem = user + QStringLiteral(".empty-") +
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            const auto taken = [](const QString& name) {
                return QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-journal")) ||
                       QFileInfo::exists(name + QStringLiteral("-wal"));
            };
            QString aside = stem;
            for (int n = 2; n < 100 && taken(aside); ++n)
                aside = stem + QStringLiteral("-%1").arg(n);
            // The journal first: left beside the new copy it would be rolled back into it.
            int error = 0;
            for (const char* journal : {"-journal", "-wal"}) {
                if (error == 0 && QFileInfo::exists(user + QLatin1String(journal)))
                    error = renameWithoutReplacing(user + QLatin1String(journal), aside + QLatin1String(journal));
            }
            if (error == 0)
                error = renameWithoutReplacing(user, aside);
            if (error == 0)
                result = {EmptyCopy::SetAside, aside, {}};
            else
                result = {EmptyCopy::Stays, {}, FileStepCause(error)};
        }
    }
    ::close(fd);
    return result;
}

QString WriteProblem(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return FileStepCause(errno);
    ::close(fd);
    // SQLite writes a journal beside the file before each change.
    const TempFile probe(path, "probe");
    if (const int error = probe.error(); error != 0)
        return error == EACCES || error == EPERM ? QStringLiteral("所在文件夹没有写入权限")
                                                 : QStringLiteral("所在文件夹不能写入：") + FileStepCause(error);
    return {};
}

} // namespace qv::shipped
