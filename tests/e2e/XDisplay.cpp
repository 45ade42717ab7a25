/*
 * Gives end-to-end tests a hold on an X server through XCB. An XDisplay owns one connection and a
 * key-symbol table. It reads EWMH properties from the root and from client windows (stacking list,
 * captions, states, places) and fakes pointer and keyboard input through XTest. Requests to the
 * window manager go to the root as client messages through askWindowManager. sync() makes a round
 * trip, so every earlier request has reached the server before a check runs. The ping and
 * frame-extents checks, and ActiveWindowChanges, each read events on a connection of their own,
 * leaving m_c alone. Pause and WaitUntil keep the Qt event loop turning while they wait, so a test
 * process that owns windows still answers the server.
 */
#include "XDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

namespace qv::e2e {

namespace {
// Owns a reply returned by an xcb_*_reply call and frees it with std::free when the scope ends,
// early returns included; a null r costs nothing, since free(nullptr) does nothing.
template <class Reply>
struct Freed {
    Reply* r;
    ~Freed() { std::free(r); }
};
} // namespace

// xcb_connect with a null name uses $DISPLAY and writes the screen number it names. On a
// connection error, root stays 0 and the error connection is still returned, because it must still
// go through xcb_disconnect.
xcb_connection_t* ConnectDisplay(xcb_window_t& root) {
    root = 0;
    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c))
        return c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps the roots iterator to the chosen screen: DISPLAY ":0.1" gives screenNo 1, so one step
    // past screen 0.
    for (int i = 0; i < screenNo; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    return c;
}

// A failed connection leaves m_syms null, and ok() reports false.
XDisplay::XDisplay() {
    m_c = ConnectDisplay(m_root);
    if (xcb_connection_has_error(m_c))
        return;
    m_syms = xcb_key_symbols_alloc(m_c);
}

// xcb_disconnect also runs for a connection that failed, which still has to be released.
XDisplay::~XDisplay() {
    if (m_syms)
        xcb_key_symbols_free(m_syms);
    xcb_disconnect(m_c);
}

// m_taskBar is reset because that strip window was made on the old connection, so the next turnTo
// creates a fresh one on the new server.
void XDisplay::reconnect() {
    if (m_syms)
        xcb_key_symbols_free(m_syms);
    m_syms = nullptr;
    xcb_disconnect(m_c);
    m_taskBar = 0;
    m_c = ConnectDisplay(m_root);
    if (!xcb_connection_has_error(m_c))
        m_syms = xcb_key_symbols_alloc(m_c);
}

// A usable display needs both a healthy connection and a root found by ConnectDisplay.
bool XDisplay::ok() const { return xcb_connection_has_error(m_c) == 0 && m_root != 0; }

// only_if_exists is 0, so the server creates the atom if it lacks it. Each call is a full round
// trip, and protocolMessage makes two. XCB_ATOM_NONE comes back only when no reply arrives.
xcb_atom_t XDisplay::atom(const char* name) {
    Freed<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(qstrlen(name)), name), nullptr)};
    return r.r ? r.r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A WM_PROTOCOLS message to `w` naming `protocol`, with `stamp` (a time, or a ping's mark).
xcb_client_message_event_t XDisplay::protocolMessage(xcb_window_t w, const char* protocol, uint32_t stamp) {
    // Zero-initialised, so the unused data words (2 to 4) are 0 unless a caller sets them. Format
    // 32 makes the data read as five 32-bit words.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom(protocol);
    event.data.data32[1] = stamp;
    return event;
}

// The check property holds one WINDOW id, 4 bytes. When it is missing or of another type, the
// reply has value length 0.
bool XDisplay::managed() {
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, m_root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr)};
    return r.r && xcb_get_property_value_length(r.r) >= 4;
}

// The long length of 4096 counts 32-bit units, so up to 4096 ids are read. The value length is in
// bytes, hence the division by 4.
std::vector<xcb_window_t> XDisplay::stacking() {
    const xcb_atom_t list = atom("_NET_CLIENT_LIST_STACKING");
    Freed<xcb_get_property_reply_t> r{
        xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, m_root, list, XCB_ATOM_WINDOW, 0, 4096), nullptr)};
    // A missing property comes back with type NONE, which sends the call to the fallback below.
    if (r.r && r.r->type == XCB_ATOM_WINDOW) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.r));
        return std::vector<xcb_window_t>(ids, ids + xcb_get_property_value_length(r.r) / 4);
    }
    // No window manager: the shown top-level windows are the root's children.
    return shownChildren(false);
}

// Costs one get_window_attributes round trip per child of the root. Viewable here means mapped,
// since the root is the only ancestor.
std::vector<xcb_window_t> XDisplay::shownChildren(bool unmanagedOnly) {
    Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr)};
    if (!tree.r)
        return {};
    std::vector<xcb_window_t> shown;
    const xcb_window_t* children = xcb_query_tree_children(tree.r);
    for (int i = 0; i < xcb_query_tree_children_length(tree.r); ++i) {
        Freed<xcb_get_window_attributes_reply_t> a{
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr)};
        if (a.r && a.r->map_state == XCB_MAP_STATE_VIEWABLE && (!unmanagedOnly || a.r->override_redirect))
            shown.push_back(children[i]);
    }
    return shown;
}

// Reads up to 256 32-bit units (1024 bytes) of any type, so a longer value is cut off. The bytes
// are decoded as UTF-8 whatever their type; a missing property gives an empty string.
QString XDisplay::text(xcb_window_t w, xcb_atom_t property) {
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr)};
    if (!r.r)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.r)),
                             xcb_get_property_value_length(r.r));
}

// An empty _NET_WM_NAME, whether missing or set to "", falls back to WM_NAME.
QString XDisplay::name(xcb_window_t w) {
    const QString utf8 = text(w, atom("_NET_WM_NAME"));
    return utf8.isEmpty() ? text(w, XCB_ATOM_WM_NAME) : utf8;
}

QStringList XDisplay::stackingNames() {
    QStringList out;
    for (xcb_window_t w : stacking())
        out << name(w);
    return out;
}

// Walks from the top of the stacking order down, so when two windows share a caption the upper one
// is returned. Each name() call costs up to three round trips.
xcb_window_t XDisplay::find(const QString& caption) {
    const std::vector<xcb_window_t> all = stacking();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (name(*it) == caption)
            return *it;
    return 0;
}

// The lambda stores each find result in w, so the caller gets the window that ended the wait; on
// timeout the last result, 0, is returned.
xcb_window_t XDisplay::waitFor(const QString& caption, int ms) {
    xcb_window_t w = 0;
    WaitUntil([&] { return (w = find(caption)) != 0; }, ms);
    return w;
}

// Up to 64 atoms. A property of another type reads as length 0, which gives an empty vector.
std::vector<xcb_atom_t> XDisplay::states(xcb_window_t w) {
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr)};
    if (!r.r)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.r));
    return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(r.r) / 4);
}

// Interns the wanted atom once, then compares it against each state.
bool XDisplay::hasState(xcb_window_t w, const char* state) {
    const xcb_atom_t wanted = atom(state);
    for (xcb_atom_t a : states(w))
        if (a == wanted)
            return true;
    return false;
}

// get_geometry gives the size, but its position is relative to the parent, which is the frame for
// a reparented client. Translating (0,0) to the root gives the absolute place: a client at (5,20)
// inside a frame at (100,100) comes out at (105,120). For the root itself this yields (0,0) and
// the screen size. Either reply failing gives an empty QRect.
QRect XDisplay::geometry(xcb_window_t w) {
    Freed<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr)};
    Freed<xcb_translate_coordinates_reply_t> t{
        xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr)};
    if (!g.r || !t.r)
        return {};
    return QRect(t.r->dst_x, t.r->dst_y, g.r->width, g.r->height);
}

// Needs all four CARDINALs (16 bytes); otherwise the bare client area is returned. Example: client
// (105,120) 400x300 with extents L1 R1 T20 B1 gives adjusted(-1,-20,1,1), that is (104,100)
// 402x321.
QRect XDisplay::frame(xcb_window_t w) {
    const QRect client = geometry(w);
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr)};
    if (client.isEmpty() || !r.r || xcb_get_property_value_length(r.r) < 16)
        return client;
    // Left, right, top, bottom.
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(r.r));
    return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

// this->pid names the member function, which the parameter pid hides. Windows without _NET_WM_PID
// read as 0, so they are kept only when pid is 0.
std::vector<xcb_window_t> XDisplay::unmanaged(uint32_t pid) {
    std::vector<xcb_window_t> shown = shownChildren(true);
    std::erase_if(shown, [&](xcb_window_t w) { return this->pid(w) != pid; });
    return shown;
}

// Reads one WINDOW id from the root; less than 4 bytes means no active window is set.
xcb_window_t XDisplay::active() {
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr)};
    if (!r.r || xcb_get_property_value_length(r.r) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.r));
}

// Reads the single WINDOW id of WM_TRANSIENT_FOR; a missing or shorter value gives 0.
xcb_window_t XDisplay::transientFor(xcb_window_t w) {
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr)};
    if (!r.r || xcb_get_property_value_length(r.r) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.r));
}

// Reads one CARDINAL; a window that does not set it reads as 0.
uint32_t XDisplay::pid(xcb_window_t w) {
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!r.r || xcb_get_property_value_length(r.r) < 4)
        return 0;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.r));
}

// Example: "viewer\0Viewer\0" loses its final NUL, leaving "viewer\0Viewer", and the remaining NUL
// becomes a slash: "viewer/Viewer".
QString XDisplay::windowClass(xcb_window_t w) {
    // Two texts, each ending in NUL: the instance, then the class.
    QString both = text(w, XCB_ATOM_WM_CLASS);
    if (both.endsWith(QChar(0)))
        both.chop(1);
    return both.replace(QChar(0), u'/');
}

// A motion event with detail 0 is an absolute move in root coordinates. Coordinates are cut to 16
// bits. The flush sends the request now instead of leaving it in the buffer.
void XDisplay::pointTo(const QPoint& global) {
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(global.x()), qint16(global.y()),
                        0);
    xcb_flush(m_c);
}

// Byte layout: four native-order uint16 (width, height, hot x, hot y), 8 bytes in all, then
// width*height 32-bit ARGB pixels. Two pictures compare equal only when the pointer looks the same
// and has the same hot spot.
QByteArray XDisplay::pointerPicture() {
    // XFixes answers nothing before its version is asked for.
    std::free(xcb_xfixes_query_version_reply(m_c, xcb_xfixes_query_version(m_c, 4, 0), nullptr));
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(m_c, xcb_xfixes_get_cursor_image(m_c), nullptr);
    if (!image)
        return {};
    const uint16_t shape[] = {image->width, image->height, image->xhot, image->yhot};
    QByteArray picture(reinterpret_cast<const char*>(shape), sizeof shape);
    picture.append(reinterpret_cast<const char*>(xcb_xfixes_get_cursor_image_cursor_image(image)),
                   qsizetype(xcb_xfixes_get_cursor_image_cursor_image_length(image)) * qsizetype(sizeof(uint32_t)));
    std::free(image);
    return picture;
}

// The 150 ms after the move gives the program time to handle the motion before the press. Button 1
// is the left button, held for 50 ms.
void XDisplay::click(const QPoint& global) {
    pointTo(global);
    Pause(150);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_c);
    Pause(50);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_c);
}

// Two press/release pairs, each held 30 ms and followed by 60 ms, so the second press comes 90 ms
// after the first.
void XDisplay::doubleClick(const QPoint& global) {
    pointTo(global);
    Pause(150);
    for (int i = 0; i < 2; ++i) {
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
        Pause(30);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
        Pause(60);
    }
}

// The button goes down at `from` before any motion, so the program sees a press followed by moves.
// Multiplying before dividing avoids adding up rounding errors, and step 12 lands exactly on `to`.
// Example: from (0,0) to (120,60), step i goes to (10i,5i).
void XDisplay::drag(const QPoint& from, const QPoint& to) {
    const auto moveTo = [this](const QPoint& p) {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(p.x()), qint16(p.y()), 0);
        xcb_flush(m_c);
    };
    moveTo(from);
    Pause(150);
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_c);
    Pause(100);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        moveTo(from + (to - from) * i / steps);
        Pause(40);
    }
    Pause(150);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_c);
}

// Propagate is 0 and the masks are substructure redirect and notify, so the message reaches
// whoever selected those on the root: the window manager. The subject window travels in
// event.window, not as the destination.
void XDisplay::askWindowManager(xcb_window_t w, const char* type, std::array<uint32_t, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom(type);
    for (size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
}

// The source 2 in each: a pager, a task bar or the user's own action.
void XDisplay::activate(xcb_window_t w) { askWindowManager(w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0}); }

// Example on a 1920x1080 screen: right 1919 and bottom 1079 give place (1855,1056), so the
// 24-pixel strip touches the bottom edge, and the click lands at (1867,1068). The value list
// follows the bit order the masks require: back pixel, override-redirect, then don't-propagate.
void XDisplay::turnTo(xcb_window_t w) {
    constexpr int kSide = 24;
    const QRect screen = geometry(m_root);
    const QPoint place(screen.right() - kSide - 40, screen.bottom() - kSide + 1);
    if (!m_taskBar) {
        // Outside the window manager's care, like a panel; it takes no click for itself and
        // passes none on to the desktop, whose clicks the window manager binds.
        m_taskBar = xcb_generate_id(m_c);
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const uint32_t values[] = {s->black_pixel, 1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_taskBar, m_root, int16_t(place.x()), int16_t(place.y()), kSide,
                          kSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_DONT_PROPAGATE, values);
    }
    // Raised on every call, because windows mapped since the last call may lie over the strip.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_c, m_taskBar, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(m_c, m_taskBar);
    // The round trip makes sure the strip is mapped and on top before the pointer moves, so the
    // click lands on it and not on what lies beneath.
    sync();
    click(place + QPoint(kSide / 2, kSide / 2));
    Pause(100);
    activate(w);
    xcb_unmap_window(m_c, m_taskBar);
    sync();
}

// The data words are the action (1 add, 0 remove), the state atom, no second state, and source 2.
void XDisplay::changeState(xcb_window_t w, bool add, const char* state) {
    askWindowManager(w, "_NET_WM_STATE", {add ? 1u : 0u, atom(state), 0, 2, 0});
}

// Both maximise atoms go in one message, so the window manager changes both directions together.
void XDisplay::maximize(xcb_window_t w, bool on) {
    const uint32_t action = on ? 1 : 0;
    askWindowManager(w, "_NET_WM_STATE",
                     {action, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

bool XDisplay::maximized(xcb_window_t w) {
    return hasState(w, "_NET_WM_STATE_MAXIMIZED_VERT") && hasState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

namespace {

// Whether an event `awaited` takes comes on `c` within `ms`; the others are dropped.
bool eventComes(xcb_connection_t* c, int ms, const std::function<bool(const xcb_generic_event_t*)>& awaited) {
    // Polls without blocking and calls Pause(10) when the queue is empty, so the caller's Qt loop
    // keeps running. Each event is freed after the predicate sees it. A broken connection ends the
    // wait with false.
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !xcb_connection_has_error(c)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            Pause(10);
            continue;
        }
        const bool found = awaited(event);
        std::free(event);
        if (found)
            return true;
    }
    return false;
}

} // namespace

// atom() runs on m_c, but atoms belong to the whole server, so they hold on c too. The client
// answers by sending the ping back to the root with those notify masks, which is why this
// connection selects them on its own root.
bool XDisplay::answersPing(xcb_window_t w, int ms) {
    // A connection of its own, for the answer: it goes to the root window, to whoever
    // watches it, and this one reads no events otherwise.
    xcb_window_t root = 0;
    xcb_connection_t* c = ConnectDisplay(root);
    bool answered = false;
    if (!xcb_connection_has_error(c)) {
        const uint32_t watch = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &watch);
        // Shared by every XDisplay, so each ping carries its own mark and a late answer to an
        // earlier ping does not count for this one.
        static uint32_t stamp = 0;
        const uint32_t mine = ++stamp;
        xcb_client_message_event_t ping = protocolMessage(w, "_NET_WM_PING", mine);
        // The third data word names the pinged window, as _NET_WM_PING requires.
        ping.data.data32[2] = w;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
        xcb_flush(c);
        answered = eventComes(c, ms, [&](const xcb_generic_event_t* event) {
            // Masking with 0x7f clears the bit the server sets on events delivered through
            // SendEvent, which is how the answer arrives.
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                return false;
            const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
            return reply->type == ping.type && reply->data.data32[0] == ping.data.data32[0] &&
                   reply->data.data32[1] == mine;
        });
    }
    xcb_disconnect(c);
    return answered;
}

// The 1x1 input-only window is never mapped. It selects property changes, so setting
// _NET_FRAME_EXTENTS on it wakes the wait. Disconnecting at the end destroys it.
bool XDisplay::windowManagerServed(int ms) {
    // A connection of its own, whose window goes with it.
    xcb_window_t root = 0;
    xcb_connection_t* c = ConnectDisplay(root);
    bool served = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        const xcb_window_t asking = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, 0, asking, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &events);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = asking;
        request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(c);
        served = eventComes(c, ms, [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            return change->window == asking && change->atom == extents;
        });
    }
    xcb_disconnect(c);
    return served;
}

bool XDisplay::caughtUp(xcb_window_t w, int ms) {
    // The test's own requests (its input through XTest) are through the server first.
    sync();
    // Ordered so the cheap program checks come first. The && stops at the first ping that gets no
    // answer, so no window manager request is made for a program that has died.
    return answersPing(w, ms) && answersPing(w, ms) && windowManagerServed(ms);
}

// Data words: timestamp 0 and source 2.
void XDisplay::requestClose(xcb_window_t w) { askWindowManager(w, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0}); }

// Sent to w with an empty event mask, so it reaches the client that created the window, not the
// window manager.
void XDisplay::deleteWindow(xcb_window_t w) {
    const xcb_client_message_event_t event = protocolMessage(w, "WM_DELETE_WINDOW", XCB_CURRENT_TIME);
    xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
}

// The round trip makes sure the server has processed the kill before this returns.
void XDisplay::killClient(xcb_window_t w) {
    xcb_kill_client(m_c, w);
    sync();
}

// Both WM_NAME and _NET_WM_NAME are set, so name() finds the caption either way; WM_NAME carries
// the UTF-8 bytes under the STRING type. Mapping is synced, but the window manager may not be
// managing the window yet, and waitFor covers that.
xcb_window_t XDisplay::openWindow(const QString& caption, const QRect& area, uint32_t pid) {
    const xcb_window_t w = xcb_generate_id(m_c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const QByteArray title = caption.toUtf8();
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()),
                        title.constData());
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        uint32_t(title.size()), title.constData());
    if (!pid)
        pid = uint32_t(QCoreApplication::applicationPid());
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(m_c, w);
    sync();
    return w;
}

void XDisplay::closeWindow(xcb_window_t w) {
    xcb_destroy_window(m_c, w);
    sync();
}

// Copies into a vector and uses the overload below.
void XDisplay::keys(std::initializer_list<xcb_keysym_t> syms) { keys(std::vector<xcb_keysym_t>(syms)); }

// Each keysym takes the first key code the table lists; one with no key becomes code 0. Example:
// {Control_L, c} presses Control and c, then releases c and then Control, with no pause between
// them.
void XDisplay::keys(const std::vector<xcb_keysym_t>& syms) {
    std::vector<xcb_keycode_t> codes;
    for (xcb_keysym_t s : syms) {
        xcb_keycode_t* c = xcb_key_symbols_get_keycode(m_syms, s);
        codes.push_back(c ? c[0] : 0);
        std::free(c);
    }
    for (xcb_keycode_t c : codes)
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, c, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_c);
}

// GetInputFocus is a cheap round trip. Replies come back in request order, so when it returns the
// server has processed everything sent before it.
void XDisplay::sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

// The map is read in a single request covering every key code. The table is row-major: row i has
// `per` keysyms for key code first+i. Example: codes 8 to 255 give count 248.
void XDisplay::type(const QString& text) {
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Freed<xcb_get_keyboard_mapping_reply_t> map{
        xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, first, uint8_t(count)), nullptr)};
    if (!map.r)
        return;
    const int per = map.r->keysyms_per_keycode;
    const xcb_keysym_t* table = xcb_get_keyboard_mapping_keysyms(map.r);
    // Where a keysym sits: its key code and whether Shift reaches it.
    const auto find = [&](xcb_keysym_t sym, bool& shifted) -> xcb_keycode_t {
        for (int i = 0; i < count; ++i)
            for (int col = 0; col < std::min(per, 2); ++col)
                if (table[i * per + col] == sym) {
                    shifted = col == 1;
                    return xcb_keycode_t(first + i);
                }
        return 0;
    };
    std::vector<xcb_keycode_t> spare;
    // A spare key code is one whose whole row is zero (no symbol at any level); only those are
    // lent out.
    for (int i = 0; i < count; ++i) {
        bool empty = true;
        for (int col = 0; col < per && empty; ++col)
            empty = table[i * per + col] == 0;
        if (empty)
            spare.push_back(xcb_keycode_t(first + i));
    }
    bool unused = false;
    const xcb_keycode_t shift = find(0xffe1 /*Shift_L*/, unused);
    std::vector<xcb_keycode_t> remapped;
    const auto stroke = [&](xcb_keycode_t code, bool shifted) {
        if (shifted)
            xcb_test_fake_input(m_c, XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        if (shifted)
            xcb_test_fake_input(m_c, XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
        Pause(25);
    };
    for (const char32_t ch : text.toUcs4()) {
        // Latin-1 characters are their own keysyms; every other one is 0x01000000 + its code.
        const bool latin1 = (ch >= 0x20 && ch < 0x7f) || (ch >= 0xa0 && ch <= 0xff);
        // Example: 'A' is keysym 0x41, and U+4E2D becomes 0x01004E2D. Control characters and 0x7f
        // to 0x9f take the second form.
        const xcb_keysym_t sym = latin1 ? xcb_keysym_t(ch) : xcb_keysym_t(0x01000000u | ch);
        bool shifted = false;
        if (const xcb_keycode_t code = find(sym, shifted)) {
            stroke(code, shifted);
            continue;
        }
        if (spare.empty())
            continue;
        // Spare codes are lent in turn: with 3 spares, the 4th unmapped character reuses the
        // first. A code can therefore appear in remapped more than once, and resetting it twice
        // does no harm.
        const xcb_keycode_t code = spare[remapped.size() % spare.size()];
        // Every column holds the keysym, so the key gives it at any level, and it is struck
        // without Shift.
        const std::vector<xcb_keysym_t> row(std::size_t(per), sym);
        xcb_change_keyboard_mapping(m_c, 1, code, uint8_t(per), row.data());
        remapped.push_back(code);
        sync();
        // The clients read the new map on the notify the change sends; give them a moment.
        Pause(40);
        stroke(code, false);
    }
    // A client reads a key by the map it has when it handles the key: one busy meanwhile (a
    // sanitizer's build of the program) read the spare keys after they were given back, and
    // lost those characters. Given back once the window with the keyboard has answered a
    // ping sent after them.
    if (!remapped.empty()) {
        sync();
        if (const xcb_window_t typedInto = active())
            answersPing(typedInto, 10000);
    }
    // Each lent row goes back to all zeros, the state in which it was found.
    const std::vector<xcb_keysym_t> none(std::size_t(per), 0);
    for (xcb_keycode_t code : remapped)
        xcb_change_keyboard_mapping(m_c, 1, code, uint8_t(per), none.data());
    sync();
}

// The plane mask ~0 takes every plane. Only depth-24 replies are turned into an image.
QImage XDisplay::screenshot() {
    const QRect area = geometry(m_root);
    Freed<xcb_get_image_reply_t> r{xcb_get_image_reply(
        m_c,
        xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, uint16_t(area.width()), uint16_t(area.height()),
                      ~0u),
        nullptr)};
    if (!r.r || r.r->depth != 24)
        return {};
    // The stride comes from the reply's length, so row padding is counted: 1920 pixels at 32 bits
    // give 7680 bytes a row.
    const int stride = xcb_get_image_data_length(r.r) / area.height();
    // The QImage only wraps the reply's buffer, which is freed when r leaves scope, so copy()
    // takes the pixels out first.
    return QImage(xcb_get_image_data(r.r), area.width(), area.height(), stride, QImage::Format_RGB32).copy();
}

// Interns the atom directly, since no XDisplay is at hand. The checked attribute change waits for
// the server to confirm the mask before the constructor returns.
ActiveWindowChanges::ActiveWindowChanges() {
    m_c = ConnectDisplay(m_root);
    if (xcb_connection_has_error(m_c))
        return;
    const char name[] = "_NET_ACTIVE_WINDOW";
    Freed<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(sizeof name - 1), name), nullptr)};
    m_active = r.r ? r.r->atom : xcb_atom_t(XCB_ATOM_NONE);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Answered, so that every change from here on is told.
    xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &events));
}

ActiveWindowChanges::~ActiveWindowChanges() { xcb_disconnect(m_c); }

// All queued events are drained on each pass. m_changes keeps its count across calls, so `changes`
// counts from construction. Example: with changes 2 and one notify so far, the wait goes on even
// if the property already names w. The deadline is checked after the drain and the check, so a 0
// ms wait still makes one full pass; a broken connection returns false.
bool ActiveWindowChanges::WaitUntilChangedTo(xcb_window_t w, int changes, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!xcb_connection_has_error(m_c)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == m_active)
                ++m_changes;
            std::free(event);
        }
        if (m_changes >= changes) {
            Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, m_root, m_active, XCB_ATOM_WINDOW, 0, 1), nullptr)};
            if (r.r && xcb_get_property_value_length(r.r) >= 4 &&
                *static_cast<const xcb_window_t*>(xcb_get_property_value(r.r)) == w)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        Pause(10);
    }
    return false;
}

// Each turn runs Qt events for up to 20 ms and then sleeps 10 ms, so a pause can run about 30 ms
// past `ms`. With no application it only sleeps.
void Pause(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// mkpath creates any missing parent folders; the file is the name with ".png" added.
void SaveShot(XDisplay& x, const QString& name) {
    const QString folder = qEnvironmentVariable("QV_E2E_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    x.screenshot().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace qv::e2e
