/*
 * Runs LibreOffice for the desktop end-to-end tests so that no office outlives them. OwnOffice
 * starts an office as the leader of a process group of its own, which is killed when its parent
 * dies. stop() signals that group before reaping it, so the number still names the office's group.
 * UsersOffice points HOME and XDG_CONFIG_HOME at a test folder and lets a headless first start
 * build the profile. It then writes a launcher script that notes each office's pid and start time,
 * and restores the environment when destroyed. Socket files of ended offices are found by the
 * names their command lines imply.
 */
#include "OfficeOnDesktop.h"

#include "automation/office/libreoffice/OfficePaths.h"
#include "support/HeldProcess.h"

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
    // canonicalFilePath resolves a linked soffice on PATH to the installation's real folder, and
    // `name` is looked up beside it; the result is not checked to exist.
    return QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir().filePath(name);
}

QString NoTipOfTheDay(const QString& profile) {
    QFile file(profile + QStringLiteral("/user/registrymodifications.xcu"));
    QByteArray xcu = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                     "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                     "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n</oor:items>\n";
    // Without a settings file the empty items list above is used; an existing file is read and
    // extended.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read ") + file.fileName();
        xcu = file.readAll();
        file.close();
    }
    const QByteArray item = "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
                            "oor:op=\"fuse\"><value>false</value></prop></item>\n";
    // The item goes just before the last closing tag; a file without that tag is reported and left
    // unwritten.
    const qsizetype end = xcu.lastIndexOf("</oor:items>");
    if (end < 0)
        return QStringLiteral("no settings list in ") + file.fileName();
    xcu.insert(end, item);
    // Truncate rewrites the whole file, and a short write counts as failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xcu) != xcu.size())
        return QStringLiteral("cannot write ") + file.fileName();
    return {};
}

QStringList OfficeSocketFilesOfCommand(const QStringList& args) {
    QString pipe, profile;
    for (const QString& arg : args) {
        // The name runs up to the first ';' and then the first ',': "--accept=pipe,name=qv;urp;"
        // gives "qv".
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
            // `found` keeps the last poll, so an empty result means no such window showed within
            // `ms`.
            found = x.stackingNames().filter(QStringLiteral("LibreOffice"));
            return !found.isEmpty();
        },
        ms);
    return found;
}

void EndOfficesOnPipe(const QString& pipe) { test::EndOfficesOnPipe(pipe, OfficeSocketFilesOfCommand); }

bool OwnOffice::start(const QString& program, const QStringList& args, bool withoutNetwork) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before exec: setpgid makes it lead a new group numbered as its pid, so
    // kill(-pid) reaches what it starts in that group. PDEATHSIG kills it if its parent dies.
    m_process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Selects the office's plain X11 backend.
    env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gen"));
    m_process.setProcessEnvironment(env);
    // unshare runs the office in its own process (it forks nothing).
    if (withoutNetwork)
        m_process.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-n"), program} + args);
    else
        m_process.start(program, args);
    // The names are taken from the arguments alone, so stop() can remove them even when the start
    // failed.
    m_sockets = OfficeSocketFilesOfCommand(args);
    return m_process.waitForStarted(20000);
}

// The negative pid signals the whole group. Once runs() is false the number may be reused, so
// nothing is sent.
bool OwnOffice::signal(int signal) { return runs() && ::kill(-pid(), signal) == 0; }

void OwnOffice::stop() {
    // An office that ended on its own (with its X server) left its pipes: they are found by
    // their names.
    QStringList sockets = m_sockets;
    if (runs()) {
        const pid_t group = pid();
        // Sockets that group members really listen on are gathered while those members still
        // exist.
        sockets << ListenedSocketFiles(ProcessesOfGroup(group));
        // Its group is signalled before its first process is reaped: the number may be
        // another group's after that.
        ::kill(-group, SIGTERM);
        test::EndsUnreaped(group, 5000);
        // Whatever is left of it goes, what the office started in its group too.
        ::kill(-group, SIGKILL);
        m_process.waitForFinished(5000);
        // Sockets are removed only once no process of the group can still hold them.
        WaitUntil([&] { return ProcessesOfGroup(group).isEmpty(); }, 5000);
    }
    RemoveDeadSocketFiles(sockets);
}

UsersOffice::~UsersOffice() {
    // Offices end first, so their sockets no longer listen when removed.
    EndOffices();
    // The user's office dead with its X server left its profile's single instance.
    RemoveDeadSocketFiles(test::OfficeSocketFiles({}, office::OfficeProfileUrl(Profile())));
    // A null saved value means the variable was unset before, so it is unset again; otherwise the
    // old value is put back.
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
        it.value().isNull() ? qunsetenv(it.key().constData()) : qputenv(it.key().constData(), it.value());
}

QString UsersOffice::Prepare() {
    const QString launcher = OfficeProgram(QStringLiteral("soffice"));
    // An empty path from OfficeProgram is not executable either, so a missing office is caught
    // here.
    if (!QFileInfo(launcher).isExecutable())
        return QStringLiteral("LibreOffice is missing (dev.sh installs it)");
    const QString home = m_folder + QStringLiteral("/home");
    QDir().mkpath(home);
    // These change this process's environment, so every process started afterwards inherits the
    // test home, the headless first start included.
    setEnv("HOME", home);
    setEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setEnv("SAL_USE_VCLPLUGIN", QStringLiteral("gen"));
    {
        // Scoped so that its destructor ends the whole group before the launcher is written.
        OwnOffice first;
        if (!first.start(launcher, {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init")}) ||
            !first.finished(180000))
            return QStringLiteral("the office did not set up its profile");
    }
    // exec keeps the shell's pid, so the number noted is the office's own.
    QFile script(Launcher());
    if (!script.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the launcher");
    // Each start noted with the time it started (the 22nd field of its /proc/<pid>/stat).
    script.write(QStringLiteral("#!/bin/sh\necho $$ $(cut -d' ' -f22 /proc/$$/stat) >> '%1/office.pid'\n"
                                "exec '%2' \"$@\"\n")
                     .arg(m_folder, launcher)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The first start built the profile under the test home, where Profile() points.
    return NoTipOfTheDay(Profile());
}

int UsersOffice::Started() const {
    QFile pids(m_folder + QStringLiteral("/office.pid"));
    if (!pids.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray noted = pids.readAll().trimmed();
    // One line per start, trimmed so that a trailing newline adds no entry: "12 345\n13 678\n"
    // gives 2.
    return noted.isEmpty() ? 0 : int(noted.split('\n').size());
}

void UsersOffice::EndOffices() {
    QFile pids(m_folder + QStringLiteral("/office.pid"));
    if (!pids.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = pids.readAll().split('\n');
    pids.close();
    // Removed before the offices are ended, so Started() answers 0 afterwards.
    pids.remove();
    for (const QByteArray& line : lines) {
        // Its process and when it started: an office that has gone left its number to
        // whatever came next, which is none of the test's.
        const QList<QByteArray> noted = line.trimmed().split(' ');
        // A missing field reads as 0.
        const test::HeldProcess office(pid_t(noted.value(0).toInt()), noted.value(1).toULongLong());
        if (!office.Holds())
            continue;
        // The office runs in a session of its own: its whole group goes.
        const pid_t group = ::getpgid(office.Pid());
        // Gathered before the kill, while the group's processes still hold them.
        const QStringList sockets = ListenedSocketFiles(ProcessesOfGroup(group));
        // The wait happens only when some process was signalled.
        if (office.SignalGroup(SIGKILL) > 0)
            WaitUntil([&] { return ProcessesOfGroup(group).isEmpty(); }, 5000);
        RemoveDeadSocketFiles(sockets);
    }
}

void UsersOffice::setEnv(const char* name, const QString& value) {
    // Only the first value is saved, so repeated sets still restore what was there before; a null
    // QByteArray marks an unset variable.
    if (!m_saved.contains(name))
        m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    qputenv(name, value.toLocal8Bit());
}

} // namespace qv::e2e
