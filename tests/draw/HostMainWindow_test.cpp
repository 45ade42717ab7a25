/*
 * Exercises the host's main window over a live automation instance. The fixture starts an instance
 * and builds a HostMainWindow on it. It then swaps the window's three dialog hooks (the
 * save-changes question, the save-path question and the failure message) for lambdas that count
 * calls, answer from fixture fields and collect texts. Each test steers the answers by setting
 * those fields before the step it provokes. TearDown answers "discard" before closing, runs
 * deferred deletions, then quits every instance still registered, so a test leaves no window or
 * instance for the next one.
 */
#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"
#include "automation/draw/window/HostMainWindow.h"

#include "support/FileSizeLimit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace qv::draw;

namespace {

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app = Application::Start(QStringLiteral("CorelDRAW X8"));
        window = new HostMainWindow(app);
        // Each question bumps `asked` and returns whatever `saveAnswer` holds at that moment, so a
        // test sets the answer before the close it provokes.
        window->askSaveChanges = [this](const Document&) {
            ++asked;
            return saveAnswer;
        };
        // Returns `savePath` as it stands when the window asks; a test sets it before saving a
        // document that has no file yet.
        window->askSavePath = [this](const Document&) { return savePath; };
        // Every failure text is kept in order, so a test can check how many failures a step
        // raised, and which, after clearing the list.
        window->tellFailure = [this](const QString& text) { failures.append(text); };
        window->resize(800, 600);
        window->show();
    }
    void TearDown() override {
        if (window) {
            // Answer 1 discards, so a document a test left changed cannot hold the close back with
            // a question.
            window->askSaveChanges = [](const Document&) { return 1; };
            window->close();
        }
        // Runs the deletions the close queued, so objects the close scheduled for deletion are
        // gone before the instances are quit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Quits every instance still registered, including any a test opened or left behind, not
        // only `app`.
        for (Application a : Application::Instances())
            a.Quit();
    }
    // Looks the tab widget up by object name on each call; the result is null if the window holds
    // no child by that name.
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(QStringLiteral("DocumentTabs")); }

    Application app;
    // A QPointer becomes null once the window deletes itself, which TearDown and
    // QuittingThroughTheApiClosesTheWindow rely on.
    QPointer<HostMainWindow> window;
    int asked = 0;
    // 2 keeps a changed document open, so a close nobody planned for fails instead of losing a
    // document.
    int saveAnswer = 2;
    QString savePath;
    QStringList failures;
};

} // namespace

TEST_F(HostWindow, TitleNamesTheVersion) {
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("CorelDRAW X8")));
}

TEST_F(HostWindow, EveryDocumentGetsAWindowAndTheActiveOneIsInFront) {
    const Document a = app.CreateDocument();
    const Document b = app.CreateDocument();
    // Documents made through the API only get tabs once syncDocuments runs; then each has one and
    // the instance's active document is in front.
    window->syncDocuments();
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_TRUE(window->activeDocumentWindow()->document() == app.ActiveDocument());
    // `a` is const, so a copy is activated; the window follows the activation only on the next
    // sync.
    Document(a).Activate();
    window->syncDocuments();
    EXPECT_TRUE(window->activeDocumentWindow()->document() == a);
    // The other direction needs no sync: choosing a tab activates its document in the instance
    // straight away.
    tabs()->setCurrentIndex(tabs()->indexOf(window->windowOf(b)));
    EXPECT_TRUE(app.ActiveDocument() == b) << "choosing a tab activates its document";
}

TEST_F(HostWindow, ClosingADocumentAsksOnlyWhenItHasChanges) {
    Document clean = window->newDocument();
    // Marked clean so that closeDocument has nothing to ask, which `asked` staying 0 confirms.
    clean.SetDirty(false);
    EXPECT_TRUE(window->closeDocument(clean));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(clean.IsAlive());

    Document edited = window->newDocument();
    edited.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    ASSERT_TRUE(edited.Dirty());
    saveAnswer = 2; // keep it open
    // With answer 2 the close is refused and the document lives on; `asked` counts one question
    // per close attempt, hence 2 after the second.
    EXPECT_FALSE(window->closeDocument(edited));
    EXPECT_TRUE(edited.IsAlive());
    saveAnswer = 1; // discard
    EXPECT_TRUE(window->closeDocument(edited));
    EXPECT_FALSE(edited.IsAlive());
    EXPECT_EQ(asked, 2);
    window->syncDocuments();
    EXPECT_EQ(tabs()->count(), 0);
}

TEST_F(HostWindow, SavesAndOpensNativeFiles) {
    QTemporaryDir dir;
    Document doc = window->newDocument();
    doc.ActiveLayer().CreateRectangle(0, 10, 20, 0);
    // A file name in Chinese characters with the native extension checks that the path survives
    // the save and the reopen unchanged.
    savePath = dir.filePath(QStringLiteral("卡片") + QString::fromUtf16(NativeExtension));
    ASSERT_TRUE(window->saveDocument(doc)) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_FALSE(doc.Dirty());

    const Document reopened = window->openDocument(savePath);
    ASSERT_FALSE(reopened.IsNull());
    // The reopened page must hold exactly the one rectangle that was saved.
    EXPECT_EQ(Document(reopened).ActivePage().Shapes().FindShapes(QString(), 1).Count(), 1);
    window->syncDocuments();
    EXPECT_TRUE(window->activeDocumentWindow()->document() == reopened);

    // Bytes that are no drawing, under the native extension: openDocument gives a null document
    // and reports exactly one failure through tellFailure.
    const QString broken = dir.filePath(QStringLiteral("broken.qvd"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a drawing");
    f.close();
    EXPECT_TRUE(window->openDocument(broken).IsNull());
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(HostWindow, ClosingTheMainWindowEndsTheInstance) {
    Document doc = window->newDocument();
    doc.SetDirty(false);
    const qint32 main = app.MainWindowHandle();
    const qint32 docWindow = doc.ActiveWindow().Handle();
    // With nothing to ask, closing the window ends the instance: both native handles stop being
    // windows and the instance can no longer be found by its version string.
    window->close();
    EXPECT_FALSE(app.IsAlive());
    EXPECT_FALSE(Window::IsWindow(main));
    EXPECT_FALSE(Window::IsWindow(docWindow));
    EXPECT_TRUE(Application::Find(QStringLiteral("CorelDRAW X8")).IsNull());
}

TEST_F(HostWindow, QuittingThroughTheApiClosesTheWindow) {
    // The reverse path: the window sees the quit on sync and deletes itself later, so deferred
    // deletions are run before the QPointer is checked.
    app.Quit();
    window->syncDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(HostWindow, RequestsForTheUsersClickWaitInTheDocumentsWindow) {
    // The timer fires only inside an event loop, which GetUserClick runs while it waits; by then
    // the document's window must exist and its view must be waiting for a click.
    Document doc = app.CreateDocument(); // made by a tool, not by the window
    QTimer::singleShot(0, [&] {
        DocumentWindow* w = window->windowOf(doc);
        ASSERT_TRUE(w);
        DocumentView* v = w->view();
        ASSERT_TRUE(v->isWaitingForUser());
        // The press lands at page point (12, 34) mapped through the view's current transform, so
        // the click must come back as those page coordinates.
        const QPointF p = v->pageToWidget().map(QPointF(12, 34));
        QMouseEvent e(QEvent::MouseButtonPress, p, v->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    });
    double x = 0, y = 0;
    int shift = 0;
    // A return of 0 with x and y equal to the clicked page point (within 0.01) shows the click was
    // read in page units.
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 100, true, 326), 0);
    EXPECT_NEAR(x, 12, 0.01);
    EXPECT_NEAR(y, 34, 0.01);
}

namespace {

// A file system of its own on a temporary folder: a tmpfs of a few hundred KB that a
// large drawing fills, which can be made read-only. Mounting needs root; where it is
// refused, `mounted` is false and the folder is a plain one.
class SmallDisk {
public:
    // Mounts a 256 KB tmpfs over the temporary folder; mount returns 0 only where the process may
    // mount, otherwise `mounted` stays false and the folder is an ordinary one.
    SmallDisk() {
        mounted = dir.isValid() &&
                  ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    // MNT_DETACH unmounts even if something still holds the mount; the destructor body runs before
    // the member QTemporaryDir removes the folder.
    ~SmallDisk() {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    // Remounts in place as read-only; without a mount of its own this returns false and changes
    // nothing.
    bool makeReadOnly() {
        return mounted && ::mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr,
                                  MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
    }
    QTemporaryDir dir;
    bool mounted = false;
};

// An unreadable or absent file gives an empty array, which the checks below treat as "no old
// file".
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(HostWindow, ASaveThatFailsNamesTheCauseAndKeepsTheOldFile) {
    // Each case: a drawing saved once where it fits, then grown past the disk and saved again
    // from the menu ("保存"). The old file stays as it was and the message names the cause
    // the system gave.
    QAction* save = nullptr;
    // Takes the save action from the first menu of the menu bar by its text, so the save runs as
    // the menu would start it.
    for (QAction* a : window->menuBar()->actions().first()->menu()->actions())
        if (a->text() == QStringLiteral("保存"))
            save = a;
    ASSERT_NE(save, nullptr);
    enum Cause { Full, ReadOnly, NoPermission };
    // Each cause gets a fresh SmallDisk, so a remount or a permission change from one case cannot
    // reach the next.
    for (const Cause cause : {Full, ReadOnly, NoPermission}) {
        SCOPED_TRACE(int(cause));
        SmallDisk disk;
        ASSERT_TRUE(disk.dir.isValid());
        if (cause == ReadOnly && !disk.mounted) {
            // No read-only disk without a mount of its own: said, so that a run without
            // root does not pass this case unnoticed.
            std::fprintf(stderr, "the read-only case was left out: the test may not mount a file system\n");
            continue;
        }
        Document doc = window->newDocument();
        doc.ActiveLayer().CreateRectangle(0, 10, 20, 0);
        const QString path = disk.dir.filePath(QStringLiteral("卡片.qvd"));
        // Saving with an explicit path asks for no name and makes this the document's file, which
        // the menu's save reuses below.
        ASSERT_TRUE(window->saveDocument(doc, path)) << failures.join(u'\n').toStdString();
        const QByteArray before = bytesOf(path);
        ASSERT_FALSE(before.isEmpty());
        // 6000 rectangles in a grid of 100 by 60 cells grow the drawing so that a second save no
        // longer fits.
        for (int i = 0; i < 6000; ++i)
            doc.ActiveLayer().CreateRectangle(i % 100, i / 100 + 1, i % 100 + 1, i / 100);
        // Cleared so that exactly one failure, the save's, is counted below.
        failures.clear();
        QString expected;
        if (cause == Full) {
            // Without a mount nothing fills up, so the file size is capped at the old file's size
            // plus 1000 bytes; the message then names the size limit instead of a full disk.
            std::optional<qv::test::FileSizeLimit> limit;
            if (!disk.mounted)
                limit.emplace(before.size() + 1000);
            save->trigger();
            expected = disk.mounted ? QStringLiteral("磁盘空间不足") : QStringLiteral("文件超出系统允许的大小");
        } else if (cause == ReadOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
            save->trigger();
            expected = QStringLiteral("磁盘为只读");
        } else {
            // Root writes wherever it likes: the file-system user of this thread is another
            // one while the save runs.
            QFile::setPermissions(disk.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            const uid_t was = geteuid();
            // Root ignores the folder's permissions, so only this thread's file-system identity
            // becomes another uid for the save and is set back to 0 right after it.
            if (was == 0)
                ::setfsuid(65534);
            save->trigger();
            if (was == 0)
                ::setfsuid(0);
            // Write permission comes back so the folder and its file can be removed when the disk
            // goes out of scope.
            QFile::setPermissions(disk.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
            expected = QStringLiteral("没有写入权限");
        }
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.first().toStdString(),
                  QStringLiteral("无法保存“卡片.qvd”：无法写入“%1”：%2").arg(path, expected).toStdString());
        EXPECT_EQ(bytesOf(path), before) << "the old file is kept";
        // Counting hidden files as well makes sure no temporary file from the failed save is left
        // next to the old one.
        EXPECT_EQ(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no file left beside it";
        // Marked clean so the close does not ask, and the document is gone before the disk is
        // unmounted.
        Document(doc).SetDirty(false);
        window->closeDocument(doc);
    }
}
