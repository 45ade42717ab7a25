// The translation and dictionary clients against a loopback server standing in for the
// web services.
#include "common/B_ADODB.h"
#include "common/B_StrFunctions.h"
#include "common/B_StrFunctions_URL.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolderFixture.h"
#include "text/TextWebService.h"
#include "text/TranslationClients.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace qv;
using test::HttpAnswer;

namespace {
// Short helper that turns a UTF-8 literal into a QString.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Fixed credentials, with a fixed salt, so every case's signature is known in advance.
const char kAppId[] = "20240101000000001";
const char kSalt[] = "1435660288";
const char kSecret[] = "test_secret_key_0001";

// Points all three service hosts at the loopback server and shortens the timeouts so silent and
// refused cases end quickly. TearDown puts the default timeouts and the real clock back, since
// both are globals other tests share.
class TranslationClients : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        // If the server were not listening, every request would fail for a reason that has nothing
        // to do with the client.
        ASSERT_TRUE(server.isListening());
        for (const char* row : {"BaiduTransHost", "AicibaHost", "YoudaoHost"})
            ASSERT_TRUE(SetConfigValue(S(row), server.baseUrl()));
        TextWebConnectTimeoutMs = 1500;
        TextWebTotalTimeoutMs = 3000;
    }
    void TearDown() override {
        TextWebConnectTimeoutMs = 15000;
        TextWebTotalTimeoutMs = 30000;
        SetClock(nullptr);
        ProgramFolderFixture::TearDown();
    }
    void baiduCredentials() {
        SetConfigValue(S("BaiduTransAppId"), S(kAppId));
        SetConfigValue(S("BaiduTransSalt"), S(kSalt));
        SetConfigValue(S("BaiduTransSecretKey"), S(kSecret));
    }
    void youdaoCredentials() {
        SetConfigValue(S("YoudaoAppKey"), S("0123456789abcdef"));
        SetConfigValue(S("YoudaoAppSecret"), S("YoudaoSecretYoudaoSecretYoudao12"));
        SetConfigValue(S("YoudaoSalt"), S("6b4a4c1e-2f2d-4a3b-9c7d-0e1f2a3b4c5d"));
    }
    // Every request the server saw, as one text, to look for secrets.
    QByteArray everythingSent() const {
        // Adds up each request's target, body and headers, so a single contains() check covers
        // everything sent.
        QByteArray all;
        for (const auto& r : server.requests()) {
            all += r.target + '\n' + r.body + '\n';
            for (const auto& h : r.headers)
                all += h.first + ": " + h.second + '\n';
        }
        return all;
    }
    test::LoopbackHttpServer server;
};
} // namespace

// Checks the Baidu request form: the order of its fields, each value read back whole, and the
// signature.
TEST_F(TranslationClients, BaiduRequestIsTheSignedFormWithEveryValueEncodedWhole) {
    baiduCredentials();
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* md5; // md5sum of appid + text + salt + secret in UTF-8
    } cases[] = {
        {"apple", "auto", "zh", "531c1c667ec2b34ba1627cd50654368a"},
        {"中国", "zh", "en", "73ec0fc841589deb621bed8d310d69fa"},
        {"a&b=c+d#e f中", "auto", "zh", "cbc9f2f671c159de573f83596360b980"},
    };
    // The third case holds "&", "=", "+", "#", a space and a non-ASCII character, any of which
    // would split or change a form field if left unencoded. formItem reading back the exact text
    // shows each value was encoded whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        server.enqueue(HttpAnswer::Json(R"({"trans_result":[{"src":"x","dst":"y"}]})"));
        EXPECT_EQ(BaiduTrans(S(c.text), S(c.from), S(c.to)), S("y"));
        ASSERT_FALSE(server.requests().empty());
        const auto& r = server.requests().back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/api/trans/vip/translate");
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
        // Keys are read in order from the raw body, so the field order is checked and not only
        // that each field is present.
        QStringList keys;
        for (const QByteArray& pair : r.body.split('&'))
            keys << QString::fromLatin1(pair.left(pair.indexOf('=')));
        EXPECT_EQ(keys, (QStringList{S("q"), S("appid"), S("salt"), S("from"), S("to"), S("sign")}));
        EXPECT_EQ(r.formItem(S("q")), S(c.text));
        EXPECT_EQ(r.formItem(S("appid")), S(kAppId));
        EXPECT_EQ(r.formItem(S("salt")), S(kSalt));
        EXPECT_EQ(r.formItem(S("from")), S(c.from));
        EXPECT_EQ(r.formItem(S("to")), S(c.to));
        EXPECT_EQ(r.formItem(S("sign")), S(c.md5));
    }
    // The secret key only ever goes into the signature.
    EXPECT_FALSE(everythingSent().contains(kSecret));
}

// Answer reading: several results are joined by CRLF, escapes and escaped quotes are decoded, an
// error answer becomes a Chinese message, an empty result gives an empty text, and bad escapes are
// kept.
TEST_F(TranslationClients, BaiduAnswersAreReadAsTheServiceWritesThem) {
    baiduCredentials();
    struct Case {
        const char* answer;
        const char* expected;
    } cases[] = {
        {R"({"from":"en","to":"zh","trans_result":[{"src":"a","dst":"one"},{"src":"b","dst":"two"}]})", "one\r\ntwo"},
        {R"({"trans_result":[{"src":"zh","dst":"\u4e2d"}]})", "中"},
        {R"({"trans_result":[{"src":"q","dst":"say \"hi\" now"}]})", "say \"hi\" now"},
        {R"({"error_code":"54001","error_msg":"Invalid Sign"})", "错误代码:54001,说明:Invalid Sign"},
        {R"({"trans_result":[]})", ""},
        // A "\u" without four digits stays as it stands, and the reading ends.
        {R"({"trans_result":[{"dst":"a\u4e2 b \uZZZZ \u4e2d"}]})", "a\\u4e2 b \\uZZZZ 中"},
        {R"({"trans_result":[{"dst":"end \u"}]})", "end \\u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.enqueue(HttpAnswer::Json(c.answer));
        // Even the error answer leaves TextWebFailure empty: the service's own error comes back as
        // the result text, not as a transport failure.
        EXPECT_EQ(BaiduTrans(S("text"), S("auto"), S("zh")), S(c.expected));
        EXPECT_TRUE(TextWebFailure.isEmpty());
    }
}

namespace {

// The escapes of an answer as the service's reader has always replaced them: pass after
// pass over the whole text until a pass changes nothing. Kept here, slow as it is, to
// hold the one-pass reader to the same results.
QString escapesReplacedPassByPass(QString text) {
    // Accepts hex digits in either case, as the reader does.
    const auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    };
    for (bool changed = true; changed;) {
        changed = false;
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // i + 5 < size makes sure the backslash, the "u" and all four hex digits lie inside
            // the text.
            if (text[i] == u'\\' && i + 5 < text.size() && text[i + 1] == u'u' && hex(text[i + 2]) &&
                hex(text[i + 3]) && hex(text[i + 4]) && hex(text[i + 5])) {
                out += QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16)));
                // Skips the other five characters of the escape; the loop's ++i then steps past
                // it.
                i += 5;
                changed = true;
            } else {
                out += text[i];
            }
        }
        text = out;
    }
    return text;
}

// Wraps dst in a one-result answer so the reader sees it just as the service would write it.
QString answerWith(const QString& dst) { return S(R"({"trans_result":[{"src":"q","dst":")") + dst + S(R"("}]})"); }

} // namespace

TEST(BaiduAnswerEscapes, OnePassGivesWhatThePassesGave) {
    struct Case {
        const char* dst;
        QString expected;
    } cases[] = {
        {R"(\u4e2d\u6587)", S("中文")},
        {R"(\u4E2D)", S("中")},
        // An escape that gives a backslash, which with the text after it spells another.
        {R"(\u005cu4e2d)", S("中")},
        {R"(\u005cu005cu0041)", S("A")},
        // Escapes spelling an escape character by character, and plain characters in front
        // of the characters escapes give.
        {R"(\u005c\u0075\u0034\u0065\u0032\u0064)", S("中")},
        {R"(\u005cu00\u0034\u0031)", S("A")},
        {R"(\u\u0030041)", S("A")},
        // Backslashes that spell nothing stay.
        {R"(\u005c\u005c)", S("\\\\")},
        {R"(\\u4e2d)", S("\\中")},
        {R"(a\u005c)", S("a\\")},
        {R"(\u005cu12)", S("\\u12")},
        {R"(\u005cuZZZZ)", S("\\uZZZZ")},
        // Surrogate pairs come through as pairs; a lone half stays a lone half.
        {R"(\ud83d\ude00!)", S("😀!")},
        {R"(\u005cud83d\u005cude00)", S("😀")},
        {R"(\ud83d x)", QString(QChar(char16_t(0xd83d))) + S(" x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dst);
        EXPECT_EQ(ReadBaiduTransAnswer(answerWith(S(c.dst))), c.expected);
        EXPECT_EQ(escapesReplacedPassByPass(S(c.dst)), c.expected);
    }

    // Random texts over the characters escapes are made of: the same as pass by pass.
    const char16_t alphabet[] = u"\\\\\\uuu00005c4e1dAFxz";
    quint32 seed = 12345;
    // A linear congruential generator with a fixed seed, so every run tests the same texts. The
    // low 8 bits are dropped before the modulo.
    const auto next = [&seed](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 5000; ++round) {
        QString text;
        const quint32 length = next(40);
        for (quint32 i = 0; i < length; ++i)
            text += QChar(alphabet[next(sizeof(alphabet) / sizeof(char16_t) - 1)]);
        text += u'z'; // a backslash never stands before the closing quote
        ASSERT_EQ(ReadBaiduTransAnswer(answerWith(text)), escapesReplacedPassByPass(text)) << text.toStdString();
    }
}

// Only the one-pass reader runs here: the pass-by-pass reference would need one pass per level of
// nesting.
TEST(BaiduAnswerEscapes, AMegabyteAnswerIsReadWhole) {
    // An escape nested 200,000 deep: every replacement spells the next one. Pass by pass
    // this took one pass a level over the whole megabyte.
    QString nested = S(R"(\u005c)");
    for (int i = 0; i < 200000; ++i)
        nested += S("u005c");
    nested += S("u0041");
    EXPECT_EQ(ReadBaiduTransAnswer(answerWith(nested)), S("A"));

    // A long translation of escaped characters, split over several values.
    QString escaped, plain;
    // Each value holds 60,000 repeats of three characters, and the two values are joined by CRLF
    // in the result.
    for (int i = 0; i < 60000; ++i) {
        escaped += S(R"(\u4e2d\u6587 )");
        plain += S("中文 ");
    }
    const QString answer = S(R"({"trans_result":[{"dst":")") + escaped + S(R"("},{"dst":")") + escaped +
                           S(R"("}]})");
    EXPECT_EQ(ReadBaiduTransAnswer(answer), plain + S("\r\n") + plain);
}

// The handler answers 302 to any path but "/elsewhere". A single request and a failure naming HTTP
// 302 show the redirect was not followed.
TEST_F(TranslationClients, BaiduDoesNotFollowARedirect) {
    baiduCredentials();
    server.setHandler([this](const test::HttpExchange& ex) {
        if (ex.path == "/elsewhere")
            return HttpAnswer::Json(R"({"trans_result":[{"dst":"followed"}]})");
        HttpAnswer a = HttpAnswer::Text("moved", 302);
        a.headers.append({"Location", server.url(S("/elsewhere")).toEncoded()});
        return a;
    });
    EXPECT_EQ(BaiduTrans(S("apple"), S("auto"), S("zh")), QString());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(TextWebFailure, S("服务器返回HTTP 302"));
}

// With no credentials in the settings, none of the three clients sends a request, so the server's
// log stays empty.
TEST_F(TranslationClients, RoutesWithoutCredentialsSendNothing) {
    EXPECT_EQ(BaiduTrans(S("apple"), S("auto"), S("zh")), QString());
    EXPECT_EQ(AicibaTrans(S("apple")), QString());
    EXPECT_EQ(YoudaoTrans(S("apple"), S("auto"), S("zh-CHS")), QString());
    EXPECT_TRUE(server.requests().empty());
}

// In silent mode the server takes the request but never answers, and the shortened total timeout
// ends the wait. Port 1 on loopback then stands for a refused connection.
TEST_F(TranslationClients, NoAnswerIsAFailureWithAnEmptyResult) {
    baiduCredentials();
    server.enqueue(HttpAnswer::WithMode(HttpAnswer::Mode::Silent));
    EXPECT_EQ(BaiduTrans(S("apple"), S("auto"), S("zh")), QString());
    EXPECT_FALSE(TextWebFailure.isEmpty());
    // A refused connection: nothing listens at the address any more.
    SetConfigValue(S("BaiduTransHost"), S("http://127.0.0.1:1"));
    EXPECT_EQ(BaiduTrans(S("apple"), S("auto"), S("zh")), QString());
    EXPECT_FALSE(TextWebFailure.isEmpty());
}

// Each example sentence and its translation come after a "参考结果：\r\r" heading, joined by "\r". The
// word goes in the query as its first item, "w", and reads back whole with its "&"; the body stays
// empty.
TEST_F(TranslationClients, AicibaGivesTheExampleSentencesWithTheirTranslations) {
    SetConfigValue(S("AicibaKey"), S("0123456789ABCDEF0123456789ABCDEF"));
    server.enqueue(HttpAnswer::Text(
        "<dict><sent><orig>An apple.</orig><trans>一个苹果。</trans></sent>"
        "<sent><orig>Two apples.</orig><trans>两个苹果。</trans></sent></dict>"));
    EXPECT_EQ(AicibaTrans(S("apple & pear")),
              S("参考结果：\r\rAn apple.\r一个苹果。\rTwo apples.\r两个苹果。"));
    const auto& r = server.requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/dictionary.php");
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(r.query.startsWith("w="));
    EXPECT_EQ(r.queryItem(S("w")), S("apple & pear"));
    EXPECT_EQ(r.queryItem(S("key")), S("0123456789ABCDEF0123456789ABCDEF"));

    server.enqueue(HttpAnswer::Text("<dict></dict>"));
    // With no sentences, only the heading and one "\r" are left.
    EXPECT_EQ(AicibaTrans(S("zzz")), S("参考结果：\r"));
}

// The clock is fixed so that curtime and the signature are known. The request is sent, but the
// client returns an empty result whatever the answer holds.
TEST_F(TranslationClients, YoudaoSendsTheSignedRequestAndAnswersNothing) {
    youdaoCredentials();
    SetClock([] { return QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC); });
    const QString text = S("abcdefghij中间五个字klmnopqrst"); // 25 characters
    ASSERT_EQ(text.size(), 25);
    // A 25-character text becomes its first ten characters, its length and its last ten; a
    // five-character text stays whole.
    EXPECT_EQ(YoudaoSignInput(text), S("abcdefghij25klmnopqrst"));
    EXPECT_EQ(YoudaoSignInput(S("short")), S("short"));

    server.enqueue(HttpAnswer::Json(R"({"translation":["ignored"]})"));
    EXPECT_EQ(YoudaoTrans(text, S("zh-CHS"), S("en")), QString());
    const auto& r = server.requests().back();
    EXPECT_EQ(r.path, "/api");
    QStringList keys;
    for (const QByteArray& pair : r.body.split('&'))
        keys << QString::fromLatin1(pair.left(pair.indexOf('=')));
    EXPECT_EQ(keys, (QStringList{S("q"), S("from"), S("to"), S("appKey"), S("salt"), S("sign"), S("signType"),
                                 S("curtime")}));
    EXPECT_EQ(r.formItem(S("q")), text);
    EXPECT_EQ(r.formItem(S("curtime")), S("1700000000"));
    EXPECT_EQ(r.formItem(S("signType")), S("v3"));
    // The expected sign is the SHA-256 hex of appKey + the URL-encoded sign input + salt + curtime
    // + secret, with the whole text URL-encoded once more before hashing.
    const QString signed_ = URLEncodeANSI(S("0123456789abcdef") + URLEncodeUTF8(S("abcdefghij25klmnopqrst")) +
                                          S("6b4a4c1e-2f2d-4a3b-9c7d-0e1f2a3b4c5d") + S("1700000000") +
                                          S("YoudaoSecretYoudaoSecretYoudao12"));
    EXPECT_EQ(r.formItem(S("sign")),
              QString::fromLatin1(QCryptographicHash::hash(signed_.toLatin1(), QCryptographicHash::Sha256).toHex()));
    // The app secret is only ever hashed and is never sent itself.
    EXPECT_FALSE(everythingSent().contains("YoudaoSecretYoudaoSecretYoudao12"));
}
