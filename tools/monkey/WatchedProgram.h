#pragma once
// The program under test, started under gdb when the machine has it, so that a fatal
// signal stops it where it happened and gdb writes every thread's backtrace before the
// process goes. A sanitizer build reports on its error output first: gdb lets the memory
// faults through to the sanitizer and stops at the abort that ends its report.
//
// Files in the run's folder, appended at every start: program.out and program.err (the
// program's own output), gdb.log (gdb's, with the backtraces).
#include "support/HeldProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <sys/types.h>

namespace qv::monkey {

struct Ending {
    enum Kind { Running, Left, Died };
    Kind kind = Running;
    int exitCode = 0;
    // "signal SIGSEGV, Segmentation fault", "exit code 1", "sanitizer report", ...
    QString cause;
    // gdb's stop and backtraces, and the sanitizer's report; "" when there was none.
    QString backtrace;
    QString sanitizerReport;
};

class WatchedProgram {
public:
    WatchedProgram(QString program, QString folder, bool sanitizerBuild);
    ~WatchedProgram();

    // Starts it with `env` in the run's folder; "" or what went wrong.
    QString Start(const QProcessEnvironment& env);
    // The program's process id (gdb's child), 0 while not yet seen.
    pid_t Pid();
    // Whether gdb watches it (else a death comes without a backtrace).
    bool UnderGdb() const { return m_underGdb; }
    // Still running, or how it ended.
    Ending Check();
    // Stops a living program where it is and has gdb write its backtraces (a program that
    // does not answer); the ending that follows is Died with `cause`.
    void Interrupt(const QString& cause);
    // Ends it on the run's behalf (nothing is reported).
    void Stop();
    // The processes this object waits for itself.
    qint64 WatcherPid() const { return m_process.processId(); }

private:
    QString sinceStart(const QString& file, qint64 from) const;
    // Where a sanitizer's report begins in the error output, -1 when none.
    qsizetype reportStart(const QString& err) const;

    QString m_program;
    QString m_folder;
    bool m_sanitizer;
    bool m_underGdb = false;
    // Sends `signal` to the program: through its pidfd under gdb (gdb reaps it, and its number
    // may be another program's by then), else to the child QProcess has not reaped yet.
    void signal(int signal);

    QProcess m_process;
    pid_t m_pid = 0;
    test::HeldProcess m_held;
    qint64 m_gdbFrom = 0, m_errFrom = 0;
    QString m_interruptCause;
    bool m_stopping = false;
    int m_starts = 0;
};

} // namespace qv::monkey
