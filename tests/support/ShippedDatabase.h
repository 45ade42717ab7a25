#pragma once
// The shipped settings database as the build makes it (qv_makedb over data/db's SQL files
// in name order), optionally with a later build's additions after them.
#include <QString>
#include <QStringList>

namespace qv::test {

// Makes the database at `path`, replacing what is there, from data/db and then the SQL
// texts of `additions` (each run as one more file). "" or what went wrong.
QString MakeShippedDatabase(const QString& path, const QStringList& additions = {});

// The SHA-256 of a file's bytes, hex; "" when it cannot be read.
QString FileDigest(const QString& path);

} // namespace qv::test
