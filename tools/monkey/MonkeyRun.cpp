#include "MonkeyRun.h"

#include "DeathReport.h"
#include "Processes.h"
#include "UserDatabase.h"

#include "support/CupsTestServer.h"

#include <QFile>
#include <algorithm>

namespace qv::monkey {

namespace {

// The private printers: the print manager and the export have queues to send to, and no
// job reaches a printer of the machine.
QString startPrinters(const QString& runFolder) {
    using test::CupsTestServer;
    if (CupsTestServer::Available()) {
        CupsTestServer& cups = CupsTestServer::Shared();
        if (cups.AddQueue(QStringLiteral("office"), test::TestPpd(test::OfficePrinterModel())) &&
            cups.AddQueue(QStringLiteral("mono"), test::TestPpd(test::MonoPrinterSpec())) &&
            cups.Admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("office")}))
            return QStringLiteral("a private CUPS with the queues \"office\" and \"mono\" (jobs kept in %1)")
                .arg(cups.Root());
    }
    qputenv("CUPS_SERVER", QFile::encodeName(runFolder + QStringLiteral("/no-cups.sock")));
    return QStringLiteral("none (no private CUPS here: cupsd, lpadmin and root are needed)");
}

// The program's own home, data and runtime folders in the run's folder, on the run's X
// server, without the session bus of whoever started the run.
QProcessEnvironment programEnvironment(const QString& runFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), runFolder + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), runFolder + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runFolder + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    if (env.value(QStringLiteral("LANG")).isEmpty())
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
                             "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    return env;
}

} // namespace

MonkeyRun::MonkeyRun(const Options& options, QString runFolder, ActionLog& log)
    : m_options(options),
      m_folder(std::move(runFolder)),
      m_database(m_folder + QStringLiteral("/data/Quorvilla/Quorvilla.db")),
      m_hangMs(options.sanitizer ? 300000 : 180000),
      m_log(log),
      m_program(options.program, m_folder, options.sanitizer) {}

int MonkeyRun::Run(const volatile std::sig_atomic_t& stopAsked) {
    m_log.Plain(QStringLiteral("printers: ") + startPrinters(m_folder));
    if (const QString problem = m_desktop.Start(m_folder); !problem.isEmpty()) {
        m_log.Plain(QStringLiteral("cannot start the desktop: ") + problem);
        m_status = 2;
    } else {
        m_log.Plain(QStringLiteral("desktop: Xvfb %1 1366x768x24 with openbox").arg(m_desktop.Display()));
        m_x = std::make_unique<e2e::XDisplay>();
        m_actions = std::make_unique<RandomActions>(*m_x, m_log, m_options.seed);
        m_env = programEnvironment(m_folder);
        if (startProgram()) {
            const qint64 end = m_log.ElapsedMs() + qint64(m_options.minutes * 60000);
            qint64 nextProgress = m_log.ElapsedMs() + 60000;
            while (!stopAsked && m_log.ElapsedMs() < end && turn()) {
                if (m_log.ElapsedMs() >= nextProgress) {
                    m_log.Event(QStringLiteral("%1 actions, %2 start(s) of the program").arg(m_log.Actions()).arg(m_starts));
                    nextProgress += 60000;
                }
            }
        }
        if (stopAsked)
            m_log.Event(QStringLiteral("stopped by a signal"));
    }
    finish();
    return m_status;
}

bool MonkeyRun::startProgram() {
    if (const QString problem = m_program.Start(m_env); !problem.isEmpty()) {
        m_log.Event(problem);
        m_status = 2;
        return false;
    }
    ++m_starts;
    m_log.Event(QStringLiteral("program started (%1%2)")
                    .arg(m_starts == 1 ? QStringLiteral("first start") : QStringLiteral("start %1").arg(m_starts),
                         m_program.UnderGdb() ? QStringLiteral(", under gdb") : QStringLiteral(", no gdb: no backtraces")));
    const bool shown = e2e::WaitUntil(
        [&] {
            if (m_program.Check().kind != Ending::Running)
                return true;
            m_actions->SetProgram(m_program.Pid());
            return m_program.Pid() != 0 && !m_actions->ProgramWindows().empty();
        },
        int(m_hangMs));
    if (const Ending e = m_program.Check(); e.kind != Ending::Running) {
        died(e);
        return false;
    }
    if (!shown) {
        interrupt(QStringLiteral("no window yet: taking its backtrace"),
                  QStringLiteral("no window within %1 s of its start").arg(m_hangMs / 1000));
        return false;
    }
    // The hot keys are grabbed as the program finishes loading.
    e2e::Pause(2000);
    m_actions->SetHotKeys(ReadHotKeys(m_database));
    m_log.Event(QStringLiteral("program shown (pid %1), %2 hot keys").arg(m_program.Pid()).arg(m_actions->HotKeyCount()));
    m_liveness.Reset();
    m_windowless.invalidate();
    return true;
}

bool MonkeyRun::turn() {
    ReapOrphans({pid_t(m_program.WatcherPid()), pid_t(m_desktop.ServerPid()), pid_t(m_desktop.WindowManagerPid())});
    if (const Ending e = m_program.Check(); e.kind != Ending::Running) {
        if (e.kind == Ending::Left && m_actions->FarewellShown()) {
            m_log.Event(QStringLiteral("the program left after its farewell; starting it again"));
            AskForSampleDocument(m_database);
            return startProgram();
        }
        Ending death = e;
        if (e.kind == Ending::Left)
            death.cause += QStringLiteral(", without its farewell window");
        died(death);
        return false;
    }
    if (!m_desktop.Alive()) {
        m_log.Event(QStringLiteral("the X server or the window manager ended: see xvfb.log, openbox.log"));
        m_status = 2;
        return false;
    }

    const std::vector<ShownWindow> shown = m_actions->ProgramWindows();
    // The host's window was closed: when a command starts it again, it opens the sample.
    const bool host = std::any_of(shown.begin(), shown.end(), [](const ShownWindow& w) { return IsHostWindow(w.name); });
    if (m_hostShown && !host && AskForSampleDocument(m_database))
        m_log.Event(QStringLiteral("the drawing host's window is gone: its next start opens the sample document"), false);
    m_hostShown = host;

    // After its farewell the program ends; one left without a window, and without the hot
    // keys that could bring one back, is a process the user cannot reach.
    if (!m_actions->FarewellShown() || !shown.empty())
        m_windowless.invalidate();
    else if (!m_windowless.isValid())
        m_windowless.start();
    if (m_windowless.isValid() && m_windowless.elapsed() > 60000) {
        interrupt(QStringLiteral("no window for 60 s after the farewell, yet running: taking its backtrace"),
                  QStringLiteral("did not end after its farewell (no window left for 60 s)"));
        return false;
    }
    m_liveness.Sample(m_program.Pid(), *m_x, shown.empty() ? 0 : shown.back().id);
    if (m_liveness.SilentMs() > m_hangMs) {
        interrupt(QStringLiteral("no answer for %1 s: taking its backtrace").arg(m_liveness.SilentMs() / 1000),
                  QStringLiteral("hang (no answer to the window manager's ping, nor the main thread seen in its event "
                                 "loop, for %1 s)")
                      .arg(m_liveness.SilentMs() / 1000));
        return false;
    }

    // The hot-key settings window may have changed them.
    if (!m_actions->HasHotKeys() || m_log.Actions() % 100 == 99)
        m_actions->SetHotKeys(ReadHotKeys(m_database));
    m_actions->Step();
    m_actions->PauseBetween();
    return true;
}

void MonkeyRun::interrupt(const QString& event, const QString& cause) {
    m_log.Event(event);
    m_program.Interrupt(cause);
    e2e::WaitUntil([&] { return m_program.Check().kind != Ending::Running; }, 60000);
    died(m_program.Check());
}

void MonkeyRun::died(const Ending& e) {
    ReportDeath(m_log, m_options, m_folder, e);
    m_status = 1;
}

void MonkeyRun::finish() {
    m_program.Stop();
    // The office and the image editor the program started go while their X server is
    // still there: without it they die reporting lost connections.
    const std::vector<pid_t> owned{pid_t(m_program.WatcherPid()), pid_t(m_desktop.ServerPid()),
                                   pid_t(m_desktop.WindowManagerPid())};
    EndDescendants(3000, owned, {pid_t(m_desktop.ServerPid()), pid_t(m_desktop.WindowManagerPid())});
    m_desktop.Stop();
    test::CupsTestServer::StopShared();
    const QStringList left = EndDescendants(3000, owned);
    QStringList counts;
    if (m_actions)
        for (auto it = m_actions->Counts().begin(); it != m_actions->Counts().end(); ++it)
            counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    m_log.Plain(QStringLiteral("----- seed %1: %2 actions in %3 (%4), %5 start(s), %6")
                    .arg(m_options.seed)
                    .arg(m_log.Actions())
                    .arg(m_log.Elapsed(), counts.join(QStringLiteral(", ")))
                    .arg(m_starts)
                    .arg(m_status == 0   ? QStringLiteral("no death")
                         : m_status == 1 ? QStringLiteral("DEATH (death.txt)")
                                         : QStringLiteral("the run failed")));
    for (const QString& l : left)
        m_log.Plain(QStringLiteral("still running after the end (not ended!): ") + l);
    m_log.Plain(QStringLiteral("log: %1").arg(m_log.Path()));
}

} // namespace qv::monkey
