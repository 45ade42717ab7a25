#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"
#include "automation/office/memory/MemorySuite.h"
#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#include "support/OfficeProcesses.h"
#endif

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>

namespace qv::test {

std::vector<OfficeBackend> OfficeBackends() {
#ifdef QV_HAVE_LIBREOFFICE
    return {OfficeBackend::Memory, OfficeBackend::LibreOffice};
#else
    return {OfficeBackend::Memory};
#endif
}

std::string OfficeBackendName(const ::testing::TestParamInfo<OfficeBackend>& info) {
    return info.param == OfficeBackend::Memory ? "Memory" : "LibreOffice";
}

#ifdef QV_HAVE_LIBREOFFICE
// The sanitizers' runtime calls this back before it ends the program; absent without one.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

struct TestOffice {
    QTemporaryDir profile;
    std::unique_ptr<office::LibreOfficeSuite> suite;
};

TestOffice*& testOffice() {
    static TestOffice* office = nullptr;
    return office;
}

// Ends the tests' office by `end`, and removes the socket files it listened on once it has
// gone: an office that had to be killed (it did not end when asked, or the test program is
// dying) leaves them in the system's temporary folder.
template <class End>
void endTestOffice(End end) {
    const QList<pid_t> offices = WithTheirGroups(OfficesOnPipe(TestLibreOfficePipe()));
    const QStringList sockets = ListenedSocketFiles(offices);
    end();
    WaitUntilEnded(offices, 5000);
    RemoveDeadSocketFiles(sockets);
}

// Ends the tests' office after the last test, while the application object still exists.
class TestOfficeEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        endTestOffice([] {
            delete testOffice();
            testOffice() = nullptr;
        });
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new TestOfficeEnvironment);

void killOffices() {
    if (!testOffice()) {
        // Ended already, or never started: only the offices of other suites may be left.
        office::LibreOfficeSuite::KillOwnOffices();
        return;
    }
    endTestOffice([] { office::LibreOfficeSuite::KillOwnOffices(); });
}

void killOfficesAndAbort(int) {
    killOffices();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

// A test program that dies without its destructors (an abort, a sanitizer's report, an
// exit from inside a test) must not leave its office running with the profile locked, nor
// the office's pipes behind.
void killOfficesWhenDying() {
    static const bool installed = [] {
        std::signal(SIGABRT, killOfficesAndAbort);
        std::atexit(killOffices);
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(killOffices);
        return true;
    }();
    (void)installed;
}

} // namespace

QString TestLibreOfficePipe() {
    return QStringLiteral("qv_test_office_%1").arg(QCoreApplication::applicationPid());
}

office::OfficeSuite& TestLibreOffice() {
    if (!testOffice()) {
        killOfficesWhenDying();
        auto* office = new TestOffice;
        office::LibreOfficeOptions options;
        options.pipeName = TestLibreOfficePipe();
        options.headless = true;
        options.profileDir = office->profile.path() + QStringLiteral("/profile");
        // Several test programs set up their own profiles at once on a loaded machine.
        options.startTimeoutMs = 180000;
        office->suite = std::make_unique<office::LibreOfficeSuite>(options);
        testOffice() = office;
    }
    return *testOffice()->suite;
}
#endif

office::ExcelAppPtr AbsentOfficeSuite::AttachExcel() { throw office::OfficeError(office::NoOfficeSuiteText()); }
office::WordAppPtr AbsentOfficeSuite::AttachWord() { throw office::OfficeError(office::NoOfficeSuiteText()); }
office::PowerPointAppPtr AbsentOfficeSuite::AttachPowerPoint() {
    throw office::OfficeError(office::NoOfficeSuiteText());
}

namespace {

// Lends a suite to office::SetSuite, which wants to own what it holds.
class BorrowedSuite final : public office::OfficeSuite {
public:
    explicit BorrowedSuite(office::OfficeSuite& suite) : m_suite(suite) {}
    office::ExcelAppPtr AttachExcel() override { return m_suite.AttachExcel(); }
    office::ExcelAppPtr AttachExcelForUser() override { return m_suite.AttachExcelForUser(); }
    quint64 WindowShownForUser() const override { return m_suite.WindowShownForUser(); }
    office::WordAppPtr AttachWord() override { return m_suite.AttachWord(); }
    office::PowerPointAppPtr AttachPowerPoint() override { return m_suite.AttachPowerPoint(); }
    bool HoldsFile(const QString& path) const override { return m_suite.HoldsFile(path); }
    bool ConvertToPdf(const QString& path, const QString& pdf) override { return m_suite.ConvertToPdf(path, pdf); }

private:
    office::OfficeSuite& m_suite;
};

} // namespace

std::unique_ptr<office::OfficeSuite> LendSuite(office::OfficeSuite& suite) { return std::make_unique<BorrowedSuite>(suite); }

office::OfficeSuite* InstalledOfficeBackend::Install(OfficeBackend backend) {
    m_suite = nullptr;
    if (backend == OfficeBackend::Memory) {
        m_own = std::make_unique<office::MemorySuite>();
        m_suite = m_own.get();
    } else {
#ifdef QV_HAVE_LIBREOFFICE
        m_suite = &TestLibreOffice();
#endif
    }
    if (m_suite)
        m_previous = office::SetSuite(LendSuite(*m_suite));
    return m_suite;
}

void InstalledOfficeBackend::Remove() {
    if (!m_suite)
        return;
    office::SetSuite(std::move(m_previous));
    CloseAllDocuments(*m_suite);
    m_suite = nullptr;
    m_own.reset();
}

void OfficeContract::SetUp() {
    ASSERT_TRUE(dir.isValid());
    suite = m_backend.Install(GetParam());
    ASSERT_NE(suite, nullptr);
    excel = suite->AttachExcel();
    word = suite->AttachWord();
    ASSERT_TRUE(excel && word);
}

void CloseAllDocuments(office::OfficeSuite& suite) {
    // A test that failed with screen updating off must not leave the next one unpainted.
    suite.AttachExcel()->SetScreenUpdating(true);
    for (const auto& book : suite.AttachExcel()->Workbooks())
        book->Close();
    for (const auto& doc : suite.AttachWord()->Documents())
        doc->Close();
    for (const auto& show : suite.AttachPowerPoint()->Presentations())
        show->Close();
}

void OfficeContract::TearDown() { m_backend.Remove(); }

} // namespace qv::test
