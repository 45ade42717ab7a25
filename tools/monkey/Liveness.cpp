#include "Liveness.h"

#include <cstdlib>
#include <cstring>

namespace qv::monkey {

namespace {
xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}
} // namespace

Liveness::Liveness() {
    int screenNo = 0;
    m_c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(m_c) == 0) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        // The answer goes to the root window, to whoever listens for its children's news.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = intern(m_c, "WM_PROTOCOLS");
        m_ping = intern(m_c, "_NET_WM_PING");
        xcb_flush(m_c);
    }
    Reset();
}

Liveness::~Liveness() { xcb_disconnect(m_c); }

void Liveness::Reset() {
    m_lastAnswer.start();
    m_lastPing.invalidate();
}

void Liveness::readAnswers() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (m->type == m_protocols && m->data.data32[0] == m_ping && m->data.data32[1] > 0 &&
                m->data.data32[1] <= m_stamp)
                m_lastAnswer.start();
        }
        std::free(e);
    }
}

void Liveness::Ping(xcb_window_t w) {
    readAnswers();
    if (m_root == 0 || (m_lastPing.isValid() && m_lastPing.elapsed() < 3000))
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = m_protocols;
    event.data.data32[0] = m_ping;
    event.data.data32[1] = ++m_stamp;
    event.data.data32[2] = w;
    xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
    m_lastPing.start();
}

} // namespace qv::monkey
