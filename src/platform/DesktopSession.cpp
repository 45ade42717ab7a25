#include "platform/DesktopSession.h"

#include "platform/SessionManagerCookies.h"
#include "platform/SessionManagerSocket.h"
#include "platform/core/FailureText.h"
#include "platform/core/UsersSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace qv::platform {

namespace {

constexpr const char* kAddressVariable = "SESSION_MANAGER";

QByteArray& keptAddress() {
    static QByteArray address;
    return address;
}

void say(const QString& text) { std::fprintf(stderr, "Quorvilla: %s\n", text.toLocal8Bit().constData()); }

// libICE's and libSM's own handlers end the process on a broken connection or a protocol
// error: the desktop's session manager going away must not take the program with it.
void iceIoError(IceConn) {}
void iceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) { say(QStringLiteral("会话管理器的连接出错")); }
void smcError(SmcConn, Bool, int, unsigned long, int, int, SmPointer) { say(QStringLiteral("会话管理器的消息出错")); }

// The local transports of a SESSION_MANAGER list ("local/host:path,unix/host:path,tcp/..."):
// a session manager reached over the network is not the user's own by anything the program
// can check.
QByteArray localTransports(const QByteArray& address) {
    QByteArrayList kept;
    for (const QByteArray& id : address.split(','))
        if (id.startsWith("local/") || id.startsWith("unix/"))
            kept << id;
    return kept.join(',');
}

SmProp* makeProperty(const char* name, const char* type, const QList<QByteArray>& values) {
    auto* prop = new SmProp;
    prop->name = const_cast<char*>(name);
    prop->type = const_cast<char*>(type);
    prop->num_vals = int(values.size());
    prop->vals = new SmPropValue[values.size()];
    for (qsizetype i = 0; i < values.size(); ++i) {
        prop->vals[i].length = int(values[i].size());
        prop->vals[i].value = ::strdup(values[i].constData());
    }
    return prop;
}

void freeProperty(SmProp* prop) {
    for (int i = 0; i < prop->num_vals; ++i)
        std::free(prop->vals[i].value);
    delete[] prop->vals;
    delete prop;
}

// What the session manager needs to know of a client (the required properties), and that it
// may start the program again at the next login if it was running at the logout.
void describeProgram(SmcConn conn) {
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const char* user = std::getenv("USER");
    const QByteArray uid = user ? QByteArray(user) : QByteArray::number(::getuid());
    const char hint = SmRestartIfRunning;
    QList<SmProp*> props = {
        makeProperty(SmProgram, SmARRAY8, {program}),
        makeProperty(SmRestartCommand, SmLISTofARRAY8, {program}),
        makeProperty(SmCloneCommand, SmLISTofARRAY8, {program}),
        makeProperty(SmUserID, SmARRAY8, {uid}),
        makeProperty(SmCurrentDirectory, SmARRAY8, {QFile::encodeName(QDir::currentPath())}),
        makeProperty(SmProcessID, SmARRAY8, {QByteArray::number(qint64(::getpid()))}),
        makeProperty(SmRestartStyleHint, SmCARD8, {QByteArray(1, hint)}),
    };
    SmcSetProperties(conn, int(props.size()), props.data());
    for (SmProp* p : props)
        freeProperty(p);
}

// One connection to the session manager, from its opening until "die" or the program's end.
// Its messages are read on the program's thread (the socket's notifier); each is answered
// from the event loop afterwards.
class Session : public QObject {
public:
    DesktopSessionHooks hooks;
    SmcConn conn = nullptr;

    void follow(SmcConn opened) {
        conn = opened;
        IceConn ice = SmcGetIceConnection(conn);
        const int fd = IceConnectionNumber(ice);
        // The programs started later (the office) must not hold the session's connection.
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        describeProgram(conn);
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMessages(); });
    }

    // The desktop's session manager is not followed: said on the error output, and told to the
    // user from the event loop (from any thread).
    void notFollowed(const QString& why) {
        QMetaObject::invokeMethod(
            this,
            [this, why] {
                say(why);
                if (hooks.notFollowed)
                    guarded([&] { hooks.notFollowed(); return true; }, false);
            },
            Qt::QueuedConnection);
    }

    // The program's end: a logout that still waits for the program's answer goes on.
    void close() {
        if (!conn)
            return;
        if (m_asking) {
            m_asking = false;
            if (!m_cancelled)
                SmcInteractDone(conn, False);
            SmcSaveYourselfDone(conn, True);
        } else if (m_waitingForTurn) {
            m_waitingForTurn = false;
            SmcSaveYourselfDone(conn, True);
        }
        dropConnection();
    }

    // The session library's callbacks: noted, answered from the event loop.
    static void saveYourself(SmcConn, SmPointer data, int, Bool shutdown, int interactStyle, Bool) {
        auto* self = static_cast<Session*>(data);
        QMetaObject::invokeMethod(
            self, [self, shutdown, interactStyle] { self->onSaveYourself(shutdown, interactStyle); },
            Qt::QueuedConnection);
    }
    static void interact(SmcConn, SmPointer data) {
        auto* self = static_cast<Session*>(data);
        QMetaObject::invokeMethod(self, [self] { self->onInteract(); }, Qt::QueuedConnection);
    }
    static void die(SmcConn, SmPointer data) {
        auto* self = static_cast<Session*>(data);
        QMetaObject::invokeMethod(self, [self] { self->onDie(); }, Qt::QueuedConnection);
    }
    static void saveComplete(SmcConn, SmPointer) {}
    static void shutdownCancelled(SmcConn, SmPointer data) {
        auto* self = static_cast<Session*>(data);
        QMetaObject::invokeMethod(self, [self] { self->onShutdownCancelled(); }, Qt::QueuedConnection);
    }

private:
    void readMessages() {
        if (!conn)
            return;
        // The session manager went away: the program goes on without one.
        if (IceProcessMessages(SmcGetIceConnection(conn), nullptr, nullptr) == IceProcessMessagesIOError)
            dropConnection();
    }

    void dropConnection() {
        if (!conn)
            return;
        m_asking = false;
        m_waitingForTurn = false;
        delete m_notifier;
        m_notifier = nullptr;
        SmcCloseConnection(conn, 0, nullptr);
        conn = nullptr;
    }

    template <class F>
    auto guarded(F step, decltype(step()) fallback) -> decltype(step()) {
        try {
            return step();
        } catch (const std::exception& e) {
            say(QStringLiteral("会话结束前的处理失败：") + UserText(e));
        } catch (...) {
            say(QStringLiteral("会话结束前的处理失败"));
        }
        return fallback;
    }

    void onSaveYourself(Bool shutdown, int interactStyle) {
        if (!conn)
            return;
        m_cancelled = false;
        guarded([&] { if (hooks.keep) hooks.keep(); return true; }, false);
        const bool unsaved = hooks.hasUnsavedWork && guarded([&] { return hooks.hasUnsavedWork(); }, false);
        if (shutdown && interactStyle == SmInteractStyleAny && unsaved &&
            SmcInteractRequest(conn, SmDialogNormal, &Session::interact, this)) {
            m_waitingForTurn = true;
            return;
        }
        SmcSaveYourselfDone(conn, True);
    }

    void onInteract() {
        if (!conn || !m_waitingForTurn)
            return;
        m_waitingForTurn = false;
        m_asking = true;
        // Answers that come late belong to the question they were given for: a question given
        // up (the program's end, "die") is not answered again, nor another one with its answer.
        const quint64 question = ++m_question;
        const auto answered = [this, question](bool goOn) { answer(question, goOn); };
        if (!hooks.askAboutUnsavedWork) {
            answered(true);
            return;
        }
        if (!guarded([&] { hooks.askAboutUnsavedWork(answered); return true; }, false))
            answered(false);
    }

    void answer(quint64 question, bool goOn) {
        // Closed meanwhile ("die", or the program's end, which answered for it).
        if (!conn || !m_asking || question != m_question)
            return;
        m_asking = false;
        // A logout cancelled by another program meanwhile has nothing left to cancel.
        if (!m_cancelled)
            SmcInteractDone(conn, goOn ? False : True);
        SmcSaveYourselfDone(conn, True);
    }

    void onShutdownCancelled() {
        if (!conn)
            return;
        m_cancelled = true;
        // Still waiting for the turn to ask: nothing will be asked, the save is done.
        if (m_waitingForTurn) {
            m_waitingForTurn = false;
            SmcSaveYourselfDone(conn, True);
        }
    }

    void onDie() {
        // Nothing is answered after "die": the session is over.
        dropConnection();
        if (hooks.end)
            guarded([&] { hooks.end(); return true; }, false);
    }

    QSocketNotifier* m_notifier = nullptr;
    bool m_waitingForTurn = false;
    // The user is being asked (the turn was given), until the answer is told.
    bool m_asking = false;
    quint64 m_question = 0;
    bool m_cancelled = false;
};

// Lives until the program's end: the opening thread hands its result to it.
Session* theSession() {
    static Session* session = new Session;
    return session;
}

} // namespace

void TakeSessionAddress() {
    keptAddress() = qgetenv(kAddressVariable);
    ::unsetenv(kAddressVariable);
}

void ReturnSessionAddress() {
    if (!keptAddress().isEmpty())
        ::setenv(kAddressVariable, keptAddress().constData(), 1);
}

bool FollowDesktopSession(DesktopSessionHooks hooks) {
    const QByteArray address = localTransports(keptAddress());
    if (keptAddress().isEmpty())
        return false;
    Session* session = theSession();
    session->hooks = std::move(hooks);
    if (address.isEmpty()) {
        session->notFollowed(QStringLiteral("会话管理器不在本机，不予理会：") + QString::fromLocal8Bit(keptAddress()));
        return false;
    }
    // The connection is made on a thread of its own: the session manager answers the
    // registration before anything goes on, and one that never answers must not hold the
    // program. The messages are read on the program's thread afterwards.
    IceInitThreads();
    // ICE writes with write(): a session manager gone before the program's answer would end
    // the program with SIGPIPE instead of the error handler's return.
    ::signal(SIGPIPE, SIG_IGN);
    IceSetIOErrorHandler(&iceIoError);
    IceSetErrorHandler(&iceError);
    SmcSetErrorHandler(&smcError);
    std::thread([session, address] {
        // Whose the session manager is must be known before libICE sends its first byte:
        // libICE would otherwise set up the connection and register on whatever listens at
        // the address (an abstract name any account can take first, a file replaced since).
        const SessionManagerSocket socket(address);
        if (socket.address().isEmpty()) {
            session->notFollowed(socket.otherAccount() ? QStringLiteral("会话管理器不属于当前用户，不予理会")
                                                       : QStringLiteral("未能连接会话管理器：") + socket.refusal());
            return;
        }
        SmcCallbacks callbacks{};
        callbacks.save_yourself.callback = &Session::saveYourself;
        callbacks.save_yourself.client_data = session;
        callbacks.die.callback = &Session::die;
        callbacks.die.client_data = session;
        callbacks.save_complete.callback = &Session::saveComplete;
        callbacks.save_complete.client_data = session;
        callbacks.shutdown_cancelled.callback = &Session::shutdownCancelled;
        callbacks.shutdown_cancelled.client_data = session;
        char* clientId = nullptr;
        char error[256] = {};
        QByteArray ids = socket.address();
        SmcConn conn = nullptr;
        QString cookieProblem;
        {
            // The manager's cookies under the id libICE connects by, until it has its answer.
            const SessionManagerCookies cookies(socket.listenerIds(), socket.address());
            cookieProblem = cookies.problem();
            conn = SmcOpenConnection(ids.data(), nullptr, SmProtoMajor, SmProtoMinor,
                                     SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                                         SmcShutdownCancelledProcMask,
                                     &callbacks, nullptr, &clientId, sizeof error - 1, error);
        }
        std::free(clientId);
        if (!conn) {
            QString reason = QString::fromLocal8Bit(error);
            if (!cookieProblem.isEmpty())
                reason += QStringLiteral("（") + cookieProblem + QStringLiteral("）");
            session->notFollowed(QStringLiteral("未能连接会话管理器：") + reason);
            return;
        }
        QMetaObject::invokeMethod(
            session,
            [session, conn] {
                // The listener was checked before; its peer is checked again on the connection
                // itself, the one that stays.
                if (!PeerIsTheUser(IceConnectionNumber(SmcGetIceConnection(conn)))) {
                    SmcCloseConnection(conn, 0, nullptr);
                    session->notFollowed(QStringLiteral("会话管理器不属于当前用户，不予理会"));
                    return;
                }
                session->follow(conn);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

void LeaveDesktopSession() { theSession()->close(); }

} // namespace qv::platform
