#pragma once
// The program's binary on the desktop of ProgramOnDesktop, for a user who has used
// LibreOffice but does not run it now: the office's profile is set up, without its first
// greeting, in the program's own home, so that the office the program starts there is the
// user's. The main job's first step as the user takes it: icon 1 opens the variable-data
// window, its 数据源---> ▸ 关联Excel数据 the data-source dialog, and 刷新 there makes the
// program attach the office (starting it) and show its start centre; a Word job of the text
// window (icon 5) attaches it for a job. The offices the program started end with the test.
#include "LeavingProgram.h"
#include "OfficeOnDesktop.h"

#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include <QFileInfo>
#include <memory>
#include <unistd.h>
#include <vector>

namespace qv::e2e {

inline const QString kVariableData = QStringLiteral("可变数据排版");
inline const QString kDataSource = QStringLiteral("Excel/Wps文件选择");

class ProgramWithOffice : public LeavingProgram {
protected:
    void SetUp() override {
        LeavingProgram::SetUp();
        if (HasFatalFailure())
            return;
        // UsersOffice keeps its home in <folder>/home: the program's own.
        users = std::make_unique<UsersOffice>(QFileInfo(copy.Home()).path());
        ASSERT_EQ(users->Prepare().toStdString(), "");
        pipe = office::OfficePipeFor(copy.Home() + QStringLiteral("/.config/libreoffice"));
        ASSERT_TRUE(OfficesOnPipe(pipe).isEmpty());
    }
    void TearDown() override {
        LeavingProgram::TearDown();
        EndOfficesOnPipe(pipe);
        test::RemoveDeadSocketFiles(officeSockets);
        // An office dead with its X server is not there to be asked: its pipe and its
        // profile's single instance are found by their names.
        test::RemoveDeadSocketFiles(test::OfficeSocketFiles(pipe, {}));
        users.reset();
    }

    // Notes the socket files the program's office listens on now, to be removed after the
    // test once nobody listens on them: an office that ends on its own without closing its
    // pipes (it dies with the X server) leaves them, and is not there any more to be asked.
    void noteOfficeSockets() { officeSockets += test::ListenedSocketFiles(test::WithTheirGroups(OfficesOnPipe(pipe))); }

    // Whether an office listens on the program's pipe: it has come up and takes connections.
    bool officeListens() { return listenedOn(pipeFile()); }
    // The socket file of the program's pipe.
    QString pipeFile() const { return QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe); }
    // Whether something listens on the socket file `socket`.
    static bool listenedOn(const QString& socket) {
        return QFileInfo::exists(socket) && !test::NobodyListensOn(socket);
    }

    // Icon 1, then 数据源---> ▸ 关联Excel数据. The data-source dialog, 0 when it did not come.
    xcb_window_t openDataSource() {
        const xcb_window_t vardata = openByIcon(1, kVariableData);
        if (!vardata)
            return 0;
        Pause(800);
        return linkExcelData(vardata);
    }
    // 数据源---> ▸ 关联Excel数据 in the menu bar of the variable-data window `vardata`: the menu
    // bar's first menu opened by a click, the next one by the arrow key, its first entry by
    // Enter, each key pressed once the menu before it is seen. An X server busy with an
    // office's start (its drawing tests) shows a menu seconds late: keys pressed at a fixed
    // pace went nowhere, and the first menu stayed open. The data-source dialog, 0 when it
    // did not come.
    xcb_window_t linkExcelData(xcb_window_t vardata) {
        const uint32_t self = uint32_t(program.processId());
        const QRect area = x.geometry(vardata);
        x.click(area.topLeft() + QPoint(24, 10));
        std::vector<xcb_window_t> first;
        if (!WaitUntil([&] { return !(first = x.unmanaged(self)).empty(); }, 20000))
            return 0;
        Pause(300);
        x.keys({kRight});
        if (!WaitUntil(
                [&] {
                    const std::vector<xcb_window_t> shown = x.unmanaged(self);
                    return !shown.empty() && shown != first;
                },
                20000))
            return 0;
        Pause(300);
        x.keys({kEnter});
        return x.waitFor(kDataSource, 20000);
    }

    // The text window (icon 5) with Word as its source and 繁转简 run there: the program
    // attaches the office for the job (starting it, without windows). The text window, 0
    // when it did not come; `idlePointer` is the pointer's picture over 繁转简 before the
    // click.
    xcb_window_t startAWordJob() {
        const xcb_window_t text = openByIcon(5, kTextWindow);
        if (!text)
            return 0;
        const QRect area = x.geometry(text);
        x.click(area.topLeft() + kWordSource);
        Pause(300);
        x.pointTo(area.topLeft() + kBasicOperation);
        Pause(300);
        idlePointer = x.pointerPicture();
        x.click(area.topLeft() + kBasicOperation);
        return text;
    }

    // 刷新, the data-source dialog's first button, across it below its menu bar.
    void refresh(xcb_window_t dialog) {
        const QRect area = x.geometry(dialog);
        x.click(QPoint(area.center().x(), area.top() + kRefreshY));
    }
    // OK, across the data-source dialog's bottom: the dialog goes away.
    void clickOk(xcb_window_t dialog) {
        const QRect area = x.geometry(dialog);
        x.click(QPoint(area.center().x(), area.bottom() - kOkFromBottom));
    }

    // The office's windows on the screen: those the X server says a process other than the
    // program made, with LibreOffice in their caption.
    std::vector<xcb_window_t> officeWindows() {
        std::vector<xcb_window_t> found;
        for (xcb_window_t w : x.stacking())
            if (x.pid(w) != uint32_t(program.processId()) && x.name(w).contains(QStringLiteral("LibreOffice")))
                found.push_back(w);
        return found;
    }
    // Waits up to `ms` for the office to show a window; the top-most, 0 when none came.
    xcb_window_t waitForOfficeWindow(int ms) {
        xcb_window_t w = 0;
        WaitUntil(
            [&] {
                const std::vector<xcb_window_t> shown = officeWindows();
                w = shown.empty() ? 0 : shown.back();
                return w != 0;
            },
            ms);
        return w;
    }

    // Whether the office's window lies in front as the program puts it there: in the window
    // manager's top layer, with the keyboard.
    bool inFront(xcb_window_t office) { return x.hasState(office, "_NET_WM_STATE_ABOVE") && x.active() == office; }

    // Back in the program from the office it put in front, as a person turns back: once the
    // office lies in front, a moment later, `w` chosen on the task bar (the office covers
    // nearly the whole screen).
    void turnBackFrom(xcb_window_t office, xcb_window_t w) {
        WaitUntil([&] { return inFront(office); }, 10000);
        Pause(500);
        x.turnTo(w);
    }

    // The windows of process `pid` on the screen, bottom to top.
    std::vector<xcb_window_t> windowsOf(qint64 pid) {
        std::vector<xcb_window_t> found;
        for (xcb_window_t w : x.stacking())
            if (x.pid(w) == uint32_t(pid))
                found.push_back(w);
        return found;
    }
    // The program's windows on the screen.
    std::vector<xcb_window_t> programWindows() { return windowsOf(program.processId()); }

    // The program's message boxes on the screen: the icon bar's caption, over another window.
    std::vector<xcb_window_t> messageBoxes() {
        std::vector<xcb_window_t> found;
        for (xcb_window_t w : programWindows())
            if (x.name(w) == kMain && x.transientFor(w) != 0 && !x.hasState(w, "_NET_WM_STATE_HIDDEN"))
                found.push_back(w);
        return found;
    }

    // Where the buttons lie in the dialog, with the project's fonts.
    static constexpr int kRefreshY = 60, kOkFromBottom = 24;
    inline static const QString kTextWindow = QStringLiteral("文本处理");
    // Where the text window's sources Word and 文本框 and its operation 繁转简 lie, with
    // the project's fonts.
    static constexpr QPoint kWordSource{104, 80}, kTextBoxSource{23, 49}, kBasicOperation{93, 388};

    std::unique_ptr<UsersOffice> users;
    QString pipe;
    QStringList officeSockets;
    QByteArray idlePointer;
    // Whether the pointer shows `idlePointer`, and still does 1.5 s later: the program's wait
    // has ended, not only paused between two calls on the office.
    bool pointerStaysIdle() {
        if (x.pointerPicture() != idlePointer)
            return false;
        Pause(1500);
        return x.pointerPicture() == idlePointer;
    }
};

} // namespace qv::e2e
