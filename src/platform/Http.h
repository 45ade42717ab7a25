#pragma once
// The system's web calls are request/answer: one synchronous client with a connect
// time-out, a total time-out and a size cap. While a request runs, the event loop
// keeps painting and ticking timers but takes no user input, so no other door opens.
// TLS certificates are always verified.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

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

} // namespace qv::platform
