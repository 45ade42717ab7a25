// The drawing host's window as a user meets it, on a real X server (Xvfb): an SVG comes
// in through the import menu (its file dialog answered through the Ui seam), a real click
// (XTest) selects a shape, a real arrow key moves it, Ctrl+Z and Ctrl+Y undo and redo the
// move, the page goes out as PNG with the colours where the shapes are, and a PNG file
// dropped on the window comes in as a picture.
#include "support/ScriptedUi.h"

#include "automation/draw/DrawHost.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/HostMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

using namespace Qt::StringLiterals;

namespace qv::draw {
namespace {

class XInput {
public:
    XInput() {
        int screenNo = 0;
        m_c = xcb_connect(nullptr, &screenNo);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNo; ++i) xcb_screen_next(&it);
        m_root = it.data->root;
        m_syms = xcb_key_symbols_alloc(m_c);
    }
    ~XInput() {
        xcb_key_symbols_free(m_syms);
        xcb_disconnect(m_c);
    }
    bool ok() const { return xcb_connection_has_error(m_c) == 0; }
    void click(const QPoint& global) {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(global.x()),
                            qint16(global.y()), 0);
        xcb_flush(m_c);
        QTest::qWait(100);
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }
    // Presses the keys in order and lets them go in reverse.
    void keys(std::initializer_list<xcb_keysym_t> syms) {
        std::vector<xcb_keycode_t> codes;
        for (xcb_keysym_t s : syms) {
            xcb_keycode_t* k = xcb_key_symbols_get_keycode(m_syms, s);
            codes.push_back(k ? k[0] : 0);
            std::free(k);
        }
        for (xcb_keycode_t k : codes) xcb_test_fake_input(m_c, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        for (auto k = codes.rbegin(); k != codes.rend(); ++k)
            xcb_test_fake_input(m_c, XCB_KEY_RELEASE, *k, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_syms = nullptr;
};

constexpr xcb_keysym_t Control = 0xffe3, Right = 0xff53, KeyZ = 0x007a, KeyY = 0x0079;

template <class F>
bool waitFor(F&& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(20);
    return done();
}

QAction* menuAction(QMainWindow* window, const QString& text) {
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == text) return a;
    return nullptr;
}

TEST(DrawWorkspace, ImportSelectMoveUndoRedoExportAndDrop) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
    QTemporaryDir dir;
    auto* ui = new test::ScriptedUi;
    auto previousUi = platform::SetUi(std::unique_ptr<platform::Ui>(ui));

    Application app = Application::Start(u"CorelDRAW 2021"_s);
    auto* window = new HostMainWindow(app);
    window->askExportChoice = [](bool, bool) { return ExportChoice{true, RangeCurrentPage, 254}; };
    Document doc = window->newDocument();
    doc.SetUnit(3);
    doc.ActivePage().SetSize(100, 60);
    window->resize(900, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    DocumentView* view = window->activeView();
    ASSERT_NE(view, nullptr);

    // Import through the menu.
    const QString svg = dir.filePath(u"fixture.svg"_s);
    {
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='60mm' viewBox='0 0 100 60'>"
                "<rect x='10' y='10' width='30' height='20' fill='#ff0000'/>"
                "<rect x='60' y='30' width='30' height='20' fill='#0000ff'/></svg>");
    }
    const auto stepsBefore = doc.UndoList().size();
    ui->answer(QStringList{svg});
    QAction* import = menuAction(window, u"导入..."_s);
    ASSERT_NE(import, nullptr);
    import->trigger();
    ASSERT_EQ(doc.ActivePage().Shapes().Count(), 2);
    EXPECT_EQ(doc.SelectionRange().Count(), 2) << "imported shapes are selected";
    ASSERT_EQ(doc.UndoList().size(), stepsBefore + 1) << "the import is one undo step";
    Shape red = doc.ActivePage().Shapes().Item(2);
    ASSERT_NEAR(red.LeftX(), 10, 1e-6);

    // A real click on the red rectangle selects it alone.
    XInput x;
    ASSERT_TRUE(x.ok());
    window->activateWindow();
    view->setFocus();
    QTest::qWait(200);
    const QPoint onRed = view->mapToGlobal(view->pageToWidget().map(QPointF(25, 40)).toPoint());
    x.click(onRed);
    ASSERT_TRUE(waitFor([&] { return doc.SelectionRange().Count() == 1; })) << "the click did not select";
    EXPECT_EQ(doc.SelectionRange().Item(1).StaticID(), red.StaticID());
    EXPECT_EQ(window->selectionText(), u"已选定 1 个对象：曲线"_s);

    // A real arrow key moves it a millimetre; Ctrl+Z and Ctrl+Y undo and redo the move.
    ASSERT_TRUE(waitFor([&] { return view->hasFocus(); }));
    x.keys({Right});
    ASSERT_TRUE(waitFor([&] { return std::abs(red.LeftX() - 11) < 1e-6; })) << red.LeftX();
    x.keys({Control, KeyZ});
    ASSERT_TRUE(waitFor([&] { return std::abs(red.LeftX() - 10) < 1e-6; })) << red.LeftX();
    x.keys({Control, KeyY});
    ASSERT_TRUE(waitFor([&] { return std::abs(red.LeftX() - 11) < 1e-6; })) << red.LeftX();

    // The page as PNG: ten pixels a millimetre, y from the top.
    const QString png = dir.filePath(u"page.png"_s);
    ui->answer(png);
    QAction* exportAction = menuAction(window, u"导出..."_s);
    ASSERT_NE(exportAction, nullptr);
    exportAction->trigger();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.size(), QSize(1000, 600));
    auto pixel = [&](double xMm, double yMm) { return page.pixelColor(int(xMm * 10), int((60 - yMm) * 10)); };
    EXPECT_EQ(pixel(26, 40), QColor(255, 0, 0));
    EXPECT_EQ(pixel(40.5, 40), QColor(255, 0, 0)) << "moved a millimetre right";
    EXPECT_EQ(pixel(10.5, 40), QColor(255, 255, 255)) << "where it was";
    EXPECT_EQ(pixel(75, 20), QColor(0, 0, 255));
    EXPECT_EQ(pixel(50, 55), QColor(255, 255, 255));

    // A PNG file dropped on the window comes in as a picture.
    const int before = doc.ActivePage().Shapes().Count();
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(png)});
    const QPoint middle = window->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    ASSERT_TRUE(waitFor([&] { return doc.ActivePage().Shapes().Count() == before + 1; }));
    EXPECT_EQ(doc.ActivePage().Shapes().Item(1).Type(), 5);
    EXPECT_EQ(doc.SelectionRange().Count(), 1);

    ui->expectDrained();
    window->askSaveChanges = [](const Document&) { return 1; };
    window->close();
    QTest::qWait(50);
    platform::SetUi(std::move(previousUi));
}

} // namespace
} // namespace qv::draw

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
