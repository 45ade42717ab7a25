#include "text/TranslationClients.h"

#include "common/A_advapi32_MD5.h"
#include "common/B_StrFunctions.h"
#include "common/B_StrFunctions_URL.h"
#include "common/clsSHA256.h"
#include "text/TextWebService.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
const QString kCrLf = u"\r\n"_s;

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// One pass over the text replacing every "\u" followed by four hexadecimal digits;
// anything else after "\u" stays as it stands.
bool decodeEscapesOnce(QString& text) {
    QString out;
    out.reserve(text.size());
    bool changed = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\\' && i + 5 < n && text[i + 1] == u'u') {
            int code = 0;
            bool valid = true;
            for (qsizetype k = i + 2; valid && k < i + 6; ++k) {
                const int v = hexValue(text[k]);
                valid = v >= 0;
                code = code * 16 + v;
            }
            if (valid) {
                out += QChar(char16_t(code));
                i += 5;
                changed = true;
                continue;
            }
        }
        out += text[i];
    }
    if (changed)
        text = out;
    return changed;
}

// The text after `marker` + `skip` characters up to the next double quote; "" when the
// marker is missing.
QString fieldAfter(const QString& answer, const QString& marker, int skip) {
    const qsizetype at = answer.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype from = at + skip;
    if (from > answer.size())
        return {};
    const qsizetype end = answer.indexOf(u'"', from);
    return answer.mid(from, end < 0 ? -1 : end - from);
}
} // namespace

QString ReadBaiduTransAnswer(const QString& Answer) {
    if (Answer.contains(u"error_code"))
        return u"错误代码:"_s + fieldAfter(Answer, u"error_code"_s, 13) + u",说明:"_s +
               fieldAfter(Answer, u"error_msg"_s, 12);
    QString text = Answer;
    text.replace(u"\\\""_s, u"\\'"_s);
    const QString marker = u"\"dst\":\""_s;
    QStringList values;
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at)) {
        at += marker.size();
        const qsizetype end = text.indexOf(u'"', at);
        values.append(text.mid(at, end < 0 ? -1 : end - at));
        if (end < 0)
            break;
        at = end;
    }
    QString result = values.join(kCrLf);
    result.replace(u"\\'"_s, u"\""_s);
    // An escape may spell another one ("\u005cu4e2d"); a "\u" without four digits after it
    // stays, and the passes end once one changes nothing.
    while (decodeEscapesOnce(result)) {
    }
    return result;
}

QString BaiduTrans(const QString& Text, const QString& FromLang, const QString& ToLang) {
    TextWebFailure.clear();
    QStringList cred; // application id, salt, secret key
    if (!ReadCredentialRows({u"BaiduTransAppId"_s, u"BaiduTransSalt"_s, u"BaiduTransSecretKey"_s}, cred))
        return {};
    const QString sign = GetMD5String(cred[0] + Text + cred[1] + cred[2]);
    const QString body = u"q="_s + FormValue(Text) + u"&appid="_s + FormValue(cred[0]) + u"&salt="_s +
                         FormValue(cred[1]) + u"&from="_s + FormValue(FromLang) + u"&to="_s + FormValue(ToLang) +
                         u"&sign="_s + sign;
    const platform::HttpResponse response =
        SendToTextService(u"BaiduTransHost"_s, "POST", u"/api/trans/vip/translate"_s, body.toLatin1(), false);
    if (!TextWebFailure.isEmpty())
        return {};
    return ReadBaiduTransAnswer(QString::fromUtf8(response.body));
}

QString AicibaTrans(const QString& Text) {
    TextWebFailure.clear();
    QStringList cred;
    if (!ReadCredentialRows({u"AicibaKey"_s}, cred))
        return {};
    const platform::HttpResponse response =
        SendToTextService(u"AicibaHost"_s, "POST",
                          u"/api/dictionary.php?w="_s + FormValue(Text) + u"&key="_s + FormValue(cred[0]), {});
    if (!TextWebFailure.isEmpty())
        return {};
    QString answer = QString::fromUtf8(response.body);
    answer.replace(u"<orig>"_s, u"</orig>"_s);
    answer.replace(u"<trans>"_s, u"</trans>"_s);
    const QStringList o = answer.split(u"</orig>"_s);
    const QStringList t = answer.split(u"</trans>"_s);
    QString result = u"参考结果：\r"_s;
    for (qsizetype i = 1; i < o.size() && i < t.size(); i += 2)
        result += u'\r' + o[i] + u'\r' + t[i];
    return result;
}

QString YoudaoSignInput(const QString& Text) {
    if (Text.size() <= 20)
        return Text;
    return Text.left(10) + QString::number(Text.size()) + Text.right(10);
}

QString YoudaoTrans(const QString& Text, const QString& FromLang, const QString& ToLang) {
    TextWebFailure.clear();
    QStringList cred; // application key, secret, salt
    if (!ReadCredentialRows({u"YoudaoAppKey"_s, u"YoudaoAppSecret"_s, u"YoudaoSalt"_s}, cred))
        return {};
    const QString curtime = QString::number(GetUnixTime());
    const QString sign =
        clsSHA256().SHA256(URLEncodeANSI(cred[0] + URLEncodeUTF8(YoudaoSignInput(Text)) + cred[2] + curtime + cred[1]));
    const QString body = u"q="_s + FormValue(Text) + u"&from="_s + FormValue(FromLang) + u"&to="_s +
                         FormValue(ToLang) + u"&appKey="_s + FormValue(cred[0]) + u"&salt="_s + FormValue(cred[2]) +
                         u"&sign="_s + sign + u"&signType=v3"_s + u"&curtime="_s + curtime;
    SendToTextService(u"YoudaoHost"_s, "POST", u"/api"_s, body.toLatin1(), false);
    return {};
}

} // namespace qv
