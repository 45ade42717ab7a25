#pragma once
// One run: the printers, the desktop and the program started, then random actions until
// the time is up or the program dies; a program that left after its farewell is started
// again. Everything started is ended before Run returns.
#include "ActionLog.h"
#include "Desktop.h"
#include "Liveness.h"
#include "Options.h"
#include "RandomActions.h"
#include "WatchedProgram.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <csignal>
#include <memory>

namespace qv::monkey {

class MonkeyRun {
public:
    MonkeyRun(const Options& options, QString runFolder, ActionLog& log);

    // The exit status: 0 the time ran out with the program alive, 1 it died or hung, 2 the
    // run could not be set up. `stopAsked` ends the run early (a signal).
    int Run(const volatile std::sig_atomic_t& stopAsked);

private:
    // Starts the program and waits for its first window; false when that failed.
    bool startProgram();
    // Checks the program and sends one action; false when the run ends here.
    bool turn();
    // Stops a living program under gdb for its backtraces, then reports it.
    void interrupt(const QString& event, const QString& cause);
    void died(const Ending& e);
    void finish();

    const Options m_options;
    const QString m_folder;
    const QString m_database;
    const qint64 m_hangMs;
    ActionLog& m_log;
    Desktop m_desktop;
    std::unique_ptr<e2e::XDisplay> m_x;
    std::unique_ptr<RandomActions> m_actions;
    WatchedProgram m_program;
    Liveness m_liveness;
    QProcessEnvironment m_env;
    int m_status = 0;
    int m_starts = 0;
    bool m_hostShown = false;
    QElapsedTimer m_windowless;
};

} // namespace qv::monkey
