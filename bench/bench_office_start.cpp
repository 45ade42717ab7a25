// The first 关联Excel数据 of a user with no office running, beside LibreOffice started alone on
// the same profile (docs/office-host.md, docs/performance.md). The built program
// (bin/Quorvilla beside this benchmark's folder) runs on an X server of the benchmark's own
// (Xvfb) under openbox, with a home of its own whose office profile is set up once before the
// turns, as a user's is. A turn starts from no office running:
//   link:  the program started, icon 1 opens 可变数据排版, its menu 数据源---> is opened with a
//          click and the arrow key, and Enter on 关联Excel数据 starts the clock; it stops once
//          the office's start centre lies in front with the keyboard (the window manager's
//          top layer and its active window), where the user opens the workbook;
//   alone: `soffice --norestore --nologo` launched with the same environment and profile;
//          the clock stops once the window manager manages its start centre (mapped).
// Then the program and every office are ended. One untimed turn of each, then 5 turns (or
// QV_OFFICE_START_TURNS), the order within a turn alternating.
//
// Times are the X server's: each change is stamped with the server's time of the property
// event that told of it (the window manager's client list, stacking and active window on the
// root, the start centre's state), against the server's time read just before the clock
// started. A client asking the server in a loop would be answered late while the server
// draws for the office, and would tell the change late.
//
// Printed, min / median / max over the turns: link_ms_* (Enter to the start centre in front),
// link_mapped_ms_* (Enter to the start centre mapped), alone_ms_* (launch to mapped), ratio_*
// (link / alone, taken turn by turn), and the load average when the benchmark began (load) and
// ended (load_end). Each turn's steps go to the error output: for the link, when the office
// process was launched and when it listened on the program's pipe (both read from /proc every
// 20 ms), when its start centre was mapped and when it lay in front; for the office alone, when
// its start centre was mapped and when it had the keyboard. The goal: link within 1.5 times
// alone.
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#include "e2e/OfficeOnDesktop.h"
#include "e2e/OwnXServer.h"
#include "e2e/ProgramCopy.h"
#include "e2e/XDisplay.h"
#include "platform/core/HugePageHeap.h"
#include "support/Clocks.h"
#include "support/HeldProcess.h"
#include "support/OfficeProcesses.h"
#include "support/Spread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

using namespace qv::e2e;

namespace {

const QString kMain = QStringLiteral("TrelvanQuorvilla");
const QString kVariableData = QStringLiteral("可变数据排版");
constexpr xcb_keysym_t kEnter = 0xff0d, kRight = 0xff53;
constexpr int kWaitMs = 180000;

double nowMs() { return qv::bench::Seconds(CLOCK_MONOTONIC) * 1e3; }

// The built program and its shipped settings database, beside the benchmarks' folder.
QString builtFile(const char* name) {
    const QString bench = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(bench).dir().filePath(QStringLiteral("../bin/") + QString::fromLatin1(name));
}

// Ends every process of the offices' groups (asked first, as a desktop's end asks, then
// killed) and removes the socket files they leave; waits until they are gone, so that the
// next start finds no office of the profile.
void endOffices(const QList<pid_t>& offices) {
    // Held by their pidfds where a second look finds them again: a number read from the
    // process table names whoever holds it when it is signalled.
    const std::vector<qv::test::HeldProcess> all =
        qv::test::HoldFound([&] { return qv::test::WithTheirGroups(offices); });
    if (all.empty())
        return;
    const QStringList sockets = qv::test::ListenedSocketFiles(qv::test::PidsOf(all));
    for (const qv::test::HeldProcess& process : all)
        process.Signal(SIGTERM);
    if (!qv::test::WaitUntilHeldEnded(all, 10000)) {
        for (const qv::test::HeldProcess& process : all)
            process.Signal(SIGKILL);
        qv::test::WaitUntilHeldEnded(all, 5000);
    }
    qv::test::RemoveDeadSocketFiles(sockets);
}

// The X server's property events on the root window (and on windows added with Watch), each
// with the server's time: a connection of its own that only listens.
class ServerEvents {
public:
    ServerEvents() {
        int screen = 0;
        m_c = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &events);
        // A window of its own whose property it changes to read the server's time.
        m_own = xcb_generate_id(m_c);
        xcb_create_window(m_c, 0, m_own, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_c);
    }
    ~ServerEvents() { xcb_disconnect(m_c); }
    bool ok() const { return m_c && !xcb_connection_has_error(m_c) && m_root; }

    // Property events of `w` too.
    void Watch(xcb_window_t w) {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, w, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_c);
    }

    // The server's time now (a change of a property of its own, told back).
    uint32_t Now() {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_own, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "t");
        xcb_flush(m_c);
        for (;;) {
            xcb_generic_event_t* event = xcb_wait_for_event(m_c);
            if (!event)
                return 0;
            uint32_t at = 0;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (change->window == m_own)
                    at = change->time;
            }
            std::free(event);
            if (at)
                return at;
        }
    }

    // Asks `holds` after each property event until it holds, and answers the server's time of
    // that event; `between` is called every 20 ms meanwhile. 0 when `ms` passed first.
    uint32_t TimeWhen(const std::function<bool()>& holds, int ms, const std::function<void()>& between = {}) {
        const double end = nowMs() + ms;
        double next = 0;
        while (nowMs() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                uint32_t at = 0;
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                    at = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
                std::free(event);
                if (at && holds())
                    return at;
            }
            if (xcb_connection_has_error(m_c))
                return 0;
            if (between && nowMs() >= next) {
                between();
                next = nowMs() + 20;
            }
            QThread::msleep(2);
        }
        return 0;
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_own = 0;
};

// Milliseconds from the server's time `from` to `to`; negative for 0 (not seen).
double since(uint32_t from, uint32_t to) { return to ? double(int32_t(to - from)) : -1; }

// What one turn measured, in milliseconds from its start; negative: not seen.
struct Steps {
    double launched = -1, listens = -1, mapped = -1, front = -1, active = -1;
    bool done = false;
};

// The desktop, the user's home with the office's profile, and the program laid out there.
class Desktop {
public:
    QString Prepare() {
        server.reset(StartOwnXServer());
        if (!server)
            return QStringLiteral("Xvfb did not start");
        x = std::make_unique<XDisplay>();
        events = std::make_unique<ServerEvents>();
        if (!x->ok() || !events->ok())
            return QStringLiteral("no connection to the X server");
        wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        wm.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!wm.waitForStarted(10000) || !WaitUntil([&] { return x->managed(); }, 10000))
            return QStringLiteral("openbox did not take the screen");
        if (const QString laid = copy.Lay(builtFile("Quorvilla"), builtFile("Quorvilla.db")); !laid.isEmpty())
            return laid;
        users = std::make_unique<UsersOffice>(QFileInfo(copy.Home()).path());
        if (const QString prepared = users->Prepare(); !prepared.isEmpty())
            return prepared;
        pipe = qv::office::OfficePipeFor(copy.Home() + QStringLiteral("/.config/libreoffice"));
        socket = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe);
        // Read after the profile's set-up, which names the office's window system.
        environment = copy.Environment();
        return {};
    }
    ~Desktop() {
        users.reset();
        StopProgram(wm);
        events.reset();
        x.reset();
        if (server)
            EndOwnXServer(server.get());
    }

    // The start centre on the screen: the top-most window of a process other than
    // `programPid` with LibreOffice in its caption, 0 while there is none.
    xcb_window_t officeWindow(uint32_t programPid) {
        xcb_window_t found = 0;
        for (const xcb_window_t w : x->stacking())
            if (x->pid(w) != programPid && x->name(w).contains(QStringLiteral("LibreOffice")))
                found = w;
        return found;
    }

    // The program started, 关联Excel数据 pressed, the start centre awaited in front.
    Steps Link() {
        Steps steps;
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(copy.Program(), {});
        const auto ended = qScopeGuard([&] {
            StopProgram(program);
            endOffices(qv::test::OfficesOnPipe(pipe));
        });
        if (!program.waitForStarted(10000) || !x->waitFor(kMain, 60000))
            return steps;
        const auto host = [&] {
            for (const QString& name : x->stackingNames())
                if (name.contains(QStringLiteral(" - ")))
                    return true;
            return false;
        };
        if (!WaitUntil(host, 60000))
            return steps;
        // The hot keys are grabbed as the program finishes loading; a person looks first.
        Pause(1500);
        const xcb_window_t main = x->find(kMain);
        if (!main)
            return steps;
        x->click(x->geometry(main).topLeft() + QPoint((1 * 520 + 20) / 15 + 10, 11));
        const xcb_window_t vardata = x->waitFor(kVariableData, 30000);
        if (!vardata)
            return steps;
        Pause(1600);
        x->click(x->geometry(vardata).topLeft() + QPoint(24, 10));
        Pause(500);
        x->keys({kRight});
        Pause(300);
        const uint32_t programPid = uint32_t(program.processId());
        const uint32_t t0 = events->Now();
        const double m0 = nowMs();
        x->keys({kEnter});
        const auto fromProc = [&] {
            if (steps.launched < 0 && !qv::test::OfficesOnPipe(pipe).isEmpty())
                steps.launched = nowMs() - m0;
            if (steps.launched >= 0 && steps.listens < 0 &&
                qv::test::ListeningSocketFiles().values().contains(socket))
                steps.listens = nowMs() - m0;
        };
        xcb_window_t office = 0;
        const uint32_t mapped = events->TimeWhen(
            [&] {
                office = officeWindow(programPid);
                return office != 0;
            },
            kWaitMs, fromProc);
        if (!mapped)
            return steps;
        steps.mapped = since(t0, mapped);
        events->Watch(office);
        const auto inFront = [&] { return x->hasState(office, "_NET_WM_STATE_ABOVE") && x->active() == office; };
        const uint32_t front = inFront() ? mapped : events->TimeWhen(inFront, kWaitMs, fromProc);
        steps.front = since(t0, front);
        steps.done = front != 0;
        return steps;
    }

    // soffice --norestore --nologo on the same profile, its start centre awaited.
    Steps Alone() {
        Steps steps;
        QProcess office;
        office.setProcessEnvironment(environment);
        office.setProcessChannelMode(QProcess::ForwardedChannels);
        office.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        const uint32_t t0 = events->Now();
        office.start(QStringLiteral("/usr/lib/libreoffice/program/soffice"),
                     {QStringLiteral("--norestore"), QStringLiteral("--nologo")});
        const auto ended = qScopeGuard([&] {
            const pid_t group = pid_t(office.processId());
            endOffices(group > 0 ? qv::test::ProcessesOfGroup(group) : QList<pid_t>{});
            office.waitForFinished(5000);
        });
        if (!office.waitForStarted(10000))
            return steps;
        xcb_window_t shown = 0;
        const uint32_t mapped = events->TimeWhen(
            [&] {
                shown = officeWindow(0);
                return shown != 0;
            },
            kWaitMs);
        if (!mapped)
            return steps;
        steps.mapped = since(t0, mapped);
        steps.done = true;
        // The keyboard, for the record: a window manager that gives it none ends the wait.
        const auto active = [&] { return x->active() == shown; };
        steps.active = since(t0, active() ? mapped : events->TimeWhen(active, 5000));
        return steps;
    }

    std::unique_ptr<QProcess> server;
    std::unique_ptr<XDisplay> x;
    std::unique_ptr<ServerEvents> events;
    QProcess wm;
    ProgramCopy copy;
    std::unique_ptr<UsersOffice> users;
    QString pipe, socket;
    QProcessEnvironment environment;
};

void print(const char* what, int turn, const Steps& s) {
    std::fprintf(stderr, "%s turn %d: launched %.0f, listens %.0f, mapped %.0f, in front %.0f, active %.0f ms\n", what,
                 turn, s.launched, s.listens, s.mapped, s.front, s.active);
}

void BM_FirstLinkBesideOfficeAlone(benchmark::State& state) {
    double load[1] = {0};
    getloadavg(load, 1);
    Desktop desktop;
    if (const QString problem = desktop.Prepare(); !problem.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    const int asked = qEnvironmentVariableIntValue("QV_OFFICE_START_TURNS");
    const int turns = asked > 0 ? asked : 5;
    std::vector<double> link, linkMapped, alone, ratio;
    for (auto _ : state) {
        for (int turn = -1; turn < turns; ++turn) {
            Steps l, a;
            if (turn % 2 == 0) {
                l = desktop.Link();
                a = desktop.Alone();
            } else {
                a = desktop.Alone();
                l = desktop.Link();
            }
            print("link ", turn, l);
            print("alone", turn, a);
            if (!l.done || !a.done) {
                state.SkipWithError(!l.done ? "关联Excel数据 showed no start centre in front"
                                            : "the office alone showed no start centre");
                return;
            }
            if (turn < 0)
                continue;
            link.push_back(l.front);
            linkMapped.push_back(l.mapped);
            alone.push_back(a.mapped);
            ratio.push_back(l.front / a.mapped);
        }
        state.SetIterationTime(qv::bench::Median(link) * 1e-3);
    }
    qv::bench::Spread(state, "link_ms", link);
    qv::bench::Spread(state, "link_mapped_ms", linkMapped);
    qv::bench::Spread(state, "alone_ms", alone);
    qv::bench::Spread(state, "ratio", ratio);
    state.counters["load"] = load[0];
    getloadavg(load, 1);
    state.counters["load_end"] = load[0];
}
BENCHMARK(BM_FirstLinkBesideOfficeAlone)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qv::platform::StartWithHugePageHeap(argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
