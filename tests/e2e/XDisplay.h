#pragma once
// The X server as the end-to-end tests read and drive it: the window manager's list of
// client windows in stacking order, their captions, states and places, real input
// through XTest, and a picture of the screen.
#include <array>
#include <QDeadlineTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace qv::e2e {

// A connection to the display of $DISPLAY and the root window of its screen (0 when the
// connection failed: see xcb_connection_has_error).
xcb_connection_t* ConnectDisplay(xcb_window_t& root);

class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const;
    // Connects anew to the display DISPLAY names now (the test's X server ended and another
    // took its place).
    void reconnect();
    xcb_atom_t atom(const char* name);
    xcb_client_message_event_t protocolMessage(xcb_window_t w, const char* protocol, uint32_t stamp);

    // Whether a window manager runs (it names its check window on the root).
    bool managed();
    // The managed client windows, bottom to top (_NET_CLIENT_LIST_STACKING); without a
    // window manager the shown top-level windows.
    std::vector<xcb_window_t> stacking();
    // The caption as the window manager reads it: the UTF-8 _NET_WM_NAME, else WM_NAME.
    QString name(xcb_window_t w);
    // The captions of the managed windows, bottom to top.
    QStringList stackingNames();
    // The top-most managed window with this caption, 0 when none.
    xcb_window_t find(const QString& caption);
    // Waits up to `ms` for a managed window with this caption.
    xcb_window_t waitFor(const QString& caption, int ms);
    // The atoms of the window's _NET_WM_STATE.
    std::vector<xcb_atom_t> states(xcb_window_t w);
    bool hasState(xcb_window_t w, const char* state);
    // The window the window manager has made active (_NET_ACTIVE_WINDOW), 0 when none.
    xcb_window_t active();
    // The client area in root coordinates.
    QRect geometry(xcb_window_t w);
    // The window with the frame the window manager put round it (_NET_FRAME_EXTENTS).
    QRect frame(xcb_window_t w);
    // The shown windows the window manager does not manage (menus, tooltips) that the
    // process `pid` made.
    std::vector<xcb_window_t> unmanaged(uint32_t pid);
    // The process that made the window, as it says in _NET_WM_PID; 0 when it does not say.
    uint32_t pid(xcb_window_t w);
    // The window's WM_CLASS as "instance/class".
    QString windowClass(xcb_window_t w);

    // The window `w` is a dialog of (WM_TRANSIENT_FOR), 0 for none.
    xcb_window_t transientFor(xcb_window_t w);

    // Moves the mouse there, without a click.
    void pointTo(const QPoint& global);
    void click(const QPoint& global);
    void doubleClick(const QPoint& global);
    // The mouse pointer's picture as the X server shows it now (its size, hot spot and
    // pixels): what the window under it asks for, a busy pointer while the program waits.
    QByteArray pointerPicture();
    // Presses the left button at `from`, moves to `to` in steps, and lets go there.
    void drag(const QPoint& from, const QPoint& to);
    // Asks the window manager to activate the window, as a task bar does on a click; nobody
    // pressed anything (the window manager's own hand-overs look so to the program).
    void activate(xcb_window_t w);
    // Turns to the window as a user does from a task bar: a click on the task bar (a strip of
    // the test's own at the screen's bottom right, over every window, shown for the click),
    // then the task bar's request to activate the window.
    void turnTo(xcb_window_t w);
    // Asks the window manager to add or remove a state of the window, as the user does
    // through the window menu (openbox's "Layer" entries) or a pager.
    void changeState(xcb_window_t w, bool add, const char* state);
    // Asks the window manager to maximise the window, or to take the maximise back, as a task
    // bar's window menu does: both directions in one request.
    void maximize(xcb_window_t w, bool on);
    // Whether the window manager says the window is maximised both ways.
    bool maximized(xcb_window_t w);
    // Pings the window as a desktop does to find programs that no longer answer
    // (_NET_WM_PING); whether its program answered within `ms`. The calling process's Qt
    // event loop runs meanwhile, so that a test that is the program itself answers too.
    bool answersPing(xcb_window_t w, int ms);
    // Whether the window manager has served every request it was sent before this call: it
    // answers one of this call's own (_NET_REQUEST_FRAME_EXTENTS about a window never shown,
    // answered with that window's _NET_FRAME_EXTENTS) within `ms`, and a window manager takes
    // the requests in the order the X server hands them on.
    bool windowManagerServed(int ms);
    // Whether the program that made `w` has done what it does for everything the X server
    // told it before this call (the test's input, the window manager's changes, a window
    // shown), and the window manager what the program asked of it meanwhile: the program
    // answers the desktop's ping on `w` as it reads it, after the events before it, twice
    // (what it put off to its event loop's next turn is done before it reads the second),
    // and then the window manager serves a request of the test's. A check that something did
    // not happen in answer to them means something only after this; false when the program
    // does not answer within `ms` (it ended, or it hangs).
    bool caughtUp(xcb_window_t w, int ms = 30000);
    // Asks the window manager to close the window, as its close box does.
    void requestClose(xcb_window_t w);
    // Sends WM_DELETE_WINDOW to the window itself: what a window manager sends when its
    // close box is clicked.
    void deleteWindow(xcb_window_t w);
    // Ends the X connection of the client that made `w`, as xkill does: the client's
    // windows go, and its next request to the server fails.
    void killClient(xcb_window_t w);
    // A plain top-level window with this caption, mapped; closeWindow destroys it. It says it
    // is of process `pid` (this one's for 0: another program's, as the program under test
    // sees it).
    xcb_window_t openWindow(const QString& caption, const QRect& area, uint32_t pid = 0);
    void closeWindow(xcb_window_t w);
    // Presses the keys in order and lets them go in reverse.
    void keys(std::initializer_list<xcb_keysym_t> syms);
    void keys(const std::vector<xcb_keysym_t>& syms);
    // Types the text key by key. A character the keyboard map has no key for (Chinese, a
    // full-width sign) is put on a spare key code for its keystroke, as on-screen keyboards
    // do, and the key code is made spare again after the text.
    void type(const QString& text);

    QImage screenshot();

private:
    QString text(xcb_window_t w, xcb_atom_t property);
    // The root's children that are shown; with `unmanagedOnly` those the window manager
    // does not manage (override-redirect).
    std::vector<xcb_window_t> shownChildren(bool unmanagedOnly);
    void sync();
    // A request to the window manager: a client message of `type` about `w` sent to the root.
    void askWindowManager(xcb_window_t w, const char* type, std::array<uint32_t, 5> data);

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_syms = nullptr;
    xcb_window_t m_taskBar = 0;
};

// The window manager's changes of the active window, as the X server tells them from now on:
// events on a connection of its own. A loop of questions to a server that is busy drawing for
// another client is answered late, and misses a change that is undone meanwhile.
class ActiveWindowChanges {
public:
    ActiveWindowChanges();
    ~ActiveWindowChanges();
    ActiveWindowChanges(const ActiveWindowChanges&) = delete;
    ActiveWindowChanges& operator=(const ActiveWindowChanges&) = delete;

    // Waits up to `ms` until the active window has been changed at least `changes` times since
    // this began and is `w` now; whether it was.
    bool WaitUntilChangedTo(xcb_window_t w, int changes, int ms);

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_active = 0;
    int m_changes = 0;
};

// Lets the Qt event loop of the calling process run (or sleeps, without one) for `ms`.
void Pause(int ms);

// Asks `done` every 100 ms, pausing between, until it holds or `ms` have passed; whether it
// held.
template <class Condition>
bool WaitUntil(Condition done, int ms) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        Pause(100);
    }
}

// Saves the screen as <QV_E2E_SHOTS>/<name>.png when that variable names a folder.
void SaveShot(XDisplay& x, const QString& name);

} // namespace qv::e2e
