// A command that waits in a loop of its own — a dialog, a message box, a click or a box in
// the document, the image editor coming up — while the user closes its window, by hot key 1
// or by the window's close box, or leaves the program. Every command is started as the
// user starts it (a click or a hot key through the program's own registrations) and waits
// in its real loop: the program's message boxes, the dialogs' own exec, the document
// window's wait for the mouse. When the wait has ended the command has returned, its window
// is gone, nothing waits any more, and the window's door opens a new one that works.
#include "ProgramFixture.h"
#include "colour/ColorReplacer.h"
#include "shapes/EasyAlign.h"
#include "shapes/EasyGroup.h"
#include "text/TextWork.h"
#include "vardata/EasyCopy.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/HostMainWindow.h"
#include "automation/imaging/GimpEditor.h"
#include "automation/imaging/ImageEditor.h"
#include "platform/Ui.h"
#include "platform/WaitingWindows.h"
#include "support/FakeHotKeys.h"
#include "support/OfficeBackends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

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
        bool closed = false, forced = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (closed || !waiting())
                return;
            closed = true;
            close(form, closer, door);
        });
        // A wait that outlives its window's close is ended by force, and the test fails.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            forced = true;
            endEveryWait();
        });
        poll.start();
        guard.start(15000);
        start();
        poll.stop();
        const bool guardRan = !guard.isActive();
        guard.stop();
        EXPECT_TRUE(closed) << "the command never waited";
        EXPECT_FALSE(forced || guardRan) << "the wait went on after its window was closed";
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

    test::FakeHotKeys* keys = nullptr;
    std::unique_ptr<draw::HostMainWindow> host;
    QPointer<draw::DocumentView> view;
    std::unique_ptr<platform::Ui> scripted;
    test::InstalledOfficeBackend office;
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
    for (Closer closer : {Closer::HotKeyOne}) {
        closeDuringWait(
            u"TextWork"_s, closer, hotKey(8),
            [] {
                auto* w = qobject_cast<TextWork*>(shownWindow(u"TextWork"_s));
                ASSERT_NE(w, nullptr);
                QTest::mouseClick(w->OptionRegExp, Qt::LeftButton);
                QTest::mouseClick(w->CommandDoRegExp, Qt::LeftButton);
            },
            boxShown(text));
    }
}

// Picks in the document: the window's command waits in the document window for the
// user's click or box.
TEST_F(WaitingWindows, APickInTheDocumentEndsWhenItsWindowCloses) {
    struct Case {
        QString form;
        int hotKey;
        std::function<void()> start;
    };
    const Case cases[] = {
        {u"EasyGroup"_s, 24, [] {
             auto* w = qobject_cast<EasyGroup*>(shownWindow(u"EasyGroup"_s));
             ASSERT_NE(w, nullptr);
             QTest::mouseClick(w->GroupByDrawRectCMD, Qt::LeftButton);
         }},
        // 选中对象在点击对象内居中
        {u"EasyAlign"_s, 16, [] {
             auto* w = qobject_cast<EasyAlign*>(shownWindow(u"EasyAlign"_s));
             ASSERT_NE(w, nullptr);
             QTest::mouseClick(w->CMDAlign[2], Qt::LeftButton);
         }},
        {u"ColorReplacer"_s, 11, [] {
             auto* w = qobject_cast<ColorReplacer*>(shownWindow(u"ColorReplacer"_s));
             ASSERT_NE(w, nullptr);
             QTest::mouseClick(w->fEyedropper, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        for (Closer closer : {Closer::CloseBox, Closer::HotKeyOne}) {
            doc.ActivePage().Shapes().All().CreateSelection();
            closeDuringWait(c.form, closer, hotKey(c.hotKey), c.start, pickWaits());
        }
    }
}

} // namespace
