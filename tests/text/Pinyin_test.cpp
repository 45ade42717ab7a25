// Pinyin through ICU's transliterator, and the pinyin service and page against a
// loopback server.
#include "common/B_ADODB.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolderFixture.h"
#include "text/TextWebService.h"
#include "text/WebPinyin.h"
#include "text/clsHZPinyin.h"

#include <gtest/gtest.h>

using namespace qv;
using test::HttpAnswer;
using test::HttpExchange;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

TEST(HZPinyin, SyllablesSeparatorsTonesAndInitials) {
    struct Case {
        const char* text;
        const char* separator;
        // 0 gives plain letters, 1 puts the tone digit after the vowel that carries the mark
        // (zho1ng), and -1 keeps the marks.
        int mode;
        // Keeps only the initial of each syllable.
        bool initials;
        // Keeps only the first letter of each syllable.
        bool firstLetter;
        const char* expected;
    } cases[] = {
        {"中国", " ", 0, false, false, "zhong guo"},
        {"中国", " ", 1, false, false, "zho1ng guo2"},
        {"中国", " ", -1, false, false, "zhōng guó"},
        {"中国", " ", 0, true, false, "zh g"},
        {"中国", " ", 0, false, true, "z g"},
        {"中国", "", 0, false, false, "zhongguo"},
        {"中国", "-", 0, false, false, "zhong-guo"},
        // Characters without a syllable keep their place.
        {"中a国1!", " ", 0, false, false, "zhong a guo 1 !"},
        // The initial rule: two letters for ai, er, ch, one otherwise; marks kept.
        {"爱二吃安", " ", -1, true, false, "ài èr ch ā"},
        {"", " ", 0, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetPinYinByIME(S(c.text), S(c.separator), c.mode, c.initials, c.firstLetter), S(c.expected));
    }
}

TEST(HZPinyin, PhoneticNotationInBothModes) {
    struct Case {
        const char* text;
        const char* mode0;
        const char* mode1;
    } cases[] = {
        {"āáǎà", "aaaa", "a1a2a3a4"}, {"ēéěè", "eeee", "e1e2e3e4"}, {"īíǐì", "iiii", "i1i2i3i4"},
        {"ōóǒò", "oooo", "o1o2o3o4"}, {"ūúǔù", "uuuu", "u1u2u3u4"}, {"ǖǘǚǜ", "uuuu", "u1u2u3u4"},
        {"lü", "lu", "lu"},           {"ɡuó", "guo", "guo2"},       {"xyz 中,", "xyz 中,", "xyz 中,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Mode 0 drops the tone marks and writes ü as u. Mode 1 turns each mark into a digit after
        // its vowel, and script ɡ becomes g in both modes. Text that is not pinyin passes through
        // unchanged.
        EXPECT_EQ(clsHZPinyin::AdjustPhoneticNotation(S(c.text), 0), S(c.mode0));
        EXPECT_EQ(clsHZPinyin::AdjustPhoneticNotation(S(c.text), 1), S(c.mode1));
        EXPECT_EQ(clsHZPinyin::AdjustPhoneticNotation(S(c.text), -1), S(c.text));
    }
}

TEST(HZPinyin, WithoutAnInterfaceAnswersTheInstallMessage) {
    // CreateInterface is a static hook shared by every clsHZPinyin, and an empty pointer leaves
    // the object without an interface.
    clsHZPinyin::CreateInterface = [] { return std::unique_ptr<PinyinLanguageInterface>(); };
    clsHZPinyin p;
    EXPECT_FALSE(p.HasInterface());
    EXPECT_EQ(p.GetPinYin(S("中国")), S("未发现运行环境，请安装微软拼音2.0以上版本！"));
    // The hook must be cleared here: with it cleared the object gets its default interface, and
    // later tests would otherwise inherit the empty one.
    clsHZPinyin::CreateInterface = nullptr;
    clsHZPinyin icu;
    EXPECT_TRUE(icu.HasInterface());
    icu.SetSeperator(S(" ;"));
    // Of " ;" only the blank is kept as the separator.
    EXPECT_EQ(icu.Seperator(), S(" "));
}

namespace {
class WebPinyin : public test::ProgramFolderFixture {
protected:
    // Both hosts point at the loopback server. The short timeouts let the silent case fail within
    // three seconds.
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        SetConfigValue(S("PinyinApiHost"), server.baseUrl());
        SetConfigValue(S("PinyinPageHost"), server.baseUrl());
        TextWebConnectTimeoutMs = 1500;
        TextWebTotalTimeoutMs = 3000;
    }
    void TearDown() override {
        // These timeouts are globals shared with other tests, so 15000 and 30000 are written back
        // here.
        TextWebConnectTimeoutMs = 15000;
        TextWebTotalTimeoutMs = 30000;
        ProgramFolderFixture::TearDown();
    }
    test::LoopbackHttpServer server;
};
} // namespace

TEST_F(WebPinyin, ServiceQueryAndAnswers) {
    // Without its credential rows the route sends nothing.
    EXPECT_EQ(GetPinYinByAPI(S("中国"), S("2"), S("1"), S("0")), QString());
    EXPECT_TRUE(server.requests().empty());

    // With the app id and the sign in the configuration, the route sends its request.
    SetConfigValue(S("PinyinApiAppId"), S("12345"));
    SetConfigValue(S("PinyinApiSign"), S("0123456789abcdef0123456789abcdef"));
    struct Case {
        const char* answer;
        const char* expected;
    } cases[] = {
        {R"({"showapi_res_body":{"pinyin":"ZHONG GUO"}})", "ZHONG GUO"},
        {R"({"a":{"pinyin":"old"},"showapi_res_body":{"pinyin":"ZHONG GUO"}})", "ZHONG GUO"},
        {R"({"showapi_res_code":-1,"showapi_res_error":"x"})", ""},
    };
    // The second answer shows that only the pinyin under showapi_res_body is read, even when
    // another pinyin comes first. An answer carrying an error code gives an empty string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.enqueue(HttpAnswer::Json(c.answer));
        // The blank and the "&" in the text check that it reaches the query whole (see the text
        // item below).
        EXPECT_EQ(GetPinYinByAPI(S("中 国&x"), S("2"), S("1"), S("0")), S(c.expected));
    }
    const HttpExchange& r = server.requests().back();
    EXPECT_EQ(r.method, "POST");
    // Every parameter travels in the query string, in the order checked below; the body stays
    // empty.
    EXPECT_EQ(r.path, "/874-1");
    EXPECT_TRUE(r.body.isEmpty());
    QStringList keys;
    for (const QByteArray& pair : r.query.split('&'))
        keys << QString::fromLatin1(pair.left(pair.indexOf('=')));
    EXPECT_EQ(keys, (QStringList{S("showapi_appid"), S("showapi_sign"), S("showapi_res_gzip"), S("caseType"),
                                 S("toneType"), S("vcharType"), S("text")}));
    EXPECT_EQ(r.queryItem(S("caseType")), S("2"));
    EXPECT_EQ(r.queryItem(S("toneType")), S("1"));
    EXPECT_EQ(r.queryItem(S("vcharType")), S("0"));
    EXPECT_EQ(r.queryItem(S("showapi_res_gzip")), S("0"));
    EXPECT_EQ(r.queryItem(S("text")), S("中 国&x"));
}

// The page's script holds the token. It is sent back with the text in the POST to show.php, and
// the answer is the text of the first div only: tags are removed and entities decoded, the nested
// div's "x" is kept, and the second div is dropped.
TEST_F(WebPinyin, PageTokenThenShowRequestThenFirstDivText) {
    server.setHandler([](const HttpExchange& ex) {
        if (ex.method == "GET" && ex.path == "/zh/pinyin/")
            return HttpAnswer::Text("<html><script>var q = 'a=1&token=tok-42';</script></html>");
        if (ex.method == "POST" && ex.path == "/zh/pinyin/show.php")
            return HttpAnswer::Text("<html><body><div class=\"r\">zhōng &amp; <b>guó</b><div>x</div>!</div>"
                                    "<div>second</div></body></html>");
        return HttpAnswer::Text("", 404);
    });
    EXPECT_EQ(GetPinYinFromWebPage(S("中国 a&b")), S("zhōng & guóx!"));
    ASSERT_EQ(server.requests().size(), 2u);
    const HttpExchange& show = server.requests()[1];
    EXPECT_EQ(show.formItem(S("t")), S("中国 a&b"));
    EXPECT_EQ(show.formItem(S("token")), S("tok-42"));
    // Besides t and token, the form carries these fixed fields.
    EXPECT_TRUE(show.body.contains("&d=1&s=1&k=1&b=null&h=null&u=null&v=null&y=null&z=null&f=null&token="));

    // An empty text gives an empty answer without any request; the count stays at 2.
    EXPECT_EQ(GetPinYinFromWebPage(QString()), QString());
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(WebPinyin, PageFailuresGiveNothing) {
    struct Case {
        const char* name;
        HttpAnswer page;
    } cases[] = {
        {"no token", HttpAnswer::Text("<html>nothing</html>")},
        {"page missing", HttpAnswer::Text("", 404)},
        {"silent", HttpAnswer::WithMode(HttpAnswer::Mode::Silent)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case queues one answer for the page request; a missing token, a 404 and a server
        // that never answers all end in an empty string.
        server.enqueue(c.page);
        EXPECT_EQ(GetPinYinFromWebPage(S("中")), QString());
    }
}

TEST(WebPinyinText, FirstDivAndCharsets) {
    // The tag is matched in any case, and decimal and hexadecimal entities are decoded. A tag such
    // as divider is not a div.
    EXPECT_EQ(FirstDivText(S("<DIV id=a>1 &lt;2&gt; &#20013;&#x56fd;</DIV>")), S("1 <2> 中国"));
    EXPECT_EQ(FirstDivText(S("<divider>no</divider><p>none</p>")), QString());
    EXPECT_EQ(BytesToCharsetText(QByteArray("\xd6\xd0", 2), S("gbk")), S("中"));
    EXPECT_EQ(BytesToCharsetText(QByteArray("\xe4\xb8\xad"), S("utf-8")), S("中"));
    // An unknown charset name gives an empty string rather than a guessed decoding.
    EXPECT_EQ(BytesToCharsetText(QByteArray("x"), S("no-such-charset")), QString());
}
