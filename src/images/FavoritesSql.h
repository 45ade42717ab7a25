#pragma once
// The favourites window's statements on its own connection: QtSql under the window's
// Connection, so that failures come back with the database's description.
#include "images/Favorites.h"

#include <QSqlDatabase>
#include <QVariantList>

namespace qv {

// The QtSql database of an open Connection (invalid when closed).
QSqlDatabase FavoritesDb(const Connection& Conn);

// Runs one statement with bound values; false with the database's description in Error.
bool FavoritesExec(const Connection& Conn, const QString& Sql, const QVariantList& Values,
                   QString* Error = nullptr);

} // namespace qv
