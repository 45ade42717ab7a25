#pragma once
// A hot-key backend for tests: records registrations and refuses the combinations the
// test names, as another program holding them would.
#include "platform/HotKeys.h"

#include <QHash>
#include <QSet>

namespace qv::test {

class FakeHotKeys : public platform::HotKeyBackend {
public:
    struct Key {
        int modifiers = 0;
        int virtualKey = 0;
    };
    // Combinations another program holds: (modifiers << 16) | virtualKey.
    QSet<int> taken;
    QHash<int, Key> registered;
    QList<int> unregisterCalls;

    static int combo(int modifiers, int vk) { return (modifiers << 16) | vk; }

    bool Register(int id, int modifiers, int virtualKey) override {
        registered.remove(id);
        if (taken.contains(combo(modifiers, virtualKey)))
            return false;
        for (auto it = registered.cbegin(); it != registered.cend(); ++it)
            if (it->modifiers == modifiers && it->virtualKey == virtualKey)
                return false;
        registered.insert(id, {modifiers, virtualKey});
        return true;
    }
    void Unregister(int id) override {
        unregisterCalls << id;
        registered.remove(id);
    }
    bool Available() const override { return true; }

    // A press of a registered combination, as the window system would deliver it.
    void press(int id) { emit Activated(id); }
};

} // namespace qv::test
