#include "platform/ForeignInFront.h"

#include "platform/QtX11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qv::platform {

namespace {

// The requests come as if from a pager, that is from the user: a window manager may refuse
// an application's request to activate or raise another application's window.
constexpr quint32 kFromUser = 2;
constexpr quint32 kRemove = 0, kAdd = 1;
constexpr int kWaitForManagerMs = 10000;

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

void setAbove(xcb_connection_t* c, xcb_window_t w, bool above) {
    AskWindowManager(c, w, InternAtom(c, "_NET_WM_STATE"),
                     {above ? kAdd : kRemove, InternAtom(c, "_NET_WM_STATE_ABOVE"), 0, kFromUser, 0});
}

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
            watch();
        });
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { userMoved(state); });
    }
    void put(xcb_window_t w) {
        m_wanted = w;
        m_giveUp.start(kWaitForManagerMs);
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
        if (change->window == m_root && change->atom == m_clientList)
            QTimer::singleShot(0, this, [this] { clientsChanged(); });
        else if (change->window == m_root && change->atom == m_activeWindow)
            QTimer::singleShot(0, this, [this] { activeChanged(); });
        return false;
    }

private:
    void clientsChanged() {
        xcb_connection_t* c = QtX11Connection();
        if (!c)
            return;
        const std::vector<xcb_window_t> managed = ManagedWindows(c);
        std::erase_if(m_lifted, [&](xcb_window_t w) { return !contains(managed, w); });
        if (m_wanted) {
            const xcb_window_t shown = managedWindowOf(c, m_wanted, managed);
            if (shown && contains(m_lifted, shown) && userInTheLifted(c)) {
                // Asked again while the user works in it (刷新 answered after the user went
                // on in the start centre 关联Excel数据 showed): where the user is keeps the
                // keyboard, and what the office opened meanwhile (its Open dialog) comes into
                // the layer, instead of the window asked for again covering it.
                m_wanted = 0;
                m_giveUp.stop();
                liftNewWindows(c, managed);
            } else if (shown) {
                m_wanted = 0;
                m_giveUp.stop();
                letDown();
                m_pid = FirstCardinal(c, shown, InternAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
                m_userLeft = false;
                m_officeActive = false;
                lift(c, shown);
                // As a task bar does: the window manager raises it and gives it the keyboard.
                AskWindowManager(c, shown, InternAtom(c, "_NET_ACTIVE_WINDOW"),
                                 {kFromUser, XCB_CURRENT_TIME, 0, 0, 0});
            }
        } else if (!m_lifted.empty()) {
            liftNewWindows(c, managed);
        }
        m_seen = managed;
        xcb_flush(c);
        watch();
    }

    // Whether the window manager's active window is one of the lifted program's.
    bool userInTheLifted(xcb_connection_t* c) {
        const xcb_window_t active = FirstCardinal(c, RootWindow(c), InternAtom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        return active && (contains(m_lifted, active) || ownedByTheLifted(c, active));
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
    // in the office; once the office has had the keyboard, any other window (of this
    // program, of any other, a file manager the user opens the workbook from) lets the
    // office down from the top layer, so that it lies under that window as any window does.
    // No active window (focus passing between windows) changes nothing.
    void activeChanged() {
        xcb_connection_t* c = QtX11Connection();
        if (!c || m_lifted.empty())
            return;
        const xcb_window_t active = FirstCardinal(c, m_root, m_activeWindow, XCB_ATOM_WINDOW);
        if (!active)
            return;
        if (contains(m_lifted, active)) {
            m_officeActive = true;
            return;
        }
        if (ownedByTheLifted(c, active)) {
            // Its window came before the client list told of it.
            lift(c, active);
            xcb_flush(c);
            m_officeActive = true;
            return;
        }
        if (m_officeActive) {
            letDown();
            watch();
        }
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
    }

    // Let down once the user comes back to this program: after the program lost the
    // keyboard to the lifted window (or to anything else), on its taking it again. The
    // active window watched on the root tells the same and more (another program's window);
    // this stays for a window manager that does not say which window is active.
    void userMoved(Qt::ApplicationState state) {
        if (m_lifted.empty())
            return;
        if (state != Qt::ApplicationActive) {
            m_userLeft = true;
            return;
        }
        if (m_userLeft) {
            letDown();
            watch();
        }
    }

    // The client list is watched while a window is waited for or lies in front.
    void watch() {
        const bool wanted = m_wanted || !m_lifted.empty();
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

    QTimer m_giveUp;
    xcb_window_t m_root = 0;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    bool m_watching = false;
    // The window asked for, while the window manager has not taken it yet.
    xcb_window_t m_wanted = 0;
    std::vector<xcb_window_t> m_lifted;
    // The managed windows when the client list was last read.
    std::vector<xcb_window_t> m_seen;
    quint32 m_pid = 0;
    bool m_userLeft = false;
    // Whether a lifted window has been the active one since it was lifted.
    bool m_officeActive = false;
};

} // namespace

void PutInFrontForUser(quint64 window) {
    if (!window || !QtX11Connection())
        return;
    static QPointer<InFront> inFront;
    if (!inFront)
        inFront = new InFront(qGuiApp);
    inFront->put(xcb_window_t(window));
}

} // namespace qv::platform
