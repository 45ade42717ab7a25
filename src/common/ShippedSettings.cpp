#include "common/ShippedSettings.h"

#include "common/CopyTempFile.h"
#include "common/ShippedCopy.h"
#include "common/ShippedTables.h"
#include "platform/SqliteConnection.h"
#include "platform/core/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

using namespace shipped;

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void bringInSchema(QSqlDatabase& user, const QVector<Table>& tables, const QVector<Index>& indexes) {
    for (const Table& t : tables) {
        const QStringList have = ColumnsOf(user, t.name);
        if (have.isEmpty()) {
            Run(user, t.sql);
            continue;
        }
        for (const QString& column : t.columns) {
            if (have.contains(column, Qt::CaseInsensitive))
                continue;
            const QString definition = t.definitions.value(column.toCaseFolded());
            if (definition.isEmpty())
                throw SqlFailure(QStringLiteral("找不到表 %1 的列 %2 的定义").arg(t.name, column));
            Run(user, QStringLiteral("alter table %1 add column %2").arg(Quoted(t.name), definition));
        }
    }
    for (const Index& index : indexes) {
        QSqlQuery q =
            Run(user, QStringLiteral("select 1 from sqlite_master where type = 'index' and name = ?"),
                {index.name});
        if (!q.next())
            Run(user, index.sql);
    }
}

// The keys of `table` the copy has had. An earlier build remembered a row of a table
// without a key by its first value alone; such keys (`firstValues`) stand for every shipped
// row with that first value, once: they are put in the whole row's form and dropped.
struct HadRows {
    QSet<QString> keys;
    QSet<QString> firstValues;
    // For a table without a key: the columns its whole rows were remembered by, when the
    // copy keeps them.
    QStringList rowColumns;
};

HadRows hadRows(QSqlDatabase& user, const Table& t) {
    HadRows had;
    QSqlQuery known =
        Run(user, QStringLiteral("select RowKey from %1 where TableName = ?").arg(kRowTable), {t.name});
    while (known.next()) {
        const QString key = known.value(0).toString();
        if (t.key.isEmpty() && IsFirstValueKey(key))
            had.firstValues.insert(key);
        else if (const QStringList columns = WholeRowColumns(key); !columns.isEmpty())
            had.rowColumns = columns;
        else
            had.keys.insert(key);
    }
    return had;
}

void bringInRows(QSqlDatabase& user, const QVector<Table>& tables) {
    MakeRowTable(user);
    for (const Table& shippedTable : tables) {
        Table t = shippedTable;
        HadRows had = hadRows(user, t);
        if (t.key.isEmpty()) {
            if (had.rowColumns.isEmpty())
                Remember(user, t.name, WholeRowColumnsKey(t));
            else
                t.rowColumns = had.rowColumns;
        }
        // A row is there already when one of the user's rows has its key (the whole row
        // for a table without a key); the user's copy numbers its own rows.
        QStringList matched, columns, marks;
        QVector<int> keyPlaces, taken;
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].toCaseFolded() == t.autoIncrement)
                continue;
            columns << Quoted(t.columns[i]);
            marks << QStringLiteral("?");
            taken << i;
            if (t.key.isEmpty() || t.key.contains(t.columns[i])) {
                matched << Quoted(t.columns[i]) + QStringLiteral(" is ?");
                keyPlaces << i;
            }
        }
        const QString present = QStringLiteral("select 1 from %1 where %2 limit 1")
                                    .arg(Quoted(t.name), matched.join(QStringLiteral(" and ")));
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(Quoted(t.name), columns.join(u','), marks.join(u','));

        for (const QVector<QVariant>& row : t.rows) {
            const QString key = RowKey(t, row);
            if (had.keys.contains(key))
                continue;
            const bool hadByFirstValue = had.firstValues.contains(FirstValueKey(t, row));
            if (!hadByFirstValue) {
                QVariantList keyValues;
                for (int i : keyPlaces)
                    keyValues << row[i];
                if (!Run(user, present, keyValues).next()) {
                    QVariantList values;
                    for (int i : taken)
                        values << row[i];
                    Run(user, insert, values);
                }
            }
            Remember(user, t.name, key);
            had.keys.insert(key);
        }
        for (const QString& old : std::as_const(had.firstValues))
            Run(user, QStringLiteral("delete from %1 where TableName = ? and RowKey = ?").arg(kRowTable),
                {t.name, old});
    }
}

// Brings a later shipped database (its tables read) into the copy: one transaction that
// takes the copy's write lock at once, so that of two starts at once the second waits and
// then finds the stamp written. Throws SqlFailure.
void bringIn(QSqlDatabase& db, const QVector<Table>& tables, const QVector<Index>& indexes,
             const QString& stamp) {
    Run(db, QStringLiteral("begin immediate"));
    try {
        if (StoredStamp(db) != stamp) {
            bringInSchema(db, tables, indexes);
            bringInRows(db, tables);
            WriteStamp(db, stamp);
        }
        Run(db, QStringLiteral("commit"));
    } catch (const SqlFailure&) {
        QSqlQuery(db).exec(QStringLiteral("rollback"));
        throw;
    }
}

ShippedSettingsResult result(ShippedSettingsResult::State state, QString problem = {}) {
    return {state, std::move(problem)};
}

} // namespace

ShippedSettingsResult BringInShippedSettings(const QString& shipped, const QString& user) {
    QByteArray bytes;
    QString shippedProblem;
    if (const int fd = ::open(QFile::encodeName(shipped).constData(), O_RDONLY | O_CLOEXEC); fd < 0) {
        const int error = errno;
        shippedProblem =
            error == ENOENT
                ? QStringLiteral("找不到程序自带的设置数据库“%1”。").arg(native(shipped))
                : QStringLiteral("无法读取程序自带的设置数据库“%1”：%2。")
                      .arg(native(shipped), error == EACCES ? QStringLiteral("没有读取权限") : FileStepCause(error));
    } else {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            bytes = file.readAll();
        else
            ::close(fd);
        // SQLite takes an empty file for an empty database: a copy of it would hold nothing.
        if (bytes.isEmpty())
            shippedProblem =
                QStringLiteral("程序自带的设置数据库“%1”不能使用：数据库文件已损坏。").arg(native(shipped));
    }
    const QString stamp =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

    // What starts killed during their first copy left beside the copy.
    SweepLeftTempFiles(user);

    // An empty file holds none of the user's settings any more. SQLite would open it as an
    // empty database, to be filled with the shipped settings without a word: it is set
    // aside, kept, and said, and the copy made anew.
    QString setAside;
    if (IsEmptyFile(user)) {
        const QString empty =
            QStringLiteral("设置数据库“%1”是一个空文件（0 字节），其中已没有您的热键、计划、收藏和模板等数据。")
                .arg(native(user));
        if (!shippedProblem.isEmpty())
            return result(ShippedSettingsResult::NoCopy, empty + shippedProblem);
        const EmptyCopy aside = SetAsideEmptyCopy(user);
        if (aside.outcome == EmptyCopy::Stays)
            return result(ShippedSettingsResult::NoCopy,
                          empty + QStringLiteral("无法把它改名保留：%1。").arg(aside.cause));
        if (aside.outcome == EmptyCopy::SetAside)
            setAside = empty +
                       QStringLiteral("这个空文件已改名为“%1”，保留在同一文件夹中。").arg(native(aside.aside));
    }
    // Ready, or Renewed after setting an empty copy aside; what goes wrong after that says
    // both.
    const auto done = [&setAside](ShippedSettingsResult::State state, const QString& problem = {}) {
        if (setAside.isEmpty())
            return result(state, problem);
        return result(state == ShippedSettingsResult::Ready ? ShippedSettingsResult::Renewed : state,
                      setAside + problem);
    };

    if (!QFileInfo::exists(user)) {
        if (!shippedProblem.isEmpty())
            return result(ShippedSettingsResult::NoCopy, shippedProblem);
        const WholeCopy copy = MakeWholeCopy(bytes, stamp, user);
        switch (copy.outcome) {
        case WholeCopy::Made:
            return done(ShippedSettingsResult::Ready);
        case WholeCopy::CannotWrite:
            return done(ShippedSettingsResult::NoCopy,
                        QStringLiteral("无法创建设置数据库“%1”：%2。").arg(native(user), copy.cause));
        case WholeCopy::ShippedDamaged:
            return done(ShippedSettingsResult::NoCopy, QStringLiteral("程序自带的设置数据库“%1”不能使用：%2。")
                                                           .arg(native(shipped), copy.cause));
        case WholeCopy::FoundOne:
            break; // another start's copy, whole: taken as any copy the user has
        }
    }

    platform::SqliteConnection userDb("user", user, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!userDb.open())
        return done(ShippedSettingsResult::NoCopy,
                    QStringLiteral("无法打开设置数据库“%1”：%2。")
                        .arg(native(user), SqlFailure(userDb.sqlError()).cause()));
    if (const QString problem = WriteProblem(user); !problem.isEmpty())
        return done(ShippedSettingsResult::ReadOnly,
                    QStringLiteral("设置数据库“%1”不能写入：%2。").arg(native(user), problem));
    if (!shippedProblem.isEmpty())
        return done(ShippedSettingsResult::NotUpdated, shippedProblem);

    QSqlDatabase db = userDb.get();
    if (StoredStamp(db) == stamp)
        return done(ShippedSettingsResult::Ready);
    QVector<Table> tables;
    QVector<Index> indexes;
    {
        platform::SqliteConnection shippedDb("shipped", shipped, QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            if (!shippedDb.open())
                throw SqlFailure(shippedDb.sqlError());
            QSqlDatabase from = shippedDb.get();
            ReadTables(from, tables, indexes);
        } catch (const SqlFailure& f) {
            return done(ShippedSettingsResult::NotUpdated,
                        QStringLiteral("程序自带的设置数据库“%1”不能使用：%2。").arg(native(shipped), f.cause()));
        }
    }
    try {
        bringIn(db, tables, indexes, stamp);
    } catch (const SqlFailure& f) {
        return done(ShippedSettingsResult::NotUpdated,
                    QStringLiteral("无法把程序自带的新设置并入“%1”：%2。").arg(native(user), f.cause()));
    }
    return done(ShippedSettingsResult::Ready);
}

ShippedSettingsResult PrepareUserDataFolder() {
    return PrepareUserDataFolder(platform::ShippedSettingsFilePath());
}

ShippedSettingsResult PrepareUserDataFolder(const QString& shipped) {
    const QString folder = platform::ProgramFolder();
    if (const int error = platform::MakeProgramFolder(); error != 0)
        return result(ShippedSettingsResult::NoCopy,
                      QStringLiteral("无法创建用户数据文件夹“%1”：%2。").arg(native(folder), FileStepCause(error)));
    return BringInShippedSettings(shipped, platform::SettingsFilePath());
}

} // namespace qv
