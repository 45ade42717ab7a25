#include "common/ShippedSettings.h"

#include "platform/SqliteConnection.h"
#include "platform/core/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

namespace qv {

namespace {

// The user's copy keeps which shipped rows it has had, and from which shipped database.
const QString kRowTable = QStringLiteral("ShippedRow");
const QString kStampTable = QStringLiteral("ShippedStamp");

struct ShippedTable {
    QString name;
    QString sql;
    QStringList columns;
    // Case-folded column name → its definition as the CREATE statement writes it.
    QHash<QString, QString> definitions;
    // Case-folded name of the column the database numbers itself, or "".
    QString autoIncrement;
    QStringList key;
    QVector<QVector<QVariant>> rows;
};

struct ShippedIndex {
    QString name;
    QString sql;
};

QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Where the quoted text (or identifier) that opens at `i` ends: the index of its closing
// character, or the text's end.
qsizetype quoteEnd(const QString& sql, qsizetype i) {
    const QChar close = sql[i] == u'[' ? u']' : sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != close)
            continue;
        if (close != u']' && j + 1 < sql.size() && sql[j + 1] == close) {
            ++j;
            continue;
        }
        return j;
    }
    return sql.size() - 1;
}

bool opensQuote(QChar c) {
    return c == u'\'' || c == u'"' || c == u'`' || c == u'[';
}

// The items of a CREATE TABLE statement's parenthesised list, comments left out: one text
// per column definition or table constraint, as written.
QStringList createTableItems(const QString& sql) {
    QStringList items;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c == u'-' && next == u'-') {
            while (i + 1 < sql.size() && sql[i + 1] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 1;
            if (depth > 0)
                current += u' ';
            continue;
        }
        if (opensQuote(c)) {
            const qsizetype end = quoteEnd(sql, i);
            if (depth > 0)
                current += sql.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == u'(' && ++depth == 1)
            continue;
        if (c == u')' && --depth == 0) {
            items << current.trimmed();
            break;
        }
        if (c == u',' && depth == 1) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        if (depth > 0)
            current += c;
    }
    return items;
}

// The first word of an item, its quotes taken off.
QString firstName(const QString& item) {
    if (item.isEmpty())
        return {};
    if (opensQuote(item[0])) {
        const QChar close = item[0] == u'[' ? u']' : item[0];
        QString name = item.mid(1, quoteEnd(item, 0) - 1);
        if (close != u']')
            name.replace(QString(2, close), QString(close));
        return name;
    }
    qsizetype end = 0;
    while (end < item.size() && !item[end].isSpace() && item[end] != u'(')
        ++end;
    return item.left(end);
}

// The item with its quoted parts blanked, for finding its keywords.
QString keywordsOf(const QString& item) {
    QString out = item;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!opensQuote(out[i]))
            continue;
        const qsizetype end = quoteEnd(out, i);
        for (qsizetype j = i; j <= end; ++j)
            out[j] = u' ';
        i = end;
    }
    return out;
}

void readDefinitions(ShippedTable& table) {
    static const QRegularExpression autoIncrement(QStringLiteral("\\bautoincrement\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QStringList constraintWords{QStringLiteral("constraint"), QStringLiteral("primary"),
                                             QStringLiteral("unique"), QStringLiteral("check"),
                                             QStringLiteral("foreign")};
    for (const QString& item : createTableItems(table.sql)) {
        const QString name = firstName(item);
        if (name.isEmpty() || (!opensQuote(item[0]) && constraintWords.contains(name, Qt::CaseInsensitive)))
            continue;
        table.definitions.insert(name.toCaseFolded(), item);
        if (keywordsOf(item).contains(autoIncrement))
            table.autoIncrement = name.toCaseFolded();
    }
}

class Failure {
public:
    explicit Failure(QString text) : m_text(std::move(text)) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Failure(q.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw Failure(q.lastError().text());
    return q;
}

QStringList columnsOf(QSqlDatabase& db, const QString& table, QMap<int, QString>* primaryKey = nullptr) {
    QStringList columns;
    QSqlQuery q = run(db, QStringLiteral("select name, pk from pragma_table_info(?) order by cid"), {table});
    while (q.next()) {
        columns << q.value(0).toString();
        if (primaryKey && q.value(1).toInt() > 0)
            primaryKey->insert(q.value(1).toInt(), q.value(0).toString());
    }
    return columns;
}

QStringList keyOf(QSqlDatabase& db, const ShippedTable& table, const QMap<int, QString>& primaryKey) {
    if (!primaryKey.isEmpty() &&
        !(primaryKey.size() == 1 && primaryKey.first().toCaseFolded() == table.autoIncrement))
        return primaryKey.values();
    // Unique constraints in the order they were declared: the order the schema made them.
    QSqlQuery q =
        run(db,
            QStringLiteral("select l.name from pragma_index_list(?) l join sqlite_master m "
                           "on m.type = 'index' and m.name = l.name "
                           "where l.\"unique\" = 1 and l.origin <> 'pk' and l.partial = 0 order by m.rowid"),
            {table.name});
    QStringList unique;
    while (q.next())
        unique << q.value(0).toString();
    for (const QString& index : unique) {
        QStringList columns;
        bool plain = true;
        QSqlQuery c =
            run(db, QStringLiteral("select name from pragma_index_info(?) order by seqno"), {index});
        while (c.next()) {
            plain = plain && !c.value(0).isNull();
            columns << c.value(0).toString();
        }
        if (plain && !columns.isEmpty())
            return columns;
    }
    return {table.columns.value(0)};
}

void readShipped(QSqlDatabase& db, QVector<ShippedTable>& tables, QVector<ShippedIndex>& indexes) {
    QSqlQuery q = run(db, QStringLiteral("select name, sql from sqlite_master where type = 'table' "
                                         "and name not like 'sqlite\\_%' escape '\\' order by rowid"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name.compare(kRowTable, Qt::CaseInsensitive) == 0 ||
            name.compare(kStampTable, Qt::CaseInsensitive) == 0)
            continue;
        ShippedTable t;
        t.name = name;
        t.sql = q.value(1).toString();
        tables << t;
    }
    for (ShippedTable& t : tables) {
        readDefinitions(t);
        QMap<int, QString> primaryKey;
        t.columns = columnsOf(db, t.name, &primaryKey);
        t.key = keyOf(db, t, primaryKey);
        QSqlQuery rows = run(db, QStringLiteral("select * from ") + quoted(t.name));
        while (rows.next()) {
            QVector<QVariant> row(t.columns.size());
            for (int i = 0; i < row.size(); ++i)
                row[i] = rows.value(i);
            t.rows << row;
        }
    }
    QSqlQuery ix = run(db, QStringLiteral("select name, sql from sqlite_master where type = 'index' "
                                          "and sql is not null order by rowid"));
    while (ix.next())
        indexes << ShippedIndex{ix.value(0).toString(), ix.value(1).toString()};
}

// A key's values as one text: each value with its kind, so 1 and '1' stay apart.
QString keyText(const ShippedTable& table, const QVector<QVariant>& row) {
    QStringList parts;
    for (const QString& column : table.key) {
        const QVariant v = row.value(table.columns.indexOf(column));
        if (v.isNull())
            parts << QStringLiteral("N");
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            parts << u'I' + QString::number(v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            parts << u'R' + QString::number(v.toDouble(), 'g', 17);
        else if (v.typeId() == QMetaType::QByteArray)
            parts << u'B' + QString::fromLatin1(v.toByteArray().toHex());
        else
            parts << u'T' + v.toString();
    }
    return parts.join(QChar(0x1f));
}

void bringInSchema(QSqlDatabase& user, const QVector<ShippedTable>& tables,
                   const QVector<ShippedIndex>& indexes) {
    for (const ShippedTable& t : tables) {
        const QStringList have = columnsOf(user, t.name);
        if (have.isEmpty()) {
            run(user, t.sql);
            continue;
        }
        for (const QString& column : t.columns) {
            if (have.contains(column, Qt::CaseInsensitive))
                continue;
            const QString definition = t.definitions.value(column.toCaseFolded());
            if (definition.isEmpty())
                throw Failure(QStringLiteral("找不到表 %1 的列 %2 的定义").arg(t.name, column));
            run(user, QStringLiteral("alter table %1 add column %2").arg(quoted(t.name), definition));
        }
    }
    for (const ShippedIndex& index : indexes) {
        QSqlQuery q =
            run(user, QStringLiteral("select 1 from sqlite_master where type = 'index' and name = ?"),
                {index.name});
        if (!q.next())
            run(user, index.sql);
    }
}

void bringInRows(QSqlDatabase& user, const QVector<ShippedTable>& tables) {
    run(user, QStringLiteral("create table if not exists %1 (TableName text not null collate nocase, "
                             "RowKey text not null, primary key (TableName, RowKey))")
                  .arg(kRowTable));
    for (const ShippedTable& t : tables) {
        if (t.rows.isEmpty())
            continue;
        QSet<QString> had;
        QSqlQuery known =
            run(user, QStringLiteral("select RowKey from %1 where TableName = ?").arg(kRowTable), {t.name});
        while (known.next())
            had.insert(known.value(0).toString());

        QStringList keyTests;
        for (const QString& column : t.key)
            keyTests << quoted(column) + QStringLiteral(" is ?");
        const QString present = QStringLiteral("select 1 from %1 where %2 limit 1")
                                    .arg(quoted(t.name), keyTests.join(QStringLiteral(" and ")));
        QStringList columns, marks;
        QVector<int> taken;
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].toCaseFolded() == t.autoIncrement)
                continue; // the user's copy numbers its own rows
            columns << quoted(t.columns[i]);
            marks << QStringLiteral("?");
            taken << i;
        }
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(quoted(t.name), columns.join(u','), marks.join(u','));

        for (const QVector<QVariant>& row : t.rows) {
            const QString key = keyText(t, row);
            if (had.contains(key))
                continue;
            QVariantList keyValues;
            for (const QString& column : t.key)
                keyValues << row.value(t.columns.indexOf(column));
            if (!run(user, present, keyValues).next()) {
                QVariantList values;
                for (int i : taken)
                    values << row[i];
                run(user, insert, values);
            }
            run(user, QStringLiteral("insert into %1 (TableName, RowKey) values (?, ?)").arg(kRowTable),
                {t.name, key});
            had.insert(key);
        }
    }
}

QString storedStamp(QSqlDatabase& user) {
    QSqlQuery q(user);
    if (q.exec(QStringLiteral("select Stamp from %1").arg(kStampTable)) && q.next())
        return q.value(0).toString();
    return {};
}

ShippedSettingsResult failed(QString text) {
    return {false, std::move(text)};
}

ShippedSettingsResult bringIn(const QString& shipped, const QString& user, const QString& stamp) {
    platform::SqliteConnection userDb("user", user, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!userDb.open())
        return failed(
            QStringLiteral("无法打开设置数据库“%1”：%2").arg(QDir::toNativeSeparators(user), userDb.error()));
    QSqlDatabase db = userDb.get();
    if (storedStamp(db) == stamp)
        return {true, {}};

    platform::SqliteConnection shippedDb("shipped", shipped, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!shippedDb.open())
        return failed(QStringLiteral("无法读取程序自带的设置数据库“%1”：%2")
                          .arg(QDir::toNativeSeparators(shipped), shippedDb.error()));
    QSqlDatabase from = shippedDb.get();
    try {
        QVector<ShippedTable> tables;
        QVector<ShippedIndex> indexes;
        readShipped(from, tables, indexes);
        if (!db.transaction())
            throw Failure(db.lastError().text());
        try {
            bringInSchema(db, tables, indexes);
            bringInRows(db, tables);
            run(db, QStringLiteral("create table if not exists %1 (Stamp text)").arg(kStampTable));
            run(db, QStringLiteral("delete from %1").arg(kStampTable));
            run(db, QStringLiteral("insert into %1 (Stamp) values (?)").arg(kStampTable), {stamp});
            if (!db.commit())
                throw Failure(db.lastError().text());
        } catch (const Failure&) {
            db.rollback();
            throw;
        }
    } catch (const Failure& f) {
        return failed(
            QStringLiteral("无法把程序自带的设置并入“%1”：%2").arg(QDir::toNativeSeparators(user), f.text()));
    }
    return {true, {}};
}

} // namespace

ShippedSettingsResult BringInShippedSettings(const QString& shipped, const QString& user) {
    QFile shippedFile(shipped);
    if (!shippedFile.open(QIODevice::ReadOnly))
        return failed(
            QStringLiteral("找不到程序自带的设置数据库“%1”。").arg(QDir::toNativeSeparators(shipped)));
    const QString stamp = QString::fromLatin1(
        QCryptographicHash::hash(shippedFile.readAll(), QCryptographicHash::Sha256).toHex());
    shippedFile.close();

    bool made = false;
    if (!QFileInfo::exists(user)) {
        // It will hold the user's secrets when no keyring answers: its owner's alone from the start.
        QFile file(user);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return failed(QStringLiteral("无法创建设置数据库“%1”：%2")
                              .arg(QDir::toNativeSeparators(user), file.errorString()));
        made = true;
    }
    const ShippedSettingsResult result = bringIn(shipped, user, stamp);
    // An empty copy would be a database without tables: without one the program takes the
    // road of a missing database, as it does without a shipped one.
    if (!result.ok && made)
        QFile::remove(user);
    return result;
}

ShippedSettingsResult PrepareUserDataFolder() {
    return PrepareUserDataFolder(platform::ShippedSettingsFilePath());
}

ShippedSettingsResult PrepareUserDataFolder(const QString& shipped) {
    const QString folder = platform::ProgramFolder();
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("无法创建用户数据文件夹“%1”。").arg(QDir::toNativeSeparators(folder)));
    return BringInShippedSettings(shipped, platform::SettingsFilePath());
}

} // namespace qv
