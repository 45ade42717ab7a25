#include "common/B_WebAPI.h"

#include "common/B_ADODB.h"
#include "common/B_Picture_Base64.h"
#include "common/B_StrFunctions_URL.h"
#include "common/clsJson.h"
#include "platform/Http.h"
#include "platform/SecretStore.h"
#include "platform/Ui.h"

#include <QFile>
#include <QUrl>

namespace qv {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

enum class OcrKind { Text, Position, Table, Unknown };

OcrKind kindOf(const QString& Kind) {
    if (Kind == u"StandardTextOCR")
        return OcrKind::Text;
    if (Kind == u"StandardTextPositionOCR")
        return OcrKind::Position;
    if (Kind == u"Table")
        return OcrKind::Table;
    return OcrKind::Unknown;
}

// A value put into a query string: a "&" or "=" in a stored key must not change the request.
QString queryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// One exchange with the service at the Config row's address.
platform::HttpResponse send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body) {
    return platform::HttpSend(ConfigServiceRequest(QStringLiteral("BaiduOcrHost"), method, pathAndQuery, body,
                                                   OcrConnectTimeoutMs, OcrTotalTimeoutMs));
}

// The built-in account: Config rows shipped with the program.
void builtInAccount(QString& ApiKey, QString& SecretKey) {
    ApiKey = GetConfigValue(QStringLiteral("BaiduOcrApiKey"));
    SecretKey = GetConfigValue(QStringLiteral("BaiduOcrSecretKey"));
}

// The token answer cut into words at ":", blanks, braces and commas.
QStringList tokenWords(const QString& answer) {
    QString cut;
    cut.reserve(answer.size());
    for (const QChar c : answer) {
        const bool separator = c == u':' || c == u' ' || c == u'{' || c == u'}' || c == u',' || c == u'"';
        if (!separator)
            cut += c;
        else if (!cut.endsWith(u'"'))
            cut += u'"';
    }
    return cut.split(u'"');
}

QString answerText(const platform::HttpResponse& response) { return QString::fromUtf8(response.body); }
} // namespace

platform::HttpRequest ConfigServiceRequest(const QString& hostRow, const QByteArray& method,
                                           const QString& pathAndQuery, const QByteArray& body,
                                           int connectTimeoutMs, int totalTimeoutMs) {
    QString host = GetConfigValue(hostRow).trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    platform::HttpRequest request;
    request.method = method;
    request.url = QUrl(host + pathAndQuery, QUrl::StrictMode);
    request.connectTimeoutMs = connectTimeoutMs;
    request.totalTimeoutMs = totalTimeoutMs;
    if (method == "POST")
        request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    request.body = body;
    return request;
}

bool ProtectOcrAccountStore() { return platform::ProtectSettingsFile(); }

bool GetBaiduOCRAccount(QString& ApiKey, QString& SecretKey) {
    ProtectOcrAccountStore();
    Connection conn;
    Recordset rs;
    bool found = false;
    QString key, clearText;
    if (ConnectDataBase(conn, rs) && rs.Open(QStringLiteral("select * from OCR where BaiduApiKey <>'0'")) &&
        !rs.IsEOF()) {
        rs.MoveFirst();
        key = rs.Text(QStringLiteral("BaiduApiKey"));
        clearText = rs.Text(QStringLiteral("SecretKey"));
        found = true;
    }
    rs.Close();
    if (found && !clearText.isEmpty()) {
        // A secret left in the row in clear moves into the secret store; the row keeps
        // it until the store has it, so nothing is lost when the store refuses.
        if (platform::SaveSecret(OcrSecretService, key, clearText))
            conn.Execute(QStringLiteral("update OCR set SecretKey = '' where BaiduApiKey = ? and SecretKey = ?"),
                         {key, clearText});
    }
    CloseDataBase(conn, rs);
    if (!found)
        return false;
    ApiKey = key;
    SecretKey = clearText.isEmpty() ? platform::LoadSecret(OcrSecretService, key).value_or(QString()) : clearText;
    return true;
}

bool SaveBaiduOCRAccount(const QString& ApiKey, const QString& SecretKey) {
    if (!platform::SaveSecret(OcrSecretService, ApiKey, SecretKey))
        return false;
    Connection conn;
    Recordset rs;
    bool ok = ConnectDataBase(conn, rs) &&
              conn.Execute(QStringLiteral("delete from OCR where BaiduApiKey = ?"), {ApiKey}) &&
              conn.Execute(QStringLiteral("insert into OCR (BaiduApiKey, SecretKey) values (?, '')"), {ApiKey});
    CloseDataBase(conn, rs);
    return ok;
}

bool GetBaiduAccessToken(const QString& ClientId, const QString& ClientSecret, QString& AccessToken,
                         QString& ExpiresIn) {
    const QString query = QStringLiteral("grant_type=client_credentials&client_id=") + queryValue(ClientId) +
                          QStringLiteral("&client_secret=") + queryValue(ClientSecret) + QStringLiteral("&");
    const platform::HttpResponse response = send("GET", QStringLiteral("/oauth/2.0/token?") + query, {});
    // A refused client (an empty or wrong account) comes back with an error status and
    // no "error_code": that is no token either.
    if (!response.ok()) {
        AccessToken.clear();
        return false;
    }
    const QString answer = answerText(response);
    if (answer.contains(u"error_code")) {
        AccessToken.clear();
        return false;
    }
    const QStringList words = tokenWords(answer);
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].contains(u"access_token"))
            AccessToken = words[i + 1];
        if (words[i].contains(u"expires_in"))
            ExpiresIn = words[i + 1];
    }
    return true;
}

QString BaiduOCR(const QString& FileName, const QString& Kind, bool ExcelResult, const QString& LanguageType) {
    const OcrKind kind = kindOf(Kind);
    if (kind == OcrKind::Unknown)
        return {};
    const QString image = URLEncodeANSI(PictureFileToBase64(FileName));

    QString apiKey, secretKey;
    if (!GetBaiduOCRAccount(apiKey, secretKey)) {
        builtInAccount(apiKey, secretKey);
        platform::ui().MsgBox(kind == OcrKind::Table
                                  ? QStringLiteral("请到文本OCR界面设置自行申请的百度OCR账号，本对话框不再弹出！")
                                  : QStringLiteral("点右侧按钮“》”保存自行申请的百度OCR账号后，本对话框不再弹出！"),
                              platform::vbOKOnly);
    }
    QString token, expiresIn;
    if (!GetBaiduAccessToken(apiKey, secretKey, token, expiresIn)) {
        platform::ui().MsgBox(QStringLiteral("申请百度文字识别Token失败"), platform::vbOKOnly);
        return {};
    }

    QString path;
    QString body = QStringLiteral("image=") + image;
    switch (kind) {
    case OcrKind::Text:
        path = QStringLiteral("/rest/2.0/ocr/v1/general_basic?access_token=");
        body += QStringLiteral("&recognize_granularity=big&language_type=") + LanguageType +
                QStringLiteral("&detect_direction=false&detect_language=false&vertexes_location=false"
                               "&probability=false");
        break;
    case OcrKind::Position:
        path = QStringLiteral("/rest/2.0/ocr/v1/general?access_token=");
        body += QStringLiteral("&recognize_granularity=big&language_type=") + LanguageType +
                QStringLiteral("&detect_direction=false&detect_language=false&paragraph=true"
                               "&vertexes_location=false&probability=false");
        break;
    case OcrKind::Table:
        path = QStringLiteral("/rest/2.0/solution/v1/form_ocr/request?access_token=");
        body += QStringLiteral("&is_sync=false&request_type=") +
                (ExcelResult ? QStringLiteral("excel") : QStringLiteral("json"));
        break;
    case OcrKind::Unknown:
        return {};
    }
    // Only characters outside ASCII change here; the picture's escapes stay as they are.
    const platform::HttpResponse response = send("POST", path + queryValue(token), URLEncodeUTF8(body).toLatin1());
    if (!response.error.isEmpty())
        return {};
    const QString answer = answerText(response);
    if (answer.mid(2, 5) == u"error") {
        if (answer.contains(u"Open api daily request limit reached"))
            platform::ui().MsgBox(QStringLiteral("超出每日请求数量限制！"), platform::vbOKOnly);
        return {};
    }
    if (kind == OcrKind::Position)
        return answer;

    clsJson json;
    const auto top = json.Parse(answer).toMap();
    if (!top)
        return {};
    const auto lines = top->Item(kind == OcrKind::Text ? QStringLiteral("words_result") : QStringLiteral("result")).toList();
    if (!lines)
        return {};
    QStringList out;
    for (const JsonValue& item : *lines) {
        const auto member = item.toMap();
        out << (member && member->Count() > 0 ? member->Members().front().second.toText() : QString());
    }
    return out.join(kCrLf);
}

bool GetTableOCRResult(const QString& RequestID, QString& Text, bool ExcelResult) {
    QString apiKey, secretKey;
    if (!GetBaiduOCRAccount(apiKey, secretKey))
        builtInAccount(apiKey, secretKey);
    QString token, expiresIn;
    if (!GetBaiduAccessToken(apiKey, secretKey, token, expiresIn)) {
        platform::ui().MsgBox(QStringLiteral("申请百度表格识别Token失败"), platform::vbOKOnly);
        return false;
    }
    const QString body = QStringLiteral("request_id=") + RequestID + QStringLiteral("&result_type=") +
                         (ExcelResult ? QStringLiteral("excel") : QStringLiteral("json"));
    const platform::HttpResponse response =
        send("POST", QStringLiteral("/rest/2.0/solution/v1/form_ocr/get_request_result?access_token=") + queryValue(token),
             URLEncodeUTF8(body).toLatin1());
    if (!response.error.isEmpty())
        return false;
    const QString answer = answerText(response);

    // The service's error is told by its error members; a recognised cell that reads
    // "error" is data, not a failure.
    clsJson json;
    const auto top = json.Parse(answer).toMap();
    if (!top) {
        if (answer.contains(u"error"))
            platform::ui().MsgBox(answer, platform::vbOKOnly);
        return false;
    }
    if (top->Exists(QStringLiteral("error_code")) || top->Exists(QStringLiteral("error_msg"))) {
        platform::ui().MsgBox(answer, platform::vbOKOnly);
        return false;
    }
    const auto result = top->Item(QStringLiteral("result")).toMap();
    if (!result)
        return false;
    for (const auto& [name, value] : *result) {
        if (!name.contains(u"result_data"))
            continue;
        const QString data = value.toText();
        if (data.isEmpty())
            return false;
        if (!Text.isEmpty())
            Text += kCrLf;
        Text += data;
        return true;
    }
    return false;
}

} // namespace qv
