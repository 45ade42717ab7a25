/*
 * Serves each connection once: bytes gather in a socket property until the head and Content-Length
 * body are complete, then they are parsed into an HttpExchange, an answer is chosen (handler, else
 * queue, else a 404 text), the exchange is recorded, and the answer is written at once or after
 * its delay. The exchange's index in m_requests ties later events to it: the client's disconnect,
 * the give-up timer and the delayed respond all go through setEnd, which moves an exchange out of
 * Open only once, so the first of them decides how it ended.
 */
#include "support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#endif

namespace qv::test {

namespace {
const char* const kBufferProperty = "qvHttpBuffer";

// An unlisted code gets the reason "Status", so the status line keeps its three parts.
QByteArray reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QString decodedItem(const QByteArray& encoded, const QString& key) {
    // Form bodies write blanks as "+"; QUrlQuery does not.
    QByteArray text = encoded;
    text.replace('+', "%20");
    // E.g. "n=a+b%2Bc" becomes "n=a%20b%2Bc" and decodes to "a b+c"; a missing key gives "".
    return QUrlQuery(QString::fromLatin1(text)).queryItemValue(key, QUrl::FullyDecoded);
}
} // namespace

QByteArray HttpExchange::header(const QByteArray& name) const {
    // Names compare without case; when a header repeats, the first wins.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QString HttpExchange::queryItem(const QString& key) const { return decodedItem(query, key); }
QString HttpExchange::formItem(const QString& key) const { return decodedItem(body, key); }

HttpAnswer HttpAnswer::Json(const QByteArray& body, int status) {
    HttpAnswer a;
    a.status = status;
    a.body = body;
    a.headers = {{"Content-Type", "application/json;charset=utf-8"}};
    return a;
}

HttpAnswer HttpAnswer::Text(const QByteArray& body, int status) {
    HttpAnswer a;
    a.status = status;
    a.body = body;
    a.headers = {{"Content-Type", "text/plain;charset=utf-8"}};
    return a;
}

HttpAnswer HttpAnswer::WithMode(Mode mode) {
    HttpAnswer a;
    a.mode = mode;
    return a;
}

LoopbackHttpServer::LoopbackHttpServer() {
    m_server = new QTcpServer(this);
    listen();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls) {
#if QT_CONFIG(ssl)
    auto* server = new QSslServer(this);
    server->setSslConfiguration(tls);
    m_server = server;
    m_tls = true;
#else
    Q_UNUSED(tls);
    m_server = new QTcpServer(this);
#endif
    listen();
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::listen() {
    // A TLS server hands out its sockets only after the handshake; both kinds announce
    // them with pendingConnectionAvailable.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
    // Port 0 lets the system pick a free port, read back by port(); a failed listen shows only in
    // isListening().
    m_server->listen(QHostAddress::LocalHost, 0);
}

bool LoopbackHttpServer::isListening() const { return m_server->isListening(); }
quint16 LoopbackHttpServer::port() const { return m_server->serverPort(); }

QString LoopbackHttpServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const {
    return QUrl(baseUrl() + pathAndQuery, QUrl::StrictMode);
}

void LoopbackHttpServer::accept() {
    while (m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        // Parented so that sockets still open go with the server; a disconnect deletes one sooner.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected would otherwise wait until more arrived.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket) {
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    socket->setProperty(kBufferProperty, buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Split on LF only; trimmed() later drops each line's CR.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    HttpExchange ex;
    // "GET /a?x=1 HTTP/1.1" gives method "GET", target "/a?x=1", then path "/a" and query "x=1".
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    ex.method = first.value(0);
    ex.target = first.value(1);
    const qsizetype mark = ex.target.indexOf('?');
    ex.path = mark < 0 ? ex.target : ex.target.left(mark);
    ex.query = mark < 0 ? QByteArray() : ex.target.mid(mark + 1);
    qint64 length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        ex.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        // With repeated Content-Length the last counts; without one the body is empty.
        if (ex.headers.back().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = ex.headers.back().second.toLongLong();
    }
    // E.g. a head ending at offset 100 with Content-Length 10 waits until the buffer holds 114
    // bytes.
    if (buffer.size() - (headEnd + 4) < length)
        return; // the body is still coming
    ex.body = buffer.mid(headEnd + 4, length);
    socket->setProperty(kBufferProperty, QByteArray());
    // Bytes beyond the body are dropped and never start a second exchange on this connection.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    HttpAnswer answer;
    if (m_handler) {
        answer = m_handler(ex);
    } else if (!m_queue.empty()) {
        answer = m_queue.front();
        m_queue.pop_front();
    } else {
        answer = HttpAnswer::Text("no answer scripted", 404);
    }
    m_requests.push_back(std::move(ex));
    // The callbacks capture the index, which stays valid as m_requests grows, unlike a reference
    // into it.
    const size_t index = m_requests.size() - 1;
    // The client's close seen before the server ended the exchange itself.
    connect(socket, &QTcpSocket::disconnected, this, [this, index] { setEnd(index, HttpExchange::End::ClosedByClient); });

    // The QPointer turns null once the socket is deleted after a disconnect, so late timers do
    // nothing.
    QPointer<QTcpSocket> guard(socket);
    // Timed from the request, alongside any delay, and only for modes that leave the connection
    // open.
    if (answer.giveUpMs > 0 &&
        (answer.mode == HttpAnswer::Mode::Silent || answer.mode == HttpAnswer::Mode::StallAfterHeaders)) {
        QTimer::singleShot(answer.giveUpMs, this, [this, guard, index] {
            if (!guard || m_requests[index].end != HttpExchange::End::Open)
                return;
            setEnd(index, HttpExchange::End::GivenUpByServer);
            // setEnd precedes abort, which may emit disconnected at once, so the exchange reads
            // GivenUpByServer, not ClosedByClient.
            guard->abort();
        });
    }
    if (answer.delayMs > 0) {
        QTimer::singleShot(answer.delayMs, this, [this, guard, index, answer] {
            if (guard)
                respond(guard, index, answer);
        });
    } else {
        respond(socket, index, answer);
    }
}

void LoopbackHttpServer::setEnd(size_t index, HttpExchange::End end) {
    if (m_requests[index].end == HttpExchange::End::Open)
        m_requests[index].end = end;
}

void LoopbackHttpServer::respond(QTcpSocket* socket, size_t index, const HttpAnswer& answer) {
    using Mode = HttpAnswer::Mode;
    // A client that closed its connection meanwhile gets nothing more.
    if (m_requests[index].end != HttpExchange::End::Open)
        return;
    // Silent leaves the exchange Open: only the client's close or the give-up timer ends it.
    if (answer.mode == Mode::Silent)
        return;
    if (answer.mode == Mode::Drop) {
        // Set before abort for the same reason as the give-up timer.
        setEnd(index, HttpExchange::End::Answered);
        socket->abort();
        return;
    }
    // E.g. status 404 gives "HTTP/1.1 404 Not Found".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    for (const auto& h : answer.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (answer.sendContentLength)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.mode == Mode::StallAfterHeaders) {
        // Integer halving: a 5-byte body sends 2 bytes, and the exchange stays Open.
        socket->write(answer.body.left(answer.body.size() / 2));
        socket->flush();
        return;
    }
    socket->write(answer.body);
    setEnd(index, HttpExchange::End::Answered);
    // Lets the written bytes drain before the connection closes.
    socket->disconnectFromHost();
}

} // namespace qv::test
