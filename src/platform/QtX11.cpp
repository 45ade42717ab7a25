/*
 * Reaches the X server through the connection Qt's xcb platform opened and wraps the few EWMH
 * requests the platform layer needs. InternAtom keeps the atoms it learns on Qt's connection in
 * one table shared by all threads. Cardinals reads a window's 32-bit property values, and
 * FirstCardinal and ManagedWindows build on it. ListedManagedWindows reads the root's client list
 * itself so that a missing list and an empty one come out apart. AskWindowManager queues a client
 * message to the root and leaves flushing to its caller.
 */
#include "platform/QtX11.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qv::platform {

xcb_connection_t* QtX11Connection() {
    // qGuiApp is null before the QGuiApplication exists, and nativeInterface gives null on a
    // platform other than xcb, so both cases end in null.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    // An atom stays what it is while the server runs: on Qt's connection, which lives as long
    // as the program's X server, each is asked for once, as every question is a round trip and
    // a server busy drawing for another client answers late.
    static std::mutex guard;
    static QHash<QByteArray, xcb_atom_t> known;
    // Only answers from Qt's connection enter the table; another connection is asked each time, so
    // nothing it says is mixed with Qt's.
    const bool qts = c == QtX11Connection();
    if (qts) {
        // The lock is held only around the table, never across the round trip, so a slow server
        // does not stall other threads; two threads may both ask for one name and store the same
        // atom.
        const std::lock_guard lock(guard);
        if (const auto it = known.constFind(QByteArray(name)); it != known.cend())
            return it.value();
    }
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    // XCB_ATOM_NONE is not kept, so a later call asks the server again.
    if (qts && a != XCB_ATOM_NONE) {
        const std::lock_guard lock(guard);
        known.insert(QByteArray(name), a);
    }
    return a;
}

xcb_window_t RootWindow(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::vector<quint32> Cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                               quint32 most) {
    std::vector<quint32> values;
    // `most` counts 32-bit units from offset 0; a property of another type answers with its real
    // format and an empty value, so nothing is read.
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, most), nullptr);
    if (r && r->format == 32) {
        const auto* first = static_cast<const quint32*>(xcb_get_property_value(r));
        // The value length is in bytes, hence the division by 4: 12 bytes give 3 values, cut to
        // `most`.
        values.assign(first, first + std::min(quint32(xcb_get_property_value_length(r) / 4), most));
    }
    std::free(r);
    return values;
}

quint32 FirstCardinal(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    const std::vector<quint32> values = Cardinals(c, w, property, type, 1);
    // A stored 0 and a missing property both give 0.
    return values.empty() ? 0 : values.front();
}

std::vector<xcb_window_t> ManagedWindows(xcb_connection_t* c) {
    return Cardinals(c, RootWindow(c), InternAtom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 65536);
}

std::optional<std::vector<xcb_window_t>> ListedManagedWindows(xcb_connection_t* c) {
    const xcb_atom_t list = InternAtom(c, "_NET_CLIENT_LIST");
    if (list == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, RootWindow(c), list, XCB_ATOM_WINDOW, 0, 65536), nullptr);
    std::optional<std::vector<xcb_window_t>> windows;
    // A list nobody keeps has no type; an empty one kept is a list of windows all the same.
    if (r && r->type == XCB_ATOM_WINDOW && r->format == 32) {
        const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        windows.emplace(first, first + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return windows;
}

void AskWindowManager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, std::array<quint32, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // The window manager selects substructure redirect on the root, so this mask makes it receive
    // the message; propagate is 0.
    xcb_send_event(c, 0, RootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

} // namespace qv::platform
