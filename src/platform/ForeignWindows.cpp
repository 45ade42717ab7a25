#include "platform/ForeignWindows.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace qv::platform {

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(strlen(name)), name), nullptr);
    if (!r)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    free(r);
    return a;
}

// The Motif hints: decorations only (the window's functions stay as they are).
void SetDecorations(quint32 window, quint32 decorations) {
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return;
    const xcb_atom_t hints = Atom(c, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE)
        return;
    const quint32 values[5] = {1u << 1, 0, decorations, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, hints, hints, 32, 5, values);
    xcb_flush(c);
}

} // namespace

qint64 ProcessOfWindow(quint32 window) {
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return 0;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    qint64 pid = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        pid = *static_cast<const quint32*>(xcb_get_property_value(r));
    free(r);
    return pid;
}

quint32 TopWindowOfProcess(qint64 pid) {
    xcb_connection_t* c = Connection();
    if (!c || pid <= 0)
        return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return 0;
    const xcb_atom_t list = Atom(c, "_NET_CLIENT_LIST");
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, list, XCB_ATOM_WINDOW, 0, 65536), nullptr);
    quint32 found = 0;
    if (r && r->format == 32) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n && !found; ++i) {
            // A client the window manager lists is a top-level window; a transient one has
            // a parent window and is left out.
            xcb_get_property_reply_t* t = xcb_get_property_reply(
                c, xcb_get_property(c, 0, windows[i], XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool transient = t && xcb_get_property_value_length(t) > 0;
            free(t);
            if (!transient && ProcessOfWindow(windows[i]) == pid)
                found = windows[i];
        }
    }
    free(r);
    return found;
}

void RemoveWindowMenu(quint32 window) {
    // Border and title, no menu.
    SetDecorations(window, (1u << 1) | (1u << 3));
}

void RemoveCaptionAndFrame(quint32 window) {
    SetDecorations(window, 0);
    if (xcb_connection_t* c = Connection(); c && window) {
        xcb_map_window(c, window);
        xcb_flush(c);
    }
}

} // namespace qv::platform
