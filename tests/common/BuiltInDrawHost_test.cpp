/*
 * Tests the program's built-in drawing host: how StartBuiltInDrawHost starts it, how CheckAppRun
 * attaches to it, and which document it opens first. Each test starts one or more
 * draw::Application instances and finds each one's HostMainWindow among the top-level widgets in
 * order to close it. TearDown then closes any host window still open, quits every instance and
 * clears the shared CDRApp, CDRActiveDoc, window ids and version name. This way each test attaches
 * starting from nothing. Version names are read from the Config table of the fixture's database.
 */
#include "automation/draw/Application.h"
#include "automation/draw/window/HostMainWindow.h"
#include "host/A_CheckAppRun.h"
#include "common/B_ADODB.h"
#include "host/BuiltInDrawHost.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "automation/draw/DrawHost.h"

using namespace qv;

namespace {

class BuiltInHost : public test::ProgramFolderFixture {
protected:
    // Every host window left open gets an askSaveChanges that returns a fixed answer, so closing
    // it never waits on a question. Deferred deletes are then flushed so the closed windows are
    // gone before the instances are quit.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<draw::HostMainWindow*>(w)) {
                main->askSaveChanges = [](const draw::Document&) { return 1; };
                main->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (draw::Application app : draw::Application::Instances())
            app.Quit();
        // Clears the built-in host and the globals that CheckAppRun fills. Without this, the next
        // test would start with this test's application, document and window ids.
        ForgetBuiltInDrawHost();
        CDRVersionName.clear();
        CDRApp = {};
        CDRActiveDoc = {};
        CDRMainHwnd = CDRDocHwnd = 0;
        ProgramFolderFixture::TearDown();
    }
    // Finds the window by comparing application() with app. Returns null when the instance has no
    // window, for example after its window was closed and deleted.
    static draw::HostMainWindow* mainWindowOf(const draw::Application& app) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<draw::HostMainWindow*>(w); main && main->application() == app)
                return main;
        return nullptr;
    }
};

} // namespace

// The started host reports the version and class names checked here, with one visible window and
// one document. CheckAppRun then attaches CDRApp to that same instance. GetCorelWindowState reads
// 2 while the document is open and 0 once the window is closed.
TEST_F(BuiltInHost, StartsTheStoredVersionWithADocumentAndTheFirstCommandAttaches) {
    const draw::Application app = StartBuiltInDrawHost();
    ASSERT_FALSE(app.IsNull());
    EXPECT_EQ(app.VersionName(), QStringLiteral("CorelDRAW 2021"));
    EXPECT_EQ(app.ClassName(), QStringLiteral("coreldraw.application.23"));
    draw::HostMainWindow* main = mainWindowOf(app);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("CorelDRAW 2021")));
    EXPECT_EQ(app.Documents().Count(), 1);

    // CheckAppRun attaches by the name in CDRVersionName, so the stored preset is copied there
    // first.
    CDRVersionName = GetPresetVersion();
    EXPECT_TRUE(CheckAppRun(true));
    EXPECT_TRUE(CDRApp == app);
    EXPECT_EQ(GetCorelWindowState(), 2);
    main->askSaveChanges = [](const draw::Document&) { return 1; };
    main->close();
    EXPECT_EQ(GetCorelWindowState(), 0) << "closing the host's window ends the host";
}

// A stored preset outside the version table still starts a host, under FallbackHostVersion. The
// preset stays the name CheckAppRun looks for, though, so attaching fails and shows a message,
// which the queued vbOK answers.
TEST_F(BuiltInHost, AStoredNameOutsideTheTableStillStartsAHost) {
    execSql(QStringLiteral("update Config set ConfigValue=? where Description='PresetVersion'"),
            {QStringLiteral("CorelDRAW 12")});
    const draw::Application app = StartBuiltInDrawHost();
    EXPECT_EQ(app.VersionName(), QString::fromUtf16(FallbackHostVersion));
    // The broken default still cannot attach, as before.
    CDRVersionName = GetPresetVersion();
    ui->answer(platform::vbOK);
    EXPECT_FALSE(CheckAppRun(false));
}

TEST_F(BuiltInHost, TheProgramsHostComesBackAfterItsWindowIsClosed) {
    const draw::Application first = StartBuiltInDrawHost();
    EXPECT_EQ(BuiltInHostVersion(), QStringLiteral("CorelDRAW 2021"));
    draw::HostMainWindow* main = mainWindowOf(first);
    ASSERT_TRUE(main);
    main->askSaveChanges = [](const draw::Document&) { return 1; };
    main->close();
    // Flushes the deferred delete of the closed window before GetCorelWindowState is read, so
    // state 0 reflects a host that is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(GetCorelWindowState(), 0);

    // A command attaches to a fresh instance with a new document, and can work on it.
    CDRVersionName = QStringLiteral("CorelDRAW 2021");
    ASSERT_TRUE(CheckAppRun(true));
    EXPECT_FALSE(CDRApp == first);
    EXPECT_TRUE(CDRApp.IsAlive());
    ASSERT_TRUE(mainWindowOf(CDRApp));
    EXPECT_TRUE(mainWindowOf(CDRApp)->isVisible());
    const auto shapes = CDRActiveDoc.ActivePage().Shapes().Count();
    const draw::Shape r = CDRActiveDoc.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    EXPECT_EQ(CDRActiveDoc.ActivePage().Shapes().Count(), shapes + 1);
    EXPECT_TRUE(ui->messages().isEmpty());

    // Another of the ten versions is still reported as not running, and starts nothing.
    CDRVersionName = QStringLiteral("CorelDRAW X7");
    const auto before = draw::Application::Instances().size();
    ui->answer(platform::vbOK);
    EXPECT_FALSE(CheckAppRun(false));
    EXPECT_EQ(draw::Application::Instances().size(), before);
}

namespace qv {
namespace {

class StartDocument : public BuiltInHost {};

// The first start opens a sample with more than twenty shapes, unchanged and with no undo steps,
// and writes DrawHostStarted=1 to Config. After the window closes, the saved path is found as
// DrawHostLastDocument and the next start opens that file. Once the file is removed, a start falls
// back to a new empty document.
TEST_F(StartDocument, FirstTheSampleThenTheLastDocumentThenANewOneWhenItIsGone) {
    draw::Application first = StartBuiltInDrawHost();
    ASSERT_EQ(first.Documents().Count(), 1);
    draw::Document sample = first.ActiveDocument();
    EXPECT_EQ(sample.Name(), QStringLiteral("示例名片"));
    EXPECT_GT(sample.ActivePage().Shapes().Count(), 20);
    EXPECT_FALSE(sample.Dirty());
    EXPECT_TRUE(sample.UndoList().isEmpty());
    EXPECT_EQ(GetConfigValue(QStringLiteral("DrawHostStarted")), QStringLiteral("1"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("名片.qvd"));
    sample.SaveAs(path);
    draw::HostMainWindow* main = mainWindowOf(first);
    ASSERT_TRUE(main);
    main->close();
    EXPECT_EQ(GetConfigValue(QStringLiteral("DrawHostLastDocument")), path);

    draw::Application second = StartBuiltInDrawHost();
    ASSERT_EQ(second.Documents().Count(), 1);
    EXPECT_EQ(second.ActiveDocument().FullFileName(), path);
    mainWindowOf(second)->close();

    QFile::remove(path);
    draw::Application third = StartBuiltInDrawHost();
    ASSERT_EQ(third.Documents().Count(), 1);
    EXPECT_EQ(third.ActiveDocument().ActivePage().Shapes().Count(), 0);
    mainWindowOf(third)->close();
}

} // namespace
} // namespace qv
