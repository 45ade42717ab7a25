#include "support/ProgramsGimp.h"

#include "automation/imaging/GimpEditor.h"
#include "support/HeldProcess.h"
#include "support/KeptGimpProfile.h"
#include "support/OfficeProcesses.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qv::test {

namespace {
struct Noted {
    pid_t pid = 0;
    quint64 started = 0;
    quint16 port = 0;
};

// "<pid> <start time> <script>" a line: the server's port is the last number of its script.
QList<Noted> noted(const QString& file) {
    QList<Noted> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const std::vector<long long> numbers = imaging::IntegersOf(QString::fromUtf8(line));
        if (numbers.size() >= 3)
            out << Noted{pid_t(numbers.front()), quint64(numbers[1]), quint16(numbers.back())};
    }
    return out;
}
} // namespace

ProgramsGimp::ProgramsGimp() : m_previous(imaging::GimpProgram) {
    const QString console = QStandardPaths::findExecutable(u"gimp-console"_s);
    if (console.isEmpty() || !m_dir.isValid())
        return;
    // The profile a test's GIMP left (support/KeptGimpProfile), copied into this launcher's own
    // folder now: each GIMP started copies it from there, where no other account reaches.
    const QString kept = KeptGimpProfile();
    const bool profile = !kept.isEmpty() && CopyGimpProfile(kept, m_dir.filePath(u"profile"_s));
    const QString copy = u"cp -R '%1/profile' \"$GIMP2_DIRECTORY\"\n"_s;
    QFile script(m_dir.filePath(u"gimp"_s));
    if (!script.open(QIODevice::WriteOnly))
        return;
    // -b and the server's script are the program's arguments.
    script.write(u"#!/bin/sh\n"
                 "echo \"$$ $(cut -d' ' -f22 /proc/$$/stat) $2\" >> '%1/started'\n"
                 "GIMP2_DIRECTORY='%1/profile-'$$\n"
                 "TMPDIR='%1/tmp-'$$\n"
                 "export GIMP2_DIRECTORY TMPDIR\n"
                 "mkdir \"$TMPDIR\"\n"
                 "%2"
                 "exec '%3' -i -d --no-splash \"$@\" >> '%1/gimp.log' 2>&1 < /dev/null\n"_s
                     .arg(m_dir.path(), profile ? copy.arg(m_dir.path()) : QString(), console)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    imaging::GimpProgram = script.fileName();
    m_ready = true;
}

ProgramsGimp::~ProgramsGimp() {
    EndAll();
    imaging::GimpProgram = m_previous;
}

int ProgramsGimp::Started() const { return int(noted(m_dir.filePath(u"started"_s)).size()); }

QList<quint16> ProgramsGimp::Ports() const {
    QList<quint16> ports;
    for (const Noted& n : noted(m_dir.filePath(u"started"_s)))
        ports << n.port;
    return ports;
}

QString ProgramsGimp::Log() const {
    QFile f(m_dir.filePath(u"gimp.log"_s));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void ProgramsGimp::EndAll() {
    for (const Noted& n : noted(m_dir.filePath(u"started"_s))) {
        // The GIMP started then: one that has gone left its number to whatever came next.
        const HeldProcess gimp(n.pid, n.started);
        if (!gimp.Holds())
            continue;
        // Its plug-ins (the Script-Fu server among them) outlive it: its whole group goes,
        // each held while GIMP still holds the group's number.
        const pid_t group = ::getpgid(n.pid);
        std::vector<HeldProcess> plugIns;
        if (group > 0 && group != ::getpgrp())
            plugIns = HoldFound([group] { return ProcessesOfGroup(group); });
        // Found while GIMP ran, the group's number was its own.
        if (!gimp.Runs())
            plugIns.clear();
        try {
            // GIMP goes away while it answers: no answer is expected.
            imaging::ScriptFuClient(n.port, 5000).Run(u"(gimp-quit 0)"_s);
        } catch (const std::exception&) {
        }
        for (int i = 0; i < 100 && gimp.Runs(); ++i)
            QThread::msleep(100);
        gimp.Signal(SIGKILL);
        for (const HeldProcess& plugIn : plugIns)
            plugIn.Signal(SIGKILL);
    }
    QFile::remove(m_dir.filePath(u"started"_s));
}

} // namespace qv::test
