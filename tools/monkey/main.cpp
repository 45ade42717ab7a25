// qv_monkey: random input for the real program on a desktop of its own, until the time is
// up or the program dies. dev.sh's "monkey" command builds and starts it; docs/monkey.md
// describes the run and how to read what it leaves.
//
//   qv_monkey --program PATH --runs FOLDER [--sanitizer] [minutes] [seed]
//
// Exit status: 0 the time ran out with the program alive; 1 the program died (or hung);
// 2 the run could not be set up.
#include "ActionLog.h"
#include "Desktop.h"
#include "UserDatabase.h"
#include "Liveness.h"
#include "Processes.h"
#include "RandomActions.h"
#include "Sandbox.h"
#include "WatchedProgram.h"
#include "XDisplay.h"

#include "support/CupsTestServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

using namespace qv::monkey;

namespace {

volatile std::sig_atomic_t g_stopAsked = 0;
void askStop(int) { g_stopAsked = 1; }

struct Options {
    QString program;
    QString runs;
    bool sanitizer = false;
    double minutes = 5;
    quint64 seed = 0;
};

bool parse(const QStringList& args, Options& o) {
    QStringList plain;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--program") && i + 1 < args.size())
            o.program = args[++i];
        else if (args[i] == QStringLiteral("--runs") && i + 1 < args.size())
            o.runs = args[++i];
        else if (args[i] == QStringLiteral("--sanitizer"))
            o.sanitizer = true;
        else
            plain << args[i];
    }
    bool ok = true;
    if (!plain.isEmpty())
        o.minutes = plain[0].toDouble(&ok);
    if (!ok || o.minutes <= 0 || plain.size() > 2 || o.program.isEmpty() || o.runs.isEmpty())
        return false;
    if (plain.size() == 2)
        o.seed = plain[1].toULongLong(&ok);
    else
        o.seed = QRandomGenerator::system()->bounded(1000000000u);
    return ok;
}

QString lines(const QString& text, int first, int count) {
    return text.split(u'\n').mid(first, count).join(u'\n');
}

// The private printers: the print manager and the export have queues to send to, and no
// job reaches a printer of the machine.
QString startPrinters(const QString& runFolder) {
    using qv::test::CupsTestServer;
    if (CupsTestServer::Available()) {
        CupsTestServer& cups = CupsTestServer::Shared();
        if (cups.AddQueue(QStringLiteral("office"), qv::test::TestPpd(qv::test::OfficePrinterModel())) &&
            cups.AddQueue(QStringLiteral("mono"), qv::test::TestPpd(qv::test::MonoPrinterSpec())) &&
            cups.Admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("office")}))
            return QStringLiteral("a private CUPS with the queues \"office\" and \"mono\" (jobs kept in %1)")
                .arg(cups.Root());
    }
    qputenv("CUPS_SERVER", QFile::encodeName(runFolder + QStringLiteral("/no-cups.sock")));
    return QStringLiteral("none (no private CUPS here: cupsd, lpadmin and root are needed)");
}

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

// Writes death.txt and tells the terminal the cause and the top of the stack.
void reportDeath(ActionLog& log, const Options& o, const QString& runFolder, const Ending& e) {
    const QString path = runFolder + QStringLiteral("/death.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QString t;
        t += QStringLiteral("The program died after action #%1, %2 into the run: %3\n")
                 .arg(log.Actions())
                 .arg(log.Elapsed(), e.cause);
        t += QStringLiteral("Seed %1 (repeat the choices: %2./dev.sh monkey %3 %1)\n")
                 .arg(o.seed)
                 .arg(o.sanitizer ? QStringLiteral("QV_MONKEY_ASAN=1 ") : QString())
                 .arg(o.minutes);
        t += QStringLiteral("\n===== the last 60 lines of actions.log\n") + log.Tail(60).join(u'\n') + u'\n';
        if (!e.sanitizerReport.isEmpty())
            t += QStringLiteral("\n===== the sanitizer's report (program.err)\n") + e.sanitizerReport + u'\n';
        if (!e.backtrace.isEmpty())
            t += QStringLiteral("\n===== gdb\n") + e.backtrace + u'\n';
        if (e.sanitizerReport.isEmpty()) {
            QFile err(runFolder + QStringLiteral("/program.err"));
            if (err.open(QIODevice::ReadOnly)) {
                const QStringList all = QString::fromUtf8(err.readAll()).split(u'\n');
                t += QStringLiteral("\n===== the program's last error output\n") +
                     all.mid(std::max<qsizetype>(0, all.size() - 40)).join(u'\n') + u'\n';
            }
        }
        f.write(t.toUtf8());
    }
    log.Event(QStringLiteral("DEATH: %1").arg(e.cause));
    const QString top = !e.sanitizerReport.isEmpty() ? lines(e.sanitizerReport, 0, 30) : lines(e.backtrace, 0, 30);
    if (!top.isEmpty())
        std::fprintf(stdout, "%s\n", top.toUtf8().constData());
    std::fprintf(stdout, "the whole report: %s\n", path.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments(), o)) {
        std::fprintf(stderr, "usage: qv_monkey --program PATH --runs FOLDER [--sanitizer] [minutes] [seed]\n");
        return 2;
    }
    // Before any file is open for writing: a mount with such a file cannot be made read-only.
    if (InNamespaces()) {
        if (const QString problem = EnterSandbox(QDir(o.runs).absolutePath()); !problem.isEmpty()) {
            std::fprintf(stderr, "cannot set the run's walls up: %s\n", problem.toUtf8().constData());
            return 2;
        }
    }
    const QString runFolder = QDir(o.runs).absoluteFilePath(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("-seed%1").arg(o.seed));
    for (const char* sub : {"home", "data", "runtime"})
        QDir().mkpath(runFolder + u'/' + QString::fromLatin1(sub));
    QFile::setPermissions(runFolder + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ActionLog log(runFolder + QStringLiteral("/actions.log"));
    log.Plain(QStringLiteral("qv_monkey: seed %1, %2 minutes, %3 (%4)")
                  .arg(o.seed)
                  .arg(o.minutes)
                  .arg(o.program, o.sanitizer ? QStringLiteral("sanitizer build") : QStringLiteral("normal build")));
    log.Plain(QStringLiteral("run folder: %1").arg(runFolder));
    log.Plain(QStringLiteral("repeat the choices: %1./dev.sh monkey %2 %3")
                  .arg(o.sanitizer ? QStringLiteral("QV_MONKEY_ASAN=1 ") : QString())
                  .arg(o.minutes)
                  .arg(o.seed));

    if (InNamespaces()) {
        log.Plain(QStringLiteral("walls: the file system read-only but the runs' folder, a private /tmp, network "
                                 "and process table"));
    } else {
        BecomeSubreaper();
        log.Plain(QStringLiteral("WARNING: not started in namespaces of its own (dev.sh does that): the program "
                                 "can write anywhere the user can, and shares /tmp and ports with the machine"));
    }
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, askStop);

    log.Plain(QStringLiteral("printers: ") + startPrinters(runFolder));
    Desktop desktop;
    if (const QString problem = desktop.Start(runFolder); !problem.isEmpty()) {
        log.Plain(QStringLiteral("cannot start the desktop: ") + problem);
        return 2;
    }
    log.Plain(QStringLiteral("desktop: Xvfb %1 1366x768x24 with openbox").arg(desktop.Display()));

    qv::e2e::XDisplay x;
    Liveness liveness;
    RandomActions actions(x, log, o.seed);
    WatchedProgram program(o.program, runFolder, o.sanitizer);
    const QString database = runFolder + QStringLiteral("/data/Quorvilla/Quorvilla.db");
    const qint64 hangMs = o.sanitizer ? 300000 : 180000;
    int exitStatus = 0, starts = 0;
    bool hostShown = false;
    QElapsedTimer windowless;
    qint64 runMs = qint64(o.minutes * 60000), nextProgress = 60000;
    const QProcessEnvironment env = programEnvironment(runFolder);

    // Starts the program and waits for its first window; false when it died doing so.
    const auto start = [&]() -> bool {
        if (const QString problem = program.Start(env); !problem.isEmpty()) {
            log.Event(problem);
            exitStatus = 2;
            return false;
        }
        ++starts;
        log.Event(QStringLiteral("program started (%1%2)")
                      .arg(starts == 1 ? QStringLiteral("first start") : QStringLiteral("start %1").arg(starts),
                           program.UnderGdb() ? QStringLiteral(", under gdb") : QStringLiteral(", no gdb: no backtraces")));
        const bool shown = qv::e2e::WaitUntil(
            [&] {
                if (program.Check().kind != Ending::Running)
                    return true;
                actions.SetProgram(program.Pid());
                return program.Pid() != 0 && !actions.ProgramWindows().empty();
            },
            int(hangMs));
        const Ending e = program.Check();
        if (e.kind != Ending::Running || !shown) {
            if (e.kind == Ending::Running)
                program.Interrupt(QStringLiteral("no window within %1 s of its start").arg(hangMs / 1000));
            qv::e2e::WaitUntil([&] { return program.Check().kind != Ending::Running; }, 60000);
            reportDeath(log, o, runFolder, program.Check());
            exitStatus = 1;
            return false;
        }
        // The hot keys are grabbed as the program finishes loading.
        qv::e2e::Pause(2000);
        actions.SetHotKeys(ReadHotKeys(database));
        log.Event(QStringLiteral("program shown (pid %1), %2 hot keys").arg(program.Pid()).arg(actions.HotKeyCount()));
        liveness.Reset();
        return true;
    };

    if (start()) {
        const qint64 begin = log.ElapsedMs();
        runMs += begin;
        nextProgress += begin;
        while (!g_stopAsked && log.ElapsedMs() < runMs) {
            ReapOrphans({pid_t(program.WatcherPid()), pid_t(desktop.ServerPid()), pid_t(desktop.WindowManagerPid())});
            const Ending e = program.Check();
            if (e.kind == Ending::Left && actions.FarewellShown()) {
                log.Event(QStringLiteral("the program left after its farewell; starting it again"));
                AskForSampleDocument(database);
                if (!start())
                    break;
                continue;
            }
            if (e.kind != Ending::Running) {
                Ending death = e;
                if (e.kind == Ending::Left)
                    death.cause += QStringLiteral(", without its farewell window");
                reportDeath(log, o, runFolder, death);
                exitStatus = 1;
                break;
            }
            if (!desktop.Alive()) {
                log.Event(QStringLiteral("the X server or the window manager ended: see xvfb.log, openbox.log"));
                exitStatus = 2;
                break;
            }
            const std::vector<ShownWindow> shown = actions.ProgramWindows();
            // The host's window was closed: when a command starts it again, it opens the sample.
            const bool host = std::any_of(shown.begin(), shown.end(), [](const ShownWindow& w) { return IsHostWindow(w.name); });
            if (hostShown && !host && AskForSampleDocument(database))
                log.Event(QStringLiteral("the drawing host's window is gone: its next start opens the sample document"), false);
            hostShown = host;
            // After its farewell the program ends; one left without a window, and without
            // the hot keys that could bring one back, is a process the user cannot reach.
            if (actions.FarewellShown() && shown.empty()) {
                if (!windowless.isValid())
                    windowless.start();
            } else {
                windowless.invalidate();
            }
            if (windowless.isValid() && windowless.elapsed() > 60000) {
                log.Event(QStringLiteral("no window for 60 s after the farewell, yet running: taking its backtrace"));
                program.Interrupt(QStringLiteral("did not end after its farewell (no window left for 60 s)"));
                qv::e2e::WaitUntil([&] { return program.Check().kind != Ending::Running; }, 60000);
                reportDeath(log, o, runFolder, program.Check());
                exitStatus = 1;
                break;
            }
            liveness.Sample(program.Pid());
            if (liveness.SilentMs() > hangMs) {
                log.Event(QStringLiteral("not in its event loop for %1 s: taking its backtrace").arg(liveness.SilentMs() / 1000));
                program.Interrupt(QStringLiteral("hang (the main thread not seen in its event loop for %1 s)")
                                      .arg(liveness.SilentMs() / 1000));
                qv::e2e::WaitUntil([&] { return program.Check().kind != Ending::Running; }, 60000);
                reportDeath(log, o, runFolder, program.Check());
                exitStatus = 1;
                break;
            }
            if (actions.HasHotKeys() && log.Actions() % 100 == 99)
                actions.SetHotKeys(ReadHotKeys(database));
            if (!actions.HasHotKeys())
                actions.SetHotKeys(ReadHotKeys(database));
            actions.Step();
            actions.PauseBetween();
            if (log.ElapsedMs() >= nextProgress) {
                log.Event(QStringLiteral("%1 actions, %2 start(s) of the program").arg(log.Actions()).arg(starts));
                nextProgress += 60000;
            }
        }
    }
    if (g_stopAsked)
        log.Event(QStringLiteral("stopped by a signal"));

    program.Stop();
    desktop.Stop();
    qv::test::CupsTestServer::StopShared();
    const QStringList left = EndDescendants(3000, {pid_t(program.WatcherPid())});
    QStringList counts;
    for (auto it = actions.Counts().begin(); it != actions.Counts().end(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    log.Plain(QStringLiteral("----- seed %1: %2 actions in %3 (%4), %5 start(s), %6")
                  .arg(o.seed)
                  .arg(log.Actions())
                  .arg(log.Elapsed(), counts.join(QStringLiteral(", ")))
                  .arg(starts)
                  .arg(exitStatus == 0   ? QStringLiteral("no death")
                       : exitStatus == 1 ? QStringLiteral("DEATH (death.txt)")
                                         : QStringLiteral("the run failed")));
    for (const QString& l : left)
        log.Plain(QStringLiteral("still running after the end (not ended!): ") + l);
    log.Plain(QStringLiteral("log: %1").arg(log.Path()));
    return exitStatus;
}
