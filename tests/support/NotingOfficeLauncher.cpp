#include "support/NotingOfficeLauncher.h"

#include "support/HeldProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace qv::test {

NotingOfficeLauncher::NotingOfficeLauncher(bool stays) : m_stays(stays) {
    QFile script(Path());
    if (!script.open(QIODevice::WriteOnly))
        return;
    // Each start noted with the time it started (the 22nd field of its /proc/<pid>/stat).
    QString text = QStringLiteral("#!/bin/sh\necho \"$$ $(cut -d' ' -f22 /proc/$$/stat) $*\" >> '%1'\n")
                       .arg(m_dir.filePath(QStringLiteral("started")));
    if (stays)
        text += QStringLiteral("case \"$1\" in --unaccept=*) exit 0 ;; esac\nexec sleep 600\n");
    script.write(text.toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

NotingOfficeLauncher::~NotingOfficeLauncher() {
    if (!m_stays)
        return;
    // Only a start that still stays: a process that ended may have passed its number on.
    for (const QString& line : noted())
        HeldProcess(pid_t(line.section(u' ', 0, 0).toInt()), line.section(u' ', 1, 1).toULongLong()).Signal(SIGKILL);
}

QStringList NotingOfficeLauncher::noted() const {
    QFile file(m_dir.filePath(QStringLiteral("started")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

int NotingOfficeLauncher::Starts(int expected) const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int count = int(noted().size());
        if (count >= expected || waited.elapsed() > 5000)
            return count;
        QThread::msleep(50);
    }
}

QList<pid_t> NotingOfficeLauncher::Processes() const {
    QList<pid_t> pids;
    for (const QString& line : noted())
        pids << pid_t(line.section(u' ', 0, 0).toInt());
    return pids;
}

QStringList NotingOfficeLauncher::Arguments() const {
    QStringList arguments;
    for (const QString& line : noted())
        arguments << line.section(u' ', 2);
    return arguments;
}

} // namespace qv::test
