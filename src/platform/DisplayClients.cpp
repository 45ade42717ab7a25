#include "platform/DisplayClients.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace qv::platform {

bool OnTheUsersWaylandDisplay(qint64 pid) {
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty() || pid <= 0)
        return false;
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray theirDisplay, theirRuntime;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.startsWith("WAYLAND_DISPLAY="))
            theirDisplay = entry.mid(16);
        else if (entry.startsWith("XDG_RUNTIME_DIR="))
            theirRuntime = entry.mid(16);
    }
    // A relative name lies in the runtime folder, which then must be the same one.
    return theirDisplay == display && (display.startsWith('/') || theirRuntime == qgetenv("XDG_RUNTIME_DIR"));
}

bool ShowsOnTheUsersDisplay(qint64 pid) {
    if (pid <= 0 || OnTheUsersWaylandDisplay(pid))
        return true;
    // A connection of its own: the question may come while Qt's is busy, and it is rare.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> own(c, xcb_disconnect);
    if (!c || xcb_connection_has_error(c))
        return true;
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
    if (!res || !res->present)
        return true;
    // Every client, and the process the server found on its connection where it found one:
    // only a local connection carries its process (a TCP one, as a display reached over the
    // network or through ssh comes, does not).
    xcb_res_client_id_spec_t every{XCB_NONE,
                                   XCB_RES_CLIENT_ID_MASK_CLIENT_XID | XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_res_query_client_ids_reply_t, void (*)(void*)> reply(
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &every), &error), std::free);
    std::free(error);
    if (!reply)
        return true;
    QSet<quint32> clients;
    QHash<quint32, qint64> processes;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        const auto& [client, length] = *it.data;
        clients.insert(client.client);
        if ((client.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && length >= 4)
            processes.insert(client.client, qint64(*xcb_res_client_id_value_value(it.data)));
    }
    for (const qint64 process : std::as_const(processes))
        if (process == pid)
            return true;
    // The processes the server names are this machine's only when it names this program's own
    // connection with this program's process: over TCP it names none, and a server elsewhere
    // (ssh's forwarding) names processes of its own machine.
    if (processes.value(xcb_get_setup(c)->resource_id_base, -1) != qint64(::getpid()))
        return true;
    // A client the server cannot name may be the process asked about.
    for (const quint32 client : std::as_const(clients))
        if (!processes.contains(client))
            return true;
    return false;
}

} // namespace qv::platform
