// The program's office listens on a pipe of the user's LibreOffice profile, so that a
// program run with a home of its own (a test run's) and the program the user runs on the
// same desktop never meet in one office: neither attaches to the office the other started,
// nor sees its documents. Two homes, each set up as a user's who has used LibreOffice; in
// each, the program's own way to the office for a job (no pipe named by the test).
#include "OfficeOnDesktop.h"

#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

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

// The socket files of the office pipe `pipe` where the UNO runtime makes them: in /tmp (or
// /var/tmp), whatever TMPDIR says.
QStringList pipeFiles(const QString& pipe) {
    QStringList found;
    for (const char* folder : {"/tmp", "/var/tmp"}) {
        const QString path = QStringLiteral("%1/OSL_PIPE_%2_%3").arg(QLatin1String(folder)).arg(::getuid()).arg(pipe);
        if (QFileInfo(path).exists())
            found << path;
    }
    return found;
}

// An office a test started leaves nothing in the system's temporary folder when the test
// ends it, though it is ended by a signal and so never removes its pipe itself: an office of
// the user's in a test's home (ended on its pipe, or by the home), and an office of the
// test's own on a pipe the test names.
TEST(OfficePipes, AnOfficeATestEndsLeavesNoSocketFileOfItsPipe) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
    const struct {
        const char* name;
        std::function<void(e2e::UsersOffice&, const QString&)> end;
    } usersOffices[] = {
        {"the user's office ended on its pipe", [](e2e::UsersOffice&, const QString& pipe) { e2e::EndOfficesOnPipe(pipe); }},
        {"the user's office ended by the home", [](e2e::UsersOffice& users, const QString&) { users.EndOffices(); }},
    };
    for (const auto& c : usersOffices) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        e2e::UsersOffice users(folder.path());
        ASSERT_EQ(users.Prepare().toStdString(), "");
        office::LibreOfficeOptions options;
        options.sofficePath = users.Launcher();
        {
            office::LibreOfficeSuite suite(options);
            suite.AttachExcel();
        }
        ASSERT_FALSE(pipeFiles(options.pipeName).isEmpty()) << "the office listens on no pipe of that name";
        c.end(users, options.pipeName);
        EXPECT_EQ(pipeFiles(options.pipeName).join(u' ').toStdString(), "");
    }

    SCOPED_TRACE("the test's own office");
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    const QString pipe = QStringLiteral("qv_e2e_pipes_%1").arg(::getpid());
    const QString installation =
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded);
    {
        // The profile is set up first: a new one makes the office start again once.
        e2e::OwnOffice first;
        ASSERT_TRUE(first.start(e2e::OfficeProgram(QStringLiteral("soffice")),
                                {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init"), installation}));
        ASSERT_TRUE(first.finished(180000)) << "the office did not set up its profile";
    }
    // Ended by the test, and dead on its own before (as with its X server): the office's
    // fixture removes every socket file it listened on.
    for (const bool died : {false, true}) {
        SCOPED_TRACE(died ? "dead before the test ended it" : "ended by the test");
        QStringList listened;
        {
            e2e::OwnOffice office;
            ASSERT_TRUE(office.start(e2e::OfficeProgram(QStringLiteral("soffice")),
                                     {QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe), QStringLiteral("--headless"),
                                      QStringLiteral("--norestore"), installation}));
            ASSERT_TRUE(e2e::WaitUntil([&] { return !pipeFiles(pipe).isEmpty(); }, 180000))
                << "the office made no pipe of that name";
            const pid_t group = office.pid();
            listened = test::ListenedSocketFiles(test::ProcessesOfGroup(group));
            EXPECT_GE(listened.size(), 2) << "its pipe and its profile's single instance: " << listened.join(u' ').toStdString();
            if (died) {
                ASSERT_TRUE(office.signal(SIGKILL));
                ASSERT_TRUE(e2e::WaitUntil([&] { return test::ProcessesOfGroup(group).isEmpty(); }, 10000));
            }
            office.stop();
        }
        EXPECT_EQ(pipeFiles(pipe).join(u' ').toStdString(), "");
        for (const QString& file : listened)
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    }
}

// The pipe's socket lies in /tmp as OSL_PIPE_<uid>_<name>: a path of any length gives a
// name that fits a socket's address, one profile folder always the same name, also reached
// through a symbolic link (a home on a desktop whose /home is a link).
TEST(OfficePipes, EveryProfileFolderGivesAShortNameOfItsOwn) {
    const QString deep = QStringLiteral("/home/") + QString(300, u'x') + QStringLiteral("/.config/libreoffice");
    const QString pipe = office::OfficePipeFor(deep);
    EXPECT_LE(QStringLiteral("/tmp/OSL_PIPE_4294967295_").size() + pipe.size(), 107);
    EXPECT_EQ(office::OfficePipeFor(deep + QStringLiteral("/")), pipe);
    EXPECT_NE(office::OfficePipeFor(QStringLiteral("/home/a/.config/libreoffice")),
              office::OfficePipeFor(QStringLiteral("/home/b/.config/libreoffice")));
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home/.config/libreoffice"))) &&
                QFile::link(dir.filePath(QStringLiteral("home")), link));
    EXPECT_EQ(office::OfficePipeFor(link + QStringLiteral("/.config/libreoffice")).toStdString(),
              office::OfficePipeFor(dir.filePath(QStringLiteral("home/.config/libreoffice"))).toStdString());
}

} // namespace
