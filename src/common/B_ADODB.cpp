/*
 * Connection owns a platform::SqliteConnection on the settings file. Recordset keeps only that
 * connection's name and looks up the QSqlDatabase on each call. Recordset::Open copies every row
 * into memory. For an editable recordset it also selects each row's rowid and keeps those ids
 * parallel to the rows, so Update and Delete address rows by rowid. ConnectDataBase and
 * CloseDataBase bind and release the pair, and the Config helpers run the whole cycle for one
 * value each.
 */
#include "common/B_ADODB.h"
#include "platform/core/ReplacementFile.h"

#include "platform/SqliteConnection.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace qv {

namespace {
// The alias Open gives the rowid column it puts first in an editable select; Open removes that
// column from each row, so callers never see it.
const QString kRowIdColumn = QStringLiteral("qv__rowid");

// Values bind by position, so the first "?" takes values[0].
bool bindAll(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    return true;
}

// A case-insensitive linear search in which the first match wins; -1, which callers treat as a
// null field or a refusal, means no such column.
int columnIndex(const QSqlRecord& r, const QString& column) {
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

QString SettingsDatabasePath() { return platform::SettingsFilePath(); }

Connection::Connection() = default;
Connection::~Connection() { Close(); }

bool Connection::Open() {
    Close();
    const QString path = SettingsDatabasePath();
    // The SQLite driver would create a missing file as an empty database, so a missing file is
    // refused before opening.
    if (!QFileInfo(path).isFile())
        return false;
    auto db = std::make_unique<platform::SqliteConnection>("settings", path,
                                                           QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db->open())
        return false;
    m_db = std::move(db);
    // m_null is cleared only after a successful open.
    m_null = false;
    return true;
}

void Connection::Close() { m_db.reset(); }

QString Connection::connectionName() const { return m_db ? m_db->name() : QString(); }

bool Connection::Execute(const QString& sql, const QVariantList& values) {
    if (!m_db)
        return false;
    QSqlQuery q(m_db->get());
    if (!q.prepare(sql))
        return false;
    bindAll(q, values);
    return q.exec();
}

bool Recordset::Open(const QString& sql, const QVariantList& values, CursorType cursor, LockType lock) {
    Close();
    if (m_connection.isEmpty())
        return false;
    // `false` means look up without opening. After the Connection closes, the lookup gives a
    // closed database and Open refuses.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return false;
    // Only keyset with optimistic locking is editable; every other pair reads only.
    m_editable = cursor == adOpenKeyset && lock == adLockOptimistic;
    QString text = sql;
    if (m_editable) {
        static const QRegularExpression fromTable(QStringLiteral("\\bfrom\\s+\\[?(\\w+)\\]?"),
                                                  QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression selectWord(QStringLiteral("^\\s*select\\s+"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const auto m = fromTable.match(sql);
        const auto s = selectWord.match(sql);
        if (!m.hasMatch() || !s.hasMatch())
            return false;
        m_table = m.captured(1);
        // For example, "select * from Config where Description = ?" gives table Config and the
        // text "select Config.rowid as qv__rowid, * from Config where Description = ?". The first
        // word after the first "from" is taken as the table.
        text = QStringLiteral("select %1.rowid as %2, ").arg(m_table, kRowIdColumn) + sql.mid(s.capturedEnd());
    }
    QSqlQuery q(db);
    // Forward-only is enough because each row is copied out once.
    q.setForwardOnly(true);
    if (!q.prepare(text))
        return false;
    bindAll(q, values);
    if (!q.exec())
        return false;
    while (q.next()) {
        QSqlRecord r = q.record();
        if (m_editable) {
            // Taking the rowid from column 0 and then removing it keeps m_rows and m_rowIds
            // index-aligned.
            m_rowIds.push_back(r.value(0).toLongLong());
            r.remove(0);
        }
        m_rows.push_back(r);
    }
    if (m_editable && m_rows.isEmpty()) {
        // Keep the column list for AddNew on an empty result.
        QSqlRecord r = q.record();
        if (!r.isEmpty())
            r.remove(0);
        m_pending = r;
    }
    m_open = true;
    // Position 0 is the first row; on an empty result IsEOF is already true.
    m_pos = 0;
    return true;
}

void Recordset::Close() {
    m_rows.clear();
    m_rowIds.clear();
    m_pending = QSqlRecord();
    m_table.clear();
    m_adding = false;
    m_editable = false;
    m_open = false;
    m_pos = 0;
}

QVariant Recordset::Field(const QString& column) const {
    // While a row is being added, reads come from the pending row, not the current one.
    if (m_adding) {
        const int i = columnIndex(m_pending, column);
        return i < 0 ? QVariant() : m_pending.value(i);
    }
    if (IsEOF() || m_pos < 0)
        return {};
    const QSqlRecord& r = m_rows[m_pos];
    const int i = columnIndex(r, column);
    return i < 0 ? QVariant() : r.value(i);
}

bool Recordset::SetField(const QString& column, const QVariant& value) {
    if (!m_open || !m_editable)
        return false;
    if (m_adding) {
        const int i = columnIndex(m_pending, column);
        if (i < 0)
            return false;
        m_pending.setValue(i, value);
        // A generated flag marks a changed column, and Update writes only flagged columns.
        m_pending.setGenerated(i, true);
        return true;
    }
    if (IsEOF())
        return false;
    QSqlRecord& r = m_rows[m_pos];
    const int i = columnIndex(r, column);
    if (i < 0)
        return false;
    r.setValue(i, value);
    r.setGenerated(i, true);
    return true;
}

void Recordset::AddNew() {
    if (!m_open || !m_editable)
        return;
    // The row is built from the first row or from the saved columns. Every field is nulled and
    // unflagged, so the insert names only the fields SetField set.
    QSqlRecord blank = m_rows.isEmpty() ? m_pending : m_rows.front();
    for (int i = 0; i < blank.count(); ++i) {
        blank.setNull(i);
        blank.setGenerated(i, false);
    }
    m_pending = blank;
    m_adding = true;
}

bool Recordset::Update() {
    if (!m_open || !m_editable)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (m_adding) {
        QStringList cols, marks;
        QVariantList values;
        for (int i = 0; i < m_pending.count(); ++i) {
            if (!m_pending.isGenerated(i))
                continue;
            cols << QLatin1Char('"') + m_pending.fieldName(i) + QLatin1Char('"');
            marks << QStringLiteral("?");
            values << m_pending.value(i);
        }
        // With no field set, the insert uses the table's defaults. Setting ConfigValue alone gives
        // insert into "Config" ("ConfigValue") values (?).
        const QString sql = cols.isEmpty()
            ? QStringLiteral("insert into \"%1\" default values").arg(m_table)
            : QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(m_table, cols.join(u','), marks.join(u','));
        if (!q.prepare(sql))
            return false;
        bindAll(q, values);
        if (!q.exec())
            return false;
        m_rows.push_back(m_pending);
        // With SQLite, lastInsertId is the new rowid. The new row is appended and becomes current.
        m_rowIds.push_back(q.lastInsertId().toLongLong());
        m_pos = m_rows.size() - 1;
        m_adding = false;
        return true;
    }
    if (IsEOF())
        return false;
    QSqlRecord& r = m_rows[m_pos];
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < r.count(); ++i) {
        if (!r.isGenerated(i))
            continue;
        sets << QLatin1Char('"') + r.fieldName(i) + QStringLiteral("\" = ?");
        values << r.value(i);
    }
    // With nothing changed, no statement runs and the answer is true.
    if (sets.isEmpty())
        return true;
    // The rowid is bound last, matching the final "?" in the statement.
    values << m_rowIds[m_pos];
    if (!q.prepare(QStringLiteral("update \"%1\" set %2 where rowid = ?").arg(m_table, sets.join(u','))))
        return false;
    bindAll(q, values);
    if (!q.exec())
        return false;
    // Flags are cleared after success, so a second Update without changes writes nothing.
    for (int i = 0; i < r.count(); ++i)
        r.setGenerated(i, false);
    return true;
}

bool Recordset::Delete() {
    if (!m_open || !m_editable || IsEOF())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.prepare(QStringLiteral("delete from \"%1\" where rowid = ?").arg(m_table)))
        return false;
    q.bindValue(0, m_rowIds[m_pos]);
    if (!q.exec())
        return false;
    // m_pos stays as it is, so the next row becomes current, or IsEOF turns true when the last row
    // was deleted.
    m_rows.remove(m_pos);
    m_rowIds.remove(m_pos);
    return true;
}

bool ConnectDataBase(Connection& Conn, Recordset& Rs) {
    if (Rs.State() == adStateOpen)
        Rs.Close();
    if (Conn.State() == adStateOpen)
        Conn.Close();
    if (!Conn.Open()) {
        Conn.m_null = true;
        Rs.Close();
        // With no connection name, Recordset::Open refuses until ConnectDataBase binds it again.
        Rs.m_connection.clear();
        Rs.m_null = true;
        return false;
    }
    Rs.Close();
    Rs.m_connection = Conn.connectionName();
    Rs.m_null = false;
    return true;
}

void CloseDataBase(Connection& Conn, Recordset& Rs) {
    // The m_null checks make a repeated call do nothing.
    if (!Rs.m_null) {
        Rs.Close();
        Rs.m_connection.clear();
        Rs.m_null = true;
    }
    if (!Conn.m_null) {
        Conn.Close();
        Conn.m_null = true;
    }
}

bool SaveBytesToFile(const QByteArray& Bytes, const QString& Path) {
    const QString path = platform::NativePath(Path);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return false;
    // A read-only target is kept as it is, as the old store refused to delete it.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return false;
    QSaveFile out(path);
    // Without the direct-write fallback, a folder where no temporary file can be made fails the
    // open instead of writing straight into the target.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, so the old file stays.
    if (out.write(Bytes) != Bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return platform::CommitWhole(out);
}

QString GetConfigValue(const QString& key) {
    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return {};
    }
    QString value;
    // Only the first matching row is read; later rows with the same Description are ignored.
    if (rs.Open(QStringLiteral("select * from Config where Description = ?"), {key}) && !rs.IsEOF()) {
        rs.MoveFirst();
        value = rs.Text(QStringLiteral("ConfigValue"));
    }
    CloseDataBase(conn, rs);
    return value;
}

bool SetConfigValue(const QString& key, const QString& value) {
    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return false;
    }
    bool ok = false;
    if (rs.Open(QStringLiteral("select * from Config where Description = ?"), {key}, adOpenKeyset,
                adLockOptimistic) &&
        !rs.IsEOF()) {
        rs.MoveFirst();
        // Only ConfigValue is written, addressed by rowid. A missing row leaves `ok` false.
        ok = rs.SetField(QStringLiteral("ConfigValue"), value) && rs.Update();
    }
    CloseDataBase(conn, rs);
    return ok;
}

QString GetPresetVersion() { return GetConfigValue(QStringLiteral("PresetVersion")); }

} // namespace qv
