#include "support/NotingOfficeLauncher.h"

#include "support/HeldProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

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
    m_opened = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_opened >= 0 && ::inotify_add_watch(m_opened, QFile::encodeName(Path()).constData(), IN_OPEN) < 0) {
        ::close(m_opened);
        m_opened = -1;
    }
}

NotingOfficeLauncher::~NotingOfficeLauncher() {
    if (m_opened >= 0)
        ::close(m_opened);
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
    while (int(noted().size()) < expected && waited.elapsed() < 5000)
        QThread::msleep(50);
    // A start still running the launcher has yet to write its note.
    while (running() && waited.elapsed() < 10000)
        QThread::msleep(50);
    return int(noted().size());
}

bool NotingOfficeLauncher::Run() const {
    // Without the kernel's notes, whatever was noted.
    if (m_opened < 0)
        return Starts(0) > 0;
    alignas(inotify_event) char events[4096];
    while (::read(m_opened, events, sizeof events) > 0)
        m_run = true;
    return m_run;
}

bool NotingOfficeLauncher::running() const {
    // The shell that runs the launcher has its path among its arguments.
    const QByteArray path = '\0' + QFile::encodeName(Path()) + '\0';
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile command(proc.filePath(pid + QStringLiteral("/cmdline")));
        if (pid.toInt() > 0 && command.open(QIODevice::ReadOnly) && (command.readAll() + '\0').contains(path))
            return true;
    }
    return false;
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
