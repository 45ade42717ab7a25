#pragma once
// Global hot keys. The system stores them as Windows virtual-key codes with the
// modifier values Alt 1, Ctrl 2, Shift 4; the X11 backend grabs the matching keys on
// the root window. Without X11 (Wayland, offscreen) every registration fails.
#include <QObject>
#include <QString>
#include <memory>

namespace qv::platform {

inline constexpr int MOD_ALT = 1;
inline constexpr int MOD_CONTROL = 2;
inline constexpr int MOD_SHIFT = 4;

class HotKeyBackend : public QObject {
    Q_OBJECT
public:
    // Registers `id` for the combination; false when the window system refuses it
    // (another client holds it, the key is unknown, or the combination is already
    // registered under another id). Registering an id again replaces its combination.
    virtual bool Register(int id, int modifiers, int virtualKey) = 0;
    // Releases `id`; nothing when it is not registered.
    virtual void Unregister(int id) = 0;
    // Whether global hot keys can work at all on this display.
    virtual bool Available() const = 0;

signals:
    // A registered combination was pressed.
    void Activated(int id);
};

// The backend in use: X11 when the program runs on an X11 display, else one that
// refuses every key.
HotKeyBackend& hotKeys();
// Installs another backend (tests); null restores the default. Returns the old one.
std::unique_ptr<HotKeyBackend> SetHotKeyBackend(std::unique_ptr<HotKeyBackend> backend);

// The X keysym for a Windows virtual-key code of the supported set; 0 when unknown.
unsigned int VirtualKeyToKeysym(int virtualKey);

} // namespace qv::platform
