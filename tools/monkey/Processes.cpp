#include "Processes.h"

#include "support/HeldProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::monkey {

namespace {

struct ProcessRow {
    pid_t parent = 0;
    char state = '?';
};

// /proc/<pid>/stat: "pid (command) state ppid ..."; the command may hold spaces and
// parentheses, so the fields after it are read from the last ')'.
bool readRow(pid_t pid, ProcessRow& row) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return false;
    row.state = fields[0][0];
    row.parent = pid_t(fields[1].toInt());
    return true;
}

QHash<pid_t, ProcessRow> processTable() {
    QHash<pid_t, ProcessRow> table;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(name.toInt(&number));
        ProcessRow row;
        if (number && readRow(pid, row))
            table.insert(pid, row);
    }
    return table;
}

bool contains(const std::vector<pid_t>& list, pid_t pid) { return std::find(list.begin(), list.end(), pid) != list.end(); }

} // namespace

void BecomeSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<pid_t> Descendants(const std::vector<pid_t>& spared) {
    const QHash<pid_t, ProcessRow> table = processTable();
    std::vector<pid_t> found{::getpid()};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it.value().parent == found[i] && it.value().state != 'Z' && !contains(found, it.key()) &&
                !contains(spared, it.key()))
                found.push_back(it.key());
    found.erase(found.begin());
    return found;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    const QHash<pid_t, ProcessRow> table = processTable();
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().parent == parent)
            children.push_back(it.key());
    return children;
}

void ReapOrphans(const std::vector<pid_t>& owned) {
    const QHash<pid_t, ProcessRow> table = processTable();
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().parent == ::getpid() && it.value().state == 'Z' && !contains(owned, it.key()))
            ::waitpid(it.key(), nullptr, WNOHANG);
}

namespace {

// Signals every descendant through its pidfd, held while a new scan still finds it among the
// descendants: a number read from the process table is whoever holds it at the moment of a
// kill(), and a descendant reaped by its parent meanwhile may have handed it to a program of
// the tester's.
void signalDescendants(int signal, const std::vector<pid_t>& spared) {
    const auto descendants = [&] {
        QList<pid_t> pids;
        for (const pid_t pid : Descendants(spared))
            pids << pid;
        return pids;
    };
    for (const test::HeldProcess& process : test::HoldFound(descendants))
        process.Signal(signal);
}

} // namespace

QStringList EndDescendants(int graceMs, const std::vector<pid_t>& owned, const std::vector<pid_t>& spared) {
    signalDescendants(SIGTERM, spared);
    const QDeadlineTimer deadline(graceMs);
    while (!Descendants(spared).empty() && !deadline.hasExpired()) {
        ReapOrphans(owned);
        QThread::msleep(50);
    }
    signalDescendants(SIGKILL, spared);
    const QDeadlineTimer killed(5000);
    while (!Descendants(spared).empty() && !killed.hasExpired()) {
        ReapOrphans(owned);
        QThread::msleep(50);
    }
    ReapOrphans(owned);
    QStringList left;
    for (pid_t pid : Descendants(spared))
        left << QStringLiteral("%1 %2").arg(pid).arg(CommandLine(pid));
    return left;
}

QString CommandLine(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = f.readAll();
    if (line.endsWith('\0'))
        line.chop(1);
    return QString::fromLocal8Bit(line.replace('\0', ' '));
}

} // namespace qv::monkey
