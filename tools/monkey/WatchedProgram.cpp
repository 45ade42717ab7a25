#include "WatchedProgram.h"

#include "Processes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>

namespace qv::monkey {

namespace {

// What a sanitizer or the C library writes when it finds a fault.
const char* const kReportMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                    "ERROR: UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL"};

qint64 sizeOf(const QString& path) { return QFileInfo(path).size(); }

void appendLine(const QString& path, const QString& line) {
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

QString shellQuoted(const QString& s) {
    QString q = s;
    return u'\'' + q.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

} // namespace

WatchedProgram::WatchedProgram(QString program, QString folder, bool sanitizerBuild)
    : m_program(std::move(program)), m_folder(std::move(folder)), m_sanitizer(sanitizerBuild) {}

WatchedProgram::~WatchedProgram() { Stop(); }

QString WatchedProgram::Start(const QProcessEnvironment& env) {
    ++m_starts;
    m_pid = 0;
    m_held = {};
    m_interruptCause.clear();
    m_stopping = false;
    const QString out = m_folder + QStringLiteral("/program.out");
    const QString err = m_folder + QStringLiteral("/program.err");
    const QString gdbLog = m_folder + QStringLiteral("/gdb.log");
    const QString banner = QStringLiteral("===== start %1 at %2 =====")
                               .arg(m_starts)
                               .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
    for (const QString& file : {out, err, gdbLog})
        appendLine(file, banner);
    m_gdbFrom = sizeOf(gdbLog);
    m_errFrom = sizeOf(err);

    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_folder);
    m_process.setStandardOutputFile(gdbLog, QIODevice::Append);
    m_process.setStandardErrorFile(gdbLog, QIODevice::Append);
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    m_underGdb = !gdb.isEmpty();
    if (!m_underGdb) {
        m_process.setStandardOutputFile(out, QIODevice::Append);
        m_process.setStandardErrorFile(err, QIODevice::Append);
        m_process.start(m_program, {});
        return m_process.waitForStarted(10000) ? QString() : QStringLiteral("cannot start ") + m_program;
    }
    QStringList args{QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-batch")};
    QStringList commands{
        QStringLiteral("set debuginfod enabled off"), QStringLiteral("set pagination off"),
        QStringLiteral("set print thread-events off"), QStringLiteral("set confirm off"),
        // The run ends the program with SIGTERM; children and pipes are the program's business.
        QStringLiteral("handle SIGTERM nostop noprint pass"), QStringLiteral("handle SIGPIPE nostop noprint pass"),
        QStringLiteral("handle SIGCHLD nostop noprint pass"), QStringLiteral("handle SIGUSR1 nostop noprint pass"),
        QStringLiteral("handle SIGUSR2 nostop noprint pass")};
    if (m_sanitizer) {
        // The sanitizer catches these itself, reports, and aborts: the stop is at the abort.
        for (const char* sig : {"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL"})
            commands << QStringLiteral("handle %1 nostop noprint pass").arg(QString::fromLatin1(sig));
    }
    commands << QStringLiteral("run >>%1 2>>%2").arg(shellQuoted(out), shellQuoted(err))
             << QStringLiteral("echo \\n===== the thread that stopped\\n") << QStringLiteral("bt 60")
             << QStringLiteral("echo \\n===== every thread\\n") << QStringLiteral("thread apply all bt 30");
    for (const QString& c : commands)
        args << QStringLiteral("-ex") << c;
    args << QStringLiteral("--args") << m_program;
    m_process.start(gdb, args);
    return m_process.waitForStarted(10000) ? QString() : QStringLiteral("cannot start gdb");
}

void WatchedProgram::signal(int signal) {
    if (m_underGdb)
        m_held.Signal(signal);
    else if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), signal);
}

pid_t WatchedProgram::Pid() {
    if (m_pid == 0 && m_process.state() == QProcess::Running) {
        if (!m_underGdb)
            return m_pid = pid_t(m_process.processId());
        const QString name = QFileInfo(m_program).fileName().left(15);
        const pid_t gdb = pid_t(m_process.processId());
        const auto isTheProgram = [&](pid_t child) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(child));
            return comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed() == name;
        };
        for (pid_t child : ChildrenOf(gdb)) {
            if (!isTheProgram(child))
                continue;
            // Held, then found again as gdb's child: the held process is the one found.
            m_held = test::HeldProcess::IfStill(child, [&](pid_t pid) {
                const std::vector<pid_t> children = ChildrenOf(gdb);
                return std::find(children.begin(), children.end(), pid) != children.end() && isTheProgram(pid);
            });
            if (m_held.Holds())
                m_pid = child;
        }
    }
    return m_pid;
}

QString WatchedProgram::sinceStart(const QString& file, qint64 from) const {
    QFile f(m_folder + u'/' + file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return {};
    return QString::fromUtf8(f.readAll());
}

qsizetype WatchedProgram::reportStart(const QString& err) const {
    qsizetype reportAt = -1;
    for (const char* mark : kReportMarks) {
        const qsizetype at = err.indexOf(QString::fromLatin1(mark));
        if (at >= 0 && (reportAt < 0 || at < reportAt))
            reportAt = at;
    }
    return reportAt;
}

Ending WatchedProgram::Check() {
    Ending e;
    if (m_process.state() != QProcess::NotRunning) {
        if (reportStart(sinceStart(QStringLiteral("program.err"), m_errFrom)) < 0)
            return e;
        // The report is being written (its stack symbolised line by line), or the program
        // survived it (a sanitizer told to go on): either way the run ends here. Give it
        // time to finish and abort, else take its backtrace.
        if (!m_process.waitForFinished(60000))
            Interrupt(QStringLiteral("sanitizer report"));
        if (!m_process.waitForFinished(60000))
            Stop();
    }
    const QString err = sinceStart(QStringLiteral("program.err"), m_errFrom);
    const qsizetype reportAt = reportStart(err);
    if (m_stopping) {
        e.kind = Ending::Left;
        e.cause = QStringLiteral("ended by the run");
        return e;
    }
    const QString gdb = sinceStart(QStringLiteral("gdb.log"), m_gdbFrom);
    if (reportAt >= 0) {
        // The report starts at the line of its first mark, with the separator before it.
        qsizetype from = err.lastIndexOf(QStringLiteral("=================="), reportAt);
        if (from < 0)
            from = err.lastIndexOf(u'\n', reportAt) + 1;
        e.sanitizerReport = err.mid(from);
    }
    static const QRegularExpression stop(QStringLiteral("\\n(Thread [^\\n]* received signal|Program received signal) ([A-Z0-9]+), ([^.\\n]*)"));
    static const QRegularExpression exited(QStringLiteral("\\[Inferior 1 \\(process \\d+\\) exited (normally|with code (\\d+))\\]"));
    static const QRegularExpression terminated(QStringLiteral("Program terminated with signal ([A-Z0-9]+), ([^.\\n]*)"));
    e.kind = Ending::Died;
    if (const auto m = stop.match(gdb); m.hasMatch()) {
        e.cause = QStringLiteral("signal %1 (%2)").arg(m.captured(2), m.captured(3));
        e.backtrace = gdb.mid(m.capturedStart(0) + 1);
    } else if (const auto m = exited.match(gdb); m.hasMatch()) {
        e.exitCode = m.captured(2).toInt();
        e.kind = e.exitCode == 0 && reportAt < 0 ? Ending::Left : Ending::Died;
        e.cause = e.exitCode == 0 ? QStringLiteral("exit code 0") : QStringLiteral("exit code %1").arg(e.exitCode);
    } else if (const auto m = terminated.match(gdb); m.hasMatch()) {
        e.cause = QStringLiteral("killed by signal %1 (%2)").arg(m.captured(1), m.captured(2));
    } else if (!m_underGdb) {
        const bool crashed = m_process.exitStatus() == QProcess::CrashExit;
        e.exitCode = crashed ? -1 : m_process.exitCode();
        e.kind = !crashed && e.exitCode == 0 && reportAt < 0 ? Ending::Left : Ending::Died;
        e.cause = crashed ? QStringLiteral("killed by a signal (no gdb: no backtrace)")
                          : QStringLiteral("exit code %1").arg(e.exitCode);
    } else {
        e.cause = QStringLiteral("gone (gdb said nothing about it)");
        e.backtrace = gdb;
    }
    if (!m_interruptCause.isEmpty())
        e.cause = m_interruptCause + QStringLiteral(" — stopped by the run: ") + e.cause;
    if (reportAt >= 0 && e.kind == Ending::Died && !e.cause.startsWith(QStringLiteral("sanitizer")))
        e.cause = QStringLiteral("sanitizer report, then ") + e.cause;
    return e;
}

void WatchedProgram::Interrupt(const QString& cause) {
    m_interruptCause = cause;
    if (Pid() > 0 && m_underGdb)
        signal(SIGINT);
    else
        m_process.kill();
}

void WatchedProgram::Stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_stopping = true;
    if (Pid() > 0)
        signal(SIGTERM);
    if (!m_process.waitForFinished(10000)) {
        if (Pid() > 0)
            signal(SIGKILL);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace qv::monkey
