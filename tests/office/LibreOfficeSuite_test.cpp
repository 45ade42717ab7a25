// What only the LibreOffice backend has: attaching to a running office or starting one,
// the bounded start, and documents written by the office itself.
#include "support/HeldProcess.h"
#include "support/NotingOfficeLauncher.h"
#include "support/OfficeBackends.h"
#include "support/OfficeProcesses.h"
#include "support/OtherAccountListener.h"
#include "support/ScopedEnvironment.h"
#include "support/TestZip.h"

#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/OfficeError.h"
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#include "automation/office/libreoffice/OfficePaths.h"
#include "automation/office/libreoffice/OfficePipeOwner.h"
#include "automation/office/libreoffice/SingleInstancePipe.h"
#include "platform/core/WaitGivenUp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace qv;
using namespace qv::office;

namespace {

// Closes what a test left open in the tests' office, also when the test failed half-way.
class LibreOfficeSuiteTest : public ::testing::Test {
protected:
    void TearDown() override {
        test::CloseAllDocuments(test::TestLibreOffice());
    }
};

} // namespace

TEST_F(LibreOfficeSuiteTest, StartsAnOfficeWhenNoneRunsAndSharesTheRunningOne) {
    auto& first = static_cast<LibreOfficeSuite&>(test::TestLibreOffice());
    const ExcelAppPtr excel = first.AttachExcel();
    EXPECT_TRUE(first.StartedOffice()) << "nothing listened on the tests' own pipe";
    const WorkbookPtr book = excel->AddWorkbook();

    LibreOfficeOptions options;
    options.pipeName = test::TestLibreOfficePipe();
    options.headless = true;
    // Never an office of its own: one started here would have no profile of its own and
    // outlive the test.
    options.sofficePath = QStringLiteral("/nonexistent/soffice");
    LibreOfficeSuite second(options);
    const ExcelAppPtr same = second.AttachExcel();
    EXPECT_FALSE(second.StartedOffice());
    ASSERT_EQ(same->Workbooks().size(), 1u);
    EXPECT_EQ(same->Workbooks()[0]->Name(), book->Name());
    book->Close();
    EXPECT_TRUE(same->Workbooks().empty());
}

TEST_F(LibreOfficeSuiteTest, NoOfficeProgramIsToldInTheUsersWords) {
    LibreOfficeOptions options;
    options.pipeName = QStringLiteral("qv_test_absent_%1").arg(QCoreApplication::applicationPid());
    options.sofficePath = QStringLiteral("/nonexistent/soffice");
    LibreOfficeSuite suite(options);
    try {
        suite.AttachExcel();
        FAIL() << "attached without an office";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.message(), NoOfficeSuiteText());
    }
    EXPECT_FALSE(suite.HoldsFile(QStringLiteral("/tmp/x.xlsx")));
}

// An office of the suite's own that ends without listening will not listen later: the wait
// ends as it ends, with its own message, not at the start's bound.
TEST_F(LibreOfficeSuiteTest, AnOfficeThatNeverListensEndsTheWaitEarly) {
    QTemporaryDir profile;
    LibreOfficeOptions options;
    options.pipeName = QStringLiteral("qv_test_silent_%1").arg(QCoreApplication::applicationPid());
    options.sofficePath = QStringLiteral("/bin/true"); // starts, and exits without listening
    options.profileDir = profile.path();
    options.startTimeoutMs = 30000;
    LibreOfficeSuite suite(options);
    QString failure = QStringLiteral("no failure");
    try {
        suite.AttachWord();
    } catch (const OfficeError& e) {
        failure = e.message();
    }
    EXPECT_EQ(failure.toStdString(), "LibreOffice 启动后没有响应就退出了");
}

TEST_F(LibreOfficeSuiteTest, AnOfficeThatListensButDoesNotAnswerIsWaitedForNotDoubled) {
    // Something holds the pipe's socket and hangs up on every caller, as an office does
    // while it is still coming up.
    const QString pipe = QStringLiteral("qv_test_busy_%1").arg(QCoreApplication::applicationPid());
    QLocalServer busy;
    ASSERT_TRUE(busy.listen(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe)));
    QObject::connect(&busy, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* caller = busy.nextPendingConnection())
            caller->abort();
    });
    QThread acceptor;
    busy.moveToThread(&acceptor);
    acceptor.start();

    QTemporaryDir dir;
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString fake = dir.filePath(QStringLiteral("soffice"));
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(started).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    LibreOfficeOptions options;
    options.pipeName = pipe;
    options.headless = true;
    options.sofficePath = fake;
    options.startTimeoutMs = 1500;
    LibreOfficeSuite suite(options);
    EXPECT_THROW(suite.AttachExcel(), OfficeError);
    EXPECT_FALSE(QFileInfo::exists(started)) << "a second office was started over a listening pipe";

    QMetaObject::invokeMethod(&busy, [&] { busy.close(); busy.moveToThread(acceptor.thread()); },
                              Qt::BlockingQueuedConnection);
    acceptor.quit();
    acceptor.wait();
}

namespace {

// The processes whose command line holds `needle`.
QStringList processesHolding(const QByteArray& needle) {
    QStringList found;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(proc.filePath(pid + QStringLiteral("/cmdline")));
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found << pid;
    }
    return found;
}

LibreOfficeOptions waitingOptions(const QString& pipe, const QString& soffice, int timeoutMs) {
    LibreOfficeOptions options;
    options.pipeName = QStringLiteral("qv_test_%1_%2").arg(pipe).arg(QCoreApplication::applicationPid());
    options.sofficePath = soffice;
    options.startTimeoutMs = timeoutMs;
    return options;
}

// The caller's wait as a test runs it: polling.
bool pollUntil(const std::function<bool()>& ended) {
    while (!ended())
        QThread::msleep(20);
    return true;
}

QString failureOf(const std::function<void()>& attach) {
    try {
        attach();
    } catch (const OfficeError& e) {
        return e.message();
    }
    return QStringLiteral("no failure");
}


// The user's configuration folder, where LibreOffice keeps the user's profiles, is `folder`
// (made) while this lives.
struct ConfigFolder : qv::test::ScopedEnvironment {
    explicit ConfigFolder(const QString& folder)
        : ScopedEnvironment("XDG_CONFIG_HOME", QFile::encodeName(folder)) {
        QDir().mkpath(folder);
    }
};

// A listener of the test's own (the user's) on `path`, standing for an office of the user's.
class UsersListener {
public:
    explicit UsersListener(const QByteArray& path) : m_path(path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_listens = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(m_fd, 16) == 0;
    }
    ~UsersListener() {
        ::close(m_fd);
        if (m_listens)
            ::unlink(m_path.constData());
    }
    UsersListener(const UsersListener&) = delete;
    UsersListener& operator=(const UsersListener&) = delete;
    bool Listens() const { return m_listens; }

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_listens = false;
};

} // namespace

// A request made while the office starts (from inside the wait for it, as the program's
// windows answer meanwhile) waits for the same start: one office is launched, and both are
// told the start's own failure. A request after that failed start starts anew.
TEST_F(LibreOfficeSuiteTest, ARequestDuringTheStartWaitsForTheSameStart) {
    test::NotingOfficeLauncher launcher;
    LibreOfficeOptions options = waitingOptions(QStringLiteral("same"), launcher.Path(), 2000);
    LibreOfficeSuite* suite = nullptr;
    int waits = 0;
    QString inner;
    options.wait = [&](const std::function<bool()>& ended) {
        if (++waits == 1)
            inner = failureOf([&] { suite->AttachWord(); });
        return pollUntil(ended);
    };
    LibreOfficeSuite made(options);
    suite = &made;
    const QString timeout = QStringLiteral("LibreOffice 没有在 2 秒内启动完成");
    EXPECT_EQ(failureOf([&] { made.AttachExcel(); }), timeout);
    EXPECT_EQ(inner, timeout);
    EXPECT_EQ(waits, 2) << "the second request did not wait";
    EXPECT_EQ(launcher.Starts(1), 1) << "a second office was launched during the start";
    EXPECT_EQ(failureOf([&] { made.AttachExcel(); }), timeout);
    EXPECT_EQ(launcher.Starts(2), 2) << "the failed start was not left behind";
}

// A caller that gives its wait up (its window closed) gets WaitGivenUp at once, while the start
// still runs; the start goes on, and the next request waits for it instead of launching
// another office.
TEST_F(LibreOfficeSuiteTest, AWaitGivenUpLeavesTheStartToTheNextRequest) {
    test::NotingOfficeLauncher launcher;
    LibreOfficeOptions options = waitingOptions(QStringLiteral("given_up"), launcher.Path(), 3000);
    bool giveUp = true;
    // Each wait, and whether the start had ended when it began: a request whose start has
    // ended is not made to wait.
    QList<bool> waits;
    options.wait = [&](const std::function<bool()>& ended) {
        waits << ended();
        return giveUp ? false : pollUntil(ended);
    };
    LibreOfficeSuite suite(options);
    EXPECT_THROW(suite.AttachWord(), platform::WaitGivenUp);
    giveUp = false;
    EXPECT_EQ(failureOf([&] { suite.AttachExcel(); }), QStringLiteral("LibreOffice 没有在 3 秒内启动完成"));
    EXPECT_EQ(waits, (QList<bool>{false, false}))
        << "the request given up waited for the start to end: the next one found it over";
    EXPECT_EQ(launcher.Starts(1), 1);
}

// A hung office of the user's own on the pipe: it takes every connection and never answers.
// The start ends within its bound with its message, its first call on the pipe included, and
// the next attach starts anew instead of waiting on the old call.
TEST_F(LibreOfficeSuiteTest, AnOfficeThatNeverAnswersEndsTheStartWithinItsBound) {
    LibreOfficeOptions options = waitingOptions(QStringLiteral("hung"), QStringLiteral("/nonexistent/soffice"), 2000);
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(options.pipeName)));
    QElapsedTimer clock;
    // The caller's wait takes the office's connections meanwhile; 20 s into an attach, ten
    // times the start's bound, the office hangs up on them, so that a start without a bound
    // of its own ends as well, and is told apart.
    int calls = 0;
    bool hungUp = false;
    options.wait = [&](const std::function<bool()>& ended) {
        while (!ended()) {
            if (hung.waitForNewConnection(20))
                while (hung.nextPendingConnection())
                    ++calls;
            if (clock.elapsed() > 20000) {
                hungUp = true;
                for (QLocalSocket* caller : hung.findChildren<QLocalSocket*>())
                    caller->abort();
            }
        }
        return true;
    };
    LibreOfficeSuite suite(options);
    const QString timeout = QStringLiteral("LibreOffice 没有在 2 秒内启动完成");
    for (const char* attach : {"the first attach", "the next attach"}) {
        SCOPED_TRACE(attach);
        const int before = calls;
        hungUp = false;
        clock.start();
        EXPECT_EQ(failureOf([&] { suite.AttachExcel(); }), timeout);
        EXPECT_FALSE(hungUp) << "the start waited on the office past its bound: it ended once the office hung up";
        EXPECT_GT(calls, before) << "the start did not call the office";
    }
}

// Another account's listener on the pipe's name (put there before the user's office came), or
// a socket file of another account that nobody listens on: the start never calls it, launches
// no office onto that name (one launched there cannot take it, and calls that listener again
// and again), and says whose the name is.
TEST_F(LibreOfficeSuiteTest, APipeNameOfAnotherAccountIsNeitherCalledNorStartedOn) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    const struct {
        const char* name;
        bool listens;
    } cases[] = {{"a listener of another account", true}, {"a socket file of another account nobody listens on", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::NotingOfficeLauncher launcher;
        LibreOfficeOptions options =
            waitingOptions(QStringLiteral("held_%1").arg(int(c.listens)), launcher.Path(), 2000);
        const QString path = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(options.pipeName);
        test::OtherAccountListener other(QFile::encodeName(path), c.listens);
        ASSERT_TRUE(other.Ready()) << other.Errors().toStdString();
        // The test's own bound for a start that calls the listener and waits: it ends.
        QElapsedTimer clock;
        clock.start();
        options.wait = [&](const std::function<bool()>& ended) {
            while (!ended()) {
                if (clock.elapsed() > 20000)
                    other.End();
                QThread::msleep(20);
            }
            return true;
        };
        LibreOfficeSuite suite(options);
        const QString failure = failureOf([&] { suite.AttachExcel(); });
        EXPECT_TRUE(other.CaughtUp()) << "the listener took no connection of the test's";
        EXPECT_EQ(other.Connections(), 0) << "another account's listener was called";
        EXPECT_EQ(other.Bytes(), 0);
        EXPECT_FALSE(launcher.Run()) << "an office was launched onto a name another account holds";
        EXPECT_TRUE(failure.contains(path) && failure.contains(QStringLiteral("另一个账户 nobody")))
            << failure.toStdString();
    }
}

// Another account's listener on the single instance of the profile an office would be started
// with (the user's default profile, or one of the suite's own), in either temporary folder:
// every office start calls it first, and would hang on a mute one or hand one that answers as
// the office does the start's arguments (the profile's path, the pipe's name). No office is
// launched, nothing is sent there, and the user is told whose the name is. The name is the one
// the office takes, after the profile's real folder, also where the program reaches the folder
// through a symbolic link.
TEST_F(LibreOfficeSuiteTest, NoOfficeIsStartedOntoASingleInstanceOfAnotherAccount) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    const struct {
        const char* name;
        bool ownProfile;
        int folder; // in SingleInstancePaths: /tmp, /var/tmp
        bool listens;
        QByteArray answer;
        bool throughALink = false;
    } cases[] = {
        {"a mute listener on the user's profile", false, 0, true, {}},
        {"a listener that answers as the office does, on a profile of the suite's own", true, 0, true,
         test::kSingleInstanceGreeting},
        {"a socket file of another account in /var/tmp, on the user's profile", false, 1, false, {}},
        {"a mute listener on the user's profile, the configuration folder reached through a link", false, 0, true, {},
         true},
        {"a listener that answers as the office does, on a profile of the suite's own reached through a link", true, 0,
         true, test::kSingleInstanceGreeting, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The folders the program is given, and what they really are.
        const QString given = c.throughALink ? dir.filePath(QStringLiteral("link")) : dir.path();
        ASSERT_TRUE(!c.throughALink || QFile::link(dir.path(), given));
        QDir().mkpath(dir.filePath(QStringLiteral("profile")));
        const ConfigFolder config(given + QStringLiteral("/config"));
        test::NotingOfficeLauncher launcher;
        LibreOfficeOptions options =
            waitingOptions(QStringLiteral("single_%1").arg(&c - cases), launcher.Path(), 2000);
        QString profileUrl = OfficeProfileUrl(dir.filePath(QStringLiteral("config/libreoffice/4")));
        if (c.ownProfile) {
            options.profileDir = given + QStringLiteral("/profile");
            profileUrl = OfficeProfileUrl(dir.filePath(QStringLiteral("profile")));
        }
        const QByteArray path = SingleInstancePaths(profileUrl)[c.folder];
        test::OtherAccountListener other(path, c.listens, c.answer);
        ASSERT_TRUE(other.Ready()) << other.Errors().toStdString();
        LibreOfficeSuite suite(options);
        const QString failure = failureOf([&] { suite.AttachExcel(); });
        EXPECT_FALSE(launcher.Run()) << "an office was started onto another account's single instance";
        EXPECT_TRUE(other.CaughtUp()) << "the listener took no connection of the test's";
        EXPECT_EQ(other.Connections(), 0) << "another account's listener was called";
        EXPECT_EQ(other.Bytes(), 0);
        EXPECT_TRUE(failure.contains(QFile::decodeName(path)) && failure.contains(QStringLiteral("另一个账户 nobody")))
            << failure.toStdString();
    }
}

// Another account takes a name of the office's pipes right after the start launched the
// user's office: the pipe's (the office cannot take it, and calls that listener without end)
// or its profile's single instance (the office hangs on it). The start fails with the message
// naming the account, and the office it launched is ended with it. An office of the user's
// that already ran on the profile took the launch's request over: not the launch's to end, it
// is asked to stop accepting on that pipe again, through its single instance. The same holds
// for the run that sets a new profile of the suite's own up before its office is launched: it
// calls the single instance as every office start does.
TEST_F(LibreOfficeSuiteTest, ANameTakenWhileTheLaunchedOfficeComesUpEndsTheLaunch) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    enum Taken { ThePipe, TheSingleInstance };
    const struct {
        const char* name;
        Taken taken;
        bool usersOfficeRuns;
        bool ownProfile = false;
    } cases[] = {
        {"the pipe's name", ThePipe, false},
        {"the single instance's name", TheSingleInstance, false},
        {"the pipe's name, with an office of the user's running on the profile", ThePipe, true},
        {"the single instance's name, while a new profile of the suite's own is set up", TheSingleInstance, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const ConfigFolder config(dir.filePath(QStringLiteral("config")));
        test::NotingOfficeLauncher launcher(true);
        LibreOfficeOptions options = waitingOptions(QStringLiteral("taken_%1").arg(&c - cases), launcher.Path(), 20000);
        if (c.ownProfile) {
            options.profileDir = dir.filePath(QStringLiteral("profile"));
            QDir().mkpath(options.profileDir);
        }
        const QString profileUrl = c.ownProfile ? OfficeProfileUrl(options.profileDir) : UsersOfficeProfileUrl();
        const QByteArray path = c.taken == ThePipe ? OfficePipePath(options.pipeName) : SingleInstancePaths(profileUrl)[0];
        std::unique_ptr<UsersListener> usersOffice;
        if (c.usersOfficeRuns) {
            usersOffice = std::make_unique<UsersListener>(SingleInstancePaths(profileUrl)[0]);
            ASSERT_TRUE(usersOffice->Listens());
        }
        std::unique_ptr<test::OtherAccountListener> other;
        options.wait = [&](const std::function<bool()>& ended) {
            QElapsedTimer clock;
            clock.start();
            while (launcher.Processes().isEmpty() && !ended() && clock.elapsed() < 20000)
                QThread::msleep(10);
            other = std::make_unique<test::OtherAccountListener>(path, true);
            return pollUntil(ended);
        };
        // The launch ended as it came up leaves the pipes it made: found by their names, once the
        // listener has gone with its own.
        const auto removed = qScopeGuard([&other, pipes = test::OfficeSocketFiles(options.pipeName, profileUrl)] {
            other.reset();
            test::RemoveDeadSocketFiles(pipes);
        });
        LibreOfficeSuite suite(options);
        const QString failure = failureOf([&] { suite.AttachExcel(); });
        ASSERT_TRUE(other && other->Ready()) << "no launch, or no listener";
        EXPECT_TRUE(failure.contains(QFile::decodeName(path)) && failure.contains(QStringLiteral("另一个账户 nobody")))
            << failure.toStdString();
        const QList<pid_t> launched = launcher.Processes();
        ASSERT_FALSE(launched.isEmpty());
        EXPECT_TRUE(test::WaitUntilEnded({launched.first()}, 5000)) << "the launched office outlived the start";
        const QStringList calls = launcher.Arguments();
        if (c.usersOfficeRuns) {
            ASSERT_EQ(calls.size(), 2) << calls.join(u'\n').toStdString();
            EXPECT_TRUE(calls[1].startsWith(QStringLiteral("--unaccept=pipe,name=%1;urp; ").arg(options.pipeName)))
                << calls[1].toStdString();
        } else {
            ASSERT_EQ(calls.size(), 1) << calls.join(u'\n').toStdString();
            // The set-up run, and no office launched after it.
            EXPECT_EQ(calls[0].contains(QStringLiteral("--terminate_after_init")), c.ownProfile)
                << calls[0].toStdString();
        }
        EXPECT_EQ(other->Bytes(), 0);
    }
}

namespace {

// What the listener on the socket file `path` says first, within 10 s.
QByteArray firstWords(const QByteArray& path) {
    QLocalSocket caller;
    caller.connectToServer(QFile::decodeName(path));
    QByteArray said;
    if (!caller.waitForConnected(10000))
        return said;
    QElapsedTimer clock;
    clock.start();
    while (said.size() < test::kSingleInstanceGreeting.size() && clock.elapsed() < 10000 && caller.waitForReadyRead(1000))
        said += caller.readAll();
    caller.abort();
    return said;
}

// The single-instance sockets bound so far by the offices a start launched: the processes
// that name the pipe `pipe` on their command line, or the profile `profileUrl`, with their
// groups.
QStringList boundSingleInstances(const QString& pipe, const QString& profileUrl) {
    QList<pid_t> started;
    const QByteArray needles[] = {"pipe,name=" + pipe.toUtf8() + ';', "-env:UserInstallation=" + profileUrl.toUtf8()};
    for (const QByteArray& needle : needles)
        for (const QString& pid : processesHolding(needle))
            started << pid_t(pid.toInt());
    return test::ListenedSocketFiles(test::WithTheirGroups(started)).filter(QStringLiteral("_SingleOfficeIPC_"));
}

// Set by PathsAreTheOfficesOwnInTheCLocale for the run it starts.
constexpr char kCLocaleRun[] = "QV_TEST_NAMES_IN_THE_C_LOCALE";

} // namespace

namespace {

// The table of TheSingleInstanceIsNamedAsTheOfficeNamesIt; in the C locale, only the names
// that locale's encoding reads otherwise.
void checkSingleInstanceNames(bool cLocale) {
    // In each spelling "%1" is a folder of the test's own, "%2" a link to it, "%3" the way from
    // the working folder to it.
    const struct {
        const char* name;
        const char* home;
        const char* config;  // XDG_CONFIG_HOME; nullptr: unset
        const char* profile; // a profile of the suite's own; nullptr: the user's default one
        bool otherTemporaryFolder = false;
    } cases[] = {
        {"the home as it is", "%1/home", nullptr, nullptr},
        {"the home with a final slash", "%1/home/", nullptr, nullptr},
        {"the home with a doubled slash", "%1//home", nullptr, nullptr},
        {"the home through /./", "%1/./home", nullptr, nullptr},
        {"the configuration folder relative to the working folder", "%1/home", "%3/config", nullptr},
        {"another temporary folder", "%1/home", nullptr, nullptr, true},
        {"the home reached through a link", "%2/home", nullptr, nullptr},
        {"the configuration folder reached through a link", "%1/home", "%2/config", nullptr},
        {"the configuration folder named but not there", "%1/home", "%1/nowhere", nullptr},
        {"a home whose name holds [ ] # % ; = @ ! { } '", "%1/x[a]#b%c;d=e@f!g{h}i'j", nullptr, nullptr},
        {"a home with a Chinese name", "%1/用户 配置", nullptr, nullptr},
        {"a profile of the suite's own", "%1/home", nullptr, "%1/profile"},
        {"a profile of the suite's own reached through a link", "%1/home", nullptr, "%2/profile"},
        {"a profile of the suite's own in a folder named 配置 [a]#%;=@!{}'~", "%1/home", nullptr,
         "%1/配置 [a]#%;=@!{}'~/profile"},
    };
    const auto ascii = [](const char* spelling) {
        return !spelling ||
               std::all_of(spelling, spelling + std::strlen(spelling), [](char ch) { return uchar(ch) < 0x80; });
    };
    for (const auto& c : cases) {
        if (cLocale && ascii(c.home) && ascii(c.profile))
            continue;
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real"));
        const QString link = dir.filePath(QStringLiteral("link"));
        ASSERT_TRUE(QDir().mkpath(real) && QFile::link(real, link));
        const auto spelled = [&](const char* spelling) {
            return QString::fromUtf8(spelling).replace(QStringLiteral("%1"), real).replace(QStringLiteral("%2"), link)
                .replace(QStringLiteral("%3"), QDir::current().relativeFilePath(real));
        };
        // Every folder named is there but "nowhere"; the office makes a home's .config.
        QDir().mkpath(real + QStringLiteral("/config"));
        QDir().mkpath(spelled(c.home));
        const qv::test::ScopedEnvironment home("HOME", QFile::encodeName(spelled(c.home)));
        const qv::test::ScopedEnvironment config(
            "XDG_CONFIG_HOME",
            c.config ? std::optional<QByteArray>(QFile::encodeName(spelled(c.config))) : std::nullopt);
        std::optional<qv::test::ScopedEnvironment> temporary;
        if (c.otherTemporaryFolder) {
            QDir().mkpath(real + QStringLiteral("/tmp"));
            temporary.emplace("TMPDIR", QFile::encodeName(real + QStringLiteral("/tmp")));
        }
        LibreOfficeOptions options = waitingOptions(QStringLiteral("named_%1").arg(&c - cases), QString(), 120000);
        options.headless = true;
        if (c.profile)
            options.profileDir = spelled(c.profile);
        // As the program names the profile, once its start has made the folder. The office
        // binds that name (its file is made, and a hash of the test's own folder is nobody
        // else's), and listens on no other single instance. An office that fails on its own
        // right after (the one with a relative configuration folder) leaves the file.
        QString profileUrl;
        QString named;
        bool namedMade = false;
        QStringList bound;
        options.wait = [&](const std::function<bool()>& ended) {
            for (;;) {
                if (profileUrl.isEmpty()) {
                    profileUrl = c.profile ? OfficeProfileUrl(options.profileDir) : UsersOfficeProfileUrl();
                    named = QFile::decodeName(SingleInstancePaths(profileUrl)[0]);
                }
                for (const QString& socket : boundSingleInstances(options.pipeName, profileUrl))
                    if (!bound.contains(socket))
                        bound << socket;
                namedMade = namedMade || QFileInfo::exists(named);
                if (ended())
                    return true;
                if (!c.profile && (namedMade || !bound.isEmpty()))
                    return false;
                QThread::msleep(20);
            }
        };
        const auto killed = qScopeGuard([&] {
            test::EndOfficesOnPipe(options.pipeName);
            test::RemoveDeadSocketFiles(bound + QStringList{named});
        });
        LibreOfficeSuite suite(options);
        QString failure;
        try {
            failure = failureOf([&] { suite.AttachExcel(); });
        } catch (const platform::WaitGivenUp&) {
            failure = QStringLiteral("given up once bound");
        }
        EXPECT_TRUE(namedMade && (bound.isEmpty() || bound == QStringList{named}))
            << "the program named it " << named.toStdString() << " after " << profileUrl.toStdString()
            << "; the office bound " << bound.join(u' ').toStdString() << "; the start: " << failure.toStdString();
        if (c.profile) {
            EXPECT_EQ(failure, QStringLiteral("no failure")) << failure.toStdString();
            EXPECT_TRUE(QFileInfo::exists(options.profileDir + QStringLiteral("/user/registrymodifications.xcu")))
                << "the office set its profile up elsewhere";
            EXPECT_EQ(firstWords(QFile::encodeName(named)), test::kSingleInstanceGreeting);
        }
    }
}

} // namespace

// The single instance as the program names it is the one a real office binds, however the
// profile's path is spelled: the user's default profile (the URL the office makes itself from
// the home or the configuration folder) and a profile of the suite's own (given to the office
// with -env:UserInstallation), through a symbolic link (as on desktops whose /home is one),
// with characters Qt and the office encode otherwise, and with a Chinese name (its bytes read
// in the locale's encoding). The office is the suite's own start of a real one, the socket
// file it binds read from the system as soon as it is bound (with a relative configuration
// folder the office gets no further); an office started on a profile of the suite's own is
// awaited, has set its profile up where it was spelled, and greets a caller on its single
// instance as the tests' listeners that stand for it do.
TEST_F(LibreOfficeSuiteTest, TheSingleInstanceIsNamedAsTheOfficeNamesIt) { checkSingleInstanceNames(false); }

namespace {

// The body of AWorkbookIsOneFileHoweverItsPathIsSpelled, with an office of its own started in
// the test program's locale.
void checkOneWorkbookHoweverSpelled() {
    QTemporaryDir dir;
    const QString folderName = QStringLiteral("文档 [a]#%;=@!{}'");
    const QString name = QStringLiteral("名单 [1];#%.xlsx");
    const QString folder = dir.filePath(folderName);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(folder) && QFile::link(dir.path(), link));
    const QString real = folder + u'/' + name;
    const QString throughTheLink = link + u'/' + folderName + u'/' + name;
    LibreOfficeOptions options = waitingOptions(QStringLiteral("paths"), QString(), 120000);
    options.headless = true;
    options.profileDir = dir.filePath(QStringLiteral("profile"));
    LibreOfficeSuite suite(options);
    ExcelAppPtr excel;
    ASSERT_EQ(failureOf([&] { excel = suite.AttachExcel(); }).toStdString(), "no failure");
    ASSERT_EQ(failureOf([&] {
                  const WorkbookPtr made = excel->AddWorkbook();
                  made->SaveAs(real);
                  made->Close();
              }).toStdString(),
              "no failure");
    ASSERT_TRUE(QFileInfo::exists(real)) << "the office stored the workbook elsewhere";
    WorkbookPtr opened;
    ASSERT_EQ(failureOf([&] { opened = excel->OpenWorkbook(real); }).toStdString(), "no failure");
    EXPECT_EQ(opened->Name(), name);
    EXPECT_EQ(opened->Path(), folder);
    EXPECT_TRUE(suite.HoldsFile(throughTheLink)) << "the open workbook was not known by another spelling";
    WorkbookPtr again;
    ASSERT_EQ(failureOf([&] { again = excel->OpenWorkbook(throughTheLink); }).toStdString(), "no failure");
    EXPECT_EQ(excel->Workbooks().size(), 1u) << "the open workbook was opened again by another spelling";
    for (const WorkbookPtr& book : excel->Workbooks())
        book->Close();
}

} // namespace

// A workbook is one file however its path is spelled: stored and opened by a path with
// characters Qt and the office encode otherwise and a Chinese name, it keeps its name; opened
// by the user in the office by one path, it is the open workbook for another that reaches
// the same file through a symbolic link (the suite holds it, and opening it takes the open
// one instead of loading it a second time beside it).
TEST_F(LibreOfficeSuiteTest, AWorkbookIsOneFileHoweverItsPathIsSpelled) { checkOneWorkbookHoweverSpelled(); }

// Run only by PathsAreTheOfficesOwnInTheCLocale below, in the C locale.
TEST(LibreOfficeSuiteInTheCLocale, TheSingleInstanceIsNamedAsTheOfficeNamesIt) {
    if (!qEnvironmentVariableIsSet(kCLocaleRun))
        GTEST_SKIP() << "runs as the child of LibreOfficeSuiteTest.PathsAreTheOfficesOwnInTheCLocale";
    checkSingleInstanceNames(true);
}
TEST(LibreOfficeSuiteInTheCLocale, AWorkbookIsOneFileHoweverItsPathIsSpelled) {
    if (!qEnvironmentVariableIsSet(kCLocaleRun))
        GTEST_SKIP() << "runs as the child of LibreOfficeSuiteTest.PathsAreTheOfficesOwnInTheCLocale";
    checkOneWorkbookHoweverSpelled();
}

// The same in the C locale, where the office reads a name's bytes as Latin-1 (each byte of
// a Chinese character one character of its own) and writes them into its URLs so: a start of
// the test program of its own, as a user's program started without a locale runs.
TEST_F(LibreOfficeSuiteTest, PathsAreTheOfficesOwnInTheCLocale) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QString::fromLatin1(kCLocaleRun), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=LibreOfficeSuiteInTheCLocale.*")});
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(run.waitForFinished(600000));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << output.toStdString();
}

// The suite's end while its start still waits on an office that took the connection and
// does not answer (one still coming up, or hung): the connection is closed under the call,
// and the end comes at once instead of with the office's answer, which may never come.
TEST_F(LibreOfficeSuiteTest, TheEndOfTheSuiteEndsAStartThatWaitsOnAnOfficeWithoutAnswer) {
    LibreOfficeOptions options = waitingOptions(QStringLiteral("mute"), QStringLiteral("/nonexistent/soffice"), 60000);
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(options.pipeName)));
    QLocalSocket* held = nullptr;
    bool waiting = false;
    options.wait = [&](const std::function<bool()>& ended) {
        // Given up once the call is under way: the office has the bridge's connection, over
        // which the bridge asks it for its context (the start's look at who listens there
        // comes first, and closes its connection at once without a byte).
        const QDeadlineTimer deadline(30000);
        QList<QLocalSocket*> callers;
        while (!held && !deadline.hasExpired()) {
            mute.waitForNewConnection(20);
            while (QLocalSocket* caller = mute.nextPendingConnection())
                callers << caller;
            for (QLocalSocket* caller : callers)
                if (!held && (caller->bytesAvailable() > 0 || caller->waitForReadyRead(20)))
                    held = caller;
        }
        waiting = !ended();
        return false;
    };
    auto suite = std::make_unique<LibreOfficeSuite>(options);
    EXPECT_THROW(suite->AttachExcel(), platform::WaitGivenUp);
    ASSERT_NE(held, nullptr) << "the start did not call the office";
    EXPECT_TRUE(waiting) << "the start had ended before it was given up";
    ASSERT_FALSE(held->waitForDisconnected(0)) << "the call was closed before the suite's end";
    auto ending = std::async(std::launch::async, [&suite] { suite.reset(); });
    // The office never answers: the call ends only when one side closes it, the suite's end
    // or, 30 s on, the office.
    const bool closedBySuite = held->waitForDisconnected(30000);
    EXPECT_TRUE(closedBySuite) << "the suite's end waited for the office's answer";
    if (!closedBySuite)
        held->abort(); // the office hangs up after all: the call ends, and the suite's end with it
    ending.wait();
}

namespace {

// Whether the other side of the connection `fd` has closed it.
bool closedByPeer(int fd) {
    pollfd connection{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&connection, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

} // namespace

// The suite's end while its start is held in a call that nothing breaks off (the connect to
// a pipe whose queue is full: the start's look at who listens there): the end waits for the
// call within its bound, and not past it. The office takes the connections either only once
// the end has come without them, or from a moment into the end on (then the end waits for the
// start, which, given up, closes what it connected: all its connections are closed when the
// end returns). Nothing tells the test when the end has begun to wait: the office begins to
// take them a second after the end was called.
TEST_F(LibreOfficeSuiteTest, TheEndOfTheSuiteIsBoundedWhenACallCannotBeBrokenOff) {
    for (const bool takenDuringTheEnd : {true, false}) {
        SCOPED_TRACE(takenDuringTheEnd ? "the calls taken a moment into the end" : "the calls taken after the end");
        LibreOfficeOptions options = waitingOptions(
            QStringLiteral("full_%1").arg(int(takenDuringTheEnd)), QStringLiteral("/nonexistent/soffice"), 60000);
        const QByteArray path = QFile::encodeName(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(options.pipeName));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int full = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::bind(full, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(full, 0), 0);
        // The one connection its queue takes, never accepted: the next connect waits.
        const int first = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(first, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // What the office takes, the queued connection first; whether it takes them.
        std::mutex taking;
        QList<int> taken;
        std::atomic<bool> takes{false};
        const auto takeWhatWaits = [&] {
            const std::lock_guard lock(taking);
            for (int fd; (fd = ::accept4(full, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                taken << fd;
        };
        std::atomic<bool> over{false};
        std::thread office([&] {
            while (!over) {
                if (takes)
                    takeWhatWaits();
                QThread::msleep(10);
            }
        });
        const auto cleanUp = qScopeGuard([&] {
            over = true;
            office.join();
            for (const int fd : taken)
                ::close(fd);
            ::close(first);
            ::close(full);
            ::unlink(path.constData());
        });
        options.wait = [](const std::function<bool()>&) {
            QThread::msleep(1000);
            return false;
        };
        auto suite = std::make_unique<LibreOfficeSuite>(options);
        EXPECT_THROW(suite->AttachExcel(), platform::WaitGivenUp);

        // The start's connections when the end returned: how many the office took, and
        // whether the start had closed them all.
        qsizetype calls = 0;
        bool allClosed = true;
        auto ending = std::async(std::launch::async, [&] {
            std::thread soon;
            if (takenDuringTheEnd)
                soon = std::thread([&] {
                    QThread::msleep(1000);
                    takes = true;
                });
            suite.reset();
            takeWhatWaits();
            const std::lock_guard lock(taking);
            calls = taken.size() - 1;
            for (const int fd : taken.mid(1))
                allClosed = allClosed && closedByPeer(fd);
            if (soon.joinable())
                soon.join();
        });
        // Ten seconds is the end's bound; past six times that, the office takes the calls.
        const bool ended = ending.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        EXPECT_TRUE(ended) << "the suite's end waited for a call nothing breaks off";
        takes = true;
        ending.wait();
        if (takenDuringTheEnd) {
            EXPECT_TRUE(calls > 0 && allClosed) << "the suite's end did not wait for a call that ended within its bound: "
                                                << calls << " connections of the start taken, "
                                                << (allClosed ? "all closed" : "not all closed");
        }
    }
}

// The suite's end while an office of its own (a private profile) is still starting: that
// office is ended with it.
TEST_F(LibreOfficeSuiteTest, TheEndOfTheSuiteEndsItsOwnOfficeStillStarting) {
    QTemporaryDir profile;
    LibreOfficeOptions options = waitingOptions(QStringLiteral("own_start"), QString(), 180000);
    options.headless = true;
    options.profileDir = profile.path() + QStringLiteral("/profile");
    const QByteArray mark = QFileInfo(options.profileDir).absoluteFilePath().toUtf8();
    options.wait = [&](const std::function<bool()>& ended) {
        QElapsedTimer waited;
        waited.start();
        while (processesHolding(mark).isEmpty() && !ended() && waited.elapsed() < 60000)
            QThread::msleep(20);
        return false;
    };
    auto suite = std::make_unique<LibreOfficeSuite>(options);
    EXPECT_THROW(suite->AttachExcel(), platform::WaitGivenUp);
    // An office killed as it starts leaves the pipes it made: found by their names.
    const QStringList pipes = test::OfficeSocketFiles(options.pipeName, OfficeProfileUrl(options.profileDir));
    const auto removed = qScopeGuard([&pipes] { test::RemoveDeadSocketFiles(pipes); });
    // The start goes on: from the profile's set-up run, which may end just now, to the office.
    QElapsedTimer waited;
    waited.start();
    while (processesHolding(mark).isEmpty() && waited.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_FALSE(processesHolding(mark).isEmpty()) << "no office was started";
    suite.reset();
    waited.restart();
    while (!processesHolding(mark).isEmpty() && waited.elapsed() < 5000)
        QThread::msleep(100);
    EXPECT_TRUE(processesHolding(mark).isEmpty()) << "the suite's own office outlived it";
}

TEST_F(LibreOfficeSuiteTest, ThemeComesFromTheDocxFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theme.docx"));
    ASSERT_TRUE(test::WriteDocxWithTheme(path, {"111111", "FEFEFE", "223344", "EEEEEE", "FF0000", "00FF00", "0000FF",
                                                "123456", "ABCDEF", "654321", "0563C1", "954F72"}));
    const WordAppPtr word = test::TestLibreOffice().AttachWord();
    const WordDocumentPtr doc = word->OpenDocument(path);
    EXPECT_EQ(doc->Paragraphs(1), QStringLiteral("theme"));
    EXPECT_EQ(doc->ThemeColorScheme(5), 0x0000FFu);
    EXPECT_EQ(doc->ThemeColorScheme(3), 0x443322u);
}

TEST_F(LibreOfficeSuiteTest, OpeningAFileOfTheOtherKindIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.docx"));
    const WordAppPtr word = test::TestLibreOffice().AttachWord();
    const WordDocumentPtr doc = word->AddDocument();
    doc->SaveAs(path);
    doc->Close();
    const ExcelAppPtr excel = test::TestLibreOffice().AttachExcel();
    EXPECT_THROW(excel->OpenWorkbook(path), OfficeError);
    EXPECT_TRUE(excel->Workbooks().empty());
    EXPECT_TRUE(word->Documents().empty()) << "the wrongly loaded document is closed again";
    EXPECT_THROW(excel->AddWorkbook()->SaveAs(dir.filePath(QStringLiteral("book.pdfx"))), OfficeError);
}

// The program the next test starts: an office started, then an abort. Skipped in a plain run.
TEST(LibreOfficeSuiteDeath, StartsAnOfficeAndAborts) {
    const QString pipeFile = qEnvironmentVariable("QV_TEST_ABORT_WITH_OFFICE");
    if (pipeFile.isEmpty())
        GTEST_SKIP() << "started by AnAbortingTestProgramTakesItsOfficeAlong";
    test::TestLibreOffice().AttachExcel()->AddWorkbook();
    // The pipe, then the socket files the office listens on.
    const QString pipe = test::TestLibreOfficePipe();
    QFile out(pipeFile);
    if (out.open(QIODevice::WriteOnly))
        out.write((QStringList{pipe} + test::ListenedSocketFiles(test::OfficesOnPipe(pipe))).join(u'\n').toUtf8());
    out.close();
    std::abort();
}

// A test program that dies mid-test (an abort, a sanitizer's report) kills the office it
// started: left running, it would hold its profile and pipe until someone kills it. Killed,
// the office cannot remove its pipes' socket files: they go with it too.
TEST(LibreOfficeSuiteDeath, AnAbortingTestProgramTakesItsOfficeAlong) {
    QTemporaryDir dir;
    const QString pipeFile = dir.filePath(QStringLiteral("pipe"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_TEST_ABORT_WITH_OFFICE"), pipeFile);
    child.setProcessEnvironment(env);
    // Files, not pipes: an office left behind would hold a pipe open and stall the reader.
    child.setStandardOutputFile(dir.filePath(QStringLiteral("out")));
    child.setStandardErrorFile(dir.filePath(QStringLiteral("err")));
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LibreOfficeSuiteDeath.StartsAnOfficeAndAborts")});
    ASSERT_TRUE(child.waitForFinished(300000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    QFile in(pipeFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QStringList noted = QString::fromUtf8(in.readAll()).split(u'\n');
    const QString pipe = noted[0];
    ASSERT_FALSE(pipe.isEmpty());
    const QStringList sockets = noted.mid(1);
    EXPECT_TRUE(std::any_of(sockets.begin(), sockets.end(), [&](const QString& s) { return s.endsWith(u'_' + pipe); }))
        << "the office listened on no socket file of its pipe: " << sockets.join(u' ').toStdString();
    // SIGKILL is sent before the program ends; the kernel takes a moment to reap.
    QElapsedTimer waited;
    waited.start();
    while (!test::OfficesOnPipe(pipe).isEmpty() && waited.elapsed() < 5000)
        QThread::msleep(100);
    const std::vector<test::HeldProcess> left = test::HoldFound([&] { return test::OfficesOnPipe(pipe); });
    EXPECT_TRUE(left.empty()) << left.size() << " offices left";
    for (const test::HeldProcess& office : left)
        office.Signal(SIGKILL);
    for (const QString& socket : sockets)
        EXPECT_FALSE(QFileInfo::exists(socket)) << socket.toStdString();
    test::RemoveDeadSocketFiles(sockets);
}
#endif
