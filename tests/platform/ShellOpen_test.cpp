// The shell's "open" through a real opener: a script named xdg-open put first on PATH
// stands for the desktop's. The program must be able to quit while the opener still
// works, and the opener must go on.
#include "platform/ShellOpen.h"
#include "support/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qv;

namespace {

constexpr const char* kChildMarker = "QV_SHELLOPEN_CHILD";

// A folder holding an executable "xdg-open" with the given script.
bool WriteOpener(const QString& folder, const QByteArray& script) {
    QFile file(QDir(folder).filePath(QStringLiteral("xdg-open")));
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

// PATH with `folder` first for the life of the object.
class PathFirst {
public:
    explicit PathFirst(const QString& folder) : m_old(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_old);
    }
    ~PathFirst() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

// Runs only as the child of the test below: opens a folder and quits at once, as a user
// who closes the program right after "PDF已经生成".
TEST(ShellOpenChild, QuitsWhileTheOpenerRuns) {
    if (qEnvironmentVariableIsEmpty(kChildMarker))
        GTEST_SKIP() << "runs as the child of ShellOpen.TheProgramQuitsWhileAFolderIsBeingOpened";
    platform::OpenFolderForUser(qEnvironmentVariable("QV_OPEN_FOLDER"));
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(ShellOpen, TheProgramQuitsWhileAFolderIsBeingOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mark = dir.filePath(QStringLiteral("opened"));
    const QString folder = dir.filePath(QStringLiteral("output"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Slow, as a file manager that takes its time to come up; then it notes what it got.
    ASSERT_TRUE(WriteOpener(dir.path(), "#!/bin/sh\nsleep 2\nprintf '%s' \"$1\" > \"$QV_OPENER_MARK\"\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    env.insert(QStringLiteral("PATH"), dir.path() + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("QV_OPENER_MARK"), mark);
    env.insert(QStringLiteral("QV_OPEN_FOLDER"), folder);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ShellOpenChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(mark)) << "the program did not wait for the opener";

    // The opener outlived the program and got the folder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(mark); }, 15000));
    QFile got(mark);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(QUrl(QString::fromUtf8(got.readAll())), QUrl::fromLocalFile(folder));
}

TEST(ShellOpen, AnOpenerThatCannotStartIsTold) {
    auto scripted = std::make_unique<test::ScriptedUi>();
    test::ScriptedUi* ui = scripted.get();
    platform::SetUi(std::move(scripted));
    ui->autoOk = true;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Found on PATH, but its interpreter does not exist: the start fails.
    ASSERT_TRUE(WriteOpener(dir.path(), "#!/nonexistent/interpreter\n"));
    {
        PathFirst path(dir.path());
        platform::OpenFolderForUser(QStringLiteral("/tmp/out"));
        bool told = false;
        platform::OpenWebPage(QUrl(QStringLiteral("http://127.0.0.1/")), [&told] { told = true; });
        EXPECT_TRUE(told);
    }
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("无法打开文件夹，文件保存在：\r\n/tmp/out")});
    platform::SetUi(nullptr);
}
