#include "platform/HotKeys.h"

#include "platform/XcbHotKeys.h"

#include <QGuiApplication>

namespace qv::platform {

namespace {

class NoHotKeys : public HotKeyBackend {
public:
    bool Register(int, int, int) override { return false; }
    void Unregister(int) override {}
    bool Available() const override { return false; }
};

std::unique_ptr<HotKeyBackend> makeDefault() {
    if (auto x = XcbHotKeys::Create())
        return x;
    qWarning("Quorvilla: global hot keys need an X11 display; none will be registered.");
    return std::make_unique<NoHotKeys>();
}

// Never destroyed by the exit handlers: the grabs live on Qt's X connection, and a process
// that ends without reaching its own end (exit() from inside the event loop when that
// connection broke) leaves them to go with the process and the connection.
std::unique_ptr<HotKeyBackend>& current() {
    static auto* backend = new std::unique_ptr<HotKeyBackend>();
    return *backend;
}

} // namespace

HotKeyBackend& hotKeys() {
    if (!current())
        current() = makeDefault();
    return *current();
}

std::unique_ptr<HotKeyBackend> SetHotKeyBackend(std::unique_ptr<HotKeyBackend> backend) {
    std::unique_ptr<HotKeyBackend> old = std::move(current());
    current() = std::move(backend);
    return old;
}

unsigned int VirtualKeyToKeysym(int vk) {
    // X keysym values (X11/keysymdef.h).
    if (vk == 9)
        return 0xff09; // Tab
    if (vk == 32)
        return 0x0020; // space
    if (vk >= 48 && vk <= 57)
        return 0x0030 + unsigned(vk - 48);
    if (vk >= 65 && vk <= 90)
        return 0x0061 + unsigned(vk - 65); // lower-case letters: the unshifted keysym
    if (vk >= 96 && vk <= 105)
        return 0xffb0 + unsigned(vk - 96); // KP_0..KP_9
    switch (vk) {
    case 106: return 0xffaa; // KP_Multiply
    case 107: return 0xffab; // KP_Add
    case 108: return 0xff8d; // KP_Enter: the key the label names
    case 109: return 0xffad; // KP_Subtract
    case 110: return 0xffae; // KP_Decimal
    case 111: return 0xffaf; // KP_Divide
    default: break;
    }
    if (vk >= 112 && vk <= 127)
        return 0xffbe + unsigned(vk - 112); // F1..F16
    return 0;
}

} // namespace qv::platform
