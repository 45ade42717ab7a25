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

// Replaces every "\u" followed by four hexadecimal digits by that UTF-16 code unit, and
// again wherever a replacement spells a new escape with what stands around it
// ("\u005cu4e2d" gives "中"), until none is left; anything else after "\u" stays as it
// stands. One pass: the output never holds an escape, so a new one can only end with the
// character just written, and only the last six need a look. Two escapes cannot overlap
// (a backslash is no hexadecimal digit), so the result is the one that replacing in any
// order, pass after pass, comes to.
QString decodeEscapes(const QString& text) {
    QString out;
    out.reserve(text.size());
    const auto endsInEscape = [&out] {
        const qsizetype n = out.size();
        if (n < 6 || out[n - 6] != u'\\' || out[n - 5] != u'u')
            return -1;
        int code = 0;
        for (qsizetype k = n - 4; k < n; ++k) {
            const int v = hexValue(out[k]);
            if (v < 0)
                return -1;
            code = code * 16 + v;
        }
        return code;
    };
    for (const QChar c : text) {
        out += c;
        for (int code = endsInEscape(); code >= 0; code = endsInEscape()) {
            out.chop(6);
            out += QChar(char16_t(code));
        }
    }
    return out;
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
    return decodeEscapes(result);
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
