/*
 * HttpSend checks a request, then runs an HttpTransfer inside a local event loop that ignores user
 * input until the transfer's Done callback quits it. HttpTransfer builds a QNetworkRequest, sends
 * it through its child manager and watches the reply: metadata and data stop the first-byte timer
 * and enforce the size cap, progress goes to the caller, and finished goes to replyFinished. Each
 * early ending (a timer, the size cap, a cancel) passes through fail, which records the first
 * reason and aborts the reply, so replyFinished still runs. replyFinished builds the HttpResponse,
 * and finish posts it so that deliver calls Done later from the event loop, guarded by m_running.
 */
#include "platform/Http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

namespace qv::platform {

// A linear scan where the first match wins and case is ignored; an absent header gives an empty
// array, the same as a header sent with no value.
QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

namespace {

// Qt reports an answered HTTP error status (404, 500, ...) as a reply error too; those
// exchanges completed, and the caller reads the status. These ranges are Qt's
// content, protocol-status and server error codes.
bool isStatusError(QNetworkReply::NetworkError e) {
    // For example, ContentNotFoundError (203) from a reply that carries a status is an answered
    // 404, while HostNotFoundError (3) is a real failure; the 301–399 protocol errors count as
    // failures as well.
    const int code = int(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

// The user's words for a failed exchange.
QString networkFailure(QNetworkReply::NetworkError e) {
    // Codes not listed here fall through to a generic message that carries the numeric code.
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("服务器关闭了连接");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("找不到服务器");
    case QNetworkReply::TimeoutError: return QStringLiteral("连接超时");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("无法建立安全连接");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("重定向次数太多");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("拒绝从https重定向到http");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return QStringLiteral("无法连接代理服务器");
    default: return QStringLiteral("网络错误（代码%1）").arg(int(e));
    }
}

// An empty result means the request may be sent. Both HttpSend and Start use this check, so a
// transfer used on its own refuses the same requests; the scheme is lower-cased first, so "HTTPS"
// passes.
QString checkRequest(const HttpRequest& request) {
    if (!QCoreApplication::instance())
        return QStringLiteral("程序没有应用对象");
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty() ||
        (scheme != u"http" && scheme != u"https"))
        return QStringLiteral("不是http或https地址：") + request.url.toDisplayString();
    if (request.method.isEmpty())
        return QStringLiteral("请求没有方法");
    return {};
}

} // namespace

HttpResponse HttpSend(const HttpRequest& request) {
    HttpResponse out;
    // Refused before any event loop: without an application object none would run.
    out.error = checkRequest(request);
    if (!out.error.isEmpty())
        return out;
    // Done captures out, done and loop by reference; the transfer is destroyed on return, after
    // Done has run.
    HttpTransfer transfer(request);
    QEventLoop loop;
    bool done = false;
    // Done always arrives through a queued call, so it runs inside loop.exec and the quit there
    // ends the wait.
    transfer.Start([&](const HttpResponse& answer) {
        out = answer;
        done = true;
        loop.quit();
    });
    // Painting and timers go on while we wait; keyboard and mouse input waits until
    // the answer is in, so no other door opens in the middle of this one.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // On an early refusal the status stays 0 and only error is set.
    return out;
}

// Both timers are single-shot; each time-out calls fail with a message that names the configured
// limit.
HttpTransfer::HttpTransfer(HttpRequest request, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_manager(new QNetworkAccessManager(this)),
      m_firstByte(new QTimer(this)), m_total(new QTimer(this)) {
    m_firstByte->setSingleShot(true);
    m_total->setSingleShot(true);
    connect(m_firstByte, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("%1毫秒内没有应答").arg(m_request.connectTimeoutMs));
    });
    connect(m_total, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("通信超过%1毫秒").arg(m_request.totalTimeoutMs));
    });
}

HttpTransfer::~HttpTransfer() {
    // The callbacks are cleared and the reply disconnected before the abort, so the finished
    // signal that abort emits reaches nothing of this object and Done is not called.
    m_done = {};
    m_progress = {};
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HttpTransfer::Start(Finished Done, Progress OnProgress) {
    m_done = std::move(Done);
    m_progress = std::move(OnProgress);
    // m_running is set before the check so that a refused request still reaches Done through
    // finish and deliver.
    m_running = true;
    const QString refused = checkRequest(m_request);
    if (!refused.isEmpty()) {
        HttpResponse out;
        out.error = refused;
        finish(out);
        return;
    }

    QNetworkRequest req(m_request.url);
    for (const auto& h : m_request.headers)
        req.setRawHeader(h.first, h.second);
    // NoLessSafe follows redirects but ends with InsecureRedirectError on an https-to-http hop;
    // Manual hands back the 3xx answer as it came.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     m_request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                               : QNetworkRequest::ManualRedirectPolicy);
    // Our own timers govern the exchange; Qt's transfer time-out would race them.
    req.setTransferTimeout(0);
#if QT_CONFIG(ssl)
    if (m_request.url.scheme().compare(u"https", Qt::CaseInsensitive) == 0) {
        // The default configuration keeps the system's certificate store; only peer verification
        // is forced on.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(tls);
    }
#endif

    // m_reply is a QPointer, so it becomes null if the reply is deleted elsewhere.
    m_reply = m_manager->sendCustomRequest(req, m_request.method, m_request.body);
    const auto answerStarted = [this] { m_firstByte->stop(); };
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this, answerStarted] {
        answerStarted();
        bool known = false;
        // With maxBytes 64 MiB and a declared Content-Length of 100000000, fail runs before any
        // body is read; with no header, known is false and only the running count in readyRead
        // guards the cap.
        const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > m_request.maxBytes)
            fail(QStringLiteral("应答超过%1字节").arg(m_request.maxBytes));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this, answerStarted] {
        answerStarted();
        m_body += m_reply->readAll();
        if (m_body.size() > m_request.maxBytes)
            fail(QStringLiteral("应答超过%1字节").arg(m_request.maxBytes));
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Progress stops once a failure is recorded; a total of 0 or less is reported as -1.
        if (m_progress && m_failure.isEmpty())
            m_progress(received, total > 0 ? total : -1);
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::replyFinished);

    // A time-out of zero or less means that limit is not set.
    if (m_request.connectTimeoutMs > 0)
        m_firstByte->start(m_request.connectTimeoutMs);
    if (m_request.totalTimeoutMs > 0)
        m_total->start(m_request.totalTimeoutMs);
}

void HttpTransfer::Cancel() {
    if (m_running)
        fail(CancelledError());
}

void HttpTransfer::fail(const QString& why) {
    // The first reason wins: a size-cap failure followed by the total timer still reports the size
    // cap. When the reply has already finished, fail only records the reason, and deliver applies
    // it if it is a cancel.
    if (m_failure.isEmpty())
        m_failure = why;
    m_firstByte->stop();
    m_total->stop();
    if (m_reply && m_reply->isRunning())
        m_reply->abort(); // emits finished
}

void HttpTransfer::replyFinished() {
    m_firstByte->stop();
    m_total->stop();
    HttpResponse out;
    // m_reply is null only if the reply was deleted, so the exchange ends with a lost-request
    // error.
    QNetworkReply* reply = m_reply;
    if (!reply) {
        out.error = QStringLiteral("请求丢失");
        finish(out);
        return;
    }
    // deleteLater is used because this runs inside the reply's own finished signal; clearing
    // m_reply keeps the destructor from aborting it.
    reply->deleteLater();
    m_reply.clear();
    if (!m_failure.isEmpty()) {
        out.error = m_failure;
        finish(out);
        return;
    }
    // Bytes still buffered at the end are read here, so the size cap is checked again.
    m_body += reply->readAll();
    if (m_body.size() > m_request.maxBytes) {
        out.error = QStringLiteral("应答超过%1字节").arg(m_request.maxBytes);
        finish(out);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError err = reply->error();
    // An answered 404 passes this test: status 404, the body kept and error empty, so ok() is
    // false while the exchange counts as completed.
    if (err != QNetworkReply::NoError && !(status.isValid() && isStatusError(err))) {
        out.error = networkFailure(err);
        // Qt's own words, in English, are kept for whoever traces the fault.
        qWarning("%s: %s", qUtf8Printable(m_request.url.toString(QUrl::RemoveQuery)),
                 qUtf8Printable(reply->errorString()));
        finish(out);
        return;
    }
    // toInt gives 0 when the attribute is absent.
    out.status = status.toInt();
    out.body = std::move(m_body);
    for (const auto& h : reply->rawHeaderPairs())
        out.headers.append({h.first, h.second});
    finish(out);
}

void HttpTransfer::finish(const HttpResponse& response) {
    // Out of the reply's own signal first: Done may delete this transfer, and with it the
    // reply that is still emitting.
    QTimer::singleShot(0, this, [this, response] { deliver(response); });
}

void HttpTransfer::deliver(HttpResponse response) {
    // Drops a second delivery, so Done runs at most once per Start.
    if (!m_running)
        return;
    m_running = false;
    // A cancel that came after the last byte still cancels.
    if (m_failure == CancelledError() && response.error != m_failure) {
        response = HttpResponse();
        response.error = m_failure;
    }
    // Done may delete this transfer: nothing of it is touched afterwards.
    const Finished done = std::move(m_done);
    // A moved-from std::function is left in an unspecified state, so it is reset explicitly.
    m_done = {};
    m_progress = {};
    if (done)
        done(response);
}

} // namespace qv::platform
