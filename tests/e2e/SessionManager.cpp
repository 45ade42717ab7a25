/*
 * Plays an XSMP session manager on libSM and libICE inside the test's Qt event loop. The
 * constructor opens libICE's listeners, makes one cookie per listener and protocol, gives it to
 * libICE and writes it to a private authority file, and watches each kept listener with a
 * QSocketNotifier. accept() finishes a connection's ICE set-up and gives it a notifier of its own
 * that feeds IceProcessMessages, which calls into ClientCallbacks. The callbacks reach the manager
 * through the file-wide `current` and record events there. checkpoint() and logout() send "save
 * yourself" to every client, and allDoneCheck() answers once all are done; drop() removes a client
 * at once and frees it on the next loop turn.
 */
#include "SessionManager.h"

#include <QFile>
#include <QHash>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::e2e {

// One per accepted XSMP client; `done` is cleared by checkpoint() and logout() and set by
// saveYourselfDone, whether or not the save succeeded.
struct SessionManager::Client {
    SmsConn sms = nullptr;
    IceConn ice = nullptr;
    bool done = false;
};

// `count` and `objects` come from IceListenForConnections. `notifiers` holds one entry per
// listener that was kept, so a given-up abstract name has no notifier.
struct SessionManager::Listening {
    int count = 0;
    IceListenObj* objects = nullptr;
    QList<QSocketNotifier*> notifiers;
    // Every accepted connection's notifier.
    QHash<IceConn, QSocketNotifier*> connections;
    // The folder of its ICE authority file.
    QTemporaryDir home;
};

namespace {

// libSM takes one manager per process; the tests make one at a time.
SessionManager* current = nullptr;

constexpr int kCookieLength = 16;

struct Cookie {
    const char* protocol;
    QByteArray networkId;
    QByteArray data;
};

// Files `cookies` in the ICE authority file `path`, made for them and readable by the user
// alone, as iceauth writes it for a desktop's manager.
bool fileCookies(const QByteArray& path, const QList<Cookie>& cookies) {
    // Created by open() so the file has mode 0600 from its first byte; O_TRUNC drops any earlier
    // entries.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file)
        return false;
    // Once a write fails, the && stops all later writes and the result is false, but the file is
    // still closed.
    bool written = true;
    for (const Cookie& c : cookies) {
        IceAuthFileEntry entry{};
        entry.protocol_name = const_cast<char*>(c.protocol);
        entry.protocol_data = const_cast<char*>("");
        entry.network_id = const_cast<char*>(c.networkId.constData());
        entry.auth_name = const_cast<char*>("MIT-MAGIC-COOKIE-1");
        entry.auth_data_length = static_cast<unsigned short>(c.data.size());
        entry.auth_data = const_cast<char*>(c.data.constData());
        written = written && IceWriteAuthFileEntry(file, &entry);
    }
    return std::fclose(file) == 0 && written;
}

// IceGenerateMagicCookie returns a malloc'd buffer of exactly the asked length with no terminator,
// so the length is given to QByteArray explicitly before the buffer is freed.
QByteArray newCookie() {
    char* made = IceGenerateMagicCookie(kCookieLength);
    const QByteArray cookie(made, kCookieLength);
    std::free(made);
    return cookie;
}

} // namespace

// libSM's manager callbacks, with the client they are about.
struct ClientCallbacks {
    // `data` is the Client that newClient set as manager_data for every callback.
    static SessionManager::Client* client(SmPointer data) { return static_cast<SessionManager::Client*>(data); }

    // Any previous id is dropped, so a client always gets a new id. Returning 1 accepts the
    // registration.
    static Status registerClient(SmsConn sms, SmPointer, char* previousId) {
        std::free(previousId);
        char* id = SmsGenerateClientID(sms);
        SmsRegisterClientReply(sms, id);
        std::free(id);
        current->m_events << QStringLiteral("register");
        return 1;
    }
    // The turn to interact is granted at once, whatever dialog type was asked for.
    static void interactRequest(SmsConn sms, SmPointer, int) {
        current->m_events << QStringLiteral("interact-request");
        SmsInteract(sms);
    }
    // A cancel only acts during a logout. Clearing m_shutdown makes allDoneCheck end the round
    // with "save complete" instead of "die".
    static void interactDone(SmsConn, SmPointer, Bool cancelShutdown) {
        current->m_events << (cancelShutdown ? QStringLiteral("interact-done-cancel") : QStringLiteral("interact-done"));
        if (cancelShutdown && current->m_shutdown) {
            // As desktops do: every client hears at once that the logout is off.
            current->m_cancelled = true;
            current->m_shutdown = false;
            for (SessionManager::Client* c : current->m_clients)
                SmsShutdownCancelled(c->sms);
        }
    }
    // Saves that a client asks for itself are ignored.
    static void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    // Phase 2 is granted at once.
    static void saveYourselfPhase2Request(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }
    static void saveYourselfDone(SmsConn, SmPointer data, Bool success) {
        current->m_events << (success ? QStringLiteral("save-done") : QStringLiteral("save-done-failed"));
        client(data)->done = true;
        current->allDoneCheck();
    }
    // The Client and its connection are freed later by drop(), not inside this libSM callback.
    static void closeConnection(SmsConn, SmPointer data, int count, char** reasons) {
        SmFreeReasons(count, reasons);
        current->m_events << QStringLiteral("close");
        current->drop(client(data)->ice);
    }
    static void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
        for (int i = 0; i < count; ++i)
            SmFreeProperty(props[i]);
        std::free(props);
        current->m_events << QStringLiteral("properties");
    }
    static void deleteProperties(SmsConn, SmPointer, int count, char** names) {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
    // Clients always get an empty property list back.
    static void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

    // libSM calls this for each new XSMP connection. The Client joins m_clients before it
    // registers, so a logout already counts it. Returning 1 accepts the client.
    static Status newClient(SmsConn sms, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
        auto* c = new SessionManager::Client;
        c->sms = sms;
        c->ice = SmsGetIceConnection(sms);
        current->m_clients << c;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
                SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
                SmsGetPropertiesProcMask;
        callbacks->register_client.callback = &registerClient;
        callbacks->register_client.manager_data = c;
        callbacks->interact_request.callback = &interactRequest;
        callbacks->interact_request.manager_data = c;
        callbacks->interact_done.callback = &interactDone;
        callbacks->interact_done.manager_data = c;
        callbacks->save_yourself_request.callback = &saveYourselfRequest;
        callbacks->save_yourself_request.manager_data = c;
        callbacks->save_yourself_phase2_request.callback = &saveYourselfPhase2Request;
        callbacks->save_yourself_phase2_request.manager_data = c;
        callbacks->save_yourself_done.callback = &saveYourselfDone;
        callbacks->save_yourself_done.manager_data = c;
        callbacks->close_connection.callback = &closeConnection;
        callbacks->close_connection.manager_data = c;
        callbacks->set_properties.callback = &setProperties;
        callbacks->set_properties.manager_data = c;
        callbacks->delete_properties.callback = &deleteProperties;
        callbacks->delete_properties.manager_data = c;
        callbacks->get_properties.callback = &getProperties;
        callbacks->get_properties.manager_data = c;
        return 1;
    }
};

namespace {

// Closed and freed at once: with shutdown negotiation on, libICE would ask a peer that may be
// gone and keep the connection until an answer that never comes.
void closeNow(IceConn ice) {
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

} // namespace

// `current` is set first so that callbacks always go to the newest manager. SmsInitialize runs
// once per process, and later managers reuse its callbacks through `current`.
SessionManager::SessionManager(Doors doors) : m_listening(std::make_unique<Listening>()) {
    current = this;
    static bool initialised = false;
    // Zeroed and passed as one byte shorter than its size, so the message always stays
    // NUL-terminated.
    char error[256] = {};
    if (!m_listening->home.isValid()) {
        m_error = QStringLiteral("no folder for the ICE authority file");
        return;
    }
    if (!initialised) {
        // No host-based authentication: a client without the cookie is refused.
        if (!SmsInitialize("QuorvillaTests", "1.0", &ClientCallbacks::newClient, nullptr, nullptr, sizeof error - 1,
                           error)) {
            m_error = QString::fromLocal8Bit(error);
            return;
        }
        initialised = true;
        // A client gone is an event of the test, not the end of the test's process (the
        // default handler exits).
        IceSetIOErrorHandler([](IceConn) {});
    }
    if (!IceListenForConnections(&m_listening->count, &m_listening->objects, sizeof error - 1, error)) {
        m_error = QString::fromLocal8Bit(error);
        return;
    }
    // Only this machine's transports are offered: the program speaks to no other.
    QByteArrayList local;
    QList<Cookie> filed;
    for (int i = 0; i < m_listening->count; ++i) {
        IceListenObj listener = m_listening->objects[i];
        // The id reads as "local/host:@path" for the abstract name or "unix/host:path" for the
        // socket file; the returned string is freed after it is copied.
        char* id = IceGetListenConnectionString(listener);
        const QByteArray networkId(id);
        std::free(id);
        // A cookie per listener and protocol, as xsm and xfce4-session make them; also for the
        // abstract name given up below, which was listed while the manager held it.
        for (const char* protocol : {"ICE", "XSMP"}) {
            const Cookie cookie{protocol, networkId, newCookie()};
            IceAuthDataEntry entry{};
            entry.protocol_name = const_cast<char*>(protocol);
            entry.network_id = const_cast<char*>(cookie.networkId.constData());
            entry.auth_name = const_cast<char*>("MIT-MAGIC-COOKIE-1");
            entry.auth_data_length = static_cast<unsigned short>(cookie.data.size());
            entry.auth_data = const_cast<char*>(cookie.data.constData());
            // The same cookie goes to libICE, which checks connecting clients against it, and into
            // `filed` for the authority file, so the file and the listener agree.
            IceSetPaAuthData(1, &entry);
            filed << cookie;
        }
        // Everything after the first ':' is kept; for "local/host:@/tmp/s" that is "@/tmp/s", and
        // the '@' marks the abstract name.
        const QByteArray port = networkId.mid(networkId.indexOf(':') + 1);
        // The listener stays in `objects`, so IceFreeListenObjs later closes the unbound socket
        // put in its place. It gets no notifier and is not listed in the address.
        if (port.startsWith('@') && doors == FileOnly) {
            // libICE closes the socket of this number with the others: an unbound one takes
            // its place, and the abstract name is free.
            const int unbound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ::dup2(unbound, IceGetListenConnectionNumber(listener));
            ::close(unbound);
            continue;
        }
        if (networkId.startsWith("unix/"))
            m_socketFile = port;
        // Only local/ and unix/ ids go into SESSION_MANAGER, but any other transport still gets a
        // notifier below.
        if (networkId.startsWith("local/") || networkId.startsWith("unix/"))
            local << networkId;
        auto* notifier = new QSocketNotifier(IceGetListenConnectionNumber(listener), QSocketNotifier::Read, this);
        // `i` indexes m_listening->objects, which stays valid until the destructor.
        connect(notifier, &QSocketNotifier::activated, this, [this, i] { accept(i); });
        m_listening->notifiers << notifier;
    }
    // Comma-separated, as SESSION_MANAGER lists several transports.
    m_address = local.join(',');
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("no local transport to listen on");
        return;
    }
    // m_ok only becomes true here, so every early return above leaves it false with m_error set.
    m_ok = fileCookies(QFile::encodeName(iceAuthority()), filed);
    if (!m_ok)
        m_error = QStringLiteral("the ICE authority file could not be written");
}

QString SessionManager::iceAuthority() const { return m_listening->home.filePath(QStringLiteral(".ICEauthority")); }

// Clients are cleaned up before their connections are closed. Each connection's notifier is
// deleted before closeNow, so no notifier is left watching a closed descriptor.
SessionManager::~SessionManager() {
    for (Client* c : m_clients) {
        SmsCleanUp(c->sms);
        delete c;
    }
    m_clients.clear();
    for (auto it = m_listening->connections.begin(); it != m_listening->connections.end(); ++it) {
        delete it.value();
        closeNow(it.key());
    }
    qDeleteAll(m_listening->notifiers);
    if (m_listening->objects)
        IceFreeListenObjs(m_listening->count, m_listening->objects);
    if (current == this)
        current = nullptr;
}

// Called from inside libICE's processing (closeConnection or the read handler). The client leaves
// m_clients and the connection map at once, so allDoneCheck and later activations no longer see
// it. The frees wait one event-loop turn, until libICE has returned.
void SessionManager::drop(IceConn ice) {
    Client* gone = nullptr;
    for (Client* c : m_clients)
        if (c->ice == ice)
            gone = c;
    m_clients.removeAll(gone);
    QSocketNotifier* notifier = m_listening->connections.take(ice);
    if (notifier)
        notifier->setEnabled(false);
    QTimer::singleShot(0, [gone, ice, notifier] {
        delete notifier;
        if (gone) {
            SmsCleanUp(gone->sms);
            delete gone;
        }
        closeNow(ice);
    });
}

int SessionManager::clients() const { return int(m_clients.size()); }

// `listener` indexes m_listening->objects.
void SessionManager::accept(int listener) {
    IceAcceptStatus status;
    IceConn ice = IceAcceptConnection(m_listening->objects[listener], &status);
    if (!ice)
        return;
    // The connection's own set-up comes first, at once from a client that connects.
    while (IceConnectionStatus(ice) == IceConnectPending)
        if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError)
            break;
    // A client with the wrong cookie ends here: its connection is closed before any Client exists,
    // because newClient only runs after a later XSMP set-up.
    if (IceConnectionStatus(ice) != IceConnectAccepted) {
        closeNow(ice);
        return;
    }
    auto* notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, this);
    m_listening->connections.insert(ice, notifier);
    // Activations already queued when drop() ran find the connection gone from the map and return.
    connect(notifier, &QSocketNotifier::activated, this, [this, ice] {
        if (!m_listening->connections.contains(ice))
            return;
        // Gone without saying so (killed).
        if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
            m_events << QStringLiteral("close");
            drop(ice);
        }
    });
}

// Clearing m_shutdown makes allDoneCheck answer this round with "save complete".
void SessionManager::checkpoint() {
    m_shutdown = false;
    for (Client* c : m_clients) {
        c->done = false;
        SmsSaveYourself(c->sms, SmSaveLocal, False, SmInteractStyleNone, False);
    }
}

// All three flags are reset so cancelled() and diedSent() describe this logout alone.
void SessionManager::logout() {
    m_shutdown = true;
    m_cancelled = false;
    m_dieSent = false;
    for (Client* c : m_clients) {
        c->done = false;
        SmsSaveYourself(c->sms, SmSaveBoth, True, SmInteractStyleAny, False);
    }
}

// Runs after each "save done". With two clients, the first reply returns early because the second
// is not done; the second reply sends "die" to both. m_shutdown is cleared before "die", so a
// later round cannot send it twice.
void SessionManager::allDoneCheck() {
    for (Client* c : m_clients)
        if (!c->done)
            return;
    if (m_shutdown) {
        m_shutdown = false;
        m_dieSent = true;
        for (Client* c : m_clients)
            SmsDie(c->sms);
        return;
    }
    for (Client* c : m_clients)
        SmsSaveComplete(c->sms);
}

} // namespace qv::e2e
