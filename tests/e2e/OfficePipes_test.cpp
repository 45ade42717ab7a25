// The program's office listens on a pipe of the user's LibreOffice profile, so that a
// program run with a home of its own (a test run's) and the program the user runs on the
// same desktop never meet in one office: neither attaches to the office the other started,
// nor sees its documents. Two homes, each set up as a user's who has used LibreOffice; in
// each, the program's own way to the office for a job (no pipe named by the test).
#include "OfficeOnDesktop.h"

#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

TEST(OfficePipes, ProgramsOfTwoHomesEachStartTheirOwnOffice) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());

    e2e::UsersOffice firstUser(first.path());
    ASSERT_EQ(firstUser.Prepare().toStdString(), "");
    office::LibreOfficeOptions firstOptions;
    firstOptions.sofficePath = firstUser.Launcher();
    auto firstSuite = std::make_unique<office::LibreOfficeSuite>(firstOptions);
    const office::ExcelAppPtr firstExcel = firstSuite->AttachExcel();
    ASSERT_EQ(firstUser.Started(), 1);
    const office::WorkbookPtr firstBook = firstExcel->AddWorkbook();
    const QString firstName = firstBook->Name();

    {
        e2e::UsersOffice secondUser(second.path());
        ASSERT_EQ(secondUser.Prepare().toStdString(), "");
        office::LibreOfficeOptions secondOptions;
        secondOptions.sofficePath = secondUser.Launcher();
        EXPECT_NE(secondOptions.pipeName, firstOptions.pipeName);
        auto secondSuite = std::make_unique<office::LibreOfficeSuite>(secondOptions);
        const office::ExcelAppPtr secondExcel = secondSuite->AttachExcel();
        EXPECT_TRUE(secondSuite->StartedOffice()) << "attached to the other home's office";
        EXPECT_EQ(secondUser.Started(), 1);
        for (const office::WorkbookPtr& book : secondExcel->Workbooks())
            EXPECT_NE(book->Name().toStdString(), firstName.toStdString()) << "the other home's workbook is listed";
        secondSuite.reset();
    }

    // The first home's program still finds its own office, with its workbook.
    office::LibreOfficeSuite again(firstOptions);
    const office::ExcelAppPtr excel = again.AttachExcel();
    EXPECT_FALSE(again.StartedOffice());
    ASSERT_EQ(excel->Workbooks().size(), 1u);
    EXPECT_EQ(excel->Workbooks()[0]->Name(), firstName);
    firstBook->Close();
}

// The pipe's socket lies in /tmp as OSL_PIPE_<uid>_<name>: a path of any length gives a
// name that fits a socket's address, one profile folder always the same name.
TEST(OfficePipes, EveryProfileFolderGivesAShortNameOfItsOwn) {
    const QString deep = QStringLiteral("/home/") + QString(300, u'x') + QStringLiteral("/.config/libreoffice");
    const QString pipe = office::OfficePipeFor(deep);
    EXPECT_LE(QStringLiteral("/tmp/OSL_PIPE_4294967295_").size() + pipe.size(), 107);
    EXPECT_EQ(office::OfficePipeFor(deep + QStringLiteral("/")), pipe);
    EXPECT_NE(office::OfficePipeFor(QStringLiteral("/home/a/.config/libreoffice")),
              office::OfficePipeFor(QStringLiteral("/home/b/.config/libreoffice")));
}

} // namespace
