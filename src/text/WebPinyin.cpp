/*
 * Gets pinyin for a text from two web routes, each of which first clears TextWebFailure. The
 * service route puts the credential rows and options into the query of a POST with an empty body,
 * then cuts the pinyin value out of the answer text. The page route first GETs the page to read a
 * token, then POSTs the text with that token and keeps the text of the answer's first div element.
 * Both routes decode their answers as UTF-8.
 */
#include "text/WebPinyin.h"

#include "text/TextWebService.h"

#include <QStringDecoder>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace qv {

QString ReadPinyinApiAnswer(const QString& Answer) {
    const QStringList pieces = Answer.split(u"\"pinyin\":\""_s);
    const QString end = u"\"}"_s;
    // Piece 0 comes before any marker: it holds no value.
    for (qsizetype i = pieces.size() - 1; i >= 1; --i) {
        const qsizetype at = pieces[i].lastIndexOf(end);
        if (at >= 0)
            return pieces[i].left(at);
    }
    return {};
}

QString GetPinYinByAPI(const QString& Text, const QString& CaseType, const QString& ToneType,
                       const QString& VcharType) {
    TextWebFailure.clear();
    QStringList cred; // application id, signature
    if (!ReadCredentialRows({u"PinyinApiAppId"_s, u"PinyinApiSign"_s}, cred))
        return {};
    const QString query = u"/874-1?showapi_appid="_s + FormValue(cred[0]) + u"&showapi_sign="_s +
                          FormValue(cred[1]) + u"&showapi_res_gzip=0"_s + u"&caseType="_s + FormValue(CaseType) +
                          u"&toneType="_s + FormValue(ToneType) + u"&vcharType="_s + FormValue(VcharType) +
                          u"&text="_s + FormValue(Text);
    const platform::HttpResponse response = SendToTextService(u"PinyinApiHost"_s, "POST", query, {});
    // Failure is judged by TextWebFailure, not by the response itself.
    if (!TextWebFailure.isEmpty())
        return {};
    return ReadPinyinApiAnswer(QString::fromUtf8(response.body));
}

namespace {

// Only a '&' followed by a ';' within 10 characters can start an entity. An unknown name, or a
// numeric code that is 0, above 0x10FFFF or unreadable, keeps the '&' as text, and scanning
// resumes just after it. Example: &#65; becomes A and i jumps to the semicolon.
QString decodeEntities(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i);
        if (semi < 0 || semi - i > 10) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        QString repl;
        if (name == u"amp")
            repl = u"&"_s;
        else if (name == u"lt")
            repl = u"<"_s;
        else if (name == u"gt")
            repl = u">"_s;
        else if (name == u"quot")
            repl = u"\""_s;
        else if (name == u"apos")
            repl = u"'"_s;
        else if (name == u"nbsp")
            repl = QString(QChar(0xA0));
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                           : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c = code;
                repl = QString::fromUcs4(&c, 1);
            }
        }
        if (repl.isEmpty()) {
            out += text[i];
            continue;
        }
        out += repl;
        i = semi;
    }
    return out;
}

// Where the tag name at `from` (just after "<" or "</") is "div" followed by the tag's end.
bool isDivName(const QString& html, qsizetype from) {
    if (html.mid(from, 3).compare(u"div", Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = from + 3;
    // A name that runs to the end of the text counts; <divider> does not.
    return after >= html.size() || html[after] == u'>' || html[after].isSpace() || html[after] == u'/';
}

} // namespace

QString FirstDivText(const QString& Html) {
    qsizetype open = -1;
    for (qsizetype at = Html.indexOf(u'<'); at >= 0; at = Html.indexOf(u'<', at + 1))
        if (isDivName(Html, at + 1)) {
            open = at;
            break;
        }
    if (open < 0)
        return {};
    // The contents start after the first '>' following the first div start tag.
    const qsizetype contentStart = Html.indexOf(u'>', open);
    if (contentStart < 0)
        return {};
    // The matching end tag, nested divs counted.
    int depth = 1;
    qsizetype contentEnd = Html.size();
    // Div start tags raise the depth and div end tags lower it; without a matching end tag the
    // contents run to the end of the text.
    for (qsizetype at = Html.indexOf(u'<', contentStart); at >= 0; at = Html.indexOf(u'<', at + 1)) {
        if (isDivName(Html, at + 1))
            ++depth;
        else if (at + 1 < Html.size() && Html[at + 1] == u'/' && isDivName(Html, at + 2) && --depth == 0) {
            contentEnd = at;
            break;
        }
    }
    const QString inner = Html.mid(contentStart + 1, contentEnd - contentStart - 1);
    QString text;
    text.reserve(inner.size());
    bool inTag = false;
    // Everything from '<' to the next '>' is dropped, while a '>' outside a tag stays as text.
    // Entities are decoded only afterwards, so &lt;b&gt; survives as the text <b>.
    for (const QChar c : inner) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>' && inTag)
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return decodeEntities(text);
}

QString BytesToCharsetText(const QByteArray& Bytes, const QString& Charset) {
    QStringDecoder decoder(Charset.toLatin1().constData());
    // An unknown name leaves the decoder invalid and the result empty.
    if (!decoder.isValid())
        return {};
    return decoder.decode(Bytes);
}

QString GetPinYinFromWebPage(const QString& Text) {
    TextWebFailure.clear();
    // An empty text returns before any request is sent.
    if (Text.isEmpty())
        return {};
    const platform::HttpResponse page = SendToTextService(u"PinyinPageHost"_s, "GET", u"/zh/pinyin/"_s, {});
    if (!page.ok())
        return {};
    const QString html = BytesToCharsetText(page.body, u"utf-8"_s);
    const qsizetype at = html.indexOf(u"token="_s);
    if (at < 0)
        return {};
    // The token is what follows token= (six characters) up to the next single quote; without
    // either, the route returns an empty answer.
    const qsizetype from = at + 6;
    const qsizetype end = html.indexOf(u'\'', from);
    if (end < 0)
        return {};
    const QString token = html.mid(from, end - from);
    const QString body = u"t="_s + FormValue(Text) +
                         u"&d=1&s=1&k=1&b=null&h=null&u=null&v=null&y=null&z=null&f=null&token="_s +
                         FormValue(token);
    const platform::HttpResponse show =
        SendToTextService(u"PinyinPageHost"_s, "POST", u"/zh/pinyin/show.php"_s, body.toLatin1());
    if (!show.ok())
        return {};
    return FirstDivText(BytesToCharsetText(show.body, u"utf-8"_s));
}

} // namespace qv
