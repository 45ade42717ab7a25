#include "text/TextWebService.h"

#include "common/B_ADODB.h"

#include <QUrl>

namespace qv {

QString FormValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

bool ReadCredentialRows(const QStringList& rows, QStringList& values) {
    values.clear();
    bool complete = true;
    for (const QString& row : rows) {
        values.append(GetConfigValue(row));
        if (values.last().isEmpty())
            complete = false;
    }
    return complete;
}

platform::HttpResponse SendToTextService(const QString& hostRow, const QByteArray& method,
                                         const QString& pathAndQuery, const QByteArray& body,
                                         bool followRedirects) {
    QString host = GetConfigValue(hostRow).trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    platform::HttpRequest request;
    request.method = method;
    request.url = QUrl(host + pathAndQuery, QUrl::StrictMode);
    request.connectTimeoutMs = TextWebConnectTimeoutMs;
    request.totalTimeoutMs = TextWebTotalTimeoutMs;
    request.followRedirects = followRedirects;
    if (method == "POST")
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    request.body = body;
    platform::HttpResponse response = platform::HttpSend(request);
    TextWebFailure = response.error;
    // The failure is shown to the user: never with the query, which may carry a key.
    for (const QString& full : {request.url.toString(), QString::fromLatin1(request.url.toEncoded())})
        if (!request.url.query().isEmpty())
            TextWebFailure.replace(full, request.url.toString(QUrl::RemoveQuery));
    // A refused request (an error status, a redirect not followed) carries no result either.
    if (TextWebFailure.isEmpty() && !response.ok())
        TextWebFailure = QStringLiteral("HTTP %1").arg(response.status);
    return response;
}

} // namespace qv
