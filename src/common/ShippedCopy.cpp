#include "common/ShippedCopy.h"

#include "common/ShippedTables.h"
#include "platform/SqliteConnection.h"
#include "platform/core/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace qv::shipped {

namespace {

// A new file beside `target`, readable by its owner only, removed when it goes unless kept.
class TempFile {
public:
    TempFile(const QString& target, const char* kind) {
        const QFileInfo info(target);
        QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.' +
                          kind + "-XXXXXX";
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        m_error = m_fd < 0 ? errno : 0;
        if (m_fd >= 0)
            m_path = name;
    }
    ~TempFile() {
        close();
        if (!m_path.isEmpty() && !m_kept)
            ::unlink(m_path.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // 0 when made, else the system's error number.
    int error() const { return m_error; }
    QString path() const { return QFile::decodeName(m_path); }
    // Writes all of `bytes`; 0 or the system's error number.
    int write(const QByteArray& bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += n;
        }
        return 0;
    }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Its name is another's now: nothing is left to remove.
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
};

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
    temp.close();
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
