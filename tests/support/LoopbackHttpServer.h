#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the web clients. It runs on the
// test's own thread: the synchronous client waits in a local event loop, and that loop
// serves this server's sockets. Each request is recorded and answered from a handler
// or, without one, from a queue of scripted answers (404 when the queue is empty).
// Every answer closes its connection. How each exchange ended, as the server saw it, is
// kept with its request: a test tells an exchange its client broke off from one the server
// ended, without a clock.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QSslConfiguration;

namespace qv::test {

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the server received it.
struct HttpExchange {
    QByteArray method;
    QByteArray target;  // path and query as sent, e.g. "/a/b?x=1"
    QByteArray path;    // "/a/b"
    QByteArray query;   // "x=1" (still percent-encoded)
    HttpHeaderList headers;
    QByteArray body;
    // How the exchange ended: still open; the server did what its answer says (sent it whole,
    // or dropped the connection); the client closed the connection before that; or the
    // server gave up on a client that kept it open (HttpAnswer::giveUpMs).
    enum class End { Open, Answered, ClosedByClient, GivenUpByServer };
    End end = End::Open;

    QByteArray header(const QByteArray& name) const;
    // A query item decoded ("" when absent).
    QString queryItem(const QString& key) const;
    // An item of an "application/x-www-form-urlencoded" body, decoded.
    QString formItem(const QString& key) const;
};

inline void PrintTo(HttpExchange::End end, std::ostream* out) {
    const char* const names[] = {"open", "answered", "closed by the client", "given up by the server"};
    *out << names[int(end)];
}

// What the server does with one request.
struct HttpAnswer {
    enum class Mode {
        Answer,            // status line, headers, body
        Silent,            // read the request and never answer
        StallAfterHeaders, // send the headers and half the body, then nothing more
        Drop,              // close the connection without answering
    };
    Mode mode = Mode::Answer;
    int status = 200;
    HttpHeaderList headers;
    QByteArray body;
    int delayMs = 0;               // wait this long before answering
    // Silent and StallAfterHeaders: close the connection this long after the request came
    // (0: never), so that a client that waits on such a server for good still ends.
    int giveUpMs = 0;
    bool sendContentLength = true; // false: the body ends when the connection closes

    static HttpAnswer Json(const QByteArray& body, int status = 200);
    static HttpAnswer Text(const QByteArray& body, int status = 200);
    static HttpAnswer WithMode(Mode mode);
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    // Plain HTTP on a free port of 127.0.0.1.
    LoopbackHttpServer();
    // HTTPS with the given server certificate and key (ignored when Qt has no TLS).
    explicit LoopbackHttpServer(const QSslConfiguration& tls);
    ~LoopbackHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" (or https); no trailing "/".
    QString baseUrl() const;
    QUrl url(const QString& pathAndQuery) const;

    void enqueue(const HttpAnswer& answer) { m_queue.push_back(answer); }
    // Answers every request from `handler`; the queue is then unused.
    void setHandler(std::function<HttpAnswer(const HttpExchange&)> handler) { m_handler = std::move(handler); }

    const std::vector<HttpExchange>& requests() const { return m_requests; }
    // How the exchange of request `index` ended so far (requests()[index].end).
    HttpExchange::End ended(size_t index) const {
        return index < m_requests.size() ? m_requests[index].end : HttpExchange::End::Open;
    }
    // How many queued answers were not used.
    size_t pending() const { return m_queue.size(); }

private:
    void listen();
    void accept();
    void readFrom(QTcpSocket* socket);
    void respond(QTcpSocket* socket, size_t index, const HttpAnswer& answer);
    void setEnd(size_t index, HttpExchange::End end);

    QTcpServer* m_server = nullptr; // child of this
    bool m_tls = false;
    std::deque<HttpAnswer> m_queue;
    std::function<HttpAnswer(const HttpExchange&)> m_handler;
    std::vector<HttpExchange> m_requests;
};

} // namespace qv::test
