#pragma once
// The program folder of a benchmark: a temporary folder holding a copy of the built
// settings database (benchmarks that link qv_testsupport, which names its path); and the
// plain read the order loaders are measured against.
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace qv::bench {

// Points the program folder at `folder` with a fresh copy of the settings database, then
// lets `prepare` change that copy (fixture rows, settings). False when a step fails.
inline bool UseBenchProgramFolder(const QTemporaryDir& folder,
                                  const std::function<bool(QSqlDatabase&)>& prepare = {}) {
    platform::SetProgramFolder(folder.path());
    const QString db = folder.filePath(QStringLiteral("Quorvilla.db"));
    if (!QFile::copy(QStringLiteral(QV_TEST_DB_PATH), db))
        return false;
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    const QString name = QStringLiteral("bench_settings");
    bool ok = true;
    {
        QSqlDatabase settings = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        settings.setDatabaseName(db);
        ok = settings.open() && (!prepare || prepare(settings));
        settings.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Sets Config OrderDatabaseDriver to the tests' PostgreSQL ODBC driver.
inline bool NameOrderTestDriver(QSqlDatabase& settings, const QString& driver) {
    QSqlQuery q(settings);
    q.prepare(QStringLiteral("update Config set ConfigValue=? where Description='OrderDatabaseDriver'"));
    q.addBindValue(driver);
    return q.exec();
}

} // namespace qv::bench

namespace qv::bench {

// The reference of the order loaders: `sql` read once on `db`, every value of every row
// fetched. The rows read.
inline int ReadEveryRow(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    int rows = 0;
    const int n = q.record().count();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    return rows;
}

} // namespace qv::bench
