#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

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

void SetFixedFrame(QWidget* window, bool closeBox) {
    if (!window || !window->isWindow())
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
    if (!atom)
        return;
    const quint32 hints[5] = {kHintsFunctions | kHintsDecorations, kFuncMove | (closeBox ? kFuncClose : 0u),
                              kDecorBorder | kDecorTitle | (closeBox ? kDecorMenu : 0u), 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    xcb_flush(c);
    free(atom);
}

} // namespace qv::platform
