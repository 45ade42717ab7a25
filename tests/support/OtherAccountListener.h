#pragma once
// A listener of another account on a socket path in the system's temporary folder, as another
// user of the machine puts one there: Python's socket module run under setpriv as nobody
// (uid 65534). It takes every connection and answers nothing, or `answer` at once (as a
// program it stands for greets its caller), and tells the test each connection it took and
// each piece of data sent to it. One that does not listen binds the path and ends at once:
// its socket file stays, nobody listening, as after a listener that ended. The file goes with
// this object.
//
// On the abstract name of the path instead (Linux's names without a file, which have no owner:
// any account binds one that is free), it holds the name while it runs.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::test {

class OtherAccountListener {
public:
    enum Name { File, AbstractName };

    OtherAccountListener(const QByteArray& path, bool listens, const QByteArray& answer)
        : OtherAccountListener(path, listens, File, answer) {}
    OtherAccountListener(const QByteArray& path, bool listens, Name name = File, const QByteArray& answer = {})
        : m_path(path), m_name(name), m_listens(listens) {
        m_process.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                         QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), QString::fromLatin1(kScript),
                         QString::fromLocal8Bit(path), listens ? QStringLiteral("1") : QStringLiteral("0"),
                         name == AbstractName ? QStringLiteral("abstract") : QStringLiteral("file"),
                         QString::fromLatin1(answer.toHex())});
        const QDeadlineTimer deadline(20000);
        while (!m_output.contains(listens ? "listening\n" : "left\n") && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        m_process.waitForReadyRead(0);
        m_output += m_process.readAllStandardOutput();
        m_ready = m_output.contains(listens ? "listening\n" : "left\n");
    }
    ~OtherAccountListener() {
        End();
        if (m_name == File)
            ::unlink(m_path.constData());
    }
    OtherAccountListener(const OtherAccountListener&) = delete;
    OtherAccountListener& operator=(const OtherAccountListener&) = delete;

    // Whether it listens, or has left its file.
    bool Ready() const { return m_ready; }
    QString Errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }
    // The connections it took, and the bytes sent to it, so far (the test's own looks below
    // not counted).
    int Connections() { return int(Callers().size()); }
    // The process that made each of those connections, in the order they were taken.
    QList<pid_t> Callers() {
        QList<pid_t> callers;
        for (const QByteArray& line : lines("connection "))
            if (const pid_t pid = pid_t(line.mid(11).toInt()); pid != ::getpid())
                callers << pid;
        return callers;
    }
    // Whether it has taken, and told, every connection made before this call: a connection of
    // the test's own is made and awaited, and connections are taken in the order they were
    // made. A caller that connected just before it ended is counted once it is taken. One that
    // does not listen takes none.
    bool CaughtUp(int ms = 20000) {
        if (!m_listens)
            return true;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const int offset = m_name == AbstractName ? 1 : 0;
        if (m_path.size() + offset >= int(sizeof address.sun_path)) {
            ::close(fd);
            return false;
        }
        std::memcpy(address.sun_path + offset, m_path.constData(), size_t(m_path.size()));
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + m_path.size());
        const QByteArray mine = "connection " + QByteArray::number(::getpid());
        const qsizetype before = lines(mine).size();
        bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        const QDeadlineTimer deadline(ms);
        while (taken && lines(mine).size() == before) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                taken = false;
        }
        ::close(fd);
        return taken;
    }
    qint64 Bytes() {
        qint64 total = 0;
        for (const QByteArray& line : lines("bytes "))
            total += line.mid(6).toLongLong();
        return total;
    }
    // Ends it (its file stays until this object goes); what it said before is kept.
    void End() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        read();
        m_process.kill();
        m_process.waitForFinished(5000);
        m_output += m_process.readAllStandardOutput();
    }

private:
    static constexpr char kScript[] = R"(
import socket, struct, sys, threading
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(("\0" if sys.argv[3] == "abstract" else "") + sys.argv[1])
s.listen(64)
if sys.argv[2] != "1":
    print("left", flush=True)
    sys.exit(0)
answer = bytes.fromhex(sys.argv[4])
lock = threading.Lock()
def say(text):
    with lock:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()
def take(c):
    if answer:
        c.sendall(answer)
    while True:
        got = c.recv(65536)
        if not got:
            break
        say("bytes %d" % len(got))
print("listening", flush=True)
while True:
    c, _ = s.accept()
    pid, _, _ = struct.unpack("3i", c.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i")))
    say("connection %d" % pid)
    threading.Thread(target=take, args=(c,), daemon=True).start()
)";

    void read() {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(200);
        m_output += m_process.readAllStandardOutput();
    }
    QList<QByteArray> lines(const QByteArray& start) {
        read();
        QList<QByteArray> found;
        for (const QByteArray& line : m_output.split('\n'))
            if (line.startsWith(start))
                found << line;
        return found;
    }

    QByteArray m_path;
    Name m_name;
    bool m_listens;
    QProcess m_process;
    QByteArray m_output;
    bool m_ready = false;
};

} // namespace qv::test
