#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include "automation/office/libreoffice/ChildGroups.h"
#include "automation/office/libreoffice/ConnectionDeadline.h"
#include "automation/office/libreoffice/LaunchedOffice.h"
#include "automation/office/libreoffice/LoCommon.h"
#include "automation/office/libreoffice/LoPresentation.h"
#include "automation/office/libreoffice/LoPrinting.h"
#include "automation/office/libreoffice/LoSpreadsheet.h"
#include "automation/office/libreoffice/LoWordProcessor.h"
#include "automation/office/libreoffice/OfficePaths.h"
#include "automation/office/libreoffice/OfficePipeOwner.h"
#include "automation/office/libreoffice/PipePeer.h"
#include "platform/core/DisplayConnection.h"
#include "platform/core/ProcessHandle.h"
#include "platform/core/StrayExit.h"
#include "platform/core/WaitGivenUp.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>


namespace qv::office {

using namespace lo;
using rtl::OUString;

namespace {

const QString ProgramFolder = QString::fromLatin1(kOfficeProgramFolder);

// The UNO runtime of this process, started once and kept to the end: tearing it down
// while a bridge thread may still run is not safe.
Reference<css::uno::XComponentContext> localContext() {
    static Reference<css::uno::XComponentContext>* context = [] {
        auto* ctx = new Reference<css::uno::XComponentContext>();
        if (!QFileInfo::exists(ProgramFolder + QStringLiteral("/fundamentalrc")) ||
            !QFileInfo::exists(ProgramFolder + QStringLiteral("/types/offapi.rdb")))
            return ctx;
        // An office that hangs up while a call is being written (it crashed, or it was still
        // coming up) must end in an error, not end this program.
        ::signal(SIGPIPE, SIG_IGN);
        try {
            rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"),
                                toOU(QStringLiteral("vnd.sun.star.pathname:") + ProgramFolder +
                                     QStringLiteral("/fundamentalrc")));
            *ctx = cppu::defaultBootstrap_InitialComponentContext(
                toOU(QStringLiteral("file://") + ProgramFolder + QStringLiteral("/unorc")));
        } catch (const css::uno::Exception&) {
        }
        platform::OutsideRuntimeStarted();
        return ctx;
    }();
    if (!context->is())
        throw OfficeError(NoOfficeSuiteText());
    return *context;
}

QString findSoffice(const LibreOfficeOptions& options) {
    if (!options.sofficePath.isEmpty())
        return QFileInfo(options.sofficePath).isExecutable() ? options.sofficePath : QString();
    const QString bundled = ProgramFolder + QStringLiteral("/soffice");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// The errands whose threads run, for the exit handler below; never freed, as the handler
// may run after the exit handlers that free the program's statics.
std::mutex& runningErrandsMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<LibreOfficeSuite::Errand*>& runningErrands() {
    static auto* errands = new std::vector<LibreOfficeSuite::Errand*>;
    return *errands;
}

void endErrandsAtExit(int status, void*);

} // namespace

// Runs its work on a thread of its own from construction on. The work's waits and its
// connection end when the errand is given up; the destructor gives it up and waits for the
// thread.
class LibreOfficeSuite::Errand {
public:
    explicit Errand(std::function<void(Errand&)> work) : m_work(std::move(work)) {
        // Once, when the first errand starts: the exit handlers registered before (the UNO
        // runtime's, Qt's) run after it.
        static const bool handled = ::on_exit(endErrandsAtExit, nullptr) == 0;
        (void)handled;
        {
            const std::lock_guard lock(runningErrandsMutex());
            runningErrands().push_back(this);
        }
        m_thread = std::thread([this] { run(); });
    }
    ~Errand() {
        GiveUp();
        m_thread.join();
        const std::lock_guard lock(runningErrandsMutex());
        std::erase(runningErrands(), this);
    }
    Errand(const Errand&) = delete;
    Errand& operator=(const Errand&) = delete;

    // For the waiting side.
    bool Ended() const { return m_ended.load(std::memory_order_acquire); }
    void WaitUntilEnded() {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return Ended(); });
    }
    // Whether it ended before `deadline`.
    bool WaitUntilEnded(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_until(lock, deadline, [this] { return Ended(); });
    }
    // Once it has ended: its failure, if any, is thrown here.
    void Rethrow() const {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }
    void GiveUp() {
        Reference<css::connection::XConnection> connection;
        {
            const std::lock_guard lock(m_mutex);
            if (m_givenUp || Ended())
                return;
            m_givenUp = true;
            connection = m_connection;
        }
        m_wake.notify_all();
        // The pipe shut under a call that waits for an office which does not answer (one
        // still coming up, one that hangs): the call ends in an exception.
        if (connection.is()) {
            try {
                connection->close();
            } catch (const css::uno::Exception&) {
            }
        }
    }

    // For the work: waits `ms`, and throws WaitGivenUp as soon as the errand is given up.
    void Pause(int ms) {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_givenUp; }))
            throw platform::WaitGivenUp();
    }
    // Throws WaitGivenUp once the errand was given up.
    void Go() {
        const std::lock_guard lock(m_mutex);
        if (m_givenUp)
            throw platform::WaitGivenUp();
    }
    // The work talks through `connection` from now on: it is closed when the errand is
    // given up. Throws WaitGivenUp (with the connection closed) when it was already.
    void Through(const Reference<css::connection::XConnection>& connection) {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_givenUp) {
                m_connection = connection;
                return;
            }
        }
        try {
            connection->close();
        } catch (const css::uno::Exception&) {
        }
        throw platform::WaitGivenUp();
    }

private:
    void run() {
        try {
            m_work(*this);
        } catch (...) {
            m_failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_connection.clear();
            m_ended.store(true, std::memory_order_release);
        }
        m_wake.notify_all();
    }

    std::function<void(Errand&)> m_work;
    std::exception_ptr m_failure;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_givenUp = false;
    std::atomic<bool> m_ended{false};
    Reference<css::connection::XConnection> m_connection;
    std::thread m_thread;
};

namespace {

// A road out that does not pass the suite's end (Qt's exit() from inside the event loop
// when the X server goes, possibly while the office starts), or an errand the suite's end
// had to leave running: the exit handlers still to come would tear the UNO runtime and Qt
// down under its thread and the bridge threads of its connection. The errands are given up
// and waited for, and the process ends with its code at once, without those handlers. On
// the program's own end, with no errand running, nothing is done.
void endErrandsAtExit(int status, void*) {
    std::vector<LibreOfficeSuite::Errand*> running;
    {
        const std::lock_guard lock(runningErrandsMutex());
        running = runningErrands();
    }
    std::erase_if(running, [](LibreOfficeSuite::Errand* e) { return e->Ended(); });
    if (running.empty())
        return;
    for (LibreOfficeSuite::Errand* errand : running)
        errand->GiveUp();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (LibreOfficeSuite::Errand* errand : running)
        errand->WaitUntilEnded(deadline);
    std::_Exit(status);
}

using Errand = LibreOfficeSuite::Errand;

// A connection to the office on the pipe; empty while none answers there.
struct Link {
    Reference<css::connection::XConnection> pipe;
    Reference<css::uno::XComponentContext> context;
};

// As UNO's URL resolver connects, with the pipe in the errand's hands while the office is
// asked for its context: an office that accepted the connection but does not answer yet
// holds the call until the office answers, the errand is given up, or `deadline` comes
// (then nothing answered). Only an office of the user's own is called: OfficeError when the
// pipe's name is held by another account.
Link tryConnect(Errand& errand, const QString& pipeName, const QDeadlineTimer& deadline) {
    // Checked before UNO's connector connects by itself: a socket file of the user's in the
    // sticky temporary folder stays the user's until the user's office removes it.
    if (!UsersOfficeListens(pipeName))
        return {};
    const auto local = localContext();
    try {
        Link link;
        link.pipe = css::connection::Connector::create(local)->connect(
            toOU(QStringLiteral("pipe,name=%1").arg(pipeName)));
        errand.Through(link.pipe);
        const ConnectionDeadline bounded(link.pipe, deadline);
        const Reference<css::bridge::XBridge> bridge =
            css::bridge::BridgeFactory::create(local)->createBridge(OUString(), OUString("urp"), link.pipe, {});
        link.context.set(bridge->getInstance(OUString("StarOffice.ComponentContext")), UNO_QUERY);
        // The bridge's library and its thread came with the connection.
        platform::OutsideRuntimeStarted();
        if (!link.context.is())
            return {};
        return link;
    } catch (const css::connection::NoConnectException&) {
        return {};
    } catch (const css::uno::RuntimeException&) {
        // An office that is still coming up may drop a connection it has just accepted.
        errand.Go();
        return {};
    } catch (const css::uno::Exception& e) {
        errand.Go();
        qWarning("UNO: %s", qUtf8Printable(toQ(e.Message)));
        throw OfficeError(QStringLiteral("无法连接 LibreOffice"));
    }
}

// Whether the office on the other end of `link` answers by `deadline`.
bool answers(const Link& link, const QDeadlineTimer& deadline) {
    const ConnectionDeadline bounded(link.pipe, deadline);
    try {
        css::frame::Desktop::create(link.context)->getComponents();
        return true;
    } catch (const css::uno::Exception&) {
        return false;
    }
}

bool alive(const std::shared_ptr<Session>& session) {
    if (!session)
        return false;
    try {
        session->desktop->getComponents();
        return true;
    } catch (const css::uno::Exception&) {
        return false;
    }
}

} // namespace

QString UsersOfficeProfiles() {
    // As LibreOffice finds the folder: an XDG_CONFIG_HOME that is empty, or names no folder,
    // counts as unset.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString folder =
        config.isEmpty() || !QFileInfo(config).isDir() ? QDir::homePath() + QStringLiteral("/.config") : config;
    return QDir::cleanPath(QFileInfo(folder + QStringLiteral("/libreoffice")).absoluteFilePath());
}

QString OfficePipeFor(const QString& profiles) {
    // The folder as it really is: one pipe for it however its path is spelled (through a
    // link, with a final slash).
    const QString url = OfficeProfileUrl(profiles);
    const QByteArray folder =
        url.isEmpty() ? QDir::cleanPath(QFileInfo(profiles).absoluteFilePath()).toUtf8() : url.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("quorvilla_office_") + QString::fromLatin1(hash);
}

QString UsersOfficePipe() { return OfficePipeFor(UsersOfficeProfiles()); }

namespace {

// The process groups of the offices started here and not yet reaped, which a signal handler
// may end.
lo::HeldGroups<16> g_ownOfficeGroups;

} // namespace

void LibreOfficeSuite::KillOwnOffices() noexcept { g_ownOfficeGroups.Signal(0, SIGKILL); }

// An office started by this suite. soffice is a launcher that runs the office as its
// child, so the office gets a process group of its own and is ended as a whole. Plain
// processes, not QProcess: it is started on the start's thread and ended on the suite's.
struct LibreOfficeSuite::OwnProcess {
    pid_t pid = 0;
    bool exited = false;

    bool start(const QString& program, const QStringList& args) {
        pid = lo::SpawnChild(program, args, lo::ChildLeads::Group, true);
        if (pid <= 0) {
            pid = 0;
            return false;
        }
        g_ownOfficeGroups.Hold(pid);
        return true;
    }
    bool finished() {
        if (!exited && pid > 0) {
            // Seen ended, but reaped only once its group is held no more: a signal to the
            // group by its number after the reap could reach whoever has the number by then.
            siginfo_t ended{};
            if (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid) {
                g_ownOfficeGroups.Release(pid);
                exited = ::waitpid(pid, nullptr, 0) == pid;
            }
        }
        return exited || pid <= 0;
    }
    // Whether it ended within `ms`; an errand's wait ends early when it is given up.
    bool waitForFinished(int ms, Errand* errand = nullptr) {
        const QDeadlineTimer deadline(ms);
        while (!finished()) {
            if (deadline.hasExpired())
                return false;
            if (errand)
                errand->Pause(20);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    ~OwnProcess() {
        if (pid <= 0)
            return;
        g_ownOfficeGroups.Release(pid);
        if (finished())
            return;
        ::kill(-pid, SIGKILL);
        waitForFinished(5000);
    }
};

// The start of the office: the running one answers, or one is started and awaited. Made on
// the start's thread; the suite takes it over once it has ended.
struct LibreOfficeSuite::Start {
    std::shared_ptr<Session> session;
    bool started = false;
    // Asked for by the attach for the user: an office launched shows its own start centre
    // where the options allow.
    bool forUser = false;
    // Guards what follows, between the launch and the caller's giving the wait up.
    std::mutex launch;
    // Nobody waits for the start centre: an office launched comes without a window; and the
    // one launched to show it was ended before it did, to be launched again so.
    bool hidden = false;
    bool relaunch = false;
    // The process group of the office launched to show its own start centre, 0 for none.
    pid_t showing = 0;
    // That group, until the caller's wait has been told of it.
    std::atomic<pid_t> toPutInFront{0};
    // The suite's own office: the one it had, or the one started here.
    std::unique_ptr<OwnProcess> process;
    // Last: the thread ends before what it fills goes.
    std::unique_ptr<Errand> errand;
};

namespace {

QString notStartedInTime(const LibreOfficeOptions& options) {
    return QStringLiteral("LibreOffice 没有在 %1 秒内启动完成").arg(options.startTimeoutMs / 1000);
}

} // namespace

// A new profile makes the office restart itself once it has set the profile up, and a
// connection made before that restart would die with it: set the profile up first. The set-up
// run calls the profile's single instance as every office start does: a name another account
// takes meanwhile ends it (it would hang on that listener, or hand it its arguments), with the
// message naming the account.
void LibreOfficeSuite::prepareProfile(Errand& errand, const LibreOfficeOptions& options, const QString& soffice,
                                      const QString& profileUrl) {
    const QString profile = QFileInfo(options.profileDir).absoluteFilePath();
    if (QFileInfo::exists(profile + QStringLiteral("/user/registrymodifications.xcu")))
        return;
    QDir().mkpath(profile);
    OwnProcess first;
    const QStringList args{QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                           QStringLiteral("--nologo"), QStringLiteral("--terminate_after_init"),
                           QStringLiteral("-env:UserInstallation=") + profileUrl};
    if (!first.start(soffice, args))
        throw OfficeError(notStartedInTime(options));
    // Looked at as the launched office's start is: the files alone (OfficePipeOwner.h). The
    // run ends with `first`, its group killed, when the name is taken.
    const QDeadlineTimer deadline(options.startTimeoutMs);
    for (;;) {
        NoSingleInstanceOfAnotherAccount(profileUrl);
        if (first.waitForFinished(100, &errand))
            return;
        if (deadline.hasExpired())
            throw OfficeError(notStartedInTime(options));
    }
}

void LibreOfficeSuite::runStart(Errand& errand, Start& start, const LibreOfficeOptions& options) {
    // Whatever fails, an office of our own that gave no session must not linger with our
    // profile locked.
    auto failed = qScopeGuard([&start] { start.process.reset(); });
    // Every step is bounded, the first call on the pipe included: an office that took the
    // connection and never answers (a hung one) has it closed under the call at the deadline.
    QDeadlineTimer deadline(options.startTimeoutMs);
    Link remote;
    // An office is up but too busy to answer at once: wait for it. Starting another one on
    // the same pipe would only leave a second office behind that never gets the pipe.
    while (!(remote = tryConnect(errand, options.pipeName, deadline)).context.is() &&
           UsersOfficeListens(options.pipeName)) {
        if (deadline.hasExpired())
            throw OfficeError(notStartedInTime(options));
        errand.Pause(100);
    }
    if (!remote.context.is()) {
        const QString soffice = findSoffice(options);
        if (soffice.isEmpty())
            throw OfficeError(NoOfficeSuiteText());
        // Every office started with the profile first calls its single instance, and hands
        // an office there the start's arguments: none is started onto another account's.
        // The profile's URL as the office makes it, given to it as is with -env:UserInstallation
        // (OfficePaths.h): in any locale the office takes that folder, and names its single
        // instance as looked at here.
        if (!options.profileDir.isEmpty())
            QDir().mkpath(options.profileDir);
        const QString profileUrl =
            options.profileDir.isEmpty() ? UsersOfficeProfileUrl() : OfficeProfileUrl(options.profileDir);
        if (profileUrl.isEmpty())
            throw OfficeError(QStringLiteral("无法确定 LibreOffice 的用户配置文件夹"));
        const bool handedOver = UsersOfficeRunsOn(profileUrl);
        // No start centre: most attaches are for jobs the program does in documents of its
        // own, and a start centre no one asked for would stay on the screen. The user's own
        // attach shows it (AttachExcelForUser): opened on request it comes only once the
        // office answers on the pipe, after the rest of its start (its graphics tests, whose
        // drawing a software X server works on for seconds), while an office launched with it
        // shows it as soon as started alone. So the office launched for the user shows its
        // own, put in front by the caller as it comes: onto a profile no office runs on, that
        // is. An office that runs there takes the request over, the process launched ends at
        // once, and the start centre is that office's, opened on request and put in front as
        // the window it names.
        const bool ownStartCentre = start.forUser && options.putInFrontWhenShown && options.showsAWindow &&
                                    options.wait && !options.headless && options.profileDir.isEmpty() &&
                                    !handedOver;
        lo::LaunchedOffice launched;
        const QString accept = QStringLiteral("pipe,name=%1;urp;").arg(options.pipeName);
        QStringList others{QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault")};
        if (options.headless)
            others << QStringLiteral("--headless") << QStringLiteral("--invisible");
        if (!options.profileDir.isEmpty())
            others << QStringLiteral("-env:UserInstallation=") + profileUrl;
        const QStringList args = QStringList{QStringLiteral("--accept=") + accept} + others;
        // Another account took a name of the office's pipes while the office comes up: it
        // cannot take the pipe's and would call that listener without end, or it hangs on
        // the single instance's. What this start launched is ended (an office of the suite's
        // own with the start's failure); an office of the user's that took the request over
        // is asked to stop accepting there, through its single instance while that is still
        // the user's.
        const auto givenUp = [&] {
            launched.End();
            start.process.reset();
            if (handedOver && UsersOfficeRunsOn(profileUrl))
                lo::StopAccepting(soffice, accept, others, 10000);
        };
        if (options.profileDir.isEmpty()) {
            // The user's own office: it must outlive this program, but not the display while
            // it is still awaited.
            const std::lock_guard lock(start.launch);
            const bool showing = ownStartCentre && !start.hidden;
            QStringList shown = args;
            shown.removeOne(QStringLiteral("--nodefault"));
            if (!launched.Launch(soffice, showing ? shown : args))
                throw OfficeError(QStringLiteral("无法启动 LibreOffice：") + soffice);
            if (showing && launched.Group() > 0)
                start.toPutInFront = start.showing = launched.Group();
        } else {
            start.process.reset();
            prepareProfile(errand, options, soffice, profileUrl);
            start.process = std::make_unique<OwnProcess>();
            if (!start.process->start(soffice, args))
                throw OfficeError(QStringLiteral("无法启动 LibreOffice：") + soffice);
        }
        // The UNO runtime's own start, while the office starts.
        localContext();
        // The office launched to show its start centre, ended before it did as nobody waits
        // for it any more, comes again without a window: the start goes on.
        const auto relaunchHidden = [&] {
            const std::lock_guard lock(start.launch);
            if (!start.relaunch)
                return false;
            start.relaunch = false;
            start.showing = 0;
            if (!launched.Launch(soffice, args))
                throw OfficeError(QStringLiteral("无法启动 LibreOffice：") + soffice);
            deadline = QDeadlineTimer(options.startTimeoutMs);
            return true;
        };
        // Waits `ms`; an office of our own that ended meanwhile without listening will not
        // listen later.
        const auto pause = [&](int ms) {
            if (!start.process)
                errand.Pause(ms);
            else if (start.process->waitForFinished(ms, &errand))
                throw OfficeError(QStringLiteral("LibreOffice 启动后没有响应就退出了"));
        };
        // Polls the pipe until the office being started answers.
        const auto waitForOffice = [&] {
            for (;;) {
                Link answered;
                try {
                    NoSingleInstanceOfAnotherAccount(profileUrl);
                    answered = tryConnect(errand, options.pipeName, deadline);
                } catch (const PipeOfAnotherAccount&) {
                    givenUp();
                    throw;
                }
                if (answered.context.is())
                    return answered;
                if (deadline.hasExpired())
                    throw OfficeError(notStartedInTime(options));
                pause(100);
                relaunchHidden();
            }
        };
        deadline = QDeadlineTimer(options.startTimeoutMs);
        try {
            do {
                remote = waitForOffice();
                // A new office may restart itself once, right after it came up (a changed
                // installation, a new profile); a connection made before that dies with it.
                pause(1000);
                if (!answers(remote, deadline)) {
                    errand.Go();
                    remote = waitForOffice();
                }
            } while (relaunchHidden());
        } catch (const platform::WaitGivenUp&) {
            // The suite's end: the user's office goes on starting, without a window.
            relaunchHidden();
            throw;
        }
        start.started = true;
    }

    auto session = std::make_shared<Session>();
    session->connection = remote.pipe;
    session->context = remote.context;
    session->headless = options.headless;
    {
        const ConnectionDeadline bounded(remote.pipe, deadline);
        try {
            session->desktop = Uno([&] { return css::frame::Desktop::create(remote.context); });
        } catch (const OfficeError&) {
            if (bounded.Closed())
                throw OfficeError(notStartedInTime(options));
            throw;
        }
    }
    errand.Go();
    start.session = session;
    failed.dismiss();
}

LibreOfficeSuite::LibreOfficeSuite(LibreOfficeOptions options) : m_options(std::move(options)) {}

LibreOfficeSuite::~LibreOfficeSuite() { ShutDownOwnOffice(); }

void LibreOfficeSuite::await(Errand& errand, Start* startForUser) {
    // The office launched to show its own start centre is told of while the wait goes on, so
    // that its start centre comes in front as soon as it shows.
    const auto tell = [&] {
        if (!startForUser)
            return;
        if (const pid_t group = startForUser->toPutInFront.exchange(0); group > 0)
            m_options.putInFrontWhenShown(group);
    };
    const auto ended = [&] {
        // Given up while something inside the wait holds it (the farewell of a leave): the
        // start centre must not come in the seconds until the wait returns.
        if (startForUser && m_options.givenUp && m_options.givenUp())
            giveUpStartCentre(*startForUser);
        tell();
        return errand.Ended();
    };
    if (!errand.Ended() && m_options.wait && !m_options.wait(ended)) {
        if (startForUser)
            giveUpStartCentre(*startForUser);
        throw platform::WaitGivenUp();
    }
    errand.WaitUntilEnded();
    tell();
}

void LibreOfficeSuite::giveUpStartCentre(Start& start) {
    if (!start.forUser)
        return;
    pid_t group = 0;
    {
        const std::lock_guard lock(start.launch);
        if (start.hidden)
            return;
        start.hidden = true;
        group = start.showing;
    }
    start.toPutInFront = 0;
    if (group <= 0)
        return;
    m_options.putInFrontWhenShown(0);
    // One that shows its start centre already came for the user before the wait was given
    // up, and is the user's to work in; one that does not yet would come over whatever the
    // user turned to, and with the keyboard. Nothing of the user's is in it yet.
    if (m_options.showsAWindow(group))
        return;
    // Only while the start still holds the launch: one it let go of is the user's office, or
    // has gone and left its number to whoever comes next.
    if (!lo::EndAwaited(group))
        return;
    const std::lock_guard lock(start.launch);
    start.relaunch = true;
}

void LibreOfficeSuite::takeStart() {
    const std::shared_ptr<Start> start = std::move(m_start);
    // The suite's own office of before, or the one started now; none when the start failed.
    m_process = std::move(start->process);
    if (start->session) {
        m_session = start->session;
        m_started = start->started;
    }
}

std::shared_ptr<Session> LibreOfficeSuite::session(bool forUser, bool* ownStartCentre) {
    if (ownStartCentre)
        *ownStartCentre = false;
    if (!m_start) {
        if (alive(m_session))
            return m_session;
        m_session.reset();
        m_started = false;
        auto start = std::make_shared<Start>();
        start->forUser = forUser;
        start->process = std::move(m_process);
        Start* made = start.get();
        start->errand = std::make_unique<Errand>(
            [made, options = m_options](Errand& errand) { runStart(errand, *made, options); });
        m_start = std::move(start);
    }
    // A request made while the start runs (from inside the wait for it) waits for the same.
    const std::shared_ptr<Start> start = m_start;
    await(*start->errand, forUser ? start.get() : nullptr);
    if (m_start == start)
        takeStart();
    // A failed start is told to every request that waited for it; the next one starts anew.
    start->errand->Rethrow();
    if (ownStartCentre) {
        // Only where it was put in front: given up, an office that showed its start centre
        // already was kept, but not put in front, and the request now shows it.
        const std::lock_guard lock(start->launch);
        *ownStartCentre = forUser && start->showing > 0 && !start->hidden;
    }
    return start->session;
}

void LibreOfficeSuite::endErrands() {
    for (const std::shared_ptr<Errand>& errand : m_errands)
        errand->GiveUp();
    if (m_start) {
        giveUpStartCentre(*m_start);
        m_start->errand->GiveUp();
    }
    // Given up, an errand ends at once, but for a call that cannot be broken off (the UNO
    // runtime's own start): the program is not held past a bound for it. One still running
    // then is left to run, with what it fills, and the exit handler ends the process with
    // its code before the handlers that would tear the runtime down under it.
    static auto* leftRunning = new std::vector<std::shared_ptr<void>>;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const std::shared_ptr<Errand>& errand : m_errands)
        if (!errand->WaitUntilEnded(deadline))
            leftRunning->push_back(errand);
    m_errands.clear();
    if (m_start) {
        if (m_start->errand->WaitUntilEnded(deadline)) {
            takeStart();
        } else {
            leftRunning->push_back(m_start);
            m_start.reset();
        }
    }
}

ExcelAppPtr LibreOfficeSuite::AttachExcel() { return MakeExcelApp(session()); }

namespace {

bool showsForUser(const lo::PipePeer& peer, const LibreOfficeOptions& options) {
    return peer.pid == 0 || (!peer.headless && options.showsForUser(peer.pid));
}

// Whether the office shows nothing anywhere: started headless, or one that went on without a
// display (it could not reach its X server as it started).
bool withoutADisplay(const lo::PipePeer& peer) {
    return peer.headless || !platform::ConnectedToADisplay(peer.pid);
}

} // namespace

std::shared_ptr<Session> LibreOfficeSuite::sessionForUser(bool* ownStartCentre) {
    std::shared_ptr<Session> s = session(true, ownStartCentre);
    if (!m_options.showsForUser || s->headless)
        return s;
    // The office on the pipe may have no display (started headless, or it lost the X server
    // as it started) or show on another one: its start centre would come nowhere the user
    // looks, and the user would wait for nothing. The office is the one that listens.
    const lo::PipePeer peer = lo::PeerOfPipe(m_options.pipeName);
    if (showsForUser(peer, m_options))
        return s;
    // Only an office without a display is ended: it holds nothing the user can see. One with
    // its windows on another screen may hold the user's work there; asked to end, it asks
    // about unsaved documents where the user may not look (and a key pressed here may answer
    // it), or closes the others unasked. The user is told instead.
    if (withoutADisplay(peer) && endOffice(s, peer.pid)) {
        s = session(true, ownStartCentre);
        if (showsForUser(lo::PeerOfPipe(m_options.pipeName), m_options))
            return s;
    }
    throw OfficeError(QStringLiteral("LibreOffice 正在运行，却不能在这个桌面上显示窗口（它没有显示器，或显示在另一个桌面上）。"
                                     "请先关闭那个 LibreOffice，再点“刷新”。"));
}

bool LibreOfficeSuite::endOffice(const std::shared_ptr<Session>& session, pid_t pid) {
    // Held first, and still the one on the pipe then: it is watched and killed as that very
    // process. Its number names whoever holds it once it has gone, a program of the user's
    // after 10 s perhaps. Without such a handle it is asked to end, and never killed.
    const platform::ProcessHandle office(pid);
    const bool held = office.Holds() && lo::PeerOfPipe(m_options.pipeName).pid == pid && office.Runs();
    const auto runs = [&] { return office.Holds() ? office.Runs() : lo::ProcessRuns(pid); };
    // Asked to end as the user ends it (documents closed, the profile written).
    auto asked = std::make_shared<Errand>([session](Errand& e) {
        e.Through(session->connection);
        session->desktop->terminate();
    });
    m_errands.push_back(asked);
    m_session.reset();
    m_started = false;
    const auto goneWithin = [&](int ms) {
        const QDeadlineTimer deadline(ms);
        const auto over = [&] { return !runs() || deadline.hasExpired(); };
        if (m_options.wait) {
            if (!over() && !m_options.wait(over))
                throw platform::WaitGivenUp();
        } else {
            while (!over())
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !runs();
    };
    bool gone = goneWithin(10000);
    // Nothing of the user's can be lost in an office without windows.
    if (!gone && held && office.Signal(SIGKILL))
        gone = goneWithin(5000);
    // A call that still waits ends.
    asked->GiveUp();
    return gone;
}

ExcelAppPtr LibreOfficeSuite::AttachExcelForUser() {
    m_shownForUser = 0;
    bool ownStartCentre = false;
    const auto s = sessionForUser(&ownStartCentre);
    if (!s->headless) {
        // The office makes its start centre, which takes it a moment or, just started, a few
        // seconds. One launched now shows its own, which the wait put in front already: the
        // request opens none beside it, and is answered once the office's start is through,
        // so that the calls that follow do not hold the caller while the office is busy.
        std::erase_if(m_errands, [](const std::shared_ptr<Errand>& e) { return e->Ended(); });
        auto shown = std::make_shared<quint64>(0);
        auto errand = std::make_shared<Errand>([s, shown](Errand& e) {
            e.Through(s->connection);
            *shown = ShowStartCentre(*s);
        });
        m_errands.push_back(errand);
        await(*errand);
        // Not put in front again: the user may have turned away from it since it came.
        m_shownForUser = ownStartCentre ? 0 : *shown;
    }
    return MakeExcelApp(s);
}

quint64 LibreOfficeSuite::WindowShownForUser() const { return m_shownForUser; }

WordAppPtr LibreOfficeSuite::AttachWord() { return MakeWordApp(session()); }

PowerPointAppPtr LibreOfficeSuite::AttachPowerPoint() { return MakePowerPointApp(session()); }

bool LibreOfficeSuite::HoldsFile(const QString& path) const {
    if (!alive(m_session))
        return false;
    const QString wanted = SameFileKey(path);
    try {
        Reference<css::container::XEnumeration> all = m_session->desktop->getComponents()->createEnumeration();
        while (all->hasMoreElements()) {
            Reference<css::frame::XModel> model(all->nextElement(), UNO_QUERY);
            if (!model.is())
                continue;
            const QString open = LocalPath(model->getURL());
            if (!open.isEmpty() && SameFileKey(open) == wanted)
                return true;
        }
    } catch (const css::uno::Exception&) {
    }
    return false;
}

bool LibreOfficeSuite::ConvertToPdf(const QString& path, const QString& pdf) {
    if (!QFileInfo(path).isFile())
        return false;
    // A copy: the user's own open document (same URL) is never the one loaded and closed.
    QTemporaryDir work;
    const QString copy = work.filePath(QFileInfo(path).fileName());
    if (!work.isValid() || !QFile::copy(path, copy))
        return false;
    const auto model = LoadDocument(*session(), FileUrl(copy), false, "com.sun.star.document.OfficeDocument", true);
    bool stored = false;
    try {
        ExportDocumentPdf(model, pdf);
        stored = true;
    } catch (const OfficeError&) {
    }
    CloseDocument(model);
    return stored;
}

bool LibreOfficeSuite::StartedOffice() const { return m_started; }

void LibreOfficeSuite::ShutDownOwnOffice() {
    endErrands();
    if (!m_process)
        return;
    if (alive(m_session)) {
        try {
            m_session->desktop->terminate();
        } catch (const css::uno::Exception&) {
            // The bridge goes down with the office: an answer may never come.
        }
    }
    m_session.reset();
    // Whatever has not ended by then is ended by force with its process group.
    m_process->waitForFinished(20000);
    m_process.reset();
    m_started = false;
}

} // namespace qv::office
