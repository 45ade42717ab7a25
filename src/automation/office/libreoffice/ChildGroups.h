#pragma once
// Offices started as this program's children, each the leader of a process group (or a
// session) of its own, and the groups held for signalling. A group's number stays this
// program's while its leader is a child not yet reaped; a number nobody holds may be a new
// group of the user's by the time it is signalled. So a group is signalled only while it is
// held here, and its leader is reaped only once no signal to it is under way: from any thread,
// and from an exit handler (the display's end, a fatal signal), which only reads and writes the
// atomic slots.
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <sys/types.h>
#include <thread>

namespace qv::office::lo {

enum class ChildLeads { Group, Session };

// Starts `program` with `args` as this process's child, the leader of a process group or of a
// session of its own, with SIGPIPE as a new program has it (this one ignores it); with `quiet`
// its standard channels go to /dev/null, else they are this program's. Its process, 0 when it
// could not be started.
pid_t SpawnChild(const QString& program, const QStringList& args, ChildLeads leads, bool quiet);

// Groups held for signalling, in N slots: 0 a free slot, the group while held, minus the group
// while a signal to it is under way.
template <std::size_t N>
class HeldGroups {
public:
    void Hold(pid_t group) noexcept {
        for (auto& slot : m_slots) {
            pid_t free = 0;
            if (slot.compare_exchange_strong(free, group))
                return;
        }
    }
    // Before the leader is reaped: a group being signalled is still held until that is done.
    void Release(pid_t group) noexcept {
        for (auto& slot : m_slots) {
            for (;;) {
                pid_t held = group;
                if (slot.compare_exchange_strong(held, 0) || held != -group)
                    break;
                std::this_thread::yield();
            }
        }
    }
    // Sends `signal` to `group` if it is held here (to every held group for 0); whether any
    // was signalled.
    bool Signal(pid_t group, int signal) noexcept {
        bool signalled = false;
        for (auto& slot : m_slots) {
            pid_t held = slot.load();
            if (held <= 0 || (group != 0 && held != group) || !slot.compare_exchange_strong(held, -held))
                continue;
            ::kill(-held, signal);
            slot.store(held);
            signalled = true;
            if (group != 0)
                break;
        }
        return signalled;
    }

private:
    std::array<std::atomic<pid_t>, N> m_slots{};
};

} // namespace qv::office::lo
