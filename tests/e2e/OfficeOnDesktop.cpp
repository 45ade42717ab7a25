#include "OfficeOnDesktop.h"

#include "automation/office/libreoffice/OfficePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace qv::e2e {

using test::ListenedSocketFiles;
using test::ProcessesOfGroup;
using test::RemoveDeadSocketFiles;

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

QStringList OfficeSocketFilesOfCommand(const QStringList& args) {
    QString pipe, profile;
    for (const QString& arg : args) {
        if (arg.startsWith(QStringLiteral("--accept=pipe,name=")))
            pipe = arg.mid(int(qstrlen("--accept=pipe,name="))).section(u';', 0, 0).section(u',', 0, 0);
        else if (arg.startsWith(QStringLiteral("-env:UserInstallation=")))
            profile = office::OfficeProfileUrl(arg.mid(int(qstrlen("-env:UserInstallation="))));
    }
    return test::OfficeSocketFiles(pipe, profile.isEmpty() ? office::UsersOfficeProfileUrl() : profile);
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

namespace {

QStringList commandOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QStringList args;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& arg : file.readAll().split('\0'))
            args << QString::fromLocal8Bit(arg);
    return args;
}

} // namespace

void EndOfficesOnPipe(const QString& pipe) {
    const QList<pid_t> offices = OfficesOnPipe(pipe);
    const QList<pid_t> theirs = test::WithTheirGroups(offices);
    // Held still while their socket files are read, and ended so: an office still starting
    // (a test that ends while the program waits for it) makes its pipes meanwhile, also
    // while it handles a request to end, and one made after the list was read would be left
    // behind. Its pipe on `pipe` is noted by name too, as it may be bound and not listened
    // on yet. Ended by a signal, it removes none of them itself.
    for (const pid_t pid : theirs)
        ::kill(pid, SIGSTOP);
    QStringList sockets = ListenedSocketFiles(theirs) + test::OfficeSocketFiles(pipe, {});
    // Those not made yet are found by their names.
    for (const pid_t pid : offices)
        sockets << OfficeSocketFilesOfCommand(commandOf(pid));
    for (const pid_t pid : theirs)
        ::kill(pid, SIGKILL);
    test::WaitUntilEnded(theirs, 5000);
    RemoveDeadSocketFiles(sockets);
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
    m_sockets = OfficeSocketFilesOfCommand(args);
    return m_process.waitForStarted(20000);
}

void OwnOffice::stop() {
    // An office that ended on its own (with its X server) left its pipes: they are found by
    // their names.
    QStringList sockets = m_sockets;
    if (m_process.state() != QProcess::NotRunning) {
        const pid_t group = pid_t(m_process.processId());
        sockets << ListenedSocketFiles(ProcessesOfGroup(group));
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(5000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(5000);
        }
        // Whatever the office started in its group goes too.
        ::kill(-group, SIGKILL);
        WaitUntil([&] { return ProcessesOfGroup(group).isEmpty(); }, 5000);
    }
    RemoveDeadSocketFiles(sockets);
}

UsersOffice::~UsersOffice() {
    EndOffices();
    // The user's office dead with its X server left its profile's single instance.
    RemoveDeadSocketFiles(test::OfficeSocketFiles({}, office::OfficeProfileUrl(Profile())));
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
        const QStringList sockets = ListenedSocketFiles(ownGroup ? ProcessesOfGroup(group) : QList<pid_t>{pid});
        const pid_t target = ownGroup ? -group : pid;
        ::kill(target, SIGTERM);
        for (int i = 0; i < 50 && ::kill(pid, 0) == 0; ++i)
            QThread::msleep(100);
        ::kill(target, SIGKILL);
        if (ownGroup)
            WaitUntil([&] { return ProcessesOfGroup(group).isEmpty(); }, 5000);
        RemoveDeadSocketFiles(sockets);
    }
}

void UsersOffice::setEnv(const char* name, const QString& value) {
    if (!m_saved.contains(name))
        m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    qputenv(name, value.toLocal8Bit());
}

} // namespace qv::e2e
