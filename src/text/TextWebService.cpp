#include "text/TextWebService.h"

#include "common/B_ADODB.h"
#include "common/B_WebAPI.h"

#include <QUrl>

namespace qv {

QString FormValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

bool ReadCredentialRows(const QStringList& rows, QStringList& values) {
    values.clear();
    TextWebMissingRows.clear();
    for (const QString& row : rows) {
        values.append(GetConfigValue(row));
        if (values.last().isEmpty())
            TextWebMissingRows.append(row);
    }
    return TextWebMissingRows.isEmpty();
}

platform::HttpResponse SendToTextService(const QString& hostRow, const QByteArray& method,
                                         const QString& pathAndQuery, const QByteArray& body,
                                         bool followRedirects) {
    platform::HttpRequest request =
        ConfigServiceRequest(hostRow, method, pathAndQuery, body, TextWebConnectTimeoutMs, TextWebTotalTimeoutMs);
    request.followRedirects = followRedirects;
    platform::HttpResponse response = platform::HttpSend(request);
    TextWebFailure = response.error;
    // The failure is shown to the user: never with the query, which may carry a key.
    for (const QString& full : {request.url.toString(), QString::fromLatin1(request.url.toEncoded())})
        if (!request.url.query().isEmpty())
            TextWebFailure.replace(full, request.url.toString(QUrl::RemoveQuery));
    // A refused request (an error status, a redirect not followed) carries no result either.
    if (TextWebFailure.isEmpty() && !response.ok())
        TextWebFailure = QStringLiteral("服务器返回HTTP %1").arg(response.status);
    return response;
}

} // namespace qv
