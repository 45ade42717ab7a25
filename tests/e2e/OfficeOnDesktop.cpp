#include "OfficeOnDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::e2e {

namespace {

// This user's processes in the process group `group` that have not ended (an ended one
// nobody waits for stays a zombie where the system's first process reaps none).
QList<pid_t> processesOfGroup(pid_t group) {
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || pid == ::getpid() || QFileInfo(QStringLiteral("/proc/") + entry).ownerId() != ::getuid())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold anything.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[0] != "X" && fields[2].toInt() == group)
            found << pid;
    }
    return found;
}

// The socket files the processes listen on: the listening entries of /proc/net/unix with
// a path, whose socket one of the processes holds. The office's pipes (the one it accepts
// on and the one of its profile's single instance) lie in the system's temporary folder
// whatever TMPDIR says, and an office ended by a signal leaves them there.
QStringList listenedSocketFiles(const QList<pid_t>& pids) {
    QSet<QByteArray> held; // "socket:[inode]"
    for (const pid_t pid : pids) {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char link[64] = {};
            const ssize_t n = ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), link, sizeof link - 1);
            if (n > 0 && std::strncmp(link, "socket:[", 8) == 0)
                held.insert(QByteArray(link, int(n)));
        }
    }
    QStringList files;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (held.isEmpty() || !table.open(QIODevice::ReadOnly))
        return files;
    constexpr unsigned kListening = 0x10000; // __SO_ACCEPTCON
    for (const QByteArray& line : table.readAll().split('\n')) {
        // Num RefCount Protocol Flags Type St Inode Path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || !fields[7].startsWith('/'))
            continue;
        bool ok = false;
        const unsigned flags = fields[3].toUInt(&ok, 16);
        if (ok && (flags & kListening) && held.contains("socket:[" + fields[6] + ']'))
            files << QFile::decodeName(fields[7]);
    }
    return files;
}

// Removes those of `files` that are sockets nobody listens on any more.
void removeDeadSocketFiles(const QStringList& files) {
    for (const QString& file : files) {
        const QByteArray path = QFile::encodeName(file);
        struct stat st {};
        sockaddr_un address{};
        if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
            size_t(path.size()) >= sizeof address.sun_path)
            continue;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                             errno == ECONNREFUSED;
        ::close(fd);
        if (refused)
            ::unlink(path.constData());
    }
}

} // namespace

QString OfficeProgram(const QString& name) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    return QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir().filePath(name);
}

QString NoTipOfTheDay(const QString& profile) {
    QFile file(profile + QStringLiteral("/user/registrymodifications.xcu"));
    QByteArray xcu = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                     "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                     "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n</oor:items>\n";
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read ") + file.fileName();
        xcu = file.readAll();
        file.close();
    }
    const QByteArray item = "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
                            "oor:op=\"fuse\"><value>false</value></prop></item>\n";
    const qsizetype end = xcu.lastIndexOf("</oor:items>");
    if (end < 0)
        return QStringLiteral("no settings list in ") + file.fileName();
    xcu.insert(end, item);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xcu) != xcu.size())
        return QStringLiteral("cannot write ") + file.fileName();
    return {};
}

QStringList OfficeWindows(XDisplay& x, int ms) {
    QStringList found;
    WaitUntil(
        [&] {
            found = x.stackingNames().filter(QStringLiteral("LibreOffice"));
            return !found.isEmpty();
        },
        ms);
    return found;
}

QList<pid_t> OfficesOnPipe(const QString& pipe) {
    QList<pid_t> found;
    const QByteArray accepting = "pipe,name=" + pipe.toUtf8() + ';';
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || pid == ::getpid())
            continue;
        const QFileInfo info(QStringLiteral("/proc/") + entry);
        if (info.ownerId() != ::getuid())
            continue;
        QFile cmdline(info.filePath() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(accepting))
            found << pid;
    }
    return found;
}

void EndOfficesOnPipe(const QString& pipe) {
    const QList<pid_t> offices = OfficesOnPipe(pipe);
    const QStringList sockets = listenedSocketFiles(offices);
    for (const pid_t pid : offices)
        ::kill(pid, SIGTERM);
    WaitUntil([&] { return OfficesOnPipe(pipe).isEmpty(); }, 5000);
    for (const pid_t pid : OfficesOnPipe(pipe))
        ::kill(pid, SIGKILL);
    WaitUntil([&] { return OfficesOnPipe(pipe).isEmpty(); }, 5000);
    removeDeadSocketFiles(sockets);
}

bool OwnOffice::start(const QString& program, const QStringList& args) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gen"));
    m_process.setProcessEnvironment(env);
    m_process.start(program, args);
    return m_process.waitForStarted(20000);
}

void OwnOffice::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process.processId());
    const QStringList sockets = listenedSocketFiles(processesOfGroup(group));
    ::kill(-group, SIGTERM);
    if (!m_process.waitForFinished(5000)) {
        ::kill(-group, SIGKILL);
        m_process.waitForFinished(5000);
    }
    // Whatever the office started in its group goes too.
    ::kill(-group, SIGKILL);
    WaitUntil([&] { return processesOfGroup(group).isEmpty(); }, 5000);
    removeDeadSocketFiles(sockets);
}

UsersOffice::~UsersOffice() {
    EndOffices();
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
        it.value().isNull() ? qunsetenv(it.key().constData()) : qputenv(it.key().constData(), it.value());
}

QString UsersOffice::Prepare() {
    const QString launcher = OfficeProgram(QStringLiteral("soffice"));
    if (!QFileInfo(launcher).isExecutable())
        return QStringLiteral("LibreOffice is missing (dev.sh installs it)");
    const QString home = m_folder + QStringLiteral("/home");
    QDir().mkpath(home);
    setEnv("HOME", home);
    setEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setEnv("SAL_USE_VCLPLUGIN", QStringLiteral("gen"));
    {
        OwnOffice first;
        if (!first.start(launcher, {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init")}) ||
            !first.finished(180000))
            return QStringLiteral("the office did not set up its profile");
    }
    QFile script(Launcher());
    if (!script.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the launcher");
    script.write(QStringLiteral("#!/bin/sh\necho $$ >> '%1/office.pid'\nexec '%2' \"$@\"\n")
                     .arg(m_folder, launcher)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return NoTipOfTheDay(Profile());
}

int UsersOffice::Started() const {
    QFile pids(m_folder + QStringLiteral("/office.pid"));
    if (!pids.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray noted = pids.readAll().trimmed();
    return noted.isEmpty() ? 0 : int(noted.split('\n').size());
}

void UsersOffice::EndOffices() {
    QFile pids(m_folder + QStringLiteral("/office.pid"));
    if (!pids.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = pids.readAll().split('\n');
    pids.close();
    pids.remove();
    for (const QByteArray& line : lines) {
        const pid_t pid = pid_t(line.trimmed().toInt());
        if (pid <= 0)
            continue;
        // The office runs in a session of its own: end its whole group.
        const pid_t group = ::getpgid(pid);
        const bool ownGroup = group > 0 && group != ::getpgrp();
        const QStringList sockets = listenedSocketFiles(ownGroup ? processesOfGroup(group) : QList<pid_t>{pid});
        const pid_t target = ownGroup ? -group : pid;
        ::kill(target, SIGTERM);
        for (int i = 0; i < 50 && ::kill(pid, 0) == 0; ++i)
            QThread::msleep(100);
        ::kill(target, SIGKILL);
        if (ownGroup)
            WaitUntil([&] { return processesOfGroup(group).isEmpty(); }, 5000);
        removeDeadSocketFiles(sockets);
    }
}

void UsersOffice::setEnv(const char* name, const QString& value) {
    if (!m_saved.contains(name))
        m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    qputenv(name, value.toLocal8Bit());
}

} // namespace qv::e2e
