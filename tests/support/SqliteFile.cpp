#include "support/SqliteFile.h"

#include "platform/SqliteConnection.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace qv::test {

namespace {

bool run(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    return q.exec();
}

} // namespace

bool WithSqliteFile(const QString& path, const std::function<void(QSqlDatabase&)>& f) {
    const platform::SqliteConnection connection("test_sqlite_file", path, QString());
    if (!connection.open())
        return false;
    QSqlDatabase db = connection.get();
    f(db);
    return true;
}

bool ExecSql(const QString& path, const QString& sql, const QVariantList& values) {
    bool ok = false;
    WithSqliteFile(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        ok = run(q, sql, values);
    });
    return ok;
}

QVariant QueryValue(const QString& path, const QString& sql, const QVariantList& values) {
    QVariant v;
    WithSqliteFile(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (run(q, sql, values) && q.next())
            v = q.value(0);
    });
    return v;
}

} // namespace qv::test
