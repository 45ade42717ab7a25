#include "platform/SqliteConnection.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace qv::platform {

namespace {
QString nextName(const char* kind) {
    static QAtomicInt counter;
    return QStringLiteral("qv_%1_%2").arg(QLatin1String(kind)).arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

SqliteConnection::SqliteConnection(const char* kind, const QString& path, const QString& options)
    : m_name(nextName(kind)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    m_open = db.open();
    if (!m_open) {
        m_error = db.lastError();
        return;
    }
    // A file that is not a database opens but fails its first statement.
    QSqlQuery probe(db);
    m_open = probe.exec(QStringLiteral("select count(*) from sqlite_master"));
    if (!m_open)
        m_error = probe.lastError();
}

SqliteConnection::~SqliteConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace qv::platform
