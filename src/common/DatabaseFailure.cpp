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
    // A file that is not a database, or one whose pages were damaged.
    case 11:
    case 26: return QStringLiteral("数据库文件已损坏");
    case 3:
    case 23: return QStringLiteral("没有访问数据库的权限");
    case 10: return QStringLiteral("读写数据库文件时出错");
    case 13: return QStringLiteral("磁盘空间不足");
    case 14: return QStringLiteral("无法打开数据库文件");
    default: return QStringLiteral("数据库操作失败（代码%1）").arg(error.nativeErrorCode());
    }
}

} // namespace qv
