#include "app/OutsideRuntimes.h"

#include "automation/office/OfficeSuite.h"
#include "platform/HotKeys.h"
#include "platform/Spooler.h"

#include <QSqlDatabase>
#include <QStringList>

namespace qv {

namespace {

// Qt keeps every named connection in a global of its own, destroyed in the exit handlers,
// where a driver would close its connection after its client library (an ODBC driver's TLS
// library among them) may have cleaned up already.
void closeDatabaseConnections() {
    for (const QString& name : QSqlDatabase::connectionNames()) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace

void LetGoOfOutsideRuntimes() {
    // Every office handle the windows held went with them: the suite's session is the last
    // one, and releasing it calls into the UNO bridge.
    office::SetSuite(nullptr);
    // The grabs live on Qt's X connection, which closes with the application object.
    platform::SetHotKeyBackend(nullptr);
    // The spooler's connection to the CUPS server, closed while libcups and its TLS
    // library still live.
    platform::LetGoOfSpooler();
    closeDatabaseConnections();
}

} // namespace qv
