/*
 * Acts as the system tray on the test display, embedding icons that ask to dock into a 24-pixel
 * override-redirect strip at the screen's bottom-left corner. Start must run first: it creates and
 * maps the strip, takes the tray selection, checks it holds it, announces itself with MANAGER, and
 * only then installs the socket notifier. From then on the Qt event loop calls readEvents, which
 * hands each dock request's window to dock. dock embeds the window and counts it, and Icon gives
 * the strip's middle point in root coordinates.
 */
#include "TrayHost.h"
#include "XDisplay.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

namespace qv::e2e {

namespace {
constexpr int kIconSize = 24;
constexpr int kStripWidth = kIconSize;
// Both opcodes go in the second data word of their client messages: readEvents compares it to
// kRequestDock, and dock writes kEmbeddedNotify there.
constexpr uint32_t kRequestDock = 0;
constexpr uint32_t kEmbeddedNotify = 0;
} // namespace

TrayHost::TrayHost() {
    m_c = ConnectDisplay(m_root);
}

TrayHost::~TrayHost() {
    delete m_notifier;
    xcb_disconnect(m_c);
}

xcb_atom_t TrayHost::atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The reply is allocated by xcb and freed here; when the request fails the reply is null and
    // the atom is XCB_ATOM_NONE.
    std::free(r);
    return a;
}

bool TrayHost::Start() {
    if (xcb_connection_has_error(m_c) || !m_root)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    // Outside the window manager's care, like a panel's strip, over everything at the
    // bottom left.
    m_strip = xcb_generate_id(m_c);
    // The values follow the mask bits' order: background pixel, then override-redirect (1, so the
    // window manager leaves the strip alone), then the event mask.
    const uint32_t values[] = {screen->black_pixel, 1, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_strip, m_root, 0, int16_t(screen->height_in_pixels - kIconSize),
                      kStripWidth, kIconSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const uint32_t horizontal = 0;
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_strip, atom("_NET_SYSTEM_TRAY_ORIENTATION"), XCB_ATOM_CARDINAL,
                        32, 1, &horizontal);
    xcb_map_window(m_c, m_strip);

    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(m_c, m_strip, selection, XCB_CURRENT_TIME);
    // Setting the owner sends no reply, so the owner is read back; if any other window holds the
    // selection, Start returns false.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, selection), nullptr);
    const bool ours = owner && owner->owner == m_strip;
    std::free(owner);
    if (!ours)
        return false;

    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = m_root;
    manager.type = atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = m_strip;
    // Sent to the root window, so clients waiting for a tray learn the selection and the strip
    // that owns it.
    xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
    xcb_flush(m_c);

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    return true;
}

void TrayHost::readEvents() {
    const xcb_atom_t opcode = atom("_NET_SYSTEM_TRAY_OPCODE");
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
        // Clearing the top bit also matches events that another client delivered with SendEvent,
        // which is how dock requests arrive.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == opcode && message->data.data32[1] == kRequestDock)
                dock(message->data.data32[2]);
        }
        std::free(event);
    }
}

void TrayHost::dock(xcb_window_t icon) {
    // One program docks here at a time: a program started again docks at the same place.
    xcb_reparent_window(m_c, icon, m_strip, 0, 0);
    const uint32_t size[] = {kIconSize, kIconSize};
    xcb_configure_window(m_c, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_map_window(m_c, icon);
    xcb_client_message_event_t notify{};
    notify.response_type = XCB_CLIENT_MESSAGE;
    notify.format = 32;
    notify.window = icon;
    notify.type = atom("_XEMBED");
    notify.data.data32[0] = XCB_CURRENT_TIME;
    notify.data.data32[1] = kEmbeddedNotify;
    // The fourth word names the embedder, here the strip.
    notify.data.data32[3] = m_strip;
    xcb_send_event(m_c, 0, icon, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(m_c);
    ++m_icons;
}

QPoint TrayHost::Icon() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    // On a screen 768 pixels high this gives 12,756.
    return {kIconSize / 2, screen->height_in_pixels - kIconSize / 2};
}

} // namespace qv::e2e
