/*
 * Tests how the program attaches to the spreadsheet and word-processor programs through whichever
 * office::OfficeSuite is installed. Each test installs an in-memory suite or one reporting no
 * office suite, and TearDown puts the earlier suite back. The tests check that a running program
 * is reused, that a quit one is restarted, and that a failed attach leaves a null handle and a
 * saved reason.
 */
#include "host/OfficeAttach.h"
#include "common/B_Excel.h"
#include "support/OfficeBackends.h"
#include "support/ScriptedUi.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/memory/MemorySuite.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class OfficeAttach : public ::testing::Test {
protected:
    // Restoring the earlier suite keeps one test's suite from reaching the next test.
    void TearDown() override { office::SetSuite(std::move(previous)); }
    template <class Suite>
    Suite* install() {
        auto suite = std::make_unique<Suite>();
        Suite* raw = suite.get();
        previous = office::SetSuite(std::move(suite));
        return raw;
    }
    std::unique_ptr<office::OfficeSuite> previous;
};

} // namespace

TEST_F(OfficeAttach, StartsTheProgramOnceThenTakesTheRunningOne) {
    auto* suite = install<office::MemorySuite>();
    office::ExcelAppPtr excel;
    GetExcelApp(excel, false);
    ASSERT_NE(excel, nullptr);
    EXPECT_TRUE(excel->Visible()) << "the spreadsheet program is shown";
    EXPECT_EQ(OfficeAttachError(), QString());
    excel->AddWorkbook();

    office::ExcelAppPtr again;
    GetExcelApp(again, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Workbooks().size(), 1u);
    // A count of one shows that the second attach reused the running program and did not start
    // another.
    EXPECT_EQ(suite->StartedInstances(), 1);

    office::WordAppPtr word;
    GetWordApp(word, false);
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(word->Visible()) << "the word processor is not shown";

    // The user quit the program: the next attach starts a new, empty one.
    suite->Shutdown();
    // After Shutdown the old handle throws, and the next attach overwrites it with a newly started
    // program, which makes the count two.
    EXPECT_THROW(excel->Workbooks(), office::OfficeError);
    GetExcelApp(excel, false);
    ASSERT_NE(excel, nullptr);
    EXPECT_TRUE(excel->Workbooks().empty());
    EXPECT_EQ(suite->StartedInstances(), 2);
}

TEST_F(OfficeAttach, WithoutAnOfficeSuiteAppIsNullAndTheReasonIsKept) {
    install<office::MemorySuite>();
    office::ExcelAppPtr excel;
    GetExcelApp(excel, false);
    ASSERT_NE(excel, nullptr);

    install<test::AbsentOfficeSuite>();
    GetExcelApp(excel, false);
    // A failed attach overwrites the caller's handle with null.
    EXPECT_EQ(excel, nullptr) << "a handle from before is not kept";
    EXPECT_EQ(OfficeAttachError(), office::NoOfficeSuiteText());
    office::WordAppPtr word;
    GetWordApp(word, true);
    EXPECT_EQ(word, nullptr);

    auto ui = std::make_unique<test::ScriptedUi>();
    test::ScriptedUi* scripted = ui.get();
    // SetUi returns the UI it replaces, and that UI is put back at the end; the queued vbOK
    // answers the one message the listing shows.
    auto previousUi = platform::SetUi(std::move(ui));
    scripted->answer(platform::vbOK);
    QListWidget list;
    QStringList listed;
    ListOpenWorkbooks(&list, listed, excel, false);
    EXPECT_EQ(scripted->messages(), QStringList({office::NoOfficeSuiteText()}));
    EXPECT_EQ(list.count(), 0);
    platform::SetUi(std::move(previousUi));
}
