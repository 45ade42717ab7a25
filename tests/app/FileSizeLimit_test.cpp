// A save past the file-size limit (`ulimit -f`) as the program meets it: a process that
// starts as the program starts, under a limit, saves a grown drawing from the host's menu.
// The write fails, the user reads why, the old file stays, and the program lives on: the
// signal the system sends for such a write would end it with every unsaved document.
#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/window/HostMainWindow.h"
#include "platform/FileSizeSignal.h"
#include "platform/Ui.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace qv;

namespace {

const char* kChildMarker = "QV_SAVE_UNDER_FILE_SIZE_LIMIT";

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Runs only as the child of the test below.
TEST(FileSizeLimitChild, SavesAGrownDrawingPastTheLimit) {
    if (qEnvironmentVariableIsEmpty(kChildMarker))
        GTEST_SKIP() << "runs as the child of FileSizeLimit.ASaveBeyondItFailsSaysWhyAndKeepsTheOldFile";
    // As a process starts, whatever its parent ignored; then the program's own start.
    std::signal(SIGXFSZ, SIG_DFL);
    platform::IgnoreFileSizeSignal();

    auto scripted = std::make_unique<test::ScriptedUi>();
    test::ScriptedUi* ui = scripted.get();
    ui->autoOk = true;
    platform::SetUi(std::move(scripted));
    draw::Application app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    auto* window = new draw::HostMainWindow(app);
    window->show();
    QAction* save = nullptr;
    for (QAction* a : window->menuBar()->actions().first()->menu()->actions())
        if (a->text() == QStringLiteral("保存"))
            save = a;
    ASSERT_NE(save, nullptr);

    draw::Document doc = window->newDocument();
    doc.ActiveLayer().CreateRectangle(0, 10, 20, 0);
    const QString path = QDir(qEnvironmentVariable(kChildMarker)).filePath(QStringLiteral("卡片.qvd"));
    ASSERT_TRUE(window->saveDocument(doc, path));
    const QByteArray before = bytesOf(path);
    ASSERT_FALSE(before.isEmpty());
    for (int i = 0; i < 6000; ++i)
        doc.ActiveLayer().CreateRectangle(i % 100, i / 100 + 1, i % 100 + 1, i / 100);

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(before.size()) + 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    save->trigger();

    EXPECT_EQ(ui->messages(),
              QStringList{QStringLiteral("无法保存“卡片.qvd”：无法写入“%1”：文件超出系统允许的大小").arg(path)});
    EXPECT_EQ(bytesOf(path), before) << "the old file is kept";
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no file left beside it";
    draw::Document(doc).SetDirty(false);
    window->closeDocument(doc);
    platform::SetUi(nullptr);
}

TEST(FileSizeLimit, ASaveBeyondItFailsSaysWhyAndKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMarker), dir.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FileSizeLimitChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the save ended the program\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
