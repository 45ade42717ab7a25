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
    const int code = int(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

// The user's words for a failed exchange.
QString networkFailure(QNetworkReply::NetworkError e) {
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
    out.error = checkRequest(request);
    if (!out.error.isEmpty())
        return out;

    QNetworkAccessManager manager;
    QNetworkRequest req(request.url);
    for (const auto& h : request.headers)
        req.setRawHeader(h.first, h.second);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                             : QNetworkRequest::ManualRedirectPolicy);
    // Our own timers govern the exchange; Qt's transfer time-out would race them.
    req.setTransferTimeout(0);
#if QT_CONFIG(ssl)
    if (request.url.scheme().compare(u"https", Qt::CaseInsensitive) == 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(tls);
    }
#endif

    QPointer<QNetworkReply> reply = manager.sendCustomRequest(req, request.method, request.body);
    QEventLoop loop;
    QTimer firstByte;
    QTimer total;
    firstByte.setSingleShot(true);
    total.setSingleShot(true);
    QString failure; // set when we end the exchange ourselves
    QByteArray body;

    auto fail = [&](const QString& why) {
        if (failure.isEmpty())
            failure = why;
        firstByte.stop();
        total.stop();
        if (reply && reply->isRunning())
            reply->abort(); // emits finished
        loop.quit();
    };
    auto answerStarted = [&] { firstByte.stop(); };

    QObject::connect(&firstByte, &QTimer::timeout, &loop, [&] {
        fail(QStringLiteral("%1毫秒内没有应答").arg(request.connectTimeoutMs));
    });
    QObject::connect(&total, &QTimer::timeout, &loop, [&] {
        fail(QStringLiteral("通信超过%1毫秒").arg(request.totalTimeoutMs));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        answerStarted();
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > request.maxBytes)
            fail(QStringLiteral("应答超过%1字节").arg(request.maxBytes));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        answerStarted();
        body += reply->readAll();
        if (body.size() > request.maxBytes)
            fail(QStringLiteral("应答超过%1字节").arg(request.maxBytes));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (request.connectTimeoutMs > 0)
        firstByte.start(request.connectTimeoutMs);
    if (request.totalTimeoutMs > 0)
        total.start(request.totalTimeoutMs);
    // Painting and timers go on while we wait; keyboard and mouse input waits until
    // the answer is in, so no other door opens in the middle of this one.
    if (reply && !reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    firstByte.stop();
    total.stop();

    if (!reply) {
        out.error = QStringLiteral("请求丢失");
        return out;
    }
    if (!failure.isEmpty()) {
        out.error = failure;
        return out;
    }
    body += reply->readAll();
    if (body.size() > request.maxBytes) {
        out.error = QStringLiteral("应答超过%1字节").arg(request.maxBytes);
        return out;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError err = reply->error();
    if (err != QNetworkReply::NoError && !(status.isValid() && isStatusError(err))) {
        out.error = networkFailure(err);
        // Qt's own words, in English, are kept for whoever traces the fault.
        qWarning("%s: %s", qUtf8Printable(request.url.toString(QUrl::RemoveQuery)), qUtf8Printable(reply->errorString()));
        return out;
    }
    out.status = status.toInt();
    out.body = body;
    for (const auto& h : reply->rawHeaderPairs())
        out.headers.append({h.first, h.second});
    return out;
}

} // namespace qv::platform
