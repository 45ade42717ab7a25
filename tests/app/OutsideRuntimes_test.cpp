// What the program holds of outside runtimes (the office suite, the spooler, the hot keys),
// on the two ways a process of the program ends. Qt ends it with exit(1) from inside the
// event loop when the X server goes: the end of main is never reached, and a holder
// destroyed by the exit handlers then released its handles into runtimes already gone (the
// office suite: a segmentation fault). Each case runs in a process of its own, whose
// holder holds an object that ends the process with code 3 when destroyed.
//
// On that road no exit handler of an outside runtime runs either: UNO's bridge thread
// released type descriptions into the type library UNO's own exit handlers were tearing
// down. Each runtime is started through the program's own code in a process of its own,
// against the real office, CUPS server and ODBC database the test process started.
#include "app/OutsideRuntimes.h"
#include "automation/office/OfficeSuite.h"
#include "output/OrderDatabase.h"
#include "platform/HotKeys.h"
#include "platform/Spooler.h"
#include "platform/core/StrayExit.h"

#include "support/CupsTestServer.h"
#include "support/FakeHotKeys.h"
#include "support/IdleSpooler.h"
#include "support/OfficeBackends.h"
#include "support/OrderTestServer.h"
#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#endif

#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace qv;

constexpr int kDestroyed = 3;

// What each test object does when destroyed: by default, end the process with kDestroyed.
std::function<void()> whenDestroyed = [] { std::_Exit(kDestroyed); };

struct Suite final : office::OfficeSuite {
    ~Suite() override { whenDestroyed(); }
    office::ExcelAppPtr AttachExcel() override { return nullptr; }
    office::WordAppPtr AttachWord() override { return nullptr; }
    office::PowerPointAppPtr AttachPowerPoint() override { return nullptr; }
    bool HoldsFile(const QString&) const override { return false; }
};

struct Spooler final : test::IdleSpooler {
    ~Spooler() override { whenDestroyed(); }
};

struct HotKeys final : test::FakeHotKeys {
    ~HotKeys() override { whenDestroyed(); }
};

struct Holder {
    const char* name;
    std::function<void()> install;
};

const Holder kHolders[] = {
    {"office suite", [] { office::SetSuite(std::make_unique<Suite>()); }},
    {"spooler", [] { platform::SetSpooler(std::make_unique<Spooler>()); }},
    {"hot keys", [] { platform::SetHotKeyBackend(std::make_unique<HotKeys>()); }},
};

TEST(OutsideRuntimes, AnExitFromInsideTheEventLoopLeavesEveryHolderToGoWithTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Holder& holder : kHolders) {
        SCOPED_TRACE(holder.name);
        EXPECT_EXIT(
            {
                holder.install();
                std::exit(1);
            },
            ::testing::ExitedWithCode(1), "");
    }
}

TEST(OutsideRuntimes, TheProgramsOwnEndLetsGoOfEveryHolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int destroyed = 0;
            whenDestroyed = [&destroyed] { ++destroyed; };
            for (const Holder& holder : kHolders)
                holder.install();
            LetGoOfOutsideRuntimes();
            // Nothing is left for the exit handlers either way.
            std::_Exit(destroyed == int(std::size(kHolders)) ? 0 : 10 + destroyed);
        },
        ::testing::ExitedWithCode(0), "");
}

// A runtime's own exit handler, as UNO's type library or a driver registers one when it
// starts: run beside that runtime's live threads, it tears down what they use.
constexpr int kRuntimeHandlerRan = 3;
// The runtime did not start in the child process: the case says nothing.
constexpr int kNotStarted = 4;

// The program's guard in the child process, as main holds it while the event loop runs.
std::optional<platform::StrayExitGuard> running;

void registerRuntimeHandler() {
    std::atexit([] { std::_Exit(kRuntimeHandlerRan); });
}

struct StrayExit {
    const char* name;
    // In the test process: starts what the child connects to and passes it on in the
    // environment; "" or why this machine cannot run the case.
    std::function<QString()> prepare;
    // In the child process, the guard in place: starts the runtime through the program's own
    // code, the runtime's handler registered where its start would register it; false when
    // it did not start.
    std::function<bool()> run;
    int exitCode;
};

const StrayExit kStrayExits[] = {
#ifdef QV_HAVE_LIBREOFFICE
    {"UnoBridgeToTheOffice",
     [] {
         test::TestLibreOffice().AttachExcel();
         qputenv("QV_STRAY_EXIT_PIPE", test::TestLibreOfficePipe().toUtf8());
         return QString();
     },
     [] {
         registerRuntimeHandler();
         office::LibreOfficeOptions options;
         options.pipeName = qEnvironmentVariable("QV_STRAY_EXIT_PIPE");
         // The test process's office, never one of the child's own.
         options.sofficePath = QStringLiteral("/nonexistent/soffice");
         options.headless = true;
         // Kept to the end, as the program keeps its installed suite.
         auto* suite = new office::LibreOfficeSuite(options);
         try {
             return suite->AttachExcel() != nullptr;
         } catch (const std::exception&) {
             return false;
         }
     },
     1},
#endif
    {"SpoolersCupsConnection",
     [] {
         if (!test::CupsTestServer::Available())
             return QStringLiteral("no private CUPS server on this machine");
         // Its address and HOME are in the environment from here on.
         return test::CupsTestServer::Shared().AddQueue(QStringLiteral("stray"), test::TestPpd(test::MonoPrinterSpec()))
                    ? QString()
                    : QStringLiteral("no queue on the private CUPS server");
     },
     [] {
         registerRuntimeHandler();
         return platform::spooler().Destinations().contains(QStringLiteral("stray"));
     },
     1},
    {"OdbcConnectionToTheOrderDatabase",
     [] {
         QString why;
         const test::OrderTestServer* server = test::StartOrderTestServer(&why);
         if (!server)
             return QStringLiteral("no private PostgreSQL: ") + why;
         qputenv("QV_STRAY_EXIT_ODBC",
                 QStringList{server->Host, server->Database, server->User, server->Password}.join(u'\n').toUtf8());
         return QString();
     },
     [] {
         registerRuntimeHandler();
         const QStringList login = qEnvironmentVariable("QV_STRAY_EXIT_ODBC").split(u'\n');
         QSqlError failure;
         return login.size() == 4 && OpenOrderDatabase(QStringLiteral("stray"), test::OrderTestDriver(), login[0],
                                                        login[1], login[2], login[3], 15, failure);
     },
     1},
    {"RuntimeStartedBeforeTheProgramRan", [] { return QString(); },
     [] {
         running.reset();
         registerRuntimeHandler();
         running.emplace();
         return true;
     },
     1},
    {"TheProgramsOwnEnd", [] { return QString(); },
     [] {
         registerRuntimeHandler();
         // main returned: every exit handler runs, as in any program.
         running.reset();
         return true;
     },
     kRuntimeHandlerRan},
};

// The child process's part of the next test: one case, then exit(1) as Qt calls it when
// the X connection broke. Skipped in a plain run.
TEST(StrayExitChild, RunsACaseAndExits) {
    bool number = false;
    const int which = qEnvironmentVariableIntValue("QV_STRAY_EXIT_CASE", &number);
    if (!number)
        GTEST_SKIP() << "started by OutsideRuntimesStrayExit";
    running.emplace();
    if (!kStrayExits[which].run())
        std::_Exit(kNotStarted);
    std::exit(1);
}

class OutsideRuntimesStrayExit : public ::testing::TestWithParam<int> {};

TEST_P(OutsideRuntimesStrayExit, EndsWithItsCodeAndNoRuntimesExitHandler) {
    const StrayExit& c = kStrayExits[GetParam()];
    if (const QString why = c.prepare(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_STRAY_EXIT_CASE"), QString::number(GetParam()));
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(dir.filePath(QStringLiteral("out")));
    child.setStandardErrorFile(dir.filePath(QStringLiteral("err")));
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StrayExitChild.RunsACaseAndExits")});
    ASSERT_TRUE(child.waitForFinished(180000));
    QFile err(dir.filePath(QStringLiteral("err")));
    err.open(QIODevice::ReadOnly);
    const std::string said = err.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said;
    const char* why = child.exitCode() == kRuntimeHandlerRan ? "the runtime's exit handler ran"
                      : child.exitCode() == kNotStarted      ? "the runtime did not start"
                                                             : "";
    EXPECT_EQ(child.exitCode(), c.exitCode) << why << "\n" << said;
}

INSTANTIATE_TEST_SUITE_P(Runtimes, OutsideRuntimesStrayExit, ::testing::Range(0, int(std::size(kStrayExits))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kStrayExits[info.param].name); });

} // namespace
