#include "platform/ForeignInFront.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace qv::platform {

namespace {

// The requests come as if from a pager, that is from the user: a window manager may refuse
// an application's request to activate or raise another application's window.
constexpr quint32 kFromUser = 2;
constexpr quint32 kRemove = 0, kAdd = 1;
constexpr int kWaitForManagerMs = 10000;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The first 32-bit value of a window's property, 0 when it has none.
quint32 cardinal(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1), nullptr);
    quint32 value = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        value = *static_cast<const quint32*>(xcb_get_property_value(r));
    std::free(r);
    return value;
}

std::vector<xcb_window_t> managedWindows(xcb_connection_t* c) {
    std::vector<xcb_window_t> all;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 65536), nullptr);
    if (r && r->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        all.assign(ids, ids + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return all;
}

bool contains(const std::vector<xcb_window_t>& list, xcb_window_t w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// The window the window manager manages that holds `w` (itself or an ancestor); 0 while the
// window manager has not taken it, or when it has gone.
xcb_window_t managedWindowOf(xcb_connection_t* c, xcb_window_t w, const std::vector<xcb_window_t>& managed) {
    const xcb_window_t root = rootOf(c);
    while (w && w != root) {
        if (contains(managed, w))
            return w;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        w = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
    }
    return 0;
}

void askWindowManager(xcb_connection_t* c, xcb_window_t w, const char* type, std::array<quint32, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom(c, type);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void setAbove(xcb_connection_t* c, xcb_window_t w, bool above) {
    askWindowManager(c, w, "_NET_WM_STATE", {above ? kAdd : kRemove, atom(c, "_NET_WM_STATE_ABOVE"), 0, kFromUser, 0});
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
        if (change->window == m_root && change->atom == m_clientList)
            // Not from inside the filter: the answers read there would be handled first.
            QTimer::singleShot(0, this, [this] { clientsChanged(); });
        return false;
    }

private:
    void clientsChanged() {
        xcb_connection_t* c = connection();
        if (!c)
            return;
        const std::vector<xcb_window_t> managed = managedWindows(c);
        std::erase_if(m_lifted, [&](xcb_window_t w) { return !contains(managed, w); });
        if (m_wanted) {
            if (const xcb_window_t shown = managedWindowOf(c, m_wanted, managed)) {
                m_wanted = 0;
                m_giveUp.stop();
                letDown();
                m_pid = cardinal(c, shown, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
                m_userLeft = false;
                lift(c, shown);
                // As a task bar does: the window manager raises it and gives it the keyboard.
                askWindowManager(c, shown, "_NET_ACTIVE_WINDOW", {kFromUser, XCB_CURRENT_TIME, 0, 0, 0});
            }
        } else if (!m_lifted.empty()) {
            for (xcb_window_t w : managed)
                if (!contains(m_seen, w) && ownedByTheLifted(c, w)) {
                    lift(c, w);
                    // Raised within the layer; it takes the keyboard from its own program.
                    askWindowManager(c, w, "_NET_RESTACK_WINDOW", {kFromUser, 0, XCB_STACK_MODE_ABOVE, 0, 0});
                }
        }
        m_seen = managed;
        xcb_flush(c);
        watch();
    }

    // A window of the program that showed the lifted one: of its process, or a dialog of a
    // lifted window.
    bool ownedByTheLifted(xcb_connection_t* c, xcb_window_t w) {
        if (m_pid && cardinal(c, w, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL) == m_pid)
            return true;
        return contains(m_lifted, cardinal(c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW));
    }

    void lift(xcb_connection_t* c, xcb_window_t w) {
        setAbove(c, w, true);
        m_lifted.push_back(w);
    }

    void letDown() {
        xcb_connection_t* c = connection();
        if (c) {
            for (xcb_window_t w : m_lifted)
                setAbove(c, w, false);
            xcb_flush(c);
        }
        m_lifted.clear();
        m_pid = 0;
    }

    // Let down once the user comes back to this program: after the program lost the
    // keyboard to the lifted window (or to anything else), on its taking it again.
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
        xcb_connection_t* c = connection();
        m_root = rootOf(c);
        m_clientList = atom(c, "_NET_CLIENT_LIST");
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
    bool m_watching = false;
    // The window asked for, while the window manager has not taken it yet.
    xcb_window_t m_wanted = 0;
    std::vector<xcb_window_t> m_lifted;
    // The managed windows when the client list was last read.
    std::vector<xcb_window_t> m_seen;
    quint32 m_pid = 0;
    bool m_userLeft = false;
};

} // namespace

void PutInFrontForUser(quint64 window) {
    if (!window || !connection())
        return;
    static QPointer<InFront> inFront;
    if (!inFront)
        inFront = new InFront(qGuiApp);
    inFront->put(xcb_window_t(window));
}

} // namespace qv::platform
