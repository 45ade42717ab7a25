#include "platform/OnTopLayer.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace qv::platform {

namespace {
constexpr quint32 kAdd = 1;
constexpr quint32 kFromApplication = 1;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

struct StateAtoms {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE, above = XCB_ATOM_NONE, staysOnTop = XCB_ATOM_NONE;
};

// Asked of the server once: the request runs on every click in a window that keeps
// itself on top.
const StateAtoms& atomsOf(xcb_connection_t* c) {
    static StateAtoms atoms;
    if (atoms.connection != c) {
        atoms.state = internAtom(c, "_NET_WM_STATE");
        atoms.above = internAtom(c, "_NET_WM_STATE_ABOVE");
        atoms.staysOnTop = internAtom(c, "_NET_WM_STATE_STAYS_ON_TOP");
        atoms.connection = c;
    }
    return atoms;
}
} // namespace

void RequestOnTopLayer(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible() || !window->windowHandle())
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const StateAtoms& atoms = atomsOf(c);
    if (atoms.state == XCB_ATOM_NONE || atoms.above == XCB_ATOM_NONE)
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The native window's own id: Qt makes a new X window when the on-top flag of a mapped
    // window changes, and QWidget::winId keeps the first one.
    event.window = xcb_window_t(window->windowHandle()->winId());
    event.type = atoms.state;
    event.data.data32[0] = kAdd;
    event.data.data32[1] = atoms.above;
    event.data.data32[2] = atoms.staysOnTop;
    event.data.data32[3] = kFromApplication;
    xcb_send_event(c, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace qv::platform
