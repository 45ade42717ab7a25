#pragma once
// The tables of a settings database as the user's copy takes them in: their statements,
// columns and rows, and the key by which the copy remembers a shipped row it has had.
// Used by ShippedSettings only; the copy's own two tables (ShippedRow, ShippedStamp) are
// never read as shipped ones.
//
// A row's key:
// - the table's primary key, unless that is a number the database gives (autoincrement);
// - else its first unique constraint;
// - else the whole row: rows that share a first value are different rows (three favourites
//   in one class, two plans of one text). The whole row is the values of the columns the
//   table had when the copy first remembered one of its rows (a number the database gives
//   left out), so that a column a later build adds does not make every row new; the copy
//   keeps those columns as a row of its own ("@" and their names). A whole row is
//   remembered by a digest ("#" and the SHA-256 of its values), so that a picture in a row
//   does not make its key a picture's size.
// The keys an earlier build wrote for a table without a key (the first column's value, with
// neither mark) are told apart by that.
//
// REQUIRES: a QCoreApplication (QtSql needs one).
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlError;

namespace qv::shipped {

// The copy's own tables.
inline const QString kRowTable = QStringLiteral("ShippedRow");
inline const QString kStampTable = QStringLiteral("ShippedStamp");

// A step the database refused, in the user's words (the driver's own went to standard
// error, common/DatabaseFailure).
class SqlFailure {
public:
    explicit SqlFailure(QString cause) : m_cause(std::move(cause)) {}
    explicit SqlFailure(const QSqlError& error);
    const QString& cause() const { return m_cause; }

private:
    QString m_cause;
};

struct Table {
    QString name;
    QString sql;
    QStringList columns;
    // Case-folded column name → its definition as the CREATE statement writes it.
    QHash<QString, QString> definitions;
    // Case-folded name of the column the database numbers itself, or "".
    QString autoIncrement;
    // The key columns; empty when the whole row is the key.
    QStringList key;
    // When the whole row is the key: the columns it is made of (ReadTables gives every
    // column but a number the database gives; WholeRowColumns the ones the copy keeps).
    QStringList rowColumns;
    QVector<QVector<QVariant>> rows;
};

struct Index {
    QString name;
    QString sql;
};

// `name` as an SQL identifier.
QString Quoted(const QString& name);

// Runs one statement with bound values. Throws SqlFailure.
QSqlQuery Run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The table's columns in order; `primaryKey` (when given) gets the primary key's columns
// by their place in it. Throws SqlFailure.
QStringList ColumnsOf(QSqlDatabase& db, const QString& table, QHash<int, QString>* primaryKey = nullptr);

// Every table of `db` but the copy's own, with its rows, and every index made by a
// statement. Throws SqlFailure.
void ReadTables(QSqlDatabase& db, QVector<Table>& tables, QVector<Index>& indexes);

// The key `row` of `table` is remembered by.
QString RowKey(const Table& table, const QVector<QVariant>& row);
// The key an earlier build remembered a row of a table without a key by: its first value.
QString FirstValueKey(const Table& table, const QVector<QVariant>& row);
// Whether `key` is one of those.
inline bool IsFirstValueKey(const QString& key) { return !key.startsWith(u'#') && !key.startsWith(u'@'); }
// The row the copy keeps for a table without a key: the columns its whole rows are made of.
QString WholeRowColumnsKey(const Table& table);
// The columns such a row names; empty when `key` is no such row.
QStringList WholeRowColumns(const QString& key);

// Makes the copy's table of remembered rows when missing. Throws SqlFailure.
void MakeRowTable(QSqlDatabase& db);
// Remembers `key` of `table` as had. Throws SqlFailure.
void Remember(QSqlDatabase& db, const QString& table, const QString& key);
// Replaces the stamp of the shipped database brought in last. Throws SqlFailure.
void WriteStamp(QSqlDatabase& db, const QString& stamp);
// The stamp kept, "" without one.
QString StoredStamp(QSqlDatabase& db);

} // namespace qv::shipped
