#pragma once
// The system's web calls are request/answer: one synchronous client with a connect
// time-out, a total time-out and a size cap. While a request runs, the event loop
// keeps painting and ticking timers but takes no user input, so no other door opens.
// A window that must stay usable during a long download uses HttpTransfer, the same
// exchange without the wait. TLS certificates are always verified.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace qv::platform {

struct HttpRequest {
    QByteArray method = "GET";          // GET, POST, ...
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int connectTimeoutMs = 10000;       // until the first byte of the answer
    int totalTimeoutMs = 30000;         // the whole exchange
    qint64 maxBytes = 64 * 1024 * 1024; // larger answers are refused
    // False: a redirect answer is handed back as it came (its status, no body followed).
    bool followRedirects = true;
};

struct HttpResponse {
    int status = 0;                     // HTTP status; 0 when no answer came
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString error;                      // "" when the exchange completed
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    QByteArray header(const QByteArray& name) const;
};

// Sends `request` and waits for its answer. Never throws.
HttpResponse HttpSend(const HttpRequest& request);

// One exchange that does not wait, for a window that must stay usable while it runs: the
// same time-outs, size cap, redirects and TLS rules as HttpSend. The answer comes to
// `Done`, exactly once, later on this thread (never inside Start), with `error` set when
// the exchange failed or was cancelled. Deleting the transfer ends a running exchange
// and nothing more is called. `Done` may delete the transfer.
class HttpTransfer : public QObject {
public:
    using Finished = std::function<void(const HttpResponse&)>;
    // Bytes of the body received, and the body's size (-1 while unknown).
    using Progress = std::function<void(qint64 Received, qint64 Total)>;

    explicit HttpTransfer(HttpRequest request, QObject* parent = nullptr);
    ~HttpTransfer() override;

    // REQUIRES: called once.
    void Start(Finished Done, Progress OnProgress = {});
    // Ends a running exchange; Done then gets the error CancelledError.
    void Cancel();
    bool Running() const { return m_running; }

    static QString CancelledError() { return QStringLiteral("已取消"); }

private:
    void fail(const QString& why);
    void replyFinished();
    void finish(const HttpResponse& response);
    void deliver(HttpResponse response);

    HttpRequest m_request;
    Finished m_done;
    Progress m_progress;
    QNetworkAccessManager* m_manager = nullptr; // child
    QPointer<QNetworkReply> m_reply;
    QTimer* m_firstByte = nullptr; // children
    QTimer* m_total = nullptr;
    QByteArray m_body;
    QString m_failure; // set when the exchange is ended here
    bool m_running = false;
};

} // namespace qv::platform
