#include "support/NotingOfficeLauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace qv::test {

NotingOfficeLauncher::NotingOfficeLauncher() {
    QFile script(Path());
    if (!script.open(QIODevice::WriteOnly))
        return;
    script.write(QStringLiteral("#!/bin/sh\necho $$ >> '%1'\n").arg(m_dir.filePath(QStringLiteral("started"))).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int NotingOfficeLauncher::Starts(int expected) const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QFile file(m_dir.filePath(QStringLiteral("started")));
        const int noted = file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
        if (noted >= expected || waited.elapsed() > 5000)
            return noted;
        QThread::msleep(50);
    }
}

} // namespace qv::test
