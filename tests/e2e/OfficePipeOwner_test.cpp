// The office's pipe lies in the system's temporary folder under a name that follows from the
// user's id and home: another account may listen there before the user's office does. The
// program never calls such a listener (it would take the bridge's handshake and every call,
// and could relay them to an office of its own that the user then works in) and launches no
// office onto its name (one launched there cannot take it, and calls that listener again and
// again). 关联Excel数据 tells the user whose the name is, and the program goes on answering.
// The same holds for the pipe of the profile's single instance, which every office start calls
// first and hands its arguments to; and a name taken while the office the program launched
// comes up ends that office, so that it does not call the listener there without end.
#include "HeldOffice.h"
#include "OwnPidNamespace.h"
#include "ProgramWithOffice.h"

#include "automation/office/libreoffice/OfficePaths.h"
#include "automation/office/libreoffice/OfficePipeOwner.h"
#include "automation/office/libreoffice/SingleInstancePipe.h"
#include "support/OtherAccountListener.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>
#include <utility>

using namespace qv::e2e;

namespace {

class OfficePipeOwner : public ProgramWithOffice {
protected:
    // Sends the program `signal` while it is not reaped (its number is still its own then);
    // whether it was sent.
    bool signalProgram(int signal) {
        return program.state() != QProcess::NotRunning && !program.waitForFinished(0) &&
               ::kill(pid_t(program.processId()), signal) == 0;
    }
};

TEST_F(OfficePipeOwner, LinkingTheDataNeverCallsAListenerOfAnotherAccountOnThePipe) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    const QString path = pipeFile();
    qv::test::OtherAccountListener other(QFile::encodeName(path), true);
    ASSERT_TRUE(other.Ready()) << other.Errors().toStdString();

    const xcb_window_t dialog = openDataSource();
    ASSERT_NE(dialog, 0u) << "the data-source dialog did not come: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !messageBoxes().empty(); }, 30000))
        << "no message came: " << order().toStdString();
    EXPECT_TRUE(other.CaughtUp()) << "the listener took no connection of the test's";
    EXPECT_EQ(other.Connections(), 0) << "the program called another account's listener";
    EXPECT_EQ(other.Bytes(), 0) << "the program sent its handshake to another account's listener";
    EXPECT_TRUE(OfficesOnPipe(pipe).isEmpty()) << "an office was launched onto a name another account holds";
    const std::vector<xcb_window_t> shown = messageBoxes();
    if (shown.empty())
        return;
    EXPECT_TRUE(x.answersPing(shown.back(), 1000)) << "the program did not answer the desktop's ping";
    x.activate(shown.back());
    Pause(500);
    x.keys({kEnter});
    EXPECT_TRUE(WaitUntil([&] { return messageBoxes().empty(); }, 5000)) << "the message did not go";
    EXPECT_NE(x.find(kDataSource), 0u) << "the data-source dialog went with the message";
}

// Another account's listener on the single instance of the user's profile, put there before
// the user's office came, the program's home reached through a symbolic link (as on desktops
// whose /home is one: the office names its single instance after the folder as it really
// is): a mute one, on which every office start would hang (the user got only "没有在 60 秒内启动完成",
// and the launched office went on hanging there), or one that answers as the office does, which
// would be handed the start's arguments (the profile's path, the pipe's name). 关联Excel数据
// launches nothing, and its message comes at once (the words naming the socket file and the
// account: LibreOfficeSuite_test); nothing is sent there.
struct ListenerCase {
    const char* name;
    bool answers;
};

class SingleInstanceOfAnotherAccount : public OfficePipeOwner, public ::testing::WithParamInterface<ListenerCase> {
protected:
    void SetUp() override {
        // A link to the folder that holds the program's home, which the program is given.
        ASSERT_TRUE(links.isValid());
        linkedHome = links.filePath(QStringLiteral("home-link/home"));
        ASSERT_TRUE(QFile::link(QFileInfo(copy.Home()).path(), links.filePath(QStringLiteral("home-link"))));
        OfficePipeOwner::SetUp();
        // The pipe as the program names it from its home.
        pipe = qv::office::OfficePipeFor(linkedHome + QStringLiteral("/.config/libreoffice"));
    }
    QProcessEnvironment programEnvironment() override {
        QProcessEnvironment env = OfficePipeOwner::programEnvironment();
        env.insert(QStringLiteral("HOME"), linkedHome);
        return env;
    }

    QTemporaryDir links;
    QString linkedHome;
};

TEST_P(SingleInstanceOfAnotherAccount, LinkingTheDataStartsNoOfficeOntoIt) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    // The name the office takes: after the profile's real folder.
    const QByteArray path = qv::office::SingleInstancePaths(qv::office::OfficeProfileUrl(users->Profile()))[0];
    qv::test::OtherAccountListener other(path, true,
                                         GetParam().answers ? qv::test::kSingleInstanceGreeting : QByteArray());
    ASSERT_TRUE(other.Ready()) << other.Errors().toStdString();

    ASSERT_NE(openDataSource(), 0u) << "the data-source dialog did not come: " << order().toStdString();
    // Every process a launch made (the launcher, the office) names the program's pipe on its
    // command line: looked for all along the wait.
    QList<pid_t> launched;
    const auto noteLaunched = [&] {
        for (const pid_t pid : OfficesOnPipe(pipe))
            if (!launched.contains(pid))
                launched << pid;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            noteLaunched();
            return !messageBoxes().empty();
        },
        30000))
        << "no message came: " << order().toStdString();
    noteLaunched();
    const QStringList first = launched.isEmpty() ? QStringList{} : qv::test::CommandOf(launched.value(0));
    EXPECT_TRUE(launched.isEmpty()) << launched.size() << " processes of a launch onto the name, the first: "
                                    << (first.isEmpty() ? QStringLiteral("gone") : first.join(u' ')).toStdString();
    EXPECT_TRUE(other.CaughtUp()) << "the listener took no connection of the test's";
    EXPECT_EQ(other.Connections(), 0) << "another account's single instance was called";
    EXPECT_EQ(other.Bytes(), 0) << "the start's arguments went to another account's listener";
}

INSTANTIATE_TEST_SUITE_P(Listeners, SingleInstanceOfAnotherAccount,
                         ::testing::Values(ListenerCase{"Mute", false}, ListenerCase{"AnsweringAsTheOffice", true}),
                         [](const ::testing::TestParamInfo<ListenerCase>& info) { return std::string(info.param.name); });

// Another account binds the pipe's name right after the program launched the office for
// 关联Excel数据, before the office could: the office cannot take it and calls that listener
// without end (thousands of connections a second, for good). The program, held still
// meanwhile as a loaded machine holds it, looks again only once the office calls the listener:
// it tells the user whose the name is, and the office it launched is gone, whichever took the
// launch's request: a new office, or an office of the user's that already ran on the profile
// (started from the desktop, without the program's pipe), which stays and stops calling.
enum class TakenBy { NewOffice, TheUsersRunningOffice };
struct LaunchCase {
    const char* name;
    TakenBy takenBy;
};

class NameTakenAfterTheLaunch : public OfficePipeOwner, public ::testing::WithParamInterface<LaunchCase> {
protected:
    void TearDown() override {
        if (programHeld)
            signalProgram(SIGCONT);
        if (usersOfficeHeld)
            usersOffice.signal(SIGCONT);
        OfficePipeOwner::TearDown();
        usersOffice.stop();
    }

    OwnOffice usersOffice;
    bool programHeld = false;
    bool usersOfficeHeld = false;
};

TEST_P(NameTakenAfterTheLaunch, TheLaunchedOfficeDoesNotOutliveTheStartSpinning) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    if (GetParam().takenBy == TakenBy::TheUsersRunningOffice) {
        // Its start centre put aside (minimized), so that it takes no keys meant for the program.
        ASSERT_TRUE(usersOffice.start(OfficeProgram(QStringLiteral("soffice.bin")),
                                      {QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                       QStringLiteral("--minimized")}));
        const QString single = QFile::decodeName(
            qv::office::SingleInstancePaths(qv::office::OfficeProfileUrl(users->Profile()))[0]);
        ASSERT_TRUE(WaitUntil([&] { return listenedOn(single); }, 120000))
            << "the user's office did not come up";
        ASSERT_NE(waitForOfficeWindow(60000), 0u) << "the user's office showed no window";
        Pause(1000);
        // Held still until the name is taken, as a busy office is: the office launched for
        // the link hands it the request and waits for its answer, and so is there to be held,
        // where it would otherwise end within a moment.
        usersOfficeHeld = usersOffice.signal(SIGSTOP);
        ASSERT_TRUE(usersOfficeHeld);
    }
    ASSERT_NE(openDataSource(), 0u) << "the data-source dialog did not come: " << order().toStdString();
    std::unique_ptr<qv::test::OtherAccountListener> other;
    {
        HeldAtLaunch launch(pipe);
        ASSERT_TRUE(launch.Holds()) << "关联Excel数据 launched no office: " << order().toStdString();
        programHeld = signalProgram(SIGSTOP);
        ASSERT_TRUE(programHeld);
        other = std::make_unique<qv::test::OtherAccountListener>(QFile::encodeName(pipeFile()), true);
        ASSERT_TRUE(other->Ready()) << other->Errors().toStdString();
    }
    if (usersOfficeHeld) {
        usersOffice.signal(SIGCONT);
        usersOfficeHeld = false;
    }
    EXPECT_TRUE(WaitUntil([&] { return other->Connections() > 0; }, 120000)) << "no office called the listener";
    signalProgram(SIGCONT);
    programHeld = false;

    EXPECT_TRUE(WaitUntil([&] { return !messageBoxes().empty(); }, 30000)) << "no message came: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return OfficesOnPipe(pipe).isEmpty(); }, 15000))
        << OfficesOnPipe(pipe).size() << " processes of the launch outlived the start";
    if (GetParam().takenBy == TakenBy::TheUsersRunningOffice) {
        // The user's office serves the request to stop accepting there in its own time, a
        // moment after the message (up to a second here, once it was held still): its calls
        // end then.
        int last = other->Connections();
        EXPECT_TRUE(WaitUntil(
            [&] {
                Pause(1000);
                const int now = other->Connections();
                return std::exchange(last, now) == now;
            },
            10000))
            << "the user's office went on calling the listener (" << last << " times in all)";
    }
    // Counted once the listener has taken every call made so far: a call the launch made just
    // before it was ended may be taken a moment later.
    ASSERT_TRUE(other->CaughtUp()) << "the listener took no connection of the test's";
    const int before = other->Connections();
    Pause(3000);
    ASSERT_TRUE(other->CaughtUp()) << "the listener took no connection of the test's";
    const QList<pid_t> callers = other->Callers();
    const int after = int(callers.size());
    QStringList late;
    for (qsizetype i = before; i < callers.size(); ++i)
        late << QString::number(callers[i]);
    EXPECT_EQ(after - before, 0) << "the listener was called " << after - before << " times in 3 s after the message ("
                                 << after << " in all; by " << late.join(u' ').toStdString() << ", the program is "
                                 << program.processId() << ")";
    if (GetParam().takenBy == TakenBy::TheUsersRunningOffice) {
        EXPECT_TRUE(usersOffice.runs()) << "the user's office was ended";
    }
    // What the launch started has ended (or handed the request over and ended at once), and
    // the program has reaped it: nothing it launched is left as a zombie.
    EXPECT_TRUE(WaitUntil([&] { return qv::test::UnreapedChildrenOf(pid_t(program.processId())).isEmpty(); }, 5000))
        << qv::test::UnreapedChildrenOf(pid_t(program.processId())).size() << " ended processes the program did not reap";
}

INSTANTIATE_TEST_SUITE_P(
    Launches, NameTakenAfterTheLaunch,
    ::testing::Values(LaunchCase{"ANewOffice", TakenBy::NewOffice},
                      LaunchCase{"TheUsersRunningOffice", TakenBy::TheUsersRunningOffice}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

// The office launched for 关联Excel数据 ends before it listens (it crashed as it started, or
// handed its request to an office that ran and has gone since); a program the user starts
// meanwhile, in a process group of its own, gets the number the launched office's group had,
// as the kernel gives a number nothing holds to the next process. Then the program gives the
// launch up: another account takes the pipe's name, or the user puts the data-source dialog
// away before any start centre showed. What it ends is only what it holds: the user's
// program used to die by signal 9, killed as "the launched office's group". The number is
// given with /proc/sys/kernel/ns_last_pid, in a pid namespace of the case's own.
enum class GivenUp { NameTaken, DialogPutAway };
struct GiveUpCase {
    const char* name;
    GivenUp by;
};

class LaunchEndedBeforeItListened : public OfficePipeOwner, public ::testing::WithParamInterface<GiveUpCase> {
protected:
    // In the namespace only: outside, the case runs its test program there.
    void SetUp() override {
        if (InOwnPidNamespace())
            OfficePipeOwner::SetUp();
    }
    void TearDown() override {
        if (!InOwnPidNamespace())
            return;
        if (programHeld)
            signalProgram(SIGCONT);
        OfficePipeOwner::TearDown();
    }

    bool programHeld = false;
};

// A program of the user's in a process group of its own, numbered `group` where nothing holds
// that number (else the next free one), started by a parent that waits for it and tells how
// it ended. Ended, the parent kills it before it is reaped.
class UsersProgram {
public:
    explicit UsersProgram(pid_t group) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("perl"),
                        {QStringLiteral("-MPOSIX"), QStringLiteral("-e"), QString::fromLatin1(kScript),
                         QString::number(group)});
        if (!m_process.waitForStarted(10000))
            return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        m_group = pid_t(m_process.readLine().trimmed().toInt());
    }
    ~UsersProgram() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    // Its group; 0 when it did not start.
    pid_t Group() const { return m_group; }
    // Whether it still runs: its parent has not seen it end.
    bool Runs() { return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0); }
    QString HowItEnded() { return QString::fromLocal8Bit(m_process.readAll()).trimmed(); }

private:
    // Asks for the number until it gets it, or 50 times (where something holds it); its child
    // makes a group of its own and sleeps, and it waits for that child.
    static constexpr const char* kScript =
        "$| = 1; my $want = $ARGV[0]; my $pid;"
        "for my $try (1 .. 50) {"
        "  open(my $last, '>', '/proc/sys/kernel/ns_last_pid') or die \"ns_last_pid: $!\";"
        "  print $last $want - 1; close($last);"
        "  $pid = fork() // die \"fork: $!\";"
        "  if ($pid == 0) { setpgid(0, 0); exec('sleep', '600'); exit(127); }"
        "  last if $pid == $want || $try == 50;"
        "  kill('KILL', $pid); waitpid($pid, 0);"
        "}"
        "$SIG{TERM} = sub { kill('KILL', -$pid); exit(0); };"
        "print \"$pid\\n\"; waitpid($pid, 0); print \"ended by signal \", $? & 127, \"\\n\";";

    QProcess m_process;
    pid_t m_group = 0;
};

TEST_P(LaunchEndedBeforeItListened, TheUsersProgramThatTookItsGroupsNumberLives) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account and a pid namespace are made as root";
    if (!InOwnPidNamespace()) {
        const QString failed = RunInOwnPidNamespace(360000);
        EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
        return;
    }
    const xcb_window_t dialog = openDataSource();
    ASSERT_NE(dialog, 0u) << "the data-source dialog did not come: " << order().toStdString();
    pid_t group = 0;
    {
        HeldAtLaunch launch(pipe);
        ASSERT_TRUE(launch.Holds()) << "关联Excel数据 launched no office: " << order().toStdString();
        // The program held still, as a loaded machine holds it, until the name is taken.
        programHeld = signalProgram(SIGSTOP);
        ASSERT_TRUE(programHeld);
        group = launch.End();
    }
    ASSERT_GT(group, 0) << "the launched office had no process group of its own";
    ASSERT_TRUE(WaitUntil([&] { return qv::test::ProcessesOfGroup(group).isEmpty(); }, 10000))
        << "the launched office did not end";

    UsersProgram users(group);
    ASSERT_GT(users.Group(), 0) << "the user's program did not start";
    // Where the program still holds the number, the user's program gets another one.
    SCOPED_TRACE(QStringLiteral("the launched office's group was %1, the user's program's is %2")
                     .arg(group)
                     .arg(users.Group())
                     .toStdString());
    std::unique_ptr<qv::test::OtherAccountListener> other;
    if (GetParam().by == GivenUp::NameTaken) {
        other = std::make_unique<qv::test::OtherAccountListener>(QFile::encodeName(pipeFile()), true);
        ASSERT_TRUE(other->Ready()) << other->Errors().toStdString();
    }
    signalProgram(SIGCONT);
    programHeld = false;

    // Whatever the give-up ended was signalled before the user was told, or the dialog went;
    // the user's program's parent sees it end a moment later.
    if (GetParam().by == GivenUp::NameTaken) {
        EXPECT_TRUE(WaitUntil([&] { return !messageBoxes().empty(); }, 60000))
            << "no message came: " << order().toStdString();
        EXPECT_TRUE(other->CaughtUp()) << "the listener took no connection of the test's";
        EXPECT_EQ(other->Connections(), 0) << "an office called another account's listener";
    } else {
        ASSERT_TRUE(WaitUntil([&] { return x.active() == dialog; }, 10000)) << order().toStdString();
        x.keys({kEscape});
        EXPECT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 30000))
            << "Escape left the dialog: " << order().toStdString();
    }
    EXPECT_FALSE(WaitUntil([&] { return !users.Runs(); }, 3000))
        << "the user's program was ended: " << users.HowItEnded().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    GiveUps, LaunchEndedBeforeItListened,
    ::testing::Values(GiveUpCase{"NameTaken", GivenUp::NameTaken}, GiveUpCase{"DialogPutAway", GivenUp::DialogPutAway}),
    [](const ::testing::TestParamInfo<GiveUpCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
