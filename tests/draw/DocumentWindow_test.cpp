/*
 * Drives a shown document window with Qt mouse and key events sent straight to its view, then
 * checks what the document model records: the selection, the active page, how often the view
 * renders, and what the user-input requests return. The fixture starts an application, opens one
 * document and shows its window at 500 × 700. It processes events once so that the page-to-widget
 * transform exists before any test maps page millimetres to widget pixels through at(). Gestures
 * are built from press, move and release, so a drag also passes through its midpoint.
 */
#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv::draw;

namespace {

class DocWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app = Application::Start(QStringLiteral("CorelDRAW 2021"));
        doc = app.CreateDocument();
        layer = doc.ActiveLayer();
        window = new DocumentWindow(doc);
        window->resize(500, 700);
        window->show();
        // Lets the show and resize take effect before a test reads the view's transform or size.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while its document and application still exist. Every instance is
        // quit, not only app.
        delete window;
        for (Application a : Application::Instances())
            a.Quit();
    }

    DocumentView* view() const { return window->view(); }
    // Page millimetres in, widget pixels out, through the transform as it stands now. The page's y
    // grows upwards, so a larger y gives a smaller widget y.
    QPointF at(double xMm, double yMm) const { return view()->pageToWidget().map(QPointF(xMm, yMm)); }

    void press(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A press carries the left button both as the button and in the held buttons. A move has
        // no button of its own but the left one held. A release has the left button and nothing
        // held.
        QMouseEvent e(QEvent::MouseButtonPress, p, view()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view(), &e);
    }
    void move(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseMove, p, view()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view(), &e);
    }
    void release(QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseButtonRelease, p, view()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
        QCoreApplication::sendEvent(view(), &e);
    }
    void click(double x, double y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        press(at(x, y), mods);
        release(at(x, y), mods);
    }
    void drag(double x1, double y1, double x2, double y2, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        press(at(x1, y1), mods);
        // The extra move through the midpoint gives the view at least one move before the last
        // position.
        move(at((x1 + x2) / 2, (y1 + y2) / 2), mods);
        move(at(x2, y2), mods);
        release(at(x2, y2), mods);
    }
    QList<qint32> selectedIds() const {
        QList<qint32> ids;
        // The ids come in the order of the selection range, and tests compare the lists in that
        // order.
        for (const Shape& s : doc.SelectionRange().items())
            ids.append(s.StaticID());
        return ids;
    }

    Application app;
    Document doc;
    Layer layer;
    DocumentWindow* window = nullptr;
};

} // namespace

TEST_F(DocWindow, PageFitsTheViewWithYUp) {
    const QTransform t = view()->pageToWidget();
    const QPointF bottomLeft = t.map(QPointF(0, 0));
    const QPointF topRight = t.map(QPointF(doc.ActivePage().SizeWidth(), doc.ActivePage().SizeHeight()));
    EXPECT_LT(topRight.y(), bottomLeft.y()) << "y grows upwards on the page";
    EXPECT_GE(bottomLeft.x(), 0);
    EXPECT_LE(topRight.x(), view()->width());
    EXPECT_GE(topRight.y(), 0);
    EXPECT_LE(bottomLeft.y(), view()->height());
    // A point that lies on no grid, mapped out and back, must come back within 1e-9 mm.
    const QPointF back = view()->widgetToPage(t.map(QPointF(37.5, 81.25)));
    EXPECT_NEAR(back.x(), 37.5, 1e-9);
    EXPECT_NEAR(back.y(), 81.25, 1e-9);
}

TEST_F(DocWindow, ClickSelectsTheFrontMostShapeShiftTogglesEmptyClears) {
    const Shape back = layer.CreateRectangle(10, 110, 110, 10);
    // Corners go as (left, top, right, bottom). back spans 10..110 in x and y, and front spans x
    // 50..90, y 30..70. (70, 50) lies in both shapes, so only the front-most one is picked. (20,
    // 100) lies in back alone.
    const Shape front = layer.CreateRectangle(50, 70, 90, 30); // in front of `back`
    const Shape apart = layer.CreateRectangle(150, 250, 190, 210);
    click(70, 50);
    EXPECT_EQ(selectedIds(), QList<qint32>{front.StaticID()});
    click(20, 100);
    EXPECT_EQ(selectedIds(), QList<qint32>{back.StaticID()});
    // (170, 230) lies inside apart. The first shift-click adds it and the second removes it again,
    // leaving back.
    click(170, 230, Qt::ShiftModifier);
    EXPECT_EQ(selectedIds().size(), 2);
    click(170, 230, Qt::ShiftModifier);
    EXPECT_EQ(selectedIds(), QList<qint32>{back.StaticID()});
    click(200, 5); // nothing there
    EXPECT_TRUE(selectedIds().isEmpty());
    // apart is reached only through the click positions above.
    Q_UNUSED(apart);
}

TEST_F(DocWindow, RubberBandSelectsShapesWhollyInside) {
    const Shape a = layer.CreateRectangle(10, 40, 40, 10);
    const Shape b = layer.CreateEllipse(50, 40, 80, 10);
    const Shape across = layer.CreateRectangle(90, 40, 150, 10);
    // The band spans 5..85 in x and 5..45 in y. It holds a (10..40) and b (50..80) wholly, while
    // across (90..150) lies outside it.
    drag(5, 5, 85, 45);
    QList<qint32> ids = selectedIds();
    std::sort(ids.begin(), ids.end());
    QList<qint32> expected{a.StaticID(), b.StaticID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << "a shape crossing the band stays out";
    // The second band, 85..155, now holds across wholly, and shift adds it to the two already
    // selected.
    drag(85, 5, 155, 45, Qt::ShiftModifier);
    EXPECT_EQ(selectedIds().size(), 3);
    EXPECT_TRUE(across.Selected());
}

TEST_F(DocWindow, PageTabsFollowThePagesBothWays) {
    // The document then has three pages. The tabs follow only after syncPages.
    doc.AddPages(2);
    window->syncPages();
    QTabBar* tabs = window->pageTabs();
    ASSERT_EQ(tabs->count(), doc.PageCount());
    // Tabs count from 0 and page indexes from 1, so tab 2 is page 3 and page 1 is tab 0.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(doc.ActivePage().Index(), 3);
    doc.Pages(1).Activate();
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(DocWindow, NoRedrawWhileOptimisationIsOn) {
    view()->repaint();
    const int before = view()->renderCount();
    app.SetOptimization(true);
    layer.CreateRectangle(0, 10, 10, 0);
    view()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->renderCount(), before) << "the last picture stands";
    app.SetOptimization(false); // a Refresh for the window
    QCoreApplication::processEvents();
    EXPECT_GT(view()->renderCount(), before);

    const int after = view()->renderCount();
    layer.CreateRectangle(20, 30, 30, 20);
    view()->repaint();
    EXPECT_GT(view()->renderCount(), after) << "outside a command every change shows";

    // Events off: changes wait for the window's Refresh.
    app.SetEventsEnabled(false);
    // Flushes any render that the switch itself queued, so the baseline below counts only the new
    // rectangle.
    QCoreApplication::processEvents();
    const int quiet = view()->renderCount();
    layer.CreateRectangle(40, 50, 50, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->renderCount(), quiet);
    doc.ActiveWindow().Refresh();
    EXPECT_GT(view()->renderCount(), quiet);
    app.SetEventsEnabled(true);
}

TEST_F(DocWindow, UserClickIsServedByTheWindow) {
    app.SetUserInputSource(nullptr);
    struct Source : UserInputSource {
        DocumentView* v;
        // Hands each request to the view, which blocks until a click, a drag, Escape or the end of
        // the wait.
        UserInputAnswer request(const Document&, const UserInputRequest& r) override { return v->waitForUser(r); }
    };
    auto source = std::make_shared<Source>();
    source->v = view();
    app.SetUserInputSource(source);

    // A zero timer fires only once the event loop runs again, which happens inside the wait
    // started by GetUserClick. That is why the view already reports that it is waiting.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(view()->isWaitingForUser());
        click(30, 40, Qt::ShiftModifier);
    });
    double x = -1, y = -1;
    int shift = -1;
    // 0 means a click came, and shift is reported as 1.
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 100, true, 326), 0);
    EXPECT_NEAR(x, 30, 0.01);
    EXPECT_NEAR(y, 40, 0.01);
    EXPECT_EQ(shift, 1);
    EXPECT_FALSE(view()->isWaitingForUser());
    EXPECT_TRUE(selectedIds().isEmpty()) << "a requested click selects nothing";

    QTimer::singleShot(0, [this] { drag(80, 20, 10, 90); });
    double x1, y1, x2, y2;
    // The drag's start and end come back as given, with no swap into left/bottom and right/top
    // order.
    EXPECT_EQ(doc.GetUserArea(x1, y1, x2, y2, shift, 10, true, 396), 0);
    EXPECT_NEAR(x1, 80, 0.01);
    EXPECT_NEAR(y1, 20, 0.01);
    EXPECT_NEAR(x2, 10, 0.01);
    EXPECT_NEAR(y2, 90, 0.01);

    QTimer::singleShot(0, [this] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &esc);
    });
    // The outputs start at 7 to show that a cancelled request overwrites them with 0.
    x1 = y1 = x2 = y2 = 7;
    EXPECT_EQ(doc.GetUserArea(x1, y1, x2, y2, shift, 10, true, 396), 1);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y2, 0);

    x = y = 7;
    // No event is scheduled here, so with the short wait of 0.05 the request ends with 2 and
    // zeroed coordinates.
    EXPECT_EQ(doc.GetUserClick(x, y, shift, 0.05, true, 326), 2) << "nobody clicked";
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(DocWindow, ClosingTheDocumentClosesItsWindow) {
    QPointer<DocumentWindow> watched(window);
    doc.Close();
    // The window is deleted later, so the pending deferred deletes are run before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    // Stops TearDown from deleting the window a second time.
    window = nullptr;
}
