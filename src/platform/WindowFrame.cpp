/*
 * Reads and writes window-manager state through Qt's xcb connection. FrameRoom asks the root
 * window which events its clients select, to tell whether a window manager runs. SetFixedFrame
 * writes the Motif hints property on a window. Both return quietly when there is no connection.
 */
#include "platform/WindowFrame.h"

#include "platform/QtX11.h"

#include <QWidget>

#include <cstdlib>

namespace qv::platform {

namespace {
// The Motif hints' layout and bits, as window managers read them.
constexpr quint32 kHintsFunctions = 1u << 0;
constexpr quint32 kHintsDecorations = 1u << 1;
constexpr quint32 kFuncMove = 1u << 2;
constexpr quint32 kFuncClose = 1u << 5;
constexpr quint32 kDecorBorder = 1u << 1;
constexpr quint32 kDecorTitle = 1u << 3;
constexpr quint32 kDecorMenu = 1u << 4;
} // namespace

QMargins FrameRoom() {
    xcb_connection_t* c = QtX11Connection();
    const xcb_window_t root = c ? RootWindow(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE)
        return FrameAllowance;
    // The events every client selects on the root, together.
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    // A failed request counts as managed, so the frame room is kept when in doubt.
    const bool managed = !r || (r->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    std::free(r);
    return managed ? FrameAllowance : QMargins();
}

void SetFixedFrame(QWidget* window, bool closeBox) {
    if (!window || !window->isWindow())
        return;
    xcb_connection_t* c = QtX11Connection();
    if (!c)
        return;
    const xcb_atom_t atom = InternAtom(c, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // Flags first (functions and decorations both given), then the functions, then the
    // decorations; the two trailing fields stay zero.
    const quint32 hints[5] = {kHintsFunctions | kHintsDecorations, kFuncMove | (closeBox ? kFuncClose : 0u),
                              kDecorBorder | kDecorTitle | (closeBox ? kDecorMenu : 0u), 0, 0};
    // Five 32-bit items, with the property's type set to the atom itself.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(c);
}

} // namespace qv::platform
