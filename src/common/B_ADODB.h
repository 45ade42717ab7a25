#pragma once
// The settings database: one SQLite file, Quorvilla.db, in the program folder.
// Every access opens its own connection and recordset (ConnectDataBase), runs its SQL
// and closes both (CloseDataBase). Values are always bound, never pasted into SQL.
//
// REQUIRES: a QCoreApplication (QtSql needs one).
#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace qv {

namespace platform {
class SqliteConnection;
}

// Cursor and lock kinds, as the callers name them.
enum CursorType { adOpenForwardOnly = 0, adOpenKeyset = 1 };
enum LockType { adLockReadOnly = 1, adLockOptimistic = 3 };
enum ObjectState { adStateClosed = 0, adStateOpen = 1 };

// The database file's full path.
QString SettingsDatabasePath();

class Connection {
public:
    Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Opens the settings database; false when the file is missing or not a database.
    bool Open();
    void Close();
    int State() const { return m_db ? adStateOpen : adStateClosed; }
    bool IsNull() const { return m_null; }

    // Runs a statement that changes rows (insert, update, delete) with bound values.
    // Answers false when it fails.
    bool Execute(const QString& sql, const QVariantList& values = {});

    QString connectionName() const;

private:
    friend bool ConnectDataBase(Connection&, class Recordset&);
    friend void CloseDataBase(Connection&, class Recordset&);
    std::unique_ptr<platform::SqliteConnection> m_db;
    bool m_null = true;
};

// A recordset over the rows one SELECT gave. Rows are read when opened; with a keyset
// cursor and optimistic locking, fields can be set and written back with Update, and
// rows added with AddNew/Update.
class Recordset {
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs `sql` (one SELECT; "?" marks bound values). False when the SQL fails.
    bool Open(const QString& sql, const QVariantList& values = {},
              CursorType cursor = adOpenForwardOnly, LockType lock = adLockReadOnly);
    void Close();
    int State() const { return m_open ? adStateOpen : adStateClosed; }
    bool IsNull() const { return m_null; }

    bool IsEOF() const { return !m_open || m_pos >= m_rows.size(); }
    bool IsBOF() const { return !m_open || m_rows.isEmpty() || m_pos < 0; }
    int RecordCount() const { return m_open ? int(m_rows.size()) : 0; }
    void MoveFirst() { m_pos = 0; }
    void MoveNext() { if (m_pos < m_rows.size()) ++m_pos; }

    // A field of the current row by column name (case-insensitive); null QVariant when
    // there is no current row or no such column.
    QVariant Field(const QString& column) const;
    // The text of a field; "" for null.
    QString Text(const QString& column) const { return Field(column).toString(); }

    // Editing (keyset + optimistic only). SetField changes the current (or new) row;
    // Update writes it. Each answers false when refused.
    bool SetField(const QString& column, const QVariant& value);
    void AddNew();
    bool Update();
    // Deletes the current row.
    bool Delete();

private:
    friend bool ConnectDataBase(Connection&, Recordset&);
    friend void CloseDataBase(Connection&, Recordset&);
    QString m_connection;
    QString m_table;
    QVector<QSqlRecord> m_rows;
    QVector<qint64> m_rowIds;
    QSqlRecord m_pending;
    bool m_adding = false;
    bool m_editable = false;
    bool m_open = false;
    bool m_null = true;
    qsizetype m_pos = 0;
};

// Opens Conn and binds a new Rs to it, closing whatever either still has open.
// False (both null) when the database cannot be opened.
bool ConnectDataBase(Connection& Conn, Recordset& Rs);
// Closes and releases both; safe on null and never-opened objects.
void CloseDataBase(Connection& Conn, Recordset& Rs);

// Writes Bytes to Path through a temporary file and a rename, so a failed write leaves
// the old file whole. False when the folder is missing or the target is read-only.
bool SaveBytesToFile(const QByteArray& Bytes, const QString& Path);

// The stored default drawing-host version (Config key PresetVersion); "" when the
// database cannot be opened or the row is missing.
QString GetPresetVersion();

// Reads one Config value; "" when missing. Writes one Config value (the row must exist;
// the program never adds Config rows). Both silent on failure.
QString GetConfigValue(const QString& key);
bool SetConfigValue(const QString& key, const QString& value);

} // namespace qv
