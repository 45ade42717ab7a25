#pragma once
// What the user reads when the settings database refuses a statement. The database's own
// text is English: it goes to standard error.
#include <QSqlError>
#include <QString>

namespace qv {

QString DatabaseFailureText(const QSqlError& error);

} // namespace qv
