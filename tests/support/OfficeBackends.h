#pragma once
// The backends the office contract suite runs against: the in-memory model, and (when the
// LibreOffice backend is built) a headless LibreOffice of the tests' own, started on first
// use on a private pipe and profile and ended after the last test.
#include "automation/office/OfficeSuite.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace qv::test {

enum class OfficeBackend { Memory, LibreOffice };

std::vector<OfficeBackend> OfficeBackends();
std::string OfficeBackendName(const ::testing::TestParamInfo<OfficeBackend>& info);

#ifdef QV_HAVE_LIBREOFFICE
// The tests' LibreOffice suite (starts the office on first attach).
office::OfficeSuite& TestLibreOffice();
// Its pipe: a second suite on the same pipe attaches to the same office.
QString TestLibreOfficePipe();
#endif

// A suite that cannot be had, as on a machine without an office suite: every attach
// throws OfficeError with NoOfficeSuiteText. Installed with office::SetSuite, it keeps
// GetExcelApp and GetWordApp from starting a LibreOffice of the user's.
class AbsentOfficeSuite final : public office::OfficeSuite {
public:
    office::ExcelAppPtr AttachExcel() override;
    office::WordAppPtr AttachWord() override;
    office::PowerPointAppPtr AttachPowerPoint() override;
    bool HoldsFile(const QString&) const override { return false; }
};

// Closes every workbook, document and presentation open in the suite's office and switches
// screen updating on again, so that a shared office starts the next test empty.
void CloseAllDocuments(office::OfficeSuite& suite);

// A suite that passes every call to `suite`, for office::SetSuite, which wants to own
// what it holds; `suite` must outlive it.
std::unique_ptr<office::OfficeSuite> LendSuite(office::OfficeSuite& suite);

// One test's suite of a backend, installed as the current suite (so that GetExcelApp and
// GetWordApp reach it) until Remove, which puts the earlier one back and closes every
// document still open in it.
class InstalledOfficeBackend {
public:
    office::OfficeSuite* Install(OfficeBackend backend);
    void Remove();

private:
    office::OfficeSuite* m_suite = nullptr;
    std::unique_ptr<office::OfficeSuite> m_own;
    std::unique_ptr<office::OfficeSuite> m_previous;
};

// A fixture that gives each test a suite of its backend (also installed as the current
// suite, so that GetExcelApp and GetWordApp reach it), a temporary folder, and closes
// every workbook and document still open afterwards (the shared office starts each test
// empty).
class OfficeContract : public ::testing::TestWithParam<OfficeBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    QString pathOf(const QString& name) const { return dir.path() + u'/' + name; }

    office::OfficeSuite* suite = nullptr;
    office::ExcelAppPtr excel;
    office::WordAppPtr word;
    QTemporaryDir dir;

private:
    InstalledOfficeBackend m_backend;
};

} // namespace qv::test
