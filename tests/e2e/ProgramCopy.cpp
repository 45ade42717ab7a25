#include "ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv::e2e {

QString ProgramCopy::Lay(const QString& program, const QString& shippedDatabase) {
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    for (const char* folder : {"bin", "home", "data"})
        QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
    if (!QFile::copy(program, Program()))
        return QStringLiteral("cannot copy ") + program;
    QFile::setPermissions(Program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!QFile::copy(shippedDatabase, ShippedDatabase()))
        return QStringLiteral("cannot copy ") + shippedDatabase;
    QFile::setPermissions(ShippedDatabase(), QFileInfo(shippedDatabase).permissions());
    return {};
}

QProcessEnvironment ProgramCopy::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), Home());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    // The rest of the user's folders follow the home.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_CACHE_HOME"));
    // The desktop's session is the test's too: no session manager unless the test gives one, and
    // the ICE authority file (the session manager's cookies, to which the program adds while it
    // joins a session) the home's or the test's session's, never the machine's.
    env.remove(QStringLiteral("SESSION_MANAGER"));
    env.remove(QStringLiteral("ICEAUTHORITY"));
    return env;
}

} // namespace qv::e2e
