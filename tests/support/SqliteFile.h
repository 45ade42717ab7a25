#pragma once
// A SQLite file read and written by a test beside the program, on a connection of the
// test's own that is gone again on return (the program's own connections are left alone).
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QSqlDatabase;

namespace qv::test {

// Runs `f` on the file at `path`, opened (made when missing); false when it cannot be
// opened, and `f` is not run. REQUIRES: not called from inside `f`.
bool WithSqliteFile(const QString& path, const std::function<void(QSqlDatabase&)>& f);

// Runs one statement with bound values; whether it ran.
bool ExecSql(const QString& path, const QString& sql, const QVariantList& values = {});
// The first column of the first row of a query, or an invalid QVariant.
QVariant QueryValue(const QString& path, const QString& sql, const QVariantList& values = {});

} // namespace qv::test
