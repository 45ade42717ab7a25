#include "platform/ForeignWindows.h"

#include "platform/QtX11.h"

#include <cstdlib>

namespace qv::platform {

namespace {

// The Motif hints: decorations only (the window's functions stay as they are).
void SetDecorations(quint32 window, quint32 decorations) {
    xcb_connection_t* c = QtX11Connection();
    if (!c || !window)
        return;
    const xcb_atom_t hints = InternAtom(c, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE)
        return;
    const quint32 values[5] = {1u << 1, 0, decorations, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, hints, hints, 32, 5, values);
    xcb_flush(c);
}

} // namespace

qint64 ProcessOfWindow(quint32 window) {
    xcb_connection_t* c = QtX11Connection();
    if (!c || !window)
        return 0;
    return FirstCardinal(c, window, InternAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
}

quint32 TopWindowOfProcess(qint64 pid) {
    xcb_connection_t* c = QtX11Connection();
    if (!c || pid <= 0)
        return 0;
    for (const xcb_window_t w : ManagedWindows(c)) {
        // A client the window manager lists is a top-level window; a transient one has a
        // parent window and is left out.
        xcb_get_property_reply_t* t = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool transient = t && xcb_get_property_value_length(t) > 0;
        std::free(t);
        if (!transient && ProcessOfWindow(w) == pid)
            return w;
    }
    return 0;
}

void RemoveWindowMenu(quint32 window) {
    // Border and title, no menu.
    SetDecorations(window, (1u << 1) | (1u << 3));
}

void RemoveCaptionAndFrame(quint32 window) {
    SetDecorations(window, 0);
    if (xcb_connection_t* c = QtX11Connection(); c && window) {
        xcb_map_window(c, window);
        xcb_flush(c);
    }
}

} // namespace qv::platform
