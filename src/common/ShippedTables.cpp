#include "common/ShippedTables.h"

#include "common/DatabaseFailure.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlError>

namespace qv::shipped {

QString Quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

namespace {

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

void readDefinitions(Table& table) {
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

} // namespace

SqlFailure::SqlFailure(const QSqlError& error) : m_cause(DatabaseFailureText(error)) {}

QSqlQuery Run(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw SqlFailure(q.lastError());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw SqlFailure(q.lastError());
    return q;
}

QStringList ColumnsOf(QSqlDatabase& db, const QString& table, QHash<int, QString>* primaryKey) {
    QStringList columns;
    QSqlQuery q = Run(db, QStringLiteral("select name, pk from pragma_table_info(?) order by cid"), {table});
    while (q.next()) {
        columns << q.value(0).toString();
        if (primaryKey && q.value(1).toInt() > 0)
            primaryKey->insert(q.value(1).toInt(), q.value(0).toString());
    }
    return columns;
}

namespace {

QStringList keyOf(QSqlDatabase& db, const Table& table, const QHash<int, QString>& primaryKey) {
    if (!primaryKey.isEmpty() &&
        !(primaryKey.size() == 1 && primaryKey.begin().value().toCaseFolded() == table.autoIncrement)) {
        QStringList key;
        for (int i = 1; i <= primaryKey.size(); ++i)
            key << primaryKey.value(i);
        return key;
    }
    // Unique constraints in the order they were declared: the order the schema made them.
    QSqlQuery q =
        Run(db,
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
        QSqlQuery c = Run(db, QStringLiteral("select name from pragma_index_info(?) order by seqno"), {index});
        while (c.next()) {
            plain = plain && !c.value(0).isNull();
            columns << c.value(0).toString();
        }
        if (plain && !columns.isEmpty())
            return columns;
    }
    return {};
}

bool isOwnTable(const QString& name) {
    return name.compare(kRowTable, Qt::CaseInsensitive) == 0 ||
           name.compare(kStampTable, Qt::CaseInsensitive) == 0;
}

// Values as one text: each value with its kind, so 1 and '1' stay apart.
QString valuesText(const Table& table, const QStringList& columns, const QVector<QVariant>& row) {
    QStringList parts;
    for (const QString& column : columns) {
        // A column the table no longer has reads as empty.
        qsizetype place = -1;
        for (qsizetype i = 0; i < table.columns.size() && place < 0; ++i)
            if (table.columns[i].compare(column, Qt::CaseInsensitive) == 0)
                place = i;
        const QVariant v = row.value(place);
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

} // namespace

void ReadTables(QSqlDatabase& db, QVector<Table>& tables, QVector<Index>& indexes) {
    QSqlQuery q = Run(db, QStringLiteral("select name, sql from sqlite_master where type = 'table' "
                                         "and name not like 'sqlite\\_%' escape '\\' order by rowid"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (isOwnTable(name))
            continue;
        Table t;
        t.name = name;
        t.sql = q.value(1).toString();
        tables << t;
    }
    for (Table& t : tables) {
        readDefinitions(t);
        QHash<int, QString> primaryKey;
        t.columns = ColumnsOf(db, t.name, &primaryKey);
        t.key = keyOf(db, t, primaryKey);
        if (t.key.isEmpty())
            for (const QString& column : std::as_const(t.columns))
                if (column.toCaseFolded() != t.autoIncrement)
                    t.rowColumns << column;
        QSqlQuery rows = Run(db, QStringLiteral("select * from ") + Quoted(t.name));
        while (rows.next()) {
            QVector<QVariant> row(t.columns.size());
            for (int i = 0; i < row.size(); ++i)
                row[i] = rows.value(i);
            t.rows << row;
        }
    }
    QSqlQuery ix = Run(db, QStringLiteral("select name, sql, tbl_name from sqlite_master where type = 'index' "
                                          "and sql is not null order by rowid"));
    while (ix.next())
        if (!isOwnTable(ix.value(2).toString()))
            indexes << Index{ix.value(0).toString(), ix.value(1).toString()};
}

QString RowKey(const Table& table, const QVector<QVariant>& row) {
    if (!table.key.isEmpty())
        return valuesText(table, table.key, row);
    return u'#' + QString::fromLatin1(QCryptographicHash::hash(valuesText(table, table.rowColumns, row).toUtf8(),
                                                               QCryptographicHash::Sha256)
                                          .toHex());
}

QString WholeRowColumnsKey(const Table& table) {
    return u'@' + table.rowColumns.join(QChar(0x1f));
}

QStringList WholeRowColumns(const QString& key) {
    if (!key.startsWith(u'@'))
        return {};
    return key.mid(1).split(QChar(0x1f));
}

QString FirstValueKey(const Table& table, const QVector<QVariant>& row) {
    return valuesText(table, {table.columns.value(0)}, row);
}

void MakeRowTable(QSqlDatabase& db) {
    Run(db, QStringLiteral("create table if not exists %1 (TableName text not null collate nocase, "
                           "RowKey text not null, primary key (TableName, RowKey))")
                .arg(kRowTable));
}

void Remember(QSqlDatabase& db, const QString& table, const QString& key) {
    Run(db, QStringLiteral("insert or ignore into %1 (TableName, RowKey) values (?, ?)").arg(kRowTable),
        {table, key});
}

void WriteStamp(QSqlDatabase& db, const QString& stamp) {
    Run(db, QStringLiteral("create table if not exists %1 (Stamp text)").arg(kStampTable));
    Run(db, QStringLiteral("delete from %1").arg(kStampTable));
    Run(db, QStringLiteral("insert into %1 (Stamp) values (?)").arg(kStampTable), {stamp});
}

QString StoredStamp(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select Stamp from %1").arg(kStampTable)) && q.next())
        return q.value(0).toString();
    return {};
}

} // namespace qv::shipped
