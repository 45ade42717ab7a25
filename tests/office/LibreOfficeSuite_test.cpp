// What only the LibreOffice backend has: attaching to a running office or starting one,
// the bounded start, and documents written by the office itself.
#include "support/OfficeBackends.h"
#include "support/OfficeProcesses.h"
#include "support/TestZip.h"

#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/OfficeError.h"
#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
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

TEST_F(LibreOfficeSuiteTest, AnOfficeThatNeverListensEndsTheWaitEarly) {
    QTemporaryDir profile;
    LibreOfficeOptions options;
    options.pipeName = QStringLiteral("qv_test_silent_%1").arg(QCoreApplication::applicationPid());
    options.sofficePath = QStringLiteral("/bin/true"); // starts, and exits without listening
    options.profileDir = profile.path();
    options.startTimeoutMs = 30000;
    LibreOfficeSuite suite(options);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(suite.AttachWord(), OfficeError);
    EXPECT_LT(clock.elapsed(), 10000);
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
    const QList<pid_t> left = test::OfficesOnPipe(pipe);
    EXPECT_TRUE(left.isEmpty()) << left.size() << " offices left";
    for (const pid_t pid : left)
        ::kill(pid, SIGKILL);
    for (const QString& socket : sockets)
        EXPECT_FALSE(QFileInfo::exists(socket)) << socket.toStdString();
    test::RemoveDeadSocketFiles(sockets);
}
#endif
