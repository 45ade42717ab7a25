// A command that waits in a loop of its own — a dialog, a message box, a click or a box in
// the document, the image editor coming up — while the user closes its window, by hot key 1
// or by the window's close box, or leaves the program. Every command is started as the
// user starts it (a click or a hot key through the program's own registrations) and waits
// in its real loop: the program's message boxes, the dialogs' own exec, the document
// window's wait for the mouse. When the wait has ended the command has returned, its window
// is gone, nothing waits any more, and the window's door opens a new one that works.
// Beside them: a pick whose document the user closes, and the host's own dialogs asked for
// during a tool's pick, which the tool's close must leave alone.
#include "ProgramFixture.h"
#include "colour/CDRLuckyWheel.h"
#include "colour/ColorReplacer.h"
#include "common/B_ADODB.h"
#include "common/FlexGrid.h"
#include "host/BuiltInDrawHost.h"
#include "images/CDRKonckOut.h"
#include "images/PhotoShopWork.h"
#include "shapes/ActionPrameters.h"
#include "shapes/EasyAlign.h"
#include "shapes/EasyGroup.h"
#include "shapes/EasySort.h"
#include "shapes/SelectSame.h"
#include "tables/TableDeal.h"
#include "text/BaiduAPI.h"
#include "text/TextWork.h"
#include "vardata/EasyCopy.h"
#include "vardata/ExcelConfig.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"
#include "automation/draw/window/HostMainWindow.h"
#include "automation/imaging/GimpEditor.h"
#include "automation/imaging/ImageEditor.h"
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#include "host/OfficeAttach.h"
#include "platform/Ui.h"
#include "platform/WaitingWindows.h"
#include "support/FakeHotKeys.h"
#include "support/GimpTestServer.h"
#include "support/HeldProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/NotingOfficeLauncher.h"
#include "support/OfficeBackends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QWindow>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <tuple>
#include <unistd.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

enum class Closer { HotKeyOne, CloseBox, Leave };

const char* closerName(Closer c) {
    switch (c) {
    case Closer::HotKeyOne: return "hot key 1";
    case Closer::CloseBox: return "its close box";
    case Closer::Leave: return "leaving the program";
    }
    return "";
}

QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible() && !platform::IsDisposed(w))
            return w;
    return nullptr;
}

QWidget* loadedWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && !platform::IsDisposed(w))
            return w;
    return nullptr;
}

// The shown message box saying `text`, if any.
QMessageBox* messageBox(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

// The shown window `name` as its class, for a step of the user's in it.
template <class W>
W* shownAs(const QString& name) {
    auto* w = qobject_cast<W*>(shownWindow(name));
    if (!w)
        ADD_FAILURE() << name.toStdString() << " is not shown";
    return w;
}

// A click on a control, as the user gives it: on its middle, or on the box of a check box
// or option (their middle may lie beside the box and the caption).
void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << control->metaObject()->className() << " "
                                      << control->objectName().toStdString() << " cannot be reached";
    QPoint at = control->rect().center();
    const bool check = qobject_cast<QCheckBox*>(control), option = qobject_cast<QRadioButton*>(control);
    if (check || option) {
        QStyleOptionButton box;
        box.initFrom(control);
        at = control->style()
                 ->subElementRect(check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &box, control)
                 .center();
    }
    QTest::mouseClick(control, button, {}, at);
}

// The table window on its page of colours (its menu's 美化表格).
TableDeal* beautifyPage() {
    auto* w = shownAs<TableDeal>(u"TableDeal"_s);
    if (w)
        QTest::mouseClick(w->MenuBar, Qt::LeftButton, {}, w->MenuBar->actionGeometry(w->ShowBeautifyTable).center());
    return w;
}

// The text window's regular expressions with the font and colour as their action.
TextWork* fontAction() {
    auto* w = shownAs<TextWork>(u"TextWork"_s);
    if (w) {
        click(w->OptionRegExp);
        click(w->OptionMethod[4]);
    }
    return w;
}

// The chart window's reordering by clicks on its pies: two sectors, the wheel drawn, then
// the reorder, which waits for the clicks.
void startChartReorder() {
    auto* w = shownAs<CDRLuckyWheel>(u"CDRLuckyWheel"_s);
    if (!w)
        return;
    click(w->AddSector);
    click(w->AddSector);
    click(w->CreateWheel);
    click(w->StartWheelSort);
}

quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The program's own GIMP connection (UseGimpEditor) for one test, on ports where nothing
// answers until the test says so. The "gimp" the program starts finds no display, so it
// cannot come up; whatever it left is ended, with its process group, when the test ends.
class ProgramGimpOnFreePorts {
public:
    ProgramGimpOnFreePorts() : m_saved(imaging::EditorConnector()), m_savedPort(imaging::GimpScriptFuPort) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "GIMP2_DIRECTORY"})
            m_env.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        // Never the user's own profile, should one come up after all.
        qputenv("GIMP2_DIRECTORY", QFile::encodeName(m_profile.path()));
        imaging::UseGimpEditor();
        const std::function<void()> start = imaging::EditorConnector().Start;
        imaging::EditorConnector().Start = [this, start] {
            ++starts;
            start();
        };
    }
    ~ProgramGimpOnFreePorts() {
        imaging::EditorConnector() = m_saved;
        imaging::GimpScriptFuPort = m_savedPort;
        for (const auto& [name, set, value] : m_env)
            set ? qputenv(name, value) : qunsetenv(name);
        endStartedGimps();
    }
    ProgramGimpOnFreePorts(const ProgramGimpOnFreePorts&) = delete;
    ProgramGimpOnFreePorts& operator=(const ProgramGimpOnFreePorts&) = delete;

    // A new port where nothing answers, the program's from now on.
    quint16 newPort() {
        const quint16 port = freePort();
        m_ports << port;
        imaging::GimpScriptFuPort = port;
        return port;
    }
    // How often the program started the editor.
    int starts = 0;

private:
    // The program starts GIMP detached, in a session of its own: its processes are found
    // by the Script-Fu port on their command line.
    void endStartedGimps() const {
        for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isPid = false;
            const pid_t pid = pid_t(entry.toInt(&isPid));
            if (!isPid)
                continue;
            QFile cmdline(u"/proc/%1/cmdline"_s.arg(entry));
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray command = cmdline.readAll().replace('\0', ' ');
            if (!command.contains("plug-in-script-fu-server"))
                continue;
            for (const quint16 port : m_ports) {
                if (!command.contains(" " + QByteArray::number(port) + " "))
                    continue;
                // Held, then its command line read again: the held process is the one found
                // (a number alone names whoever holds it when it is signalled).
                const test::HeldProcess found = test::HeldProcess::IfStill(pid, [&](pid_t held) {
                    QFile again(u"/proc/%1/cmdline"_s.arg(held));
                    return again.open(QIODevice::ReadOnly) && again.readAll().replace('\0', ' ') == command;
                });
                found.SignalGroup(SIGKILL);
                found.Signal(SIGKILL);
            }
        }
    }

    imaging::Connector m_saved;
    quint16 m_savedPort;
    std::vector<std::tuple<const char*, bool, QByteArray>> m_env;
    QTemporaryDir m_profile;
    QList<quint16> m_ports;
};

// A window's command that asks for a pick in the document.
struct PickCommand {
    QString form;
    std::function<void()> door;
    std::function<void()> start;
};

class WaitingWindows : public test::ProgramFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        office.Install(test::OfficeBackend::Memory);
        // Something to pick, group and centre.
        rect(u"a"_s, 10, 10, 30, 30);
        rect(u"b"_s, 40, 10, 60, 30);
        auto backend = std::make_unique<test::FakeHotKeys>();
        keys = backend.get();
        platform::SetHotKeyBackend(std::move(backend));
        ui->autoOk = true;
        startProgram();
        takeNotices();
        // The host's own window, whose document view waits for the user's clicks.
        host = std::make_unique<draw::HostMainWindow>(app);
        host->show();
        settle();
        view = host->findChild<draw::DocumentView*>();
        ASSERT_NE(view, nullptr);
        // The real message boxes and dialogs from here on.
        scripted = platform::SetUi(std::make_unique<platform::QtUi>());
    }
    void TearDown() override {
        endEveryWait();
        for (const auto& step : steps)
            step->stop();
        draw::SetColorDialog({});
        platform::SetUi(std::move(scripted));
        if (!left)
            stopProgram();
        else
            main.reset();
        settle();
        UnRegisterHotKeys(nullptr);
        platform::SetHotKeyBackend(nullptr);
        host.reset();
        settle();
        takeNotices();
        steps.clear();
        office.Remove();
        DrawDocumentFixture::TearDown();
    }

    // Whatever still waits is ended as the user would end it: a dialog cancelled, a click
    // in the document given up by Escape.
    void endEveryWait() {
        for (int i = 0; i < 20; ++i) {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->done(QDialog::Rejected);
                else
                    modal->close();
            } else if (view && view->isWaitingForUser()) {
                QTest::keyClick(view, Qt::Key_Escape);
            } else {
                return;
            }
        }
    }

    // Closes `form` as `closer` does, from inside the wait. A window that hid itself for a
    // pick in the document is brought back first by `door`, as the user must to reach its
    // close box.
    void close(const QString& form, Closer closer, const std::function<void()>& door) {
        switch (closer) {
        case Closer::HotKeyOne: keys->press(1); break;
        case Closer::CloseBox: {
            QWidget* w = loadedWindow(form);
            ASSERT_NE(w, nullptr);
            if (!w->isVisible())
                door();
            ASSERT_TRUE(w->isVisible()) << "its door did not bring " << form.toStdString() << " back";
            ASSERT_NE(w->windowHandle(), nullptr);
            w->windowHandle()->close();
            break;
        }
        case Closer::Leave:
            left = true;
            main->AllowUnload = true;
            main->ExitQuorvillaManagementSystem();
            break;
        }
    }

    // Runs `start`, which returns once its command has ended. A wait that outlives what
    // should have ended it is ended by force after 15 s: the answer is then true, and the
    // test fails. Steps of this command the user never got to are stopped afterwards, so
    // that they do not act in the next one.
    bool endedByForce(const std::function<void()>& start) {
        bool forced = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            forced = true;
            endEveryWait();
        });
        guard.start(15000);
        start();
        guard.stop();
        for (const auto& step : steps)
            step->stop();
        return forced;
    }

    // Runs `start` as endedByForce does, with `poll` running meanwhile; `poll` sets
    // `closed` and starts `sinceClose` when it closes the window (or document) during the
    // wait. The wait must then have ended by itself, at once, else the test fails with
    // `late`.
    void runGuarded(QTimer& poll, const std::function<void()>& start, const bool& closed,
                    const QElapsedTimer& sinceClose, const char* late) {
        poll.start();
        const bool forced = endedByForce(start);
        poll.stop();
        const qint64 closedToEndMs = sinceClose.isValid() ? sinceClose.elapsed() : -1;
        EXPECT_TRUE(closed) << "the command never waited";
        EXPECT_FALSE(forced) << late;
        // Not at the wait's own time-out (10 s for most picks in the document).
        if (closed) {
            EXPECT_LT(closedToEndMs, 5000) << late;
        }
    }

    // Starts the command by `start`, which returns once the command has ended; once
    // `waiting` holds, `form` is closed by `closer` from inside the wait. Then the wait
    // must have ended by itself, and the window be gone once the command returned.
    void closeDuringWait(const QString& form, Closer closer, const std::function<void()>& door,
                         const std::function<void()>& start, const std::function<bool()>& waiting) {
        SCOPED_TRACE(form.toStdString() + " closed by " + closerName(closer));
        door();
        settle();
        QPointer<QWidget> window = shownWindow(form);
        ASSERT_TRUE(window) << "its door did not open " << form.toStdString();
        bool closed = false, before = false;
        QElapsedTimer sinceClose;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (closed || !waiting())
                return;
            if (beforeClose && !before) {
                // From the event loop, as the window system delivers a key: not from
                // inside this poll, which does not run again until it returns.
                before = true;
                QTimer::singleShot(0, beforeClose);
                return;
            }
            closed = true;
            sinceClose.start();
            close(form, closer, door);
            if (afterClose)
                afterClose();
        });
        runGuarded(poll, start, closed, sinceClose, "the wait went on after its window was closed");
        settle();
        EXPECT_FALSE(window) << form.toStdString() << " is still there after the command ended";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is left open";
        EXPECT_FALSE(view->isWaitingForUser()) << "the document still waits for a click";
        if (closer == Closer::Leave)
            return;
        EXPECT_EQ(LoadedForm(form), nullptr);
        // The program answers: the door makes a new window, which hot key 1 closes again.
        door();
        settle();
        QPointer<QWidget> again = shownWindow(form);
        EXPECT_TRUE(again) << "its door no longer opens " << form.toStdString();
        keys->press(1);
        settle();
        EXPECT_FALSE(again);
        takeNotices();
    }

    // The hot key's door, pressed as the window system delivers it (from the event loop).
    std::function<void()> hotKey(int id) {
        return [this, id] { keys->press(id); };
    }
    // The icon's door: a click on the main window's icon.
    std::function<void()> icon(int index) {
        return [this, index] { QTest::mouseClick(main->findChild<QWidget*>(u"QVIcon%1"_s.arg(index)), Qt::LeftButton); };
    }
    // `act` once, from the event loop, as soon as `ready` holds: the user's next step
    // inside a wait of the command (a dialog's OK, a drag in the document).
    void whenReady(std::function<bool()> ready, std::function<void()> act) {
        auto& step = steps.emplace_back(std::make_unique<QTimer>());
        QTimer* timer = step.get();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), act = std::move(act)] {
            if (!ready())
                return;
            timer->stop();
            act();
        });
        timer->start();
    }
    // A drag of the mouse over an empty part of the page in the document window.
    void dragOverNothing() {
        const QPoint from = view->pageToWidget().map(QPointF(150, 150)).toPoint();
        const QPoint to = view->pageToWidget().map(QPointF(180, 120)).toPoint();
        ASSERT_TRUE(view->rect().contains(from) && view->rect().contains(to)) << "the empty part is not in view";
        ASSERT_TRUE(view->shapeAt(QPointF(165, 135)).IsNull());
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    std::function<bool()> pickWaits() {
        return [this] { return view->isWaitingForUser(); };
    }
    static std::function<bool()> dialogShown(const char* className) {
        return [className] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->inherits(className);
        };
    }
    static std::function<bool()> boxShown(const QString& text) {
        return [text] { return messageBox(text) != nullptr; };
    }

    // The OCR service on loopback: a token, then two lines with their places.
    void serveOcr() {
        if (!ocr) {
            ocr = std::make_unique<test::LoopbackHttpServer>();
            ASSERT_TRUE(ocr->isListening());
            execSql(u"insert into OCR (BaiduApiKey, SecretKey) values (?, ?)"_s, {u"key"_s, u"secret"_s});
            ASSERT_TRUE(SetConfigValue(u"BaiduOcrHost"_s, ocr->baseUrl()));
            ocr->setHandler([](const test::HttpExchange& ex) {
                return ex.path == "/oauth/2.0/token"
                           ? test::HttpAnswer::Json(R"({"expires_in":2592000,"access_token":"24.tok.1"})")
                           : test::HttpAnswer::Json(
                                 R"({"words_result_num":2,"words_result":[)"
                                 R"({"words":"第一行","location":{"top":1,"left":2,"width":30,"height":4}},)"
                                 R"({"words":"second","location":{"top":9,"left":2,"width":30,"height":4}}]})");
            });
        }
    }
    // The row of 替换对象 in select-same's list of batch operations.
    static int replacementRow() {
        auto* w = qobject_cast<SelectSame*>(shownWindow(u"SelectSame"_s));
        if (!w)
            return -1;
        int row = 1;
        while (row < w->Grid2->Rows() && w->Grid2->CellText(row, 1) != u"替换对象")
            ++row;
        return row;
    }
    // 替换对象 on select-same's batch page, as the user starts it: its row chosen, 执行,
    // the settings dialog left by OK; the command then waits for the replacements' box.
    void startReplacement() {
        auto* w = shownAs<SelectSame>(u"SelectSame"_s);
        if (!w)
            return;
        FlexGrid* list = w->Grid2;
        const int row = replacementRow();
        ASSERT_LT(row, list->Rows());
        whenReady(dialogShown("qv::ActionPrameters"), [] {
            if (auto* settings = qobject_cast<ActionPrameters*>(QApplication::activeModalWidget()))
                click(settings->CommandFinish);
        });
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
        click(w->CommandDoAction);
    }

    // Every command that waits for a pick in the document, as its window starts it: the
    // window, its door, and the clicks that start the pick.
    std::vector<PickCommand> pickCommands() {
        return {
            {u"EasyGroup"_s, hotKey(24), [] {
                 if (auto* w = shownAs<EasyGroup>(u"EasyGroup"_s))
                     click(w->GroupByDrawRectCMD);
             }},
            // 选中对象在点击对象内居中
            {u"EasyAlign"_s, hotKey(16), [] {
                 if (auto* w = shownAs<EasyAlign>(u"EasyAlign"_s))
                     click(w->CMDAlign[2]);
             }},
            {u"ColorReplacer"_s, hotKey(11), [] {
                 if (auto* w = shownAs<ColorReplacer>(u"ColorReplacer"_s))
                     click(w->fEyedropper);
             }},
            // The table window's colour swatches and colour lists: a left press picks from
            // the document, the window hidden meanwhile.
            {u"TableDeal"_s, hotKey(18), [] {
                 if (auto* w = beautifyPage())
                     click(w->Picture3);
             }},
            // The text colour's swatch, shown once 文字颜色 is ticked.
            {u"TableDeal"_s, icon(7), [] {
                 if (auto* w = beautifyPage()) {
                     click(w->CheckFontColor);
                     click(w->Picture2);
                 }
             }},
            {u"TableDeal"_s, hotKey(18), [] {
                 auto* w = beautifyPage();
                 if (!w)
                     return;
                 FlexGrid* list = w->GridBody;
                 ASSERT_TRUE(list->isVisible());
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                   QPoint(list->CellLeft(1) + 3, list->CellTop(1) + 3));
             }},
            // The text window's colour, with the drawing as the source.
            {u"TextWork"_s, hotKey(8), [] {
                 if (auto* w = fontAction())
                     click(w->CommandPickColor);
             }},
            // The cut-out window's white point, picked on the mask it took from the selection.
            {u"CDRKonckOut"_s, icon(13), [this] {
                 auto* w = shownAs<CDRKonckOut>(u"CDRKonckOut"_s);
                 if (!w)
                     return;
                 QImage picture(100, 100, QImage::Format_ARGB32);
                 picture.fill(qRgb(220, 30, 40));
                 layer.CreateBitmap(picture, 70, 30, 90, 10).CreateSelection();
                 click(w->GetOriBmp);
                 picture.fill(Qt::white);
                 layer.CreateBitmap(picture, 80, 30, 100, 10).CreateSelection();
                 click(w->CreateMask);
                 click(w->CorAssign[0]);
             }},
            // The chart window's reordering by clicks on its pies.
            {u"CDRLuckyWheel"_s, icon(6), startChartReorder},
            // The super sort's key area.
            {u"EasySort"_s, hotKey(19), [] {
                 if (auto* w = shownAs<EasySort>(u"EasySort"_s))
                     click(w->CommandGetRefShape);
             }},
            // The OCR window places the lines it read, with their positions, in a box drawn
            // in the document.
            {u"BaiduAPI"_s, hotKey(10), [this] {
                 auto* w = shownAs<BaiduAPI>(u"BaiduAPI"_s);
                 if (!w)
                     return;
                 serveOcr();
                 QImage picture(64, 48, QImage::Format_RGB32);
                 picture.fill(Qt::white);
                 QGuiApplication::clipboard()->setImage(picture);
                 click(w->CheckPosition);
                 click(w->CommandOCR[1]);
                 click(w->OCRPosToCDR);
             }},
        };
    }

    // The × on the tab of `document` in the host's window.
    QWidget* tabCloseButton(const draw::Document& document) {
        auto* tabs = host->findChild<QTabWidget*>(u"DocumentTabs"_s);
        const int index = tabs ? tabs->indexOf(host->windowOf(document)) : -1;
        if (index < 0)
            return nullptr;
        QTabBar* bar = tabs->tabBar();
        QWidget* button = bar->tabButton(index, QTabBar::RightSide);
        return button ? button : bar->tabButton(index, QTabBar::LeftSide);
    }
    // 文件 ▸ `item` in the host's window, clicked as the user does.
    void hostFileMenu(const QString& item) {
        QMenuBar* bar = host->menuBar();
        QMenu* file = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == u"文件"_s)
                file = a->menu();
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(file->isVisible());
        QAction* chosen = nullptr;
        for (QAction* a : file->actions())
            if (a->text() == item)
                chosen = a;
        ASSERT_NE(chosen, nullptr) << item.toStdString();
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(chosen).center());
    }
    // The host's question before a changed document closes, answered by `button`.
    static void answerSaveQuestion(const QString& button) {
        QMessageBox* box = messageBox(kSaveQuestion);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                return click(b);
        ADD_FAILURE() << "the question has no button " << button.toStdString();
    }
    static inline const QString kSaveQuestion = u"保存对文档的更改吗？"_s;

    // Done once from inside the wait before the close (a second hot key), and right after it.
    std::function<void()> beforeClose, afterClose;
    std::vector<std::unique_ptr<QTimer>> steps;

    test::FakeHotKeys* keys = nullptr;
    std::unique_ptr<draw::HostMainWindow> host;
    QPointer<draw::DocumentView> view;
    std::unique_ptr<platform::Ui> scripted;
    test::InstalledOfficeBackend office;
    std::unique_ptr<test::LoopbackHttpServer> ocr;
    bool left = false;
};

// The variable-data window's data-source dialog (数据源---> ▸ 关联Excel数据), which its own
// exec waits on; the close box of a window under a modal dialog cannot be reached.
TEST_F(WaitingWindows, TheDataSourceDialogEndsWhenTheVariableDataWindowCloses) {
    for (Closer closer : {Closer::HotKeyOne, Closer::Leave}) {
        closeDuringWait(
            u"EasyCopy"_s, closer, hotKey(21),
            [] {
                auto* w = qobject_cast<vardata::EasyCopy*>(shownWindow(u"EasyCopy"_s));
                ASSERT_NE(w, nullptr);
                QMenu* menu = w->CommandExcelData;
                QTest::mouseClick(w->MenuBar, Qt::LeftButton, {},
                                  w->MenuBar->actionGeometry(menu->menuAction()).center());
                ASSERT_TRUE(menu->isVisible());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->CommandLoadExcelData).center());
            },
            dialogShown("qv::vardata::ExcelConfig"));
    }
}

// The text window's message box, shown by the program's own message box call.
TEST_F(WaitingWindows, TheTextWindowsMessageBoxEndsWhenTheWindowCloses) {
    const QString text = u"请先设置正则表达式！"_s;
    closeDuringWait(
        u"TextWork"_s, Closer::HotKeyOne, hotKey(8),
        [] {
            auto* w = qobject_cast<TextWork*>(shownWindow(u"TextWork"_s));
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w->OptionRegExp, Qt::LeftButton);
            QTest::mouseClick(w->CommandDoRegExp, Qt::LeftButton);
        },
        boxShown(text));
}

#ifdef QV_HAVE_LIBREOFFICE
namespace {

// The tools' office suite for one test, with an office that never comes (its launcher
// starts nothing), waited for as the program waits: each start lasts its whole bound.
class OfficeThatNeverComes {
public:
    explicit OfficeThatNeverComes(int timeoutMs) {
        office::LibreOfficeOptions options;
        options.pipeName = u"qv_test_never_%1"_s.arg(QCoreApplication::applicationPid());
        options.sofficePath = m_launcher.Path();
        options.startTimeoutMs = timeoutMs;
        options.wait = WaitForOffice;
        m_previous = office::SetSuite(std::make_unique<office::LibreOfficeSuite>(options));
    }
    ~OfficeThatNeverComes() { office::SetSuite(std::move(m_previous)); }
    OfficeThatNeverComes(const OfficeThatNeverComes&) = delete;
    OfficeThatNeverComes& operator=(const OfficeThatNeverComes&) = delete;

    int Starts(int expected) const { return m_launcher.Starts(expected); }
    // Whether a command waits for it now: the busy pointer is up.
    static bool Awaited() {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

private:
    test::NotingOfficeLauncher m_launcher;
    std::unique_ptr<office::OfficeSuite> m_previous;
};

} // namespace

// A Word job of the text window (Word as its source, 繁转简) waits for the office the
// program starts, the program answering meanwhile under the busy pointer: closing the window
// (hot key 1, its close box) or leaving the program ends the command there, without a word
// and with the busy pointer gone. Each new job meets the same start, which goes on: one
// office is launched for all of them.
TEST_F(WaitingWindows, AWordJobOfTheTextWindowEndsWithItsWindowWhileTheOfficeStarts) {
    const OfficeThatNeverComes slow(60000);
    for (Closer closer : {Closer::HotKeyOne, Closer::CloseBox, Closer::Leave}) {
        closeDuringWait(
            u"TextWork"_s, closer, hotKey(8),
            [] {
                auto* w = qobject_cast<TextWork*>(shownWindow(u"TextWork"_s));
                ASSERT_NE(w, nullptr);
                click(w->OptionTextSource[TextWork::SrcWord]);
                click(w->findChild<QPushButton*>(u"Basic_繁体转简体"_s));
            },
            &OfficeThatNeverComes::Awaited);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer stayed after the wait";
    }
    EXPECT_EQ(slow.Starts(1), 1);
}

// 关联Excel数据 with no office running: the data-source dialog takes the user's OK while the
// office starts, and that answer stands: when the start has ended (here in its own failure,
// told in its own words) the dialog does not come back.
TEST_F(WaitingWindows, TheDataSourceDialogAnsweredWhileTheOfficeStartsStaysAnswered) {
    const OfficeThatNeverComes slow(2000);
    keys->press(21);
    settle();
    auto* w = shownAs<vardata::EasyCopy>(u"EasyCopy"_s);
    ASSERT_NE(w, nullptr);
    whenReady(&OfficeThatNeverComes::Awaited, [] {
        auto* dialog = qobject_cast<vardata::ExcelConfig*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no data-source dialog while the office starts";
        click(dialog->CommandOK);
    });
    const QString failure = u"LibreOffice 没有在 2 秒内启动完成"_s;
    whenReady(boxShown(failure), [failure] { messageBox(failure)->button(QMessageBox::Ok)->click(); });
    const bool forced = endedByForce([w] {
        QMenu* menu = w->CommandExcelData;
        QTest::mouseClick(w->MenuBar, Qt::LeftButton, {}, w->MenuBar->actionGeometry(menu->menuAction()).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->CommandLoadExcelData).center());
    });
    EXPECT_FALSE(forced) << "the dialog answered during the start came back";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(w->DataSource && w->DataSource->isVisible());
}
#endif

// Picks in the document: the window's command waits in the document window for the
// user's click or box.
TEST_F(WaitingWindows, APickInTheDocumentEndsWhenItsWindowCloses) {
    for (const PickCommand& c : pickCommands()) {
        for (Closer closer : {Closer::CloseBox, Closer::HotKeyOne}) {
            doc.ActivePage().Shapes().All().CreateSelection();
            closeDuringWait(c.form, closer, c.door, c.start, pickWaits());
        }
    }
}

// The document a pick waits in is closed by the user during the pick, by its tab's × or
// 文件 ▸ 关闭 (the question about its changes answered 不保存): the pick ends as cancelled
// at once, though the closed tab's view is only deleted once the command has returned,
// and the command goes on in its window, which still works.
TEST_F(WaitingWindows, APickEndsWhenItsDocumentIsClosed) {
    std::vector<PickCommand> commands = pickCommands();
    // Select-same's 替换对象, which asks again after each time-out.
    commands.push_back({u"SelectSame"_s, hotKey(13), [this] { startReplacement(); }});
    for (const PickCommand& c : commands) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(c.form.toStdString() + (byMenu ? ", 文件 ▸ 关闭" : ", the tab's ×"));
            if (!doc.IsAlive()) {
                // The user's next drawing: 文件 ▸ 新建, with something to pick in it.
                hostFileMenu(u"新建"_s);
                settle();
                doc = app.ActiveDocument();
                ASSERT_FALSE(doc.IsNull());
                layer = doc.ActiveLayer();
                rect(u"a"_s, 10, 10, 30, 30);
                rect(u"b"_s, 40, 10, 60, 30);
            }
            view = host->activeView();
            ASSERT_TRUE(view && view->document() == doc);
            doc.ActivePage().Shapes().All().CreateSelection();
            c.door();
            settle();
            QPointer<QWidget> window = shownWindow(c.form);
            ASSERT_TRUE(window) << "its door did not open it";
            const draw::Document closing = doc;
            QPointer<draw::DocumentView> picking = view;

            whenReady(boxShown(kSaveQuestion), [] { answerSaveQuestion(u"不保存"_s); });
            bool closed = false;
            QElapsedTimer sinceClose;
            QTimer poll;
            poll.setInterval(10);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (closed) {
                    // What the command tells once its document has gone (that it has gone)
                    // is read and acknowledged.
                    auto* told = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (told && told->text() != kSaveQuestion && !told->buttons().isEmpty())
                        click(told->defaultButton() ? told->defaultButton() : told->buttons().first());
                    return;
                }
                if (!picking || !picking->isWaitingForUser())
                    return;
                closed = true;
                sinceClose.start();
                if (byMenu)
                    hostFileMenu(u"关闭"_s);
                else
                    click(tabCloseButton(closing));
            });
            runGuarded(poll, c.start, closed, sinceClose, "the pick went on after its document was closed");
            settle();
            EXPECT_FALSE(closing.IsAlive()) << "the document was not closed";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is left open";
            EXPECT_FALSE(picking && picking->isWaitingForUser());
            // The program answers: hot key 1 closes the window, its door opens a new one.
            EXPECT_TRUE(window) << "the window went with the document";
            keys->press(1);
            settle();
            EXPECT_FALSE(window);
            c.door();
            settle();
            QPointer<QWidget> again = shownWindow(c.form);
            EXPECT_TRUE(again) << "its door no longer opens it";
            keys->press(1);
            settle();
            EXPECT_FALSE(again);
            takeNotices();
        }
    }
}

// The host's own dialogs asked for while a tool window's pick waits: the open dialog
// (文件 ▸ 打开...) and the question before a changed document's tab closes. The tool window
// is then closed, by hot key 1 or by its close box (brought back by its door first): the
// host's dialog is not the tool's, and stays until the user answers it; the answer is
// carried out. The tool's pick ends with its window.
TEST_F(WaitingWindows, ClosingAToolWindowLeavesTheHostsDialogToTheUser) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString drawing = QDir(files.path()).filePath(u"drawing.qvd"_s);
    {
        draw::Document saved = app.CreateDocument();
        saved.ActiveLayer().CreateRectangle(0, 20, 20, 0);
        saved.SaveAs(drawing);
        saved.Close();
    }
    const auto openedDrawing = [this, drawing] {
        for (const draw::Document& d : app.Documents())
            if (QFileInfo(d.FullFileName()) == QFileInfo(drawing))
                return d;
        return draw::Document();
    };
    draw::Document other;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> ask;      // the user's step in the host during the pick
        std::function<bool()> asked;    // the host's dialog is shown
        std::function<void()> answer;   // the user's answer
        std::function<bool()> answered; // and what it does
    };
    const Case cases[] = {
        {"the open dialog",
         [&] {
             if (draw::Document opened = openedDrawing(); !opened.IsNull())
                 opened.Close();
         },
         [this] { hostFileMenu(u"打开..."_s); }, dialogShown("QFileDialog"),
         [drawing] {
             // The drawing's path pasted into the file name box, then 打开.
             auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
             ASSERT_NE(dialog, nullptr);
             auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
             auto* buttons = dialog->findChild<QDialogButtonBox*>(u"buttonBox"_s);
             ASSERT_TRUE(name && buttons);
             name->setText(drawing);
             click(buttons->button(QDialogButtonBox::Open));
         },
         [&] { return !openedDrawing().IsNull(); }},
        {"the question before a changed document closes",
         [&] {
             // A second drawing with changes, beside the one the pick waits in.
             other = app.CreateDocument();
             other.ActiveLayer().CreateRectangle(0, 20, 20, 0);
             host->syncDocuments();
             doc.Activate();
             host->syncDocuments();
         },
         [&] { click(tabCloseButton(other)); }, boxShown(kSaveQuestion),
         [] { answerSaveQuestion(u"不保存"_s); }, [&] { return !other.IsAlive(); }},
    };
    const QString form = u"ColorReplacer"_s;
    for (const Case& c : cases) {
        for (Closer closer : {Closer::HotKeyOne, Closer::CloseBox}) {
            SCOPED_TRACE(std::string(c.name) + ", then " + closerName(closer));
            c.prepare();
            // The pick is made in the first drawing, brought to the front as the user
            // would by its tab.
            doc.Activate();
            host->syncDocuments();
            settle();
            keys->press(11);
            settle();
            QPointer<ColorReplacer> tool = shownAs<ColorReplacer>(form);
            ASSERT_TRUE(tool);
            bool toolClosed = false, stayed = false;
            whenReady(pickWaits(), c.ask);
            whenReady(c.asked, [&] {
                close(form, closer, hotKey(11));
                toolClosed = true;
            });
            whenReady([&] { return toolClosed; }, [&] {
                stayed = c.asked();
                if (stayed)
                    c.answer();
            });
            const bool forced = endedByForce([&] { click(tool->fEyedropper); });
            settle();
            EXPECT_FALSE(forced) << "the pick went on after its window was closed";
            EXPECT_TRUE(toolClosed) << "the host's dialog never came";
            EXPECT_TRUE(stayed) << "the host's dialog ended with the tool window";
            EXPECT_TRUE(c.answered()) << "the user's answer was not carried out";
            EXPECT_FALSE(tool) << "the tool window is still there";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is left open";
            EXPECT_FALSE(view->isWaitingForUser());
            takeNotices();
        }
    }
}

// The host's colour dialog, which a right press on a colour swatch opens while the window
// hides itself; the dialog is modal, so the window's close box cannot be reached.
TEST_F(WaitingWindows, TheColourDialogOfAWindowsCommandEndsWhenTheWindowCloses) {
    // As the program sets it up at its start.
    UsePlatformColorDialog();
    struct Case {
        QString form;
        std::function<void()> door;
        std::function<void()> start;
    };
    const Case cases[] = {
        {u"TableDeal"_s, hotKey(18), [] {
             if (auto* w = beautifyPage())
                 click(w->Picture3, Qt::RightButton);
         }},
        {u"TextWork"_s, hotKey(8), [] {
             if (auto* w = fontAction())
                 click(w->CommandPickColor, Qt::RightButton);
         }},
    };
    for (const Case& c : cases)
        closeDuringWait(c.form, Closer::HotKeyOne, c.door, c.start, dialogShown("QColorDialog"));
}

// A second hot key of the open window while its command waits: the first wait goes on
// until the window is closed, and then ends as before.
TEST_F(WaitingWindows, ASecondHotKeyDuringAWaitLeavesItToEndWithTheWindow) {
    struct Case {
        QString form;
        int hotKey;
        std::function<void()> start;
        int second;
    };
    const Case cases[] = {
        {u"EasyGroup"_s, 24, [] {
             if (auto* w = shownAs<EasyGroup>(u"EasyGroup"_s))
                 click(w->GroupByDrawRectCMD);
         },
         24},
        // The table window hid itself for the pick: its hot key brings it back.
        {u"TableDeal"_s, 18, [] {
             if (auto* w = beautifyPage())
                 click(w->Picture3);
         },
         18},
        {u"ColorReplacer"_s, 11, [] {
             if (auto* w = shownAs<ColorReplacer>(u"ColorReplacer"_s))
                 click(w->fEyedropper);
         },
         11},
    };
    for (const Case& c : cases) {
        for (Closer closer : {Closer::HotKeyOne, Closer::CloseBox}) {
            SCOPED_TRACE("then hot key " + std::to_string(c.second));
            doc.ActivePage().Shapes().All().CreateSelection();
            bool stillWaited = false;
            beforeClose = [&] {
                keys->press(c.second);
                stillWaited = view->isWaitingForUser();
            };
            closeDuringWait(c.form, closer, hotKey(c.hotKey), c.start, pickWaits());
            EXPECT_TRUE(stillWaited) << "the second hot key ended the pick";
        }
    }
    beforeClose = nullptr;
}

// Leaving the program while a window's command waits for a click: the chart window hid
// itself for it and shows itself again once the pick ends, which it must no longer do.
TEST_F(WaitingWindows, LeavingTheProgramDuringAPickEndsIt) {
    closeDuringWait(
        u"CDRLuckyWheel"_s, Closer::Leave, icon(6),
        startChartReorder, pickWaits());
    EXPECT_EQ(shownWindow(u"CDRLuckyWheel"_s), nullptr);
}

// PS操作 (hot key 5) waits for the image editor to come up, polling its port: closing the
// window gives the wait up at once, not at its time-out, and the editor that answers later
// is asked nothing for the closed window. A new window's command then reaches the editor.
TEST_F(WaitingWindows, ThePsWindowGivesUpWaitingForTheImageEditorWhenItCloses) {
    ProgramGimpOnFreePorts gimp;
    const int startsAtFirst = gimp.starts;
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    layer.CreateBitmap(red, 70, 14, 74, 10);
    for (Closer closer : {Closer::HotKeyOne, Closer::CloseBox}) {
        doc.ActivePage().Shapes().All().CreateSelection();
        const quint16 port = gimp.newPort();
        // The editor answers a little after the close.
        QTcpServer editor;
        afterClose = [&] {
            QTimer::singleShot(300, &editor, [&editor, port] { editor.listen(QHostAddress::LocalHost, port); });
        };
        const int starts = gimp.starts;
        closeDuringWait(u"PhotoShopWork"_s, closer, icon(22), hotKey(5), [&] { return gimp.starts > starts; });
        afterClose = nullptr;
        QTest::qWait(1000);
        EXPECT_TRUE(editor.isListening());
        EXPECT_FALSE(editor.hasPendingConnections()) << "the closed window's command still asked for the editor";
    }
    EXPECT_EQ(gimp.starts, startsAtFirst + 2);

    // The editor up: a new window's command sends the selection to it.
    if (!test::GimpTestServer::Available()) {
        std::cout << "[  NOTE    ] gimp-console is not installed: the command against a running editor is left out\n";
        return;
    }
    test::GimpTestServer running;
    ASSERT_TRUE(running.Ready()) << running.Log().toStdString();
    imaging::GimpScriptFuPort = running.Port();
    doc.ActivePage().Shapes().All().CreateSelection();
    keys->press(5);
    settle();
    auto* w = shownAs<PhotoShopWork>(u"PhotoShopWork"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->FileState->text().endsWith(u"状态：PS编辑中"_s)) << w->FileState->text().toStdString();
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(gimp.starts, startsAtFirst + 2) << "a running editor is not started again";
    QPointer<QWidget> sent = w;
    keys->press(1);
    settle();
    EXPECT_FALSE(sent);
}

// Hot key 5 again while PS操作 waits for the editor: the window's command starts over inside
// the first wait; closing the window ends both waits at once.
TEST_F(WaitingWindows, HotKeyFiveTwiceWhileTheEditorComesUpEndsWithTheWindow) {
    ProgramGimpOnFreePorts gimp;
    for (Closer closer : {Closer::HotKeyOne, Closer::CloseBox}) {
        doc.ActivePage().Shapes().All().CreateSelection();
        gimp.newPort();
        const int starts = gimp.starts;
        bool again = false;
        beforeClose = [&] {
            again = true;
            keys->press(5);
        };
        // The window is closed once the second start waits too.
        closeDuringWait(u"PhotoShopWork"_s, closer, icon(22), hotKey(5),
                        [&] { return gimp.starts > starts + (again ? 1 : 0); });
        beforeClose = nullptr;
        EXPECT_EQ(gimp.starts, starts + 2) << "the second hot key did not start the command again";
    }
}

// Select-same's waits: the settings of 替换对象, the pick of the replacements (with its
// attribute page, hot key 12, or its batch page again, hot key 13, asked for meanwhile),
// and its message after a box drawn over nothing, a box whose parent is the window.
TEST_F(WaitingWindows, SelectSamesWaitsEndWhenItCloses) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> waiting;
        int second; // a hot key pressed during the wait, 0 for none
        bool modal; // under a modal dialog the window's close box cannot be reached
    };
    const Case cases[] = {
        {"the settings", [] {
             auto* w = shownAs<SelectSame>(u"SelectSame"_s);
             if (!w)
                 return;
             FlexGrid* list = w->Grid2;
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(replacementRow(), 1)).center());
             click(w->CommandDoAction);
         },
         dialogShown("qv::ActionPrameters"), 0, true},
        {"the pick", [this] { startReplacement(); }, pickWaits(), 0, false},
        {"the pick, then hot key 12", [this] { startReplacement(); }, pickWaits(), 12, false},
        {"the pick, then hot key 13", [this] { startReplacement(); }, pickWaits(), 13, false},
        {"the message", [this] {
             whenReady(pickWaits(), [this] { dragOverNothing(); });
             startReplacement();
         },
         boxShown(u"没有框选任何对象!"_s), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Closer closer : {Closer::HotKeyOne, Closer::CloseBox}) {
            if (c.modal && closer == Closer::CloseBox)
                continue;
            doc.ActivePage().Shapes().All().CreateSelection();
            beforeClose = nullptr;
            if (c.second)
                beforeClose = [this, &c] { keys->press(c.second); };
            closeDuringWait(u"SelectSame"_s, closer, hotKey(13), c.start, c.waiting);
        }
    }
    beforeClose = nullptr;
}

} // namespace
