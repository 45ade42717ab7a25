/*
 * Takes the desktop folder from QStandardPaths and adds a trailing "/" so that callers can append
 * a file name directly.
 */
#include "common/A_advapi32.h"

#include <QStandardPaths>

namespace qv {

QString GetDesktopPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace qv
