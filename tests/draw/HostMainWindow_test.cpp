#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"
#include "automation/draw/window/HostMainWindow.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv::draw;

namespace {

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app = Application::Start(QStringLiteral("CorelDRAW X8"));
        window = new HostMainWindow(app);
        window->askSaveChanges = [this](const Document&) {
            ++asked;
            return saveAnswer;
        };
        window->askSavePath = [this](const Document&) { return savePath; };
        window->tellFailure = [this](const QString& text) { failures.append(text); };
        window->resize(800, 600);
        window->show();
    }
    void TearDown() override {
        if (window) {
            window->askSaveChanges = [](const Document&) { return 1; };
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Application a : Application::Instances())
            a.Quit();
    }
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(QStringLiteral("DocumentTabs")); }

    Application app;
    QPointer<HostMainWindow> window;
    int asked = 0;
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
    window->syncDocuments();
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_TRUE(window->activeDocumentWindow()->document() == app.ActiveDocument());
    Document(a).Activate();
    window->syncDocuments();
    EXPECT_TRUE(window->activeDocumentWindow()->document() == a);
    tabs()->setCurrentIndex(tabs()->indexOf(window->windowOf(b)));
    EXPECT_TRUE(app.ActiveDocument() == b) << "choosing a tab activates its document";
}

TEST_F(HostWindow, ClosingADocumentAsksOnlyWhenItHasChanges) {
    Document clean = window->newDocument();
    clean.SetDirty(false);
    EXPECT_TRUE(window->closeDocument(clean));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(clean.IsAlive());

    Document edited = window->newDocument();
    edited.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    ASSERT_TRUE(edited.Dirty());
    saveAnswer = 2; // keep it open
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
    savePath = dir.filePath(QStringLiteral("卡片") + QString::fromUtf16(NativeExtension));
    ASSERT_TRUE(window->saveDocument(doc)) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_FALSE(doc.Dirty());

    const Document reopened = window->openDocument(savePath);
    ASSERT_FALSE(reopened.IsNull());
    EXPECT_EQ(Document(reopened).ActivePage().Shapes().FindShapes(QString(), 1).Count(), 1);
    window->syncDocuments();
    EXPECT_TRUE(window->activeDocumentWindow()->document() == reopened);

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
    window->close();
    EXPECT_FALSE(app.IsAlive());
    EXPECT_FALSE(Window::IsWindow(main));
    EXPECT_FALSE(Window::IsWindow(docWindow));
    EXPECT_TRUE(Application::Find(QStringLiteral("CorelDRAW X8")).IsNull());
}

TEST_F(HostWindow, QuittingThroughTheApiClosesTheWindow) {
    app.Quit();
    window->syncDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(HostWindow, RequestsForTheUsersClickWaitInTheDocumentsWindow) {
    Document doc = app.CreateDocument(); // made by a tool, not by the window
    QTimer::singleShot(0, [&] {
        DocumentWindow* w = window->windowOf(doc);
        ASSERT_TRUE(w);
        DocumentView* v = w->view();
        ASSERT_TRUE(v->isWaitingForUser());
        const QPointF p = v->pageToWidget().map(QPointF(12, 34));
        QMouseEvent e(QEvent::MouseButtonPress, p, v->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    });
    double x = 0, y = 0;
    int shift = 0;
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 100, true, 326), 0);
    EXPECT_NEAR(x, 12, 0.01);
    EXPECT_NEAR(y, 34, 0.01);
}
