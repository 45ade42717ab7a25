// The host's main window as a workspace, driven through its actions and its view:
// closing a changed document asks and 取消 keeps it, the clipboard round trip, zoom and
// pan, moving by drag, arrows and the property bar as undo steps, Tab and Esc, the title
// and status texts, pages, recent files and the settings kept between runs.
#include "automation/draw/DrawHost.h"
#include "automation/draw/window/ClipboardTransfer.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"
#include "automation/draw/window/HostMainWindow.h"
#include "automation/draw/window/PropertyBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv::draw;
using namespace Qt::StringLiterals;

namespace {

// Each test starts from a window over one document: a 200 by 100 page in the unit SetUp sets, a
// filled rectangle `a` and an ellipse `b`. Settings go to a hash the tests can read and clear, and
// failures go to a list, so no dialog or stored setting outside the test is used.
class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        app = Application::Start(u"CorelDRAW 2021"_s);
        window = new HostMainWindow(app);
        window->tellFailure = [this](const QString& text) { failures.append(text); };
        window->readSetting = [this](const QString& key) { return settings.value(key); };
        window->writeSetting = [this](const QString& key, const QString& value) { settings[key] = value; };
        doc = window->newDocument();
        // All coordinates below are in this unit; pointerText later names it 毫米.
        doc.SetUnit(3);
        doc.ActivePage().SetSize(200, 100);
        layer = doc.ActiveLayer();
        // `a` spans x 10 to 30 and y 30 to 50, the box the drag, the nudges and fitSelection below
        // are checked against.
        a = layer.CreateRectangle(10, 50, 30, 30);
        a.ApplyUniformFill(app.CreateRGBColor(200, 0, 0));
        // `b` is made after `a`, and the Tab test expects it in front of `a`.
        b = layer.CreateEllipse2(100, 50, 10);
        window->resize(900, 600);
        window->show();
        // Lets the shown window lay out its view before any test maps page points to pixels.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (window) {
            window->askSaveChanges = [](const Document&) { return 1; };
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Application x : Application::Instances()) x.Quit();
    }
    DocumentView* view() const { return window->activeView(); }
    // Maps through the view's current transform, so a point must be mapped again after every zoom
    // or scroll.
    QPointF at(double x, double y) const { return view()->pageToWidget().map(QPointF(x, y)); }
    // Press and move events report the button as held and release holds none; a move carries
    // NoButton as its own button. Press, moves and release therefore form a drag as a real mouse
    // sends it.
    void mouse(QEvent::Type type, QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, p, view()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &e);
    }
    // Sends only the key press, which is what the view acts on here.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(view(), &press);
    }

    Application app;
    QPointer<HostMainWindow> window;
    Document doc;
    Layer layer;
    Shape a, b;
    QStringList failures;
    QHash<QString, QString> settings;
};

TEST_F(Workspace, ClosingAChangedDocumentAsksAndCancelKeepsItOpenAndUnchanged) {
    ASSERT_TRUE(doc.Dirty());
    const int shapes = doc.ActivePage().Shapes().Count();
    QString question;
    QStringList buttons;
    // The real question: answered by pressing its 取消 button.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        question = box->text();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == u"取消"_s) button->click();
    });
    EXPECT_FALSE(window->closeDocument(doc));
    EXPECT_EQ(question, u"保存对文档的更改吗？"_s);
    QStringList expected{u"保存"_s, u"不保存"_s, u"取消"_s};
    // Sorted before comparing, since the box may order its buttons differently on each platform.
    buttons.sort();
    expected.sort();
    EXPECT_EQ(buttons, expected);
    ASSERT_TRUE(doc.IsAlive());
    EXPECT_TRUE(doc.Dirty());
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), shapes);

    // Closing the window asks the same, and 取消 keeps the window and the document.
    window->askSaveChanges = [](const Document&) { return 2; };
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(doc.IsAlive());
}

TEST_F(Workspace, TitleNamesTheDocumentAndMarksUnsavedChanges) {
    window->syncDocuments();
    // "[*]" is Qt's placeholder for the modified mark, shown while the window is marked modified.
    EXPECT_TRUE(window->windowTitle().startsWith(doc.Name() + u"[*]"_s));
    EXPECT_TRUE(window->windowTitle().contains(app.MainWindowTitle()));
    EXPECT_TRUE(window->isWindowModified());
    // After the document is made clean, one move must mark the window as modified again once
    // events have been processed.
    doc.SetDirty(false);
    a.Move(1, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(Workspace, CopyAndPasteGiveTheSameShapes) {
    // The copy must offer the clipboard an SVG, a PDF, the host's own drawing format and an image,
    // so other programs can take it in some format.
    ShapeRange({a, b}).CreateSelection();
    window->copySelection();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    for (const char* type : {"image/svg+xml", "application/pdf", "application/x-quorvilla-drawing"})
        EXPECT_TRUE(data->hasFormat(QString::fromLatin1(type))) << type;
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(data->data(u"application/pdf"_s).startsWith("%PDF-"));

    const int steps = int(doc.UndoList().size());
    // Pasting adds copies of both shapes as one undo step and selects them. Each original must
    // find a pasted shape with the same type, place, width and fill type but another StaticID, so
    // the copies are new shapes at the same spot.
    window->paste();
    ASSERT_EQ(doc.ActivePage().Shapes().Count(), 4);
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1) << "one undo step";
    const ShapeRange pasted = doc.SelectionRange();
    ASSERT_EQ(pasted.Count(), 2);
    for (const Shape& original : {a, b}) {
        bool found = false;
        for (const Shape& p : pasted.items())
            if (p.Type() == original.Type() && std::abs(p.LeftX() - original.LeftX()) < 1e-6 &&
                std::abs(p.TopY() - original.TopY()) < 1e-6 && std::abs(p.SizeWidth() - original.SizeWidth()) < 1e-6 &&
                p.Fill().Type() == original.Fill().Type() && p.StaticID() != original.StaticID())
                found = true;
        EXPECT_TRUE(found) << original.Type();
    }

    // From another program: SVG alone comes in as shapes, a picture as a bitmap.
    auto svgOnly = std::make_unique<QMimeData>();
    svgOnly->setData(u"image/svg+xml"_s, data->data(u"image/svg+xml"_s));
    const ShapeRange fromSvg = PasteMimeData(doc, svgOnly.get());
    ASSERT_EQ(fromSvg.Count(), 2);
    auto picture = std::make_unique<QMimeData>();
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    picture->setImageData(image);
    // A plain image becomes one shape, whose Type() is checked against 5.
    const ShapeRange fromPicture = PasteMimeData(doc, picture.get());
    ASSERT_EQ(fromPicture.Count(), 1);
    EXPECT_EQ(fromPicture.Item(1).Type(), 5);
}

TEST_F(Workspace, CutDeletesAndPasteBringsBack) {
    a.CreateSelection();
    // Cut removes `a`; the paste brings a copy back at x 10, so the page holds two shapes again.
    window->cutSelection();
    EXPECT_FALSE(a.IsAlive());
    window->paste();
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), 2);
    EXPECT_NEAR(doc.SelectionRange().Item(1).LeftX(), 10, 1e-6);
}

TEST_F(Workspace, ZoomKeepsThePointUnderThePointerAndFits) {
    // The anchor sits off the point (100, 50) by a few pixels so the check does not depend on that
    // point being the view's centre; zooming by 2 about it must keep the page point under it
    // fixed.
    const QPointF anchor = at(100, 50) + QPointF(37, -12);
    const QPointF under = view()->widgetToPage(anchor);
    view()->zoomBy(2, anchor);
    EXPECT_FALSE(view()->fitsPage());
    const QPointF still = view()->widgetToPage(anchor);
    EXPECT_NEAR(still.x(), under.x(), 1e-6);
    EXPECT_NEAR(still.y(), under.y(), 1e-6);

    // At actual size the zoom in pixels per millimetre is the logical dpi divided by 25.4, e.g. 96
    // dpi gives about 3.78.
    view()->actualSize();
    EXPECT_NEAR(view()->zoom(), view()->logicalDpiX() / 25.4, 1e-9);

    a.CreateSelection();
    view()->fitSelection();
    // `a`'s box, (10, 30) with size 20 by 20, must lie inside the view and span more than a third
    // of its width.
    const QRectF shown = view()->pageToWidget().mapRect(QRectF(10, 30, 20, 20));
    EXPECT_TRUE(view()->rect().contains(shown.toRect()));
    EXPECT_GT(shown.width(), view()->width() / 3.0) << "the selection fills the view";

    view()->fitPage();
    EXPECT_TRUE(view()->fitsPage());
    const QRectF page = view()->pageToWidget().mapRect(QRectF(0, 0, 200, 100));
    EXPECT_TRUE(view()->rect().contains(page.toRect()));

    // The wheel with Ctrl zooms, without it scrolls; the scroll bars follow and lead.
    QWheelEvent zoomIn(at(50, 50), view()->mapToGlobal(at(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
    const double before = view()->zoom();
    QCoreApplication::sendEvent(view(), &zoomIn);
    EXPECT_NEAR(view()->zoom(), before * 1.25, 1e-9);
    const QPointF centre = view()->centreMm();
    // The same notch downward without a modifier scrolls: the centre must move to lower page y.
    QWheelEvent scroll(at(50, 50), view()->mapToGlobal(at(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view(), &scroll);
    EXPECT_LT(view()->centreMm().y(), centre.y()) << "the wheel down shows lower parts";
    DocumentWindow* w = window->activeDocumentWindow();
    const int h = w->horizontalBar()->value();
    // Moving the horizontal bar by 100 pixels moves the centre by 100 / zoom page units, with one
    // pixel's worth of tolerance.
    w->horizontalBar()->setValue(h + 100);
    EXPECT_NEAR(view()->centreMm().x(), centre.x() + 100 / view()->zoom(), 1 / view()->zoom());
}

TEST_F(Workspace, MiddleButtonDragPans) {
    // Zoomed in first so that the page is larger than the view and there is room to pan.
    view()->zoomBy(2);
    const QPointF centre = view()->centreMm();
    const QPointF from = at(100, 50);
    mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton);
    QMouseEvent moved(QEvent::MouseMove, from + QPointF(40, 0), view()->mapToGlobal(from + QPointF(40, 0)),
                      Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view(), &moved);
    mouse(QEvent::MouseButtonRelease, from + QPointF(40, 0), Qt::MiddleButton);
    // Dragging 40 pixels right with the middle button moves the centre 40 / zoom units left, so
    // the drawing follows the pointer.
    EXPECT_NEAR(view()->centreMm().x(), centre.x() - 40 / view()->zoom(), 1e-6);
}

TEST_F(Workspace, MovesAreUndoStepsByDragArrowsAndThePropertyBar) {
    // A drag on an unselected shape selects and moves it.
    const int steps = int(doc.UndoList().size());
    // A press inside unselected `a` at (20, 40), then moves to (30, 35): a displacement of (10,
    // -5) that must leave `a` at x 20 and bottom 25, within pixel rounding.
    mouse(QEvent::MouseButtonPress, at(20, 40));
    mouse(QEvent::MouseMove, at(25, 40));
    mouse(QEvent::MouseMove, at(30, 35));
    mouse(QEvent::MouseButtonRelease, at(30, 35));
    EXPECT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_NEAR(a.LeftX(), 20, 0.2);
    EXPECT_NEAR(a.BottomY(), 25, 0.2);
    EXPECT_EQ(int(doc.UndoList().size()), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), u"移动"_s);
    window->undo();
    EXPECT_NEAR(a.LeftX(), 10, 1e-9);
    window->redo();
    EXPECT_NEAR(a.LeftX(), 20, 0.2);
    // Undone again, so the nudges start from x 10 and bottom 30.
    window->undo();

    struct Nudge {
        int key;
        Qt::KeyboardModifiers mods;
        double dx, dy;
    };
    // An arrow moves by 1 unit and Shift with an arrow by 10; Up raises y and Down lowers it. Each
    // press must add exactly one undo step.
    for (const Nudge& n : {Nudge{Qt::Key_Right, Qt::NoModifier, 1, 0}, Nudge{Qt::Key_Left, Qt::ShiftModifier, -10, 0},
                           Nudge{Qt::Key_Up, Qt::NoModifier, 0, 1}, Nudge{Qt::Key_Down, Qt::ShiftModifier, 0, -10}}) {
        const double x = a.LeftX(), y = a.BottomY();
        const int before = int(doc.UndoList().size());
        key(n.key, n.mods);
        EXPECT_NEAR(a.LeftX(), x + n.dx, 1e-9);
        EXPECT_NEAR(a.BottomY(), y + n.dy, 1e-9);
        EXPECT_EQ(int(doc.UndoList().size()), before + 1);
    }

    // The property bar shows the selection in the document's unit and edits it.
    a.CreateSelection();
    window->syncDocuments();
    PropertyBar* bar = window->propertyBar();
    EXPECT_NEAR(bar->widthBox()->value(), 20, 1e-3);
    EXPECT_NEAR(bar->xBox()->value(), a.PositionX(), 1e-3);
    const int before = int(doc.UndoList().size());
    // setValue does not emit editingFinished, which the bar applies edits on, so the test emits it
    // by hand.
    bar->widthBox()->setValue(40);
    emit bar->widthBox()->editingFinished();
    EXPECT_NEAR(a.SizeWidth(), 40, 1e-9);
    bar->xBox()->setValue(100);
    emit bar->xBox()->editingFinished();
    EXPECT_NEAR(a.PositionX(), 100, 1e-9);
    // Two edits add two undo steps.
    EXPECT_EQ(int(doc.UndoList().size()), before + 2);
    doc.SelectionRange().Delete();
    window->syncDocuments();
    // With nothing selected the position box is disabled.
    EXPECT_FALSE(bar->xBox()->isEnabled());
}

TEST_F(Workspace, TabStepsThroughTheShapesEscClearsAndTheStatusTells) {
    doc.ClearSelection();
    // Tab from an empty selection picks the front-most shape `b`, then `a`, then wraps around;
    // Shift+Tab steps back.
    key(Qt::Key_Tab);
    ASSERT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.SelectionRange().Item(1).StaticID(), b.StaticID()) << "front-most first";
    window->syncDocuments();
    // With one shape selected the status line gives the count and that shape's kind; with several,
    // only the count.
    EXPECT_EQ(window->selectionText(), u"已选定 1 个对象：椭圆形"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(doc.SelectionRange().Item(1).StaticID(), a.StaticID());
    key(Qt::Key_Tab);
    EXPECT_EQ(doc.SelectionRange().Item(1).StaticID(), b.StaticID()) << "round again";
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(doc.SelectionRange().Item(1).StaticID(), a.StaticID());
    window->selectAll();
    EXPECT_EQ(window->selectionText(), u"已选定 2 个对象"_s);
    key(Qt::Key_Escape);
    EXPECT_EQ(doc.SelectionRange().Count(), 0);

    // Moving over page point (12.5, 20) shows both coordinates to three decimals followed by the
    // unit's name.
    mouse(QEvent::MouseMove, at(12.5, 20));
    EXPECT_EQ(window->pointerText(), u"12.500, 20.000 毫米"_s);
}

TEST_F(Workspace, UndoAndRedoNameTheirStepAndGroupingIsOneStep) {
    ShapeRange({a, b}).CreateSelection();
    // Grouping leaves one selected shape whose Type() is checked against 7, and the undo action's
    // text names the step.
    window->groupSelection();
    ASSERT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.SelectionRange().Item(1).Type(), 7);
    QAction* undo = nullptr;
    for (QAction* act : window->findChildren<QAction*>())
        if (act->text().startsWith(u"撤销"_s)) undo = act;
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), u"撤销 群组"_s);
    window->ungroupSelection();
    EXPECT_EQ(doc.SelectionRange().Count(), 2);
    // The two undos reverse the ungroup and then the group, so the redo action offers the group
    // again and answers to both Ctrl+Y and Ctrl+Shift+Z.
    window->undo();
    window->undo();
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), 2);
    QAction* redo = nullptr;
    for (QAction* act : window->findChildren<QAction*>())
        if (act->text().startsWith(u"重做"_s)) redo = act;
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->text(), u"重做 群组"_s);
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(u"Ctrl+Y"_s)));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(u"Ctrl+Shift+Z"_s)));

    Shape inner = ShapeRange({a, b}).Group();
    Shape outer = ShapeRange({inner, layer.CreateRectangle(0, 5, 5, 0)}).Group();
    outer.CreateSelection();
    // Ungrouping all flattens the nested groups in one named step, leaving the three plain shapes
    // selected.
    window->ungroupAllInSelection();
    EXPECT_EQ(doc.SelectionRange().Count(), 3);
    EXPECT_EQ(doc.UndoList().last(), u"取消全部群组"_s);
}

TEST_F(Workspace, PagesAreInsertedAfterTheActiveOneAndTheLastOneStays) {
    // insertPage puts the new page after the active one, activates it and adds its tab. deletePage
    // on the only page left is refused with exactly one failure.
    window->insertPage();
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.ActivePage().Index(), 2);
    EXPECT_EQ(window->activeDocumentWindow()->pageTabs()->count(), 2);
    window->deletePage();
    EXPECT_EQ(doc.PageCount(), 1);
    window->deletePage();
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(failures.size(), 1);
}

// The page tabs' own menu, as the user opens it: a right-click on a tab, then an entry. The
// page under the pointer is the one deleted; a page is inserted after it.
TEST_F(Workspace, ThePageTabsMenuInsertsAndDeletesTheClickedPage) {
    QTabBar* tabs = window->activeDocumentWindow()->pageTabs();
    // The timer fires inside the popup's event loop. It picks the entry and presses Return; with
    // no such entry it closes the menu to end the loop and then fails.
    const auto choose = [&](int tab, const QString& entry) {
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu on the tab";
            for (QAction* action : menu->actions())
                if (action->text() == entry) {
                    menu->setActiveAction(action);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(menu, &enter);
                    return;
                }
            menu->close();
            FAIL() << "no entry " << entry.toStdString();
        });
        const QPoint at = tabs->tabRect(tab).center();
        // A context-menu event at the centre of tab `tab` opens the tab bar's menu for the page
        // under it.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, tabs->mapToGlobal(at));
        QApplication::sendEvent(tabs, &click);
    };
    choose(0, u"插入页面"_s);
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(tabs->count(), 2);
    // The second page is named so the checks can tell whether it moved or was deleted.
    doc.Pages(2).SetName(u"第二页"_s);
    doc.Pages(1).Activate();
    // With page 1 active, inserting after tab 0 puts the new page in second place, so the named
    // page becomes page 3.
    choose(0, u"插入页面"_s);
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.Pages(3).Name(), u"第二页"_s) << "the page went in after the clicked one";
    // Tab index 2 is the named page, not the active one; it must be the page deleted.
    choose(2, u"删除页面"_s);
    ASSERT_EQ(doc.PageCount(), 2);
    for (int i = 1; i <= doc.PageCount(); ++i)
        EXPECT_NE(doc.Pages(i).Name(), u"第二页"_s) << "not the clicked page was deleted";
    EXPECT_EQ(doc.UndoList().last(), u"删除页面"_s);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'|').toStdString();
}

TEST_F(Workspace, SettingsKeepThePlaceRecentFilesAndTheLastDocument) {
    // Adding a path already in the list moves it to the front instead of listing it twice; the
    // list keeps the 8 most recent paths.
    window->addRecentFile(u"/tmp/a.qvd"_s);
    window->addRecentFile(u"/tmp/b.svg"_s);
    window->addRecentFile(u"/tmp/a.qvd"_s);
    EXPECT_EQ(window->recentFiles(), (QStringList{u"/tmp/a.qvd"_s, u"/tmp/b.svg"_s}));
    for (int i = 0; i < 10; ++i) window->addRecentFile(u"/tmp/f%1.qvd"_s.arg(i));
    EXPECT_EQ(window->recentFiles().size(), 8);

    window->move(40, 50);
    window->resize(700, 500);
    // storeSettings writes the geometry into the hash; a fresh window reading the same hash
    // restores the size.
    window->storeSettings();
    ASSERT_FALSE(settings.value(u"DrawHostWindowGeometry"_s).isEmpty());
    auto* again = new HostMainWindow(app);
    again->readSetting = window->readSetting;
    again->restoreFromSettings();
    EXPECT_EQ(again->size(), QSize(700, 500));
    delete again;
}

// What the next start opens is stored as it changes, not only at the close: the display may
// end without one. The close itself stores the document active when it began, not the empty
// window its closes leave.
TEST_F(Workspace, TheLastDocumentAndThePlaceAreStoredAsTheyChange) {
    QTemporaryDir folder;
    const QString first = folder.filePath(u"first.qvd"_s);
    // The last document is stored as it changes: the path after a save under a name, empty when a
    // new unsaved document becomes active, and the path again once `doc` is active after a sync.
    ASSERT_TRUE(window->saveDocument(doc, first));
    EXPECT_EQ(settings.value(u"DrawHostLastDocument"_s), first) << "saved under a name";
    const Document other = window->newDocument();
    EXPECT_EQ(settings.value(u"DrawHostLastDocument"_s), QString()) << "a new document is the active one";
    Document(doc).Activate();
    window->syncDocuments();
    EXPECT_EQ(settings.value(u"DrawHostLastDocument"_s), first) << "made the active one";

    settings.remove(u"DrawHostWindowGeometry"_s);
    window->move(window->pos() + QPoint(30, 20));
    // Waits while the event loop runs, so the geometry stored after the move can reach the hash
    // without any call from the test.
    QTest::qWait(800);
    EXPECT_FALSE(settings.value(u"DrawHostWindowGeometry"_s).isEmpty()) << "the move was not stored";

    window->askSaveChanges = [](const Document&) { return 1; };
    // The close must keep `first`, the document active when it began, even though closing empties
    // the window.
    window->close();
    EXPECT_EQ(settings.value(u"DrawHostLastDocument"_s), first);
}

// At the desktop session's end the user is asked about each changed document once, as the
// close asks; the end itself asks nothing more.
TEST_F(Workspace, AtTheSessionsEndEachChangedDocumentIsAskedAboutOnce) {
    QTemporaryDir folder;
    // The answers are 0 for 保存, 1 for 不保存 and 2 for 取消. A save without a name stops the end just
    // as 取消 does and writes no file.
    struct Case {
        const char* name;
        int answer;
        bool pathGiven;
        bool goesOn;
        bool savedAfter;
    } cases[] = {
        {"保存", 0, true, true, true},
        {"保存, the file name not given", 0, false, false, false},
        {"不保存", 1, true, true, false},
        {"取消", 2, true, false, false},
    };
    int asked = 0;
    doc.SetDirty(false);
    for (const Case& c : cases) {
        asked = 0;
        // The file name comes from the first two characters of the case name, so both 保存 cases use
        // the same file; it is removed after each case.
        const QString path = folder.filePath(QString::fromUtf8(c.name).left(2) + u".qvd"_s);
        // A drawing never saved: 保存 asks for a name.
        const Document changed = window->newDocument();
        changed.SetDirty(true);
        window->askSaveChanges = [&](const Document&) {
            ++asked;
            return c.answer;
        };
        window->askSavePath = [&](const Document&) { return c.pathGiven ? path : QString(); };
        // `doc` and the earlier cases' documents are clean, so only the new changed document is
        // asked about: exactly once, closing nothing. The result tells whether the end may go on.
        EXPECT_EQ(window->askAboutChangesBeforeTheEnd(), c.goesOn) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.savedAfter) << c.name;
        EXPECT_EQ(changed.Dirty(), !c.savedAfter) << c.name;
        EXPECT_TRUE(changed.IsAlive()) << c.name << ": nothing closes before the end";
        changed.SetDirty(false);
        QFile::remove(path);
    }
    asked = 0;
    doc.SetDirty(false);
    EXPECT_TRUE(window->askAboutChangesBeforeTheEnd());
    EXPECT_EQ(asked, 0) << "nothing changed, nothing asked";

    doc.SetDirty(true);
    // After closeWithoutAsking the close succeeds with `doc` still changed, asks nothing and ends
    // the instance.
    window->closeWithoutAsking();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(app.IsAlive());
}

} // namespace

#include "automation/draw/window/SampleDocument.h"

namespace {

TEST_F(Workspace, TheWholeSampleDocumentCopiedAndPastedComesBackTheSame) {
    // The whole sample page goes through SelectionMimeData and PasteMimeData into another
    // document. The copies must come back in the same order, with the same type and name, bounds
    // within 0.01 and the same fill type.
    Document sample = MakeSampleDocument(app);
    sample.SetUnit(3);
    sample.ActivePage().Shapes().All().CreateSelection();
    std::unique_ptr<QMimeData> data(SelectionMimeData(sample));
    Document other = app.CreateDocument();
    other.SetUnit(3);
    // The target page differs from the sample's, yet the pasted shapes must keep the positions
    // they had.
    other.ActivePage().SetSize(210, 297);
    const ShapeRange pasted = PasteMimeData(other, data.get());
    const Shapes original = sample.ActivePage().Shapes();
    const Shapes came = other.ActivePage().Shapes();
    ASSERT_EQ(pasted.Count(), original.Count());
    ASSERT_EQ(came.Count(), original.Count());
    for (int i = 1; i <= original.Count(); ++i) {
        const Shape a = original.Item(i), b = came.Item(i);
        SCOPED_TRACE(a.Name().toStdString());
        EXPECT_EQ(a.Type(), b.Type());
        EXPECT_EQ(a.Name(), b.Name());
        EXPECT_NEAR(a.LeftX(), b.LeftX(), 0.01);
        EXPECT_NEAR(a.TopY(), b.TopY(), 0.01);
        EXPECT_NEAR(a.SizeWidth(), b.SizeWidth(), 0.01);
        EXPECT_NEAR(a.SizeHeight(), b.SizeHeight(), 0.01);
        EXPECT_EQ(a.Fill().Type(), b.Fill().Type());
    }
}

} // namespace
