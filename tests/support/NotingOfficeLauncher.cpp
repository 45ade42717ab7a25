#include "support/NotingOfficeLauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace qv::test {

NotingOfficeLauncher::NotingOfficeLauncher(bool stays) : m_stays(stays) {
    QFile script(Path());
    if (!script.open(QIODevice::WriteOnly))
        return;
    QString text = QStringLiteral("#!/bin/sh\necho \"$$ $*\" >> '%1'\n").arg(m_dir.filePath(QStringLiteral("started")));
    if (stays)
        text += QStringLiteral("case \"$1\" in --unaccept=*) exit 0 ;; esac\nexec sleep 600\n");
    script.write(text.toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

NotingOfficeLauncher::~NotingOfficeLauncher() {
    if (!m_stays)
        return;
    // Only a start that still stays: a process that ended may have passed its id on.
    for (const pid_t pid : Processes()) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly) && command.readAll() == QByteArray("sleep\0" "600\0", 10))
            ::kill(pid, SIGKILL);
    }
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
        arguments << line.section(u' ', 1);
    return arguments;
}

} // namespace qv::test
