#pragma once
// A connection of its own to an SQLite file, for the code that reads or writes it: Qt's
// connections are named and live until removed, so each user takes one under a new name
// and this removes it again when it goes.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace qv::platform {

class SqliteConnection {
public:
    // Opens `path` with Qt's connect `options` (a busy timeout, read-only), under a name
    // that begins with `kind`. A file that is not a database does not count as open.
    SqliteConnection(const char* kind, const QString& path, const QString& options);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool open() const { return m_open; }
    // Why it did not open, with the driver's code (common/DatabaseFailure tells it in the
    // user's words).
    const QSqlError& sqlError() const { return m_error; }
    const QString& name() const { return m_name; }
    QSqlDatabase get() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
    QSqlError m_error;
};

} // namespace qv::platform
