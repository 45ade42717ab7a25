#include "common/DatabaseFailure.h"

namespace qv {

QString DatabaseFailureText(const QSqlError& error) {
    qWarning("settings database: %s", qUtf8Printable(error.text()));
    // SQLite's primary code is the low byte of its extended code. Constraint failures (19)
    // are the ones a user's edit can cause: a name that exists already, a value a column
    // refuses.
    switch (error.nativeErrorCode().toInt() & 0xFF) {
    case 19: return QStringLiteral("数据库中已有相同的记录，或数据不符合要求");
    case 5:
    case 6: return QStringLiteral("数据库正被占用，请稍后再试");
    case 8: return QStringLiteral("数据库是只读的");
    default: return QStringLiteral("数据库操作失败（代码%1）").arg(error.nativeErrorCode());
    }
}

} // namespace qv
