#include "images/FavoritesSql.h"

#include "common/DatabaseFailure.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qv {

QSqlDatabase FavoritesDb(const Connection& Conn) {
    return QSqlDatabase::database(Conn.connectionName(), false);
}

bool FavoritesExec(const Connection& Conn, const QString& Sql, const QVariantList& Values, QString* Error) {
    QSqlQuery q(FavoritesDb(Conn));
    bool ok = q.prepare(Sql);
    if (ok) {
        for (const QVariant& v : Values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok && Error)
        *Error = DatabaseFailureText(q.lastError());
    return ok;
}

} // namespace qv
