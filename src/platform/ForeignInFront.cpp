#include "platform/ForeignInFront.h"

#include "platform/QtX11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>
#include <xcb/xinput.h>

namespace qv::platform {

namespace {

// The requests come as if from a pager, that is from the user: a window manager may refuse
// an application's request to activate or raise another application's window.
constexpr quint32 kFromUser = 2;
constexpr quint32 kRemove = 0, kAdd = 1;
constexpr int kWaitForManagerMs = 10000;
// A program launched for the user shows its first window once it has come up, which may take
// as long as the wait for its start.
constexpr int kWaitForProgramMs = 60000;
// As the office settles its windows right after it took the keyboard, or closes one (its Open
// dialog), the window manager may hand the keyboard to the window of the program that had it
// (seen 14 ms after). For this long after, an activation of one of the program's own windows
// with no key or button pressed since is taken for that, and the office gets the keyboard
// again; a user turning back to the program presses something to do so (a click, a task
// bar, Alt+Tab), however quickly.
constexpr int kSettleMs = 5000;
// A window manager that keeps handing the keyboard back is not fought over it.
constexpr int kMostGivenBack = 3;

bool contains(const std::vector<xcb_window_t>& list, xcb_window_t w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// The window the window manager manages that holds `w` (itself or an ancestor); 0 while the
// window manager has not taken it, or when it has gone.
xcb_window_t managedWindowOf(xcb_connection_t* c, xcb_window_t w, const std::vector<xcb_window_t>& managed) {
    const xcb_window_t root = RootWindow(c);
    while (w && w != root) {
        if (contains(managed, w))
            return w;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        w = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
    }
    return 0;
}

// The first of the managed windows that a process of the process group `group` made, 0 when
// none did; `pid` that process.
xcb_window_t windowOfGroup(xcb_connection_t* c, const std::vector<xcb_window_t>& managed, pid_t group,
                           quint32* pid = nullptr) {
    // All asked at once: one round trip to a server that may be busy drawing for that program.
    const xcb_atom_t pidAtom = InternAtom(c, "_NET_WM_PID");
    std::vector<xcb_get_property_cookie_t> asked;
    for (xcb_window_t w : managed)
        asked.push_back(xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
    xcb_window_t found = 0;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, asked[i], nullptr);
        if (!found && r && r->format == 32 && xcb_get_property_value_length(r) >= 4) {
            const quint32 made = *static_cast<const quint32*>(xcb_get_property_value(r));
            if (made > 0 && ::getpgid(pid_t(made)) == group) {
                found = managed[i];
                if (pid)
                    *pid = made;
            }
        }
        std::free(r);
    }
    return found;
}

void setAbove(xcb_connection_t* c, xcb_window_t w, bool above) {
    AskWindowManager(c, w, InternAtom(c, "_NET_WM_STATE"),
                     {above ? kAdd : kRemove, InternAtom(c, "_NET_WM_STATE_ABOVE"), 0, kFromUser, 0});
}

// As a task bar does: the window manager raises the window and gives it the keyboard.
void activate(xcb_connection_t* c, xcb_window_t w) {
    AskWindowManager(c, w, InternAtom(c, "_NET_ACTIVE_WINDOW"), {kFromUser, XCB_CURRENT_TIME, 0, 0, 0});
}

// Whether the window asks for the keyboard when it comes: not a notice that only tells (Qt's
// WA_ShowWithoutActivating gives it a user time of 0, EWMH's "do not focus"), nor a window
// that takes no input.
bool takesTheKeyboard(xcb_connection_t* c, xcb_window_t w) {
    // WM_HINTS: flags, then input; InputHint is flag 1.
    const std::vector<quint32> hints = Cardinals(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 2);
    if (hints.size() == 2 && (hints[0] & 1) && !hints[1])
        return false;
    // The user time may be kept on a window of its own (_NET_WM_USER_TIME_WINDOW).
    const std::vector<quint32> timeWindow =
        Cardinals(c, w, InternAtom(c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 1);
    const std::vector<quint32> time = Cardinals(c, timeWindow.empty() ? w : timeWindow.front(),
                                                InternAtom(c, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 1);
    return time.empty() || time.front() != 0;
}

// The user's presses of keys and buttons, as the X server tells any client that asks
// (XInput 2's raw events, selected on the root): whatever window has the keyboard, and,
// from XInput 2.1 on, whoever grabs the input (the window manager's click to focus, a task
// bar's keys, the program's hot keys); input made through XTest counts as the user's. On a
// connection of its own: Qt selects XInput events on the root for itself, and a selection
// of the same client there would replace Qt's. The presses are read only when asked, after
// a round trip, so every press the X server took before the question is counted; they are
// selected only while listened for, so that none pile up unread. Each carries the X
// server's time, as the window manager's changes of the active window do.
class UserPresses {
public:
    ~UserPresses() {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // Listens from now on; false where the X server cannot tell the presses.
    bool listen() {
        if (!connected())
            return false;
        select(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
        roundTrip();
        read();
        m_any = false;
        m_listening = !xcb_connection_has_error(m_c);
        return m_listening;
    }
    // Reads what the X server has told so far.
    void update() {
        if (!m_listening)
            return;
        roundTrip();
        read();
    }
    // Whether a key or a button was pressed, while listening, after the X server's time
    // `since` (after anything for 0); true once that can no longer be told (the connection
    // lost), so that the user is not held in the office.
    bool pressedAfter(xcb_timestamp_t since) const {
        if (!m_c)
            return false;
        if (xcb_connection_has_error(m_c))
            return true;
        return m_any && (since == XCB_CURRENT_TIME || qint32(m_last - since) > 0);
    }
    void stop() {
        if (!m_listening)
            return;
        update();
        select(0);
        xcb_flush(m_c);
        m_listening = false;
    }

private:
    bool connected() {
        if (m_c || m_failed)
            return m_c != nullptr;
        m_failed = true;
        // The display Qt opened: Qt's xcb platform connects to $DISPLAY as well.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_query_extension_reply_t* input =
            xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &xcb_input_id);
        xcb_input_xi_query_version_reply_t* version =
            input && input->present
                ? xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr)
                : nullptr;
        // Raw events reach a client during another client's grab from 2.1 on.
        const bool rawDuringGrabs =
            version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1));
        std::free(version);
        if (!rawDuringGrabs) {
            xcb_disconnect(c);
            return false;
        }
        m_c = c;
        m_opcode = input->major_opcode;
        m_root = RootWindow(c);
        m_failed = false;
        return true;
    }
    void select(quint32 events) {
        struct {
            xcb_input_event_mask_t head;
            quint32 mask;
        } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, events};
        xcb_input_xi_select_events(m_c, m_root, 1, &selection.head);
    }
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
    void read() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
                const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
                // A raw key press is laid out as a raw button press.
                if (generic->extension == m_opcode && (generic->event_type == XCB_INPUT_RAW_KEY_PRESS ||
                                                       generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS)) {
                    const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
                    if (!m_any || qint32(press->time - m_last) > 0)
                        m_last = press->time;
                    m_any = true;
                }
            }
            std::free(event);
        }
    }

    xcb_connection_t* m_c = nullptr;
    bool m_failed = false;
    bool m_listening = false;
    quint8 m_opcode = 0;
    xcb_window_t m_root = 0;
    // Whether a key or a button was pressed while listening, and the X server's time of the
    // latest press.
    bool m_any = false;
    xcb_timestamp_t m_last = 0;
};

// The window put in front and the windows its program opens while it lies there (the
// office's Open dialog, a question while loading), until the user is back in this program.
// Windows come and go in the window manager's client list, which is watched on the root
// window for as long as something is waited for or lies in front.
class InFront final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit InFront(QObject* parent) : QObject(parent) {
        m_giveUp.setSingleShot(true);
        connect(&m_giveUp, &QTimer::timeout, this, [this] {
            m_wanted = 0;
            m_wantedGroup = 0;
            watch();
        });
        m_settled.setSingleShot(true);
        connect(&m_settled, &QTimer::timeout, this, [this] { settled(); });
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { userMoved(state); });
    }
    // The program is about to ask of its own accord.
    void programWillAsk() {
        m_wanted = 0;
        m_wantedGroup = 0;
        m_giveUp.stop();
        if (!m_lifted.empty())
            letDown();
        watch();
    }
    void put(xcb_window_t w) {
        m_wanted = w;
        m_wantedGroup = 0;
        m_giveUp.start(kWaitForManagerMs);
        watch();
        clientsChanged();
    }
    void putWhenShown(pid_t group) {
        m_wanted = 0;
        m_wantedGroup = group;
        if (!group) {
            m_giveUp.stop();
            watch();
            return;
        }
        m_giveUp.start(kWaitForProgramMs);
        watch();
        clientsChanged();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Not from inside the filter: the answers read there would be handled first.
        if (change->window == m_root && change->atom == m_clientList) {
            m_clientsChangedAt = change->time;
            QTimer::singleShot(0, this, [this] { clientsChanged(); });
        } else if (change->window == m_root && change->atom == m_activeWindow) {
            m_activeChangedAt = change->time;
            QTimer::singleShot(0, this, [this] { activeChanged(); });
        }
        return false;
    }

private:
    void clientsChanged() {
        xcb_connection_t* c = QtX11Connection();
        if (!c)
            return;
        const std::vector<xcb_window_t> managed = ManagedWindows(c);
        // A window of the office that went (its Open dialog, once the workbook is chosen)
        // takes the keyboard with it: the window manager hands it to another window.
        if (std::erase_if(m_lifted, [&](xcb_window_t w) { return !contains(managed, w); }) && !m_lifted.empty())
            officeMoved(m_clientsChangedAt);
        if (m_wanted || m_wantedGroup) {
            quint32 pid = 0;
            const xcb_window_t shown =
                m_wanted ? managedWindowOf(c, m_wanted, managed) : windowOfGroup(c, managed, m_wantedGroup, &pid);
            if (shown && contains(m_lifted, shown)) {
                // Asked again while it lies in front (刷新 answered after the user went on in
                // the start centre 关联Excel数据 showed): what the office opened meanwhile (its
                // Open dialog) comes into the layer, and the keyboard stays where the user
                // works in the office, or goes to the newest of its windows, instead of the
                // window asked for again covering them.
                m_wanted = 0;
                m_wantedGroup = 0;
                m_giveUp.stop();
                liftNewWindows(c, managed);
                if (!userInTheLifted(c)) {
                    m_keyboard = m_lifted.back();
                    settle();
                    activate(c, m_keyboard);
                }
            } else if (shown) {
                m_wanted = 0;
                m_wantedGroup = 0;
                m_giveUp.stop();
                letDown();
                m_pid = pid ? pid : FirstCardinal(c, shown, InternAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
                // Asked for before anything is asked of the server, which may be busy drawing
                // for the program just shown and answer each question late.
                lift(c, shown);
                activate(c, shown);
                xcb_flush(c);
                // The window manager may have given it the keyboard already as it took it:
                // then no change of the active window tells of it.
                m_officeActive = userInTheLifted(c);
                m_userLeft = qGuiApp->applicationState() != Qt::ApplicationActive;
                m_keyboard = shown;
                settle();
            }
        } else if (!m_lifted.empty()) {
            if (const xcb_window_t asking = programsNewWindow(c, managed)) {
                programAsks(c, asking);
            } else {
                liftNewWindows(c, managed);
            }
        }
        m_seen = managed;
        xcb_flush(c);
        watch();
    }

    // Whether the window manager's active window is one of the lifted program's; while the
    // keyboard passes between windows (no active window), whether the office had it.
    bool userInTheLifted(xcb_connection_t* c) {
        const xcb_window_t active = FirstCardinal(c, RootWindow(c), InternAtom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        if (!active)
            return m_officeActive;
        return contains(m_lifted, active) || ownedByTheLifted(c, active);
    }

    // A window of this program that came on the screen since the client list was last read
    // and takes the keyboard, 0 when none.
    xcb_window_t programsNewWindow(xcb_connection_t* c, const std::vector<xcb_window_t>& managed) {
        for (auto w = managed.rbegin(); w != managed.rend(); ++w)
            if (!contains(m_seen, *w) && ofThisProgram(c, *w) && takesTheKeyboard(c, *w))
                return *w;
        return 0;
    }
    bool ofThisProgram(xcb_connection_t* c, xcb_window_t w) {
        return FirstCardinal(c, w, InternAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL) ==
               quint32(QCoreApplication::applicationPid());
    }
    // A window of this program came on the screen while the office lies in front: the
    // program asks the user something of its own accord (the logout's question, a reminder),
    // which neither the user's turn nor the window manager's hand-back explains, and which
    // the user must see whenever it comes, the office's first seconds in front included. The
    // office is let down and the window gets the keyboard, raised with the window it belongs
    // to.
    void programAsks(xcb_connection_t* c, xcb_window_t w) {
        letDown();
        activate(c, w);
        xcb_flush(c);
    }

    // The windows of the lifted program that came since the client list was last read.
    void liftNewWindows(xcb_connection_t* c, const std::vector<xcb_window_t>& managed) {
        for (xcb_window_t w : managed)
            if (!contains(m_seen, w) && ownedByTheLifted(c, w)) {
                lift(c, w);
                // Raised within the layer; it takes the keyboard from its own program.
                AskWindowManager(c, w, InternAtom(c, "_NET_RESTACK_WINDOW"),
                                 {kFromUser, 0, XCB_STACK_MODE_ABOVE, 0, 0});
            }
    }

    // The window manager's active window changed: the user (or the window manager for the
    // user) turned to another window. While it is one of the lifted program's, the user works
    // in the office. A window of any other program (a file manager the user opens the
    // workbook from) lets the office down from the top layer, so that it lies under that
    // window as any window does, whether or not the office has had the keyboard yet (the
    // program may have been too busy to see it). So does a window of this program the user
    // turned to (turned()); one the window manager gave the keyboard back to gives it back
    // to the office. Where that cannot be told, a window of this program lets the office
    // down once the office has had the keyboard. No active window (focus passing between
    // windows) changes nothing.
    void activeChanged() {
        xcb_connection_t* c = QtX11Connection();
        if (!c || m_lifted.empty())
            return;
        const xcb_window_t active = FirstCardinal(c, m_root, m_activeWindow, XCB_ATOM_WINDOW);
        if (!active)
            return;
        if (contains(m_lifted, active) || ownedByTheLifted(c, active)) {
            // Its window may come before the client list tells of it.
            lift(c, active);
            xcb_flush(c);
            officeHasTheKeyboard(active, m_activeChangedAt);
            return;
        }
        if (ofThisProgram(c, active)) {
            // It came on the screen after the client list was read: the program's own doing.
            if (!contains(m_seen, active) && takesTheKeyboard(c, active)) {
                programAsks(c, active);
                watch();
                return;
            }
            const Turn turn = turned();
            if (turn == Turn::WindowManager) {
                // Once until the office has it again: the same change may be told more than
                // once before the window manager answers.
                if (!m_givingBack) {
                    m_givingBack = true;
                    ++m_givenBack;
                    activate(c, contains(m_lifted, m_keyboard) ? m_keyboard : m_lifted.front());
                    xcb_flush(c);
                }
                return;
            }
            if (turn == Turn::Unknown && !m_officeActive)
                return;
        }
        letDown();
        watch();
    }

    // The office took the keyboard at the X server's time `at`.
    void officeHasTheKeyboard(xcb_window_t w, xcb_timestamp_t at) {
        m_officeActive = true;
        m_keyboard = w;
        m_givingBack = false;
        officeMoved(at);
    }
    // The office took the keyboard, or closed a window, at the X server's time `at`: the
    // presses before went to the office, and the window manager may hand the keyboard on
    // shortly after, counted from then however long the window manager took.
    void officeMoved(xcb_timestamp_t at) {
        if (m_officeSince == XCB_CURRENT_TIME || qint32(at - m_officeSince) > 0)
            m_officeSince = at;
        if (m_settling)
            m_settled.start(kSettleMs);
    }

    // Listens for the user's presses for a while after the office was put in front.
    void settle() {
        m_givenBack = 0;
        m_givingBack = false;
        m_officeSince = XCB_CURRENT_TIME;
        m_settling = m_presses.listen();
        if (m_settling)
            m_settled.start(kSettleMs);
    }
    void settled() {
        if (!m_settling)
            return;
        m_settling = false;
        m_settled.stop();
        m_presses.stop();
    }
    // Who gave one of the program's windows the keyboard just now: the user, who pressed a
    // key or a button after the office last took it or closed a window (presses before went
    // to the office: typing there, Ctrl+O, Enter in its Open dialog); the window manager,
    // shortly after that, with nothing pressed since; or nobody can tell (no XInput 2.1,
    // later than that, or a window manager that keeps handing the keyboard back).
    enum class Turn { User, WindowManager, Unknown };
    Turn turned() {
        m_presses.update();
        if (m_presses.pressedAfter(m_officeSince))
            return Turn::User;
        if (m_settling && m_givenBack < kMostGivenBack)
            return Turn::WindowManager;
        return Turn::Unknown;
    }

    // A window of the program that showed the lifted one: of its process, or a dialog of a
    // lifted window.
    bool ownedByTheLifted(xcb_connection_t* c, xcb_window_t w) {
        if (m_pid && FirstCardinal(c, w, InternAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL) == m_pid)
            return true;
        return contains(m_lifted, FirstCardinal(c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW));
    }

    void lift(xcb_connection_t* c, xcb_window_t w) {
        if (contains(m_lifted, w))
            return;
        setAbove(c, w, true);
        m_lifted.push_back(w);
    }

    void letDown() {
        xcb_connection_t* c = QtX11Connection();
        if (c) {
            for (xcb_window_t w : m_lifted)
                setAbove(c, w, false);
            xcb_flush(c);
        }
        m_lifted.clear();
        m_pid = 0;
        m_officeActive = false;
        settled();
    }

    // Let down once the user comes back to this program: after the program lost the
    // keyboard to the lifted window (or to anything else), on its taking it again; for a
    // window manager that does not say which window is active. Where it does, that tells the
    // same and more (another program's window), and the program's own focus, which passes
    // through its windows as the office closes one of its own, is left out.
    void userMoved(Qt::ApplicationState state) {
        if (m_lifted.empty() || m_namesActive)
            return;
        if (state != Qt::ApplicationActive) {
            m_userLeft = true;
            return;
        }
        // The window manager handing the keyboard back is answered where the active window
        // is watched.
        if (m_userLeft && turned() != Turn::WindowManager) {
            letDown();
            watch();
        }
    }

    // The client list is watched while a window is waited for or lies in front.
    void watch() {
        const bool wanted = m_wanted || m_wantedGroup || !m_lifted.empty();
        if (wanted == m_watching)
            return;
        m_watching = wanted;
        if (!wanted) {
            qGuiApp->removeNativeEventFilter(this);
            return;
        }
        xcb_connection_t* c = QtX11Connection();
        m_root = RootWindow(c);
        m_clientList = InternAtom(c, "_NET_CLIENT_LIST");
        m_activeWindow = InternAtom(c, "_NET_ACTIVE_WINDOW");
        m_namesActive = namesTheActiveWindow(c);
        // The root's property changes, added to what the program's connection already takes
        // from it.
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_root), nullptr);
        const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        qGuiApp->installNativeEventFilter(this);
    }

    // Whether the window manager says which window is active (_NET_SUPPORTED).
    bool namesTheActiveWindow(xcb_connection_t* c) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_root, InternAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
        bool names = false;
        if (r && r->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            const int count = xcb_get_property_value_length(r) / 4;
            names = std::find(atoms, atoms + count, m_activeWindow) != atoms + count;
        }
        std::free(r);
        return names;
    }

    QTimer m_giveUp;
    xcb_window_t m_root = 0;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    bool m_watching = false;
    bool m_namesActive = false;
    // The window asked for, while the window manager has not taken it yet; or the process
    // group whose first window is asked for, while it has shown none.
    xcb_window_t m_wanted = 0;
    pid_t m_wantedGroup = 0;
    std::vector<xcb_window_t> m_lifted;
    // The managed windows when the client list was last read.
    std::vector<xcb_window_t> m_seen;
    quint32 m_pid = 0;
    bool m_userLeft = false;
    // Whether a lifted window has been the active one since it was lifted (or was then).
    bool m_officeActive = false;
    // The lifted window that has (or is to have) the keyboard.
    xcb_window_t m_keyboard = 0;
    UserPresses m_presses;
    // Whether an activation of the program's own windows may still be the window manager's.
    bool m_settling = false;
    // The X server's times of the latest changes of the active window and of the client
    // list told, and of the office's last taking the keyboard or closing a window (0 while
    // not seen since it was put in front).
    xcb_timestamp_t m_activeChangedAt = XCB_CURRENT_TIME;
    xcb_timestamp_t m_clientsChangedAt = XCB_CURRENT_TIME;
    xcb_timestamp_t m_officeSince = XCB_CURRENT_TIME;
    QTimer m_settled;
    // How often the keyboard was given back to the office, and whether that is under way.
    int m_givenBack = 0;
    bool m_givingBack = false;
};

// The one object for the program's whole run, made when something is first put in front.
QPointer<InFront>& madeInFront() {
    static QPointer<InFront> made;
    return made;
}
InFront* inFront() {
    if (!madeInFront())
        madeInFront() = new InFront(qGuiApp);
    return madeInFront();
}

} // namespace

void PutInFrontForUser(quint64 window) {
    if (!window || !QtX11Connection())
        return;
    inFront()->put(xcb_window_t(window));
}

void PutInFrontForUserWhenShown(qint64 group) {
    if (!QtX11Connection() || group < 0)
        return;
    inFront()->putWhenShown(pid_t(group));
}

bool ShowsAWindow(qint64 group) {
    if (group <= 0)
        return false;
    // Where it cannot be asked, a window may show: the office then is not taken for one that
    // shows none (and ended).
    xcb_connection_t* c = QtX11Connection();
    if (!c)
        return true;
    const std::optional<std::vector<xcb_window_t>> managed = ListedManagedWindows(c);
    return !managed || windowOfGroup(c, *managed, pid_t(group)) != 0;
}

void LetDownForTheProgram() {
    if (InFront* made = madeInFront())
        made->programWillAsk();
}

} // namespace qv::platform
