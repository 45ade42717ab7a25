#include "platform/OnTopLayer.h"

#include "platform/QtX11.h"

#include <QWidget>
#include <QWindow>

namespace qv::platform {

namespace {
constexpr quint32 kAdd = 1;
constexpr quint32 kFromApplication = 1;

struct StateAtoms {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE, above = XCB_ATOM_NONE, staysOnTop = XCB_ATOM_NONE;
};

// Asked of the server once: the request runs on every click in a window that keeps
// itself on top.
const StateAtoms& atomsOf(xcb_connection_t* c) {
    static StateAtoms atoms;
    if (atoms.connection != c) {
        atoms.state = InternAtom(c, "_NET_WM_STATE");
        atoms.above = InternAtom(c, "_NET_WM_STATE_ABOVE");
        atoms.staysOnTop = InternAtom(c, "_NET_WM_STATE_STAYS_ON_TOP");
        atoms.connection = c;
    }
    return atoms;
}
} // namespace

void RequestOnTopLayer(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible() || !window->windowHandle())
        return;
    xcb_connection_t* c = QtX11Connection();
    if (!c)
        return;
    const StateAtoms& atoms = atomsOf(c);
    if (atoms.state == XCB_ATOM_NONE || atoms.above == XCB_ATOM_NONE || !RootWindow(c))
        return;
    // The native window's own id: Qt makes a new X window when the on-top flag of a mapped
    // window changes, and QWidget::winId keeps the first one.
    AskWindowManager(c, xcb_window_t(window->windowHandle()->winId()), atoms.state,
                     {kAdd, atoms.above, atoms.staysOnTop, kFromApplication, 0});
    xcb_flush(c);
}

} // namespace qv::platform
