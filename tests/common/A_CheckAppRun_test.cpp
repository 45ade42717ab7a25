/*
 * Tests how CheckAppRun attaches the shared globals (application, main window, active document and
 * their window ids) to a running host instance of the version named in CDRVersionName. When no
 * name is set, it asks the user through a modal chooser. The fixture clears those globals before
 * and after every test, so each case starts unattached. Teardown quits every instance and closes
 * any InfoMsg windows still open. scriptChooser must be called before CheckAppRun: its queued
 * callback runs only once the chooser's modal loop is spinning.
 */
#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/CorelDrawVersionList.h"
#include "host/InfoMsg.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

using namespace qv;
using draw::Application;
using draw::Document;

namespace {

class Attach : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        resetGlobals();
    }
    // Instances are quit before the globals are cleared, so nothing still refers to them while
    // they are being dropped.
    void TearDown() override {
        for (Application app : Application::Instances())
            app.Quit();
        resetGlobals();
        // A message window left open would still be a top-level widget when the next test starts,
        // so it is closed here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<InfoMsg*>(w))
                w->close();
        // Tests run no event loop between them, so widgets scheduled with deleteLater are
        // destroyed here and not carried into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramFolderFixture::TearDown();
    }
    // Covers every global the tests read or that CheckAppRun writes, including the remembered
    // reference point.
    static void resetGlobals() {
        CDRVersionName.clear();
        CDRApp = {};
        CDRActiveDoc = {};
        CDRMainHwnd = 0;
        CDRDocHwnd = 0;
        OldReferencePoint = 0;
    }
    // Picks `name` in the modal chooser CheckAppRun opens, as a user would: a click
    // (which attaches at once) and a double-click that closes it. "" closes it unchosen.
    static void scriptChooser(const QString& name) {
        // A zero-delay single shot fires only once an event loop runs, which here is the chooser's
        // modal loop inside CheckAppRun. A failing ASSERT inside the lambda returns from the
        // lambda only, not from the test.
        QTimer::singleShot(0, [name] {
            auto* chooser = qobject_cast<CorelDrawVersionList*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser) << "CheckAppRun opened no modal chooser";
            if (!name.isEmpty()) {
                const auto items = chooser->ListVersion->findItems(name, Qt::MatchExactly);
                // The match is exact and must find one entry, so the chooser must list each
                // running version only once.
                ASSERT_EQ(items.size(), 1);
                chooser->ListVersion->setCurrentItem(items.first());
                chooser->ListVersion_Click();
                chooser->ListVersion_DblClick();
            } else {
                chooser->close();
            }
        });
    }
};

} // namespace

// The lookup is exact. A lowercase name, a trailing space, an empty name or an unlisted version
// all give an empty number.
TEST_F(Attach, VersionNumbersFollowTheTableExactly) {
    const struct {
        const char* name;
        const char* number;
    } cases[] = {{"CorelDRAW X4", "14"},   {"CorelDRAW X6", "16"},  {"CorelDRAW X8", "18"},
                 {"CorelDRAW 2017", "19"}, {"CorelDRAW 2021", "23"}, {"coreldraw 2021", ""},
                 {"CorelDRAW 2021 ", ""},  {"", ""},                 {"CorelDRAW 9", ""}};
    for (const auto& c : cases) {
        CDRVersionName = QString::fromUtf8(c.name);
        EXPECT_EQ(GetCorelDrawVersionNumber(), QString::fromUtf8(c.number)) << c.name;
    }
}

// The instance is hidden first so the test can see CheckAppRun make it visible. Without a document
// request, any running instance of the version is enough.
TEST_F(Attach, WithoutNeedDocAnyRunningInstanceWillDo) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2019"));
    app.SetVisible(false);
    CDRVersionName = QStringLiteral("CorelDRAW 2019");
    EXPECT_TRUE(CheckAppRun(false));
    EXPECT_TRUE(CDRApp == app);
    EXPECT_TRUE(app.Visible());
    EXPECT_EQ(CDRMainHwnd, app.MainWindowHandle());
    EXPECT_TRUE(CDRActiveDoc.IsNull()) << "no document asked for, none taken";
    EXPECT_TRUE(ui->calls.empty());
}

// The old document belongs to another version's instance. A failed lookup on the 2020 instance
// must leave it as CDRActiveDoc and show no message.
TEST_F(Attach, NeedDocWithoutADocumentAnswersFalseSilentlyAndKeepsTheOldDocument) {
    Application other = Application::Start(QStringLiteral("CorelDRAW X7"));
    const Document previous = other.CreateDocument();
    CDRActiveDoc = previous;
    Application::Start(QStringLiteral("CorelDRAW 2020"));
    CDRVersionName = QStringLiteral("CorelDRAW 2020");
    EXPECT_FALSE(CheckAppRun(true));
    EXPECT_TRUE(CDRActiveDoc == previous);
    EXPECT_TRUE(ui->calls.empty()) << "a missing document is not told";
}

// The state is set up as if a command broke off. Attaching with a document is expected to undo it:
// optimisation off, events on, every command group closed and the reference point back to 9.
TEST_F(Attach, NeedDocTakesTheActiveDocumentAndRunsTheClosingSteps) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    // A command that stopped half-way: optimisation on, events off, a group open.
    app.SetOptimization(true);
    app.SetEventsEnabled(false);
    doc.BeginCommandGroup(QStringLiteral("半途"));
    doc.SetReferencePoint(3);
    CDRVersionName = QStringLiteral("CorelDRAW 2021");

    // ASSERT stops the test here, so the later checks never run against an attachment that failed.
    ASSERT_TRUE(CheckAppRun(true));
    EXPECT_TRUE(CDRActiveDoc == doc);
    EXPECT_EQ(CDRDocHwnd, doc.ActiveWindow().Handle());
    EXPECT_NE(CDRDocHwnd, 0);
    EXPECT_FALSE(app.Optimization());
    EXPECT_TRUE(app.EventsEnabled());
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.ReferencePoint(), 9) << "no begin wrapper ran yet: the centre";
    // State 2 means a live document window, as the window-state test below shows.
    EXPECT_EQ(GetCorelWindowState(), 2);
}

// Each case clears the recorded calls and queues the OK reply first, so it checks its own single
// message box, OK-only, with the unmatched name spliced in as typed.
TEST_F(Attach, ANameThatIsNotRunningIsToldExactly) {
    Application::Start(QStringLiteral("CorelDRAW 2021"));
    const struct {
        QString name;
    } cases[] = {{QStringLiteral("CorelDRAW X5")}, {QStringLiteral("CorelDRAW")},
                 {QStringLiteral("coreldraw 2021")}, {QStringLiteral("Corel")}};
    for (const auto& c : cases) {
        ui->calls.clear();
        CDRVersionName = c.name;
        ui->answer(platform::vbOK);
        EXPECT_FALSE(CheckAppRun(true)) << c.name.toStdString();
        ASSERT_EQ(ui->calls.size(), 1u);
        EXPECT_EQ(ui->calls[0].text, QStringLiteral("没有检测到") + c.name +
                                         QStringLiteral("运行！\r\n请先打开对应的CorelDraw版本 ！"));
        EXPECT_EQ(ui->calls[0].style, platform::vbOKOnly);
        EXPECT_TRUE(CDRApp.IsNull());
    }
}

// When two instances share a version, the one started first wins. Each call looks again, so
// quitting it moves the attachment to the second one, and changing the name moves it to the X8
// instance.
TEST_F(Attach, TheChosenVersionAndTheFirstStartedInstanceWin) {
    Application x8 = Application::Start(QStringLiteral("CorelDRAW X8"));
    Application first = Application::Start(QStringLiteral("CorelDRAW 2018"));
    Application second = Application::Start(QStringLiteral("CorelDRAW 2018"));
    CDRVersionName = QStringLiteral("CorelDRAW 2018");
    ASSERT_TRUE(CheckAppRun(false));
    EXPECT_TRUE(CDRApp == first);
    EXPECT_EQ(CDRMainHwnd, first.MainWindowHandle());
    first.Quit();
    ASSERT_TRUE(CheckAppRun(false));
    EXPECT_TRUE(CDRApp == second);
    CDRVersionName = QStringLiteral("CorelDRAW X8");
    ASSERT_TRUE(CheckAppRun(false));
    EXPECT_TRUE(CDRApp == x8);
}

// CDRVersionName is empty after the fixture reset, so CheckAppRun opens the chooser. The chosen
// name is stored and its active document is taken.
TEST_F(Attach, NoVersionYetAsksInAModalChooserAndAttachesTheChoice) {
    Application app = Application::Start(QStringLiteral("CorelDRAW X7"));
    Document doc = app.CreateDocument();
    scriptChooser(QStringLiteral("CorelDRAW X7"));
    EXPECT_TRUE(CheckAppRun(true));
    EXPECT_EQ(CDRVersionName, QStringLiteral("CorelDRAW X7"));
    EXPECT_TRUE(CDRActiveDoc == doc);
    EXPECT_FALSE(VersionListLoaded) << "the chooser instance is released";
    EXPECT_TRUE(ui->calls.empty());
}

// The name stays empty, so the message has nothing between its two fixed parts.
TEST_F(Attach, ChooserClosedWithoutAChoiceFindsNothing) {
    Application::Start(QStringLiteral("CorelDRAW 2021"));
    scriptChooser(QString());
    ui->answer(platform::vbOK);
    EXPECT_FALSE(CheckAppRun(true));
    EXPECT_TRUE(CDRApp.IsNull()) << "an empty name no longer binds to any window";
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("没有检测到运行！\r\n请先打开对应的CorelDraw版本 ！")});
}

// Window state counts what is alive: 2 with a document window, 1 with only the main window, 0 with
// neither. A dead or zero handle gives an empty class name.
TEST_F(Attach, WindowStateFollowsTheDocumentAndTheMainWindow) {
    Application app = Application::Start(QStringLiteral("CorelDRAW 2021"));
    Document doc = app.CreateDocument();
    CDRVersionName = QStringLiteral("CorelDRAW 2021");
    ASSERT_TRUE(CheckAppRun(true));
    const qint32 docWindow = CDRDocHwnd;
    const qint32 mainWindow = CDRMainHwnd;
    EXPECT_EQ(GetCorelWindowState(), 2);
    EXPECT_EQ(GetWindowClassName(mainWindow), QString::fromUtf16(HostMainWindowClass));
    EXPECT_EQ(GetWindowClassName(docWindow), QString::fromUtf16(HostDocumentWindowClass));

    // A stale main-window id does not hide a live document window.
    CDRMainHwnd = 0;
    EXPECT_EQ(GetCorelWindowState(), 2);
    CDRMainHwnd = mainWindow;

    // Closing the document kills only its window, so the state falls from 2 to 1.
    doc.Close();
    EXPECT_FALSE(IsWindowAlive(docWindow));
    EXPECT_EQ(GetCorelWindowState(), 1);
    EXPECT_EQ(GetWindowClassName(docWindow), QString());

    app.Quit();
    EXPECT_FALSE(IsWindowAlive(mainWindow));
    EXPECT_EQ(GetCorelWindowState(), 0);
    EXPECT_EQ(GetWindowClassName(mainWindow), QString());
    EXPECT_EQ(GetWindowClassName(0), QString());
    EXPECT_FALSE(IsWindowAlive(0));
}
