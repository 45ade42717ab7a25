/*
 * Grabs hot keys on the X root window and turns their presses into queued Activated(id) signals.
 * Create finds Qt's xcb connection and the first screen's root. The constructor reads the keyboard
 * mapping and installs the native event filter. Register turns the modifiers into an X mask and
 * grabs every keycode of the key under each lock-key variant. nativeEventFilter matches key
 * presses on the root against m_keys; on a keyboard mapping change it ungrabs, rereads the mapping
 * and grabs everything again.
 */
#include "platform/XcbHotKeys.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace qv::platform {

namespace {
constexpr quint32 kNumLockKeysym = 0xff7f;
// Shift, Control, Mod1 and Mod4 are kept when a press is matched; Lock and the other bits are
// dropped, so CapsLock on does not change which id a key fires.
constexpr quint16 kCleanMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

bool isKeypadDigitOrPoint(int vk) { return (vk >= 96 && vk <= 105) || vk == 110; }
} // namespace

std::unique_ptr<XcbHotKeys> XcbHotKeys::Create() {
    auto* app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (!it.rem)
        return nullptr;
    // Only the first screen's root is used, both for grabbing and for matching presses.
    return std::unique_ptr<XcbHotKeys>(new XcbHotKeys(c, it.data->root));
}

XcbHotKeys::XcbHotKeys(xcb_connection_t* c, quint32 root) : m_conn(c), m_root(root) {
    // This must come before any grab, since grab and variants read m_syms and m_numLock.
    loadMapping();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbHotKeys::~XcbHotKeys() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Combo& c : std::as_const(m_keys))
        ungrab(c);
    xcb_flush(m_conn);
    if (m_syms)
        xcb_key_symbols_free(m_syms);
}

// Rebuilds the keysym table and finds NumLock's modifier bit: the first of the eight modifier rows
// that holds a NumLock keycode wins, e.g. a keycode in row 4 gives m_numLock = 1 << 4 = 0x10. With
// no reply or no NumLock keycode, m_numLock stays 0 and no NumLock variants are grabbed.
void XcbHotKeys::loadMapping() {
    if (m_syms)
        xcb_key_symbols_free(m_syms);
    m_syms = xcb_key_symbols_alloc(m_conn);
    m_numLock = 0;
    // Which modifier bit NumLock sits on differs between keyboards.
    xcb_keycode_t* numCodes = xcb_key_symbols_get_keycode(m_syms, kNumLockKeysym);
    auto cookie = xcb_get_modifier_mapping(m_conn);
    xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(m_conn, cookie, nullptr);
    if (reply && numCodes) {
        const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
        const int per = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8 && !m_numLock; ++mod)
            for (int k = 0; k < per; ++k)
                for (xcb_keycode_t* n = numCodes; *n; ++n)
                    if (map[mod * per + k] == *n)
                        m_numLock = quint16(1u << mod);
    }
    std::free(reply);
    std::free(numCodes);
}

// X matches a grab's modifiers exactly, so each lock state needs a grab of its own. With a NumLock
// bit, an ordinary key gets four masks (xMods, +NumLock, +Lock, +both) and a keypad key gets two,
// both with NumLock. Without a NumLock bit, each key gets xMods and xMods|Lock.
QVector<quint16> XcbHotKeys::variants(const Combo& combo) const {
    QVector<quint16> out;
    // Keypad digits only send their digit with NumLock on, so only that state is grabbed.
    const bool keypad = isKeypadDigitOrPoint(combo.virtualKey);
    for (quint16 lock : {quint16(0), quint16(XCB_MOD_MASK_LOCK)}) {
        if (keypad) {
            if (m_numLock)
                out << quint16(combo.xMods | lock | m_numLock);
            else
                out << quint16(combo.xMods | lock);
        } else {
            out << quint16(combo.xMods | lock);
            if (m_numLock)
                out << quint16(combo.xMods | lock | m_numLock);
        }
    }
    return out;
}

// Fills combo.keycodes with every keycode of the key's keysym and grabs each under every variant.
// All checked requests are sent before any reply is awaited. If any is refused, the whole combo is
// ungrabbed (the keycodes stay listed for this) and false is returned.
bool XcbHotKeys::grab(Combo& combo) {
    combo.keycodes.clear();
    const unsigned keysym = VirtualKeyToKeysym(combo.virtualKey);
    if (!keysym)
        return false;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_syms, keysym);
    if (!codes)
        return false;
    for (xcb_keycode_t* k = codes; *k; ++k)
        combo.keycodes << *k;
    std::free(codes);
    if (combo.keycodes.isEmpty())
        return false;
    bool refused = false;
    QVector<xcb_void_cookie_t> cookies;
    for (quint8 code : std::as_const(combo.keycodes))
        for (quint16 mods : variants(combo))
            cookies << xcb_grab_key_checked(m_conn, 1, m_root, mods, code, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
    for (const auto& cookie : cookies) {
        if (xcb_generic_error_t* e = xcb_request_check(m_conn, cookie)) {
            refused = true; // BadAccess: another client holds the combination
            std::free(e);
        }
    }
    if (refused) {
        ungrab(combo);
        xcb_flush(m_conn);
        return false;
    }
    return true;
}

void XcbHotKeys::ungrab(const Combo& combo) {
    for (quint8 code : combo.keycodes)
        for (quint16 mods : variants(combo))
            xcb_ungrab_key(m_conn, code, m_root, mods);
}

bool XcbHotKeys::Register(int id, int modifiers, int virtualKey) {
    // Registering an id again replaces its combination; if the new grab then fails, the id is left
    // unregistered.
    Unregister(id);
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (it->modifiers == modifiers && it->virtualKey == virtualKey)
            return false; // X would let us grab it twice; one combination serves one id
    Combo c;
    c.modifiers = modifiers;
    c.virtualKey = virtualKey;
    if (modifiers & MOD_ALT)
        c.xMods |= XCB_MOD_MASK_1;
    if (modifiers & MOD_CONTROL)
        c.xMods |= XCB_MOD_MASK_CONTROL;
    if (modifiers & MOD_SHIFT)
        c.xMods |= XCB_MOD_MASK_SHIFT;
    if (!grab(c))
        return false;
    xcb_flush(m_conn);
    m_keys.insert(id, c);
    return true;
}

void XcbHotKeys::Unregister(int id) {
    auto it = m_keys.find(id);
    if (it == m_keys.end())
        return;
    ungrab(*it);
    xcb_flush(m_conn);
    m_keys.erase(it);
}

bool XcbHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = ev->response_type & 0x7f;
    // The keys are ungrabbed with the old keycodes before the table is reread, then grabbed anew.
    // A grab refused here is not reported, and its combo stays in m_keys. Returning false lets Qt
    // see the event too.
    if (type == XCB_MAPPING_NOTIFY) {
        // The keyboard changed: keycodes may mean other keys now.
        xcb_refresh_keyboard_mapping(m_syms, reinterpret_cast<xcb_mapping_notify_event_t*>(ev));
        for (Combo& c : m_keys)
            ungrab(c);
        loadMapping();
        for (Combo& c : m_keys)
            grab(c);
        xcb_flush(m_conn);
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(ev);
    if (key->event != m_root)
        return false;
    // E.g. Ctrl+Alt pressed with CapsLock on: the Lock bit is masked off, leaving Control|Mod1,
    // which equals that combo's xMods. The comparison is exact, so holding an extra Shift gives no
    // match.
    const quint16 state = key->state & kCleanMask;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it->xMods == state && it->keycodes.contains(key->detail)) {
            const int id = it.key();
            // Commands may open modal windows: run them from the event loop, not from
            // inside the native event filter.
            QMetaObject::invokeMethod(this, [this, id] { emit Activated(id); }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

} // namespace qv::platform
