#pragma once
// An office start as slow as a test likes: the office the program launches, held still from
// its launch on, or the moment it shows its first window; and that moment itself, told as the
// X server's events.
#include "OfficeOnDesktop.h"
#include "support/HeldProcess.h"

#include <QDeadlineTimer>
#include <QList>
#include <QScopeGuard>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace qv::e2e {

// What keeps the program waiting for the office, until let go (at the latest at its end).
class SlowOffice {
public:
    virtual ~SlowOffice() = default;
    // Whether the program waits on it now.
    virtual bool Holds() = 0;
    virtual void LetGo() = 0;
};

// The office's processes a test stopped, sent on again when let go.
class HeldOfficeProcesses : public SlowOffice {
public:
    ~HeldOfficeProcesses() override { HeldOfficeProcesses::LetGo(); }
    bool Holds() override { return !m_held.empty(); }
    void LetGo() override {
        for (const test::HeldProcess& process : m_held)
            process.Signal(SIGCONT);
        m_held.clear();
    }

protected:
    std::vector<test::HeldProcess> m_held;
};

// The office launched on `pipe`, held still from its launch on: each of its processes
// stopped as soon as it shows (the launcher, and the office should the launcher have made it
// already). Only those: the program's own fork that launched it must go on to its end.
class HeldAtLaunch final : public HeldOfficeProcesses {
public:
    explicit HeldAtLaunch(const QString& pipe, int ms = 120000) {
        const QDeadlineTimer deadline(ms);
        while (m_held.empty() && !deadline.hasExpired()) {
            hold(pipe);
            QThread::msleep(10);
        }
        // A child the launcher made just before it was stopped shows a moment later.
        for (int i = 0; i < 10 && !m_held.empty(); ++i) {
            QThread::msleep(20);
            hold(pipe);
        }
    }
    // Ends the launch before it listened, as an office that crashed as it started ends: its
    // process group is killed while the processes held still hold the group's number. The
    // group, 0 when none of its own was held.
    pid_t End() {
        const pid_t group = m_held.empty() ? 0 : m_held.front().SignalGroup(SIGKILL);
        m_held.clear();
        return group;
    }

private:
    void hold(const QString& pipe) {
        for (test::HeldProcess& process : test::HoldFound([&] { return OfficesOnPipe(pipe); }))
            if (!test::PidsOf(m_held).contains(process.Pid()) && process.Signal(SIGSTOP))
                m_held.push_back(std::move(process));
    }
};

// The changes of the window manager's client list, read as events on a connection of its own
// as they come: a loop of questions, answered late by a server busy drawing for the office,
// would see a window long after it came. `listed` is called at each change with the office's
// processes on `pipe` (and their groups), and a question for the managed window one of them
// made (0 for none); waits up to `ms` until it answers true. Whether it did. `watching` is
// called once the changes are watched.
using OfficeListed =
    std::function<bool(const QList<pid_t>& office, const std::function<xcb_window_t()>& windowOfOffice)>;
inline bool WatchOfficeListed(const QString& pipe, int ms, const OfficeListed& listed,
                              const std::function<void()>& watching = {}) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c))
        return false;
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clients = atom("_NET_CLIENT_LIST"), pid = atom("_NET_WM_PID");
    // The managed window a process of `office` made, 0 for none.
    const auto windowOf = [&](const QList<pid_t>& office) {
        xcb_get_property_reply_t* list =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, clients, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        xcb_window_t found = 0;
        if (list && list->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
            for (int i = 0; !found && i < xcb_get_property_value_length(list) / 4; ++i) {
                xcb_get_property_reply_t* r = xcb_get_property_reply(
                    c, xcb_get_property(c, 0, ids[i], pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
                if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4 &&
                    office.contains(pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(r)))))
                    found = ids[i];
                std::free(r);
            }
        }
        std::free(list);
        return found;
    };
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    // Once the server has taken the mask: a change made after it is an event of ours.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (watching)
        watching();
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !xcb_connection_has_error(c)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            QThread::msleep(2);
            continue;
        }
        const bool listChanged = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                 reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == clients;
        std::free(event);
        if (!listChanged)
            continue;
        const QList<pid_t> office = test::WithTheirGroups(OfficesOnPipe(pipe));
        if (listed(office, [&] { return windowOf(office); }))
            return true;
    }
    return false;
}

// The office launched on `pipe`, held still the moment the window manager takes a window of
// it: at each change of the window manager's client list its processes are stopped, and let
// go again unless the list names a window of theirs.
class HeldWhenShown final : public HeldOfficeProcesses {
public:
    // Waits up to `ms` for such a window; `launch`, the office held at its launch until then, is
    // let go once the window manager's list is watched.
    HeldWhenShown(const QString& pipe, int ms, SlowOffice* launch = nullptr) {
        WatchOfficeListed(
            pipe, ms,
            [this, &pipe](const QList<pid_t>&, const auto& windowOfOffice) {
                for (test::HeldProcess& process :
                     test::HoldFound([&] { return test::WithTheirGroups(OfficesOnPipe(pipe)); }))
                    if (process.Signal(SIGSTOP))
                        m_held.push_back(std::move(process));
                m_window = windowOfOffice();
                if (!m_window)
                    LetGo();
                return m_window != 0;
            },
            [launch] {
                if (launch)
                    launch->LetGo();
            });
    }
    // The office's window the window manager took, 0 when none came.
    xcb_window_t Window() const { return m_window; }

private:
    xcb_window_t m_window = 0;
};

// `open` run while the office it launches on `pipe` is held still at its launch: a program
// slow to show what it opens (a sanitizer's build) would let the office run on meanwhile, past
// the moment a test means to hold it at. What `open` returned; `launch` holds the office then.
template <class Open>
auto WithTheLaunchHeld(const QString& pipe, std::unique_ptr<HeldAtLaunch>& launch, Open open) {
    std::thread holding([&] { launch = std::make_unique<HeldAtLaunch>(pipe, 60000); });
    const auto opened = open();
    holding.join();
    return opened;
}

} // namespace qv::e2e
