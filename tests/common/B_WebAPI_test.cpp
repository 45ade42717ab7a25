// The OCR client against a loopback server that plays the OCR service.
#include "common/B_ADODB.h"
#include "common/B_StrFunctions_URL.h"
#include "common/B_WebAPI.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolderFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;
using test::HttpAnswer;
using test::HttpExchange;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Token answer returned for every request to the token path. Its access_token and expires_in are
// the values the token and recognition tests expect to see forwarded.
const char kTokenAnswer[] =
    R"({"refresh_token":"25.r","expires_in":2592000,"session_key":"9m","access_token":"24.tok-en.2592000.1","scope":"public vis-ocr_ocr"})";

// Each test runs in a fresh program folder whose configuration points the OCR host at a loopback
// server. That server records every request and answers through the handler a test installs.
class WebAPI : public test::ProgramFolderFixture {
protected:
    // The OCR timeouts are globals, so their values are saved here and put back in TearDown.
    // Otherwise the short limits set by the silent-service test would carry over into later tests.
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(SetConfigValue(S("BaiduOcrHost"), server.baseUrl()));
        savedConnect = OcrConnectTimeoutMs;
        savedTotal = OcrTotalTimeoutMs;
        OcrConnectTimeoutMs = 3000;
        OcrTotalTimeoutMs = 5000;
        // A picture whose Base64 holds "+" and "/", which must reach the service intact.
        picture = pathOf(S("OCR123.jpg"));
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These nine bytes become the picture. The body checks later encode the same bytes to
        // Base64 and compare them with what the server received.
        f.write(QByteArray::fromHex("ffd8ffe0fbff3e3f00"));
        f.close();
    }
    void TearDown() override {
        OcrConnectTimeoutMs = savedConnect;
        OcrTotalTimeoutMs = savedTotal;
        ProgramFolderFixture::TearDown();
    }

    // Writes a row straight into table OCR with the secret in clear, bypassing
    // SaveBaiduOCRAccount. This mimics an account stored before the secret store existed.
    void saveAccount(const QString& key, const QString& secret) {
        execSql(S("insert into OCR (BaiduApiKey, SecretKey) values (?, ?)"), {key, secret});
    }
    // Token requests get a token; every other path gets `answer`.
    void serve(const HttpAnswer& answer) {
        // The handler captures answer by value, so it stays valid after serve returns and is
        // handed out again for every recognition or poll request.
        server.setHandler([answer](const HttpExchange& ex) {
            return ex.path == "/oauth/2.0/token" ? HttpAnswer::Json(kTokenAnswer) : answer;
        });
    }
    // Walks the recorded requests from newest to oldest and returns the latest one not sent to the
    // token path. It returns nullptr when only token requests arrived.
    const HttpExchange* lastRecognition() const {
        const auto& all = server.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->path != "/oauth/2.0/token")
                return &*it;
        return nullptr;
    }

    test::LoopbackHttpServer server;
    QString picture;
    int savedConnect = 0, savedTotal = 0;
};
} // namespace

// Only the first row whose key is not "0" counts, so the second saved account is ignored. With no
// rows, only a "0" row, or no database at all, the call answers false and leaves key untouched.
TEST_F(WebAPI, AccountIsTheFirstRowWhoseKeyIsNotZero) {
    QString key = S("k"), secret = S("s");
    EXPECT_FALSE(GetBaiduOCRAccount(key, secret));
    EXPECT_EQ(key, S("k"));
    saveAccount(S("0"), S("zero"));
    EXPECT_FALSE(GetBaiduOCRAccount(key, secret));
    saveAccount(S("first"), S("secret1"));
    saveAccount(S("second"), S("secret2"));
    EXPECT_TRUE(GetBaiduOCRAccount(key, secret));
    EXPECT_EQ(key, S("first"));
    EXPECT_EQ(secret, S("secret1"));
    removeDatabase();
    EXPECT_FALSE(GetBaiduOCRAccount(key, secret));
}

// The settings file starts readable by group and others. One successful read must leave it with
// owner read and write only, and no group or other access.
TEST_F(WebAPI, TheStoreOfTheSecretIsReadableByItsOwnerOnly) {
    const QString db = pathOf(S("Quorvilla.db"));
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(db, open));
    saveAccount(S("key"), S("secret"));
    QString key, secret;
    EXPECT_TRUE(GetBaiduOCRAccount(key, secret));
    const auto after = QFileInfo(db).permissions();
    EXPECT_FALSE(after & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    EXPECT_TRUE(after & QFileDevice::ReadOwner);
    EXPECT_TRUE(after & QFileDevice::WriteOwner);
}

// Without a desktop keyring (tests never reach one) the secret lands in the owner-only
// settings file's table Secret; the row of table OCR no longer holds it in clear.
TEST_F(WebAPI, AClearTextSecretMovesIntoTheSecretStoreOnFirstRead) {
    // The secret holds "&" and "=" so the move through the store must keep such characters intact.
    saveAccount(S("key"), S("secret&="));
    QString key, secret;
    ASSERT_TRUE(GetBaiduOCRAccount(key, secret));
    EXPECT_EQ(secret, S("secret&="));
    // After the first read, the OCR row's SecretKey column is empty. The value now sits in table
    // Secret under service OcrSecretService and the account's key.
    EXPECT_EQ(queryValue(S("select SecretKey from OCR where BaiduApiKey = 'key'")).toString(), QString());
    EXPECT_EQ(queryValue(S("select Secret from Secret where Service = ? and Account = 'key'"), {OcrSecretService})
                  .toString(),
              S("secret&="));
    // The second read finds the secret through the store, since the row no longer holds it.
    QString again;
    ASSERT_TRUE(GetBaiduOCRAccount(key, again));
    EXPECT_EQ(again, S("secret&="));

    // A settings file without table Secret (an older one) keeps the row as it was.
    execSql(S("drop table Secret"));
    saveAccount(S("key2"), S("s2"));
    execSql(S("delete from OCR where BaiduApiKey = 'key'"));
    ASSERT_TRUE(GetBaiduOCRAccount(key, secret));
    EXPECT_EQ(secret, S("s2"));
    EXPECT_EQ(queryValue(S("select SecretKey from OCR where BaiduApiKey = 'key2'")).toString(), S("s2"));
}

// Saving the same key twice updates one row rather than adding a second. The secret never lands in
// table OCR, and reading back returns the latest secret.
TEST_F(WebAPI, ASavedAccountKeepsItsSecretOutOfTableOcr) {
    ASSERT_TRUE(SaveBaiduOCRAccount(S("k1"), S("s1")));
    ASSERT_TRUE(SaveBaiduOCRAccount(S("k1"), S("s1b")));
    EXPECT_EQ(queryValue(S("select count(*) from OCR")).toInt(), 1);
    EXPECT_EQ(queryValue(S("select SecretKey from OCR")).toString(), QString());
    QString key, secret;
    ASSERT_TRUE(GetBaiduOCRAccount(key, secret));
    EXPECT_EQ(key, S("k1"));
    EXPECT_EQ(secret, S("s1b"));
}

// The id and secret contain "&", "=", "+", "/" and a space. The server decodes its query items
// back to the exact originals, which only works if each value is percent-encoded. The query keeps
// a fixed order and ends with a trailing "&".
TEST_F(WebAPI, TokenRequestEncodesTheStoredValues) {
    server.enqueue(HttpAnswer::Json(kTokenAnswer));
    QString token = S("old"), expires;
    EXPECT_TRUE(GetBaiduAccessToken(S("id&client_secret=x"), S("s p+q=/"), token, expires));
    EXPECT_EQ(token, S("24.tok-en.2592000.1"));
    EXPECT_EQ(expires, S("2592000"));
    ASSERT_EQ(server.requests().size(), 1u);
    const HttpExchange& ex = server.requests().front();
    EXPECT_EQ(ex.method, QByteArray("GET"));
    EXPECT_EQ(ex.path, QByteArray("/oauth/2.0/token"));
    EXPECT_EQ(ex.queryItem(S("grant_type")), S("client_credentials"));
    EXPECT_EQ(ex.queryItem(S("client_id")), S("id&client_secret=x"));
    EXPECT_EQ(ex.queryItem(S("client_secret")), S("s p+q=/"));
    EXPECT_TRUE(ex.query.startsWith("grant_type=client_credentials&client_id="));
    EXPECT_TRUE(ex.query.endsWith("&"));
}

// An error_code body, a 401 refusal and a dropped connection all answer false and empty the token.
// A body without access_token answers true but leaves the token at "old".
TEST_F(WebAPI, TokenAnswers) {
    const struct {
        const char* name;
        HttpAnswer answer;
        bool ok;
        const char* token;
    } cases[] = {
        {"error code", HttpAnswer::Json(R"({"error_code":110,"error_msg":"Access token invalid"})"), false, ""},
        {"refused client", HttpAnswer::Json(R"({"error":"invalid_client","error_description":"unknown client id"})", 401),
         false, ""},
        {"no token in it", HttpAnswer::Json(R"({"scope":"x"})"), true, "old"},
        {"no answer", HttpAnswer::WithMode(HttpAnswer::Mode::Drop), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing c by reference works here because the handler is replaced before the loop
        // moves on to the next case.
        server.setHandler([&](const HttpExchange&) { return c.answer; });
        QString token = S("old"), expires = S("e");
        EXPECT_EQ(GetBaiduAccessToken(S("id"), S("secret"), token, expires), c.ok);
        EXPECT_EQ(token, S(c.token));
    }
}

// One call makes two requests: a token GET carrying the stored key, then a form POST carrying the
// token. The recognised lines are joined with CR LF. Words holding braces, a colon or "error" stay
// plain text, and no message box appears.
TEST_F(WebAPI, TextRecognitionSendsTheFormAndJoinsTheLines) {
    saveAccount(S("myKey"), S("mySecret"));
    serve(HttpAnswer::Json(
        R"({"log_id":1,"words_result_num":3,"words_result":[{"words":"第一行"},{"words":"a: {b}, c"},{"words":"error here"}]})"));

    EXPECT_EQ(BaiduOCR(picture, S("StandardTextOCR"), false, S("CHN_ENG")), S("第一行\r\na: {b}, c\r\nerror here"));

    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests().front().queryItem(S("client_id")), S("myKey"));
    const HttpExchange* rec = lastRecognition();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->method, QByteArray("POST"));
    EXPECT_EQ(rec->path, QByteArray("/rest/2.0/ocr/v1/general_basic"));
    EXPECT_EQ(rec->queryItem(S("access_token")), S("24.tok-en.2592000.1"));
    EXPECT_EQ(rec->header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const QByteArray base64 = QByteArray::fromHex("ffd8ffe0fbff3e3f00").toBase64();
    // The image field goes through URLEncodeANSI, so the "+" and "/" in the Base64 arrive escaped
    // and formItem decodes them back to the original Base64. The fixed parameters follow in this
    // exact order.
    EXPECT_EQ(rec->body, "image=" + URLEncodeANSI(QString::fromLatin1(base64)).toLatin1() +
                             "&recognize_granularity=big&language_type=CHN_ENG&detect_direction=false"
                             "&detect_language=false&vertexes_location=false&probability=false");
    EXPECT_EQ(rec->formItem(S("image")), QString::fromLatin1(base64));
    EXPECT_TRUE(ui->messages().isEmpty());
}

// Position mode posts to the general endpoint, adds paragraph=true to the form, and returns the
// service's JSON as received instead of joined lines.
TEST_F(WebAPI, PositionRecognitionAnswersTheServiceTextUnchanged) {
    saveAccount(S("k"), S("s"));
    const QByteArray answer =
        R"({"words_result":[{"location":{"top":1,"left":2,"width":30,"height":4},"words":"中"}],"words_result_num":1})";
    serve(HttpAnswer::Json(answer));
    EXPECT_EQ(BaiduOCR(picture, S("StandardTextPositionOCR"), false, S("ENG")), QString::fromUtf8(answer));
    const HttpExchange* rec = lastRecognition();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->path, QByteArray("/rest/2.0/ocr/v1/general"));
    EXPECT_TRUE(rec->body.endsWith("&recognize_granularity=big&language_type=ENG&detect_direction=false"
                                   "&detect_language=false&paragraph=true&vertexes_location=false&probability=false"));
}

// Table mode answers the request_id of the first entry in the result list. The excel flag only
// switches request_type between excel and json.
TEST_F(WebAPI, TableRequestAnswersTheJobId) {
    saveAccount(S("k"), S("s"));
    serve(HttpAnswer::Json(R"({"result":[{"request_id":"1234_5678"}],"log_id":99})"));
    for (bool excel : {false, true}) {
        EXPECT_EQ(BaiduOCR(picture, S("Table"), excel, S("CHN_ENG")), S("1234_5678"));
        const HttpExchange* rec = lastRecognition();
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->path, QByteArray("/rest/2.0/solution/v1/form_ocr/request"));
        EXPECT_TRUE(rec->body.endsWith(excel ? "&is_sync=false&request_type=excel" : "&is_sync=false&request_type=json"));
    }
}

// A row whose key is "0" counts as no account, so the key and secret from configuration are used
// after a notice. autoOk dismisses each box. The table call finds no result list and answers
// empty, and each mode shows its own notice.
TEST_F(WebAPI, WithoutAnAccountTheBuiltInOneIsUsedAfterANotice) {
    ASSERT_TRUE(SetConfigValue(S("BaiduOcrApiKey"), S("builtinKey")));
    ASSERT_TRUE(SetConfigValue(S("BaiduOcrSecretKey"), S("builtinSecret")));
    saveAccount(S("0"), S("ignored"));
    serve(HttpAnswer::Json(R"({"words_result":[{"words":"ok"}]})"));
    ui->autoOk = true;

    EXPECT_EQ(BaiduOCR(picture, S("StandardTextOCR"), false, S("CHN_ENG")), S("ok"));
    EXPECT_EQ(server.requests().front().queryItem(S("client_id")), S("builtinKey"));
    EXPECT_EQ(server.requests().front().queryItem(S("client_secret")), S("builtinSecret"));
    EXPECT_EQ(BaiduOCR(picture, S("Table"), false, S("CHN_ENG")), QString()); // no "result" list
    EXPECT_EQ(ui->messages(), QStringList({S("点右侧按钮“》”保存自行申请的百度OCR账号后，本对话框不再弹出！"),
                                           S("请到文本OCR界面设置自行申请的百度OCR账号，本对话框不再弹出！")}));
}

// With no saved account and no configured key, the token request is refused with 401. The call
// shows the notice and then the token-failure message, and sends no recognition request after
// that.
TEST_F(WebAPI, TheShippedEmptyAccountEndsInTheTokenFailure) {
    // What the real service answers a client without an id.
    server.setHandler([](const HttpExchange&) {
        return HttpAnswer::Json(R"({"error":"invalid_client","error_description":"unknown client id"})", 401);
    });
    ui->autoOk = true;
    EXPECT_EQ(BaiduOCR(picture, S("StandardTextOCR"), false, S("CHN_ENG")), QString());
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(ui->messages().at(1), S("申请百度文字识别Token失败"));
    EXPECT_EQ(server.requests().size(), 1u); // no recognition request after it
}

// Only error_code 17 brings up a message, the daily-limit notice. Other error codes, an empty or
// non-list words_result, and a non-JSON body all answer an empty string silently.
TEST_F(WebAPI, RecognitionErrorAnswers) {
    saveAccount(S("k"), S("s"));
    ui->autoOk = true;
    const struct {
        const char* answer;
        const char* result;
        QStringList messages;
    } cases[] = {
        {R"({"error_code":17,"error_msg":"Open api daily request limit reached"})", "", {S("超出每日请求数量限制！")}},
        {R"({"error_code":216201,"error_msg":"image format error"})", "", {}},
        {R"({"words_result":[],"words_result_num":0})", "", {}},
        {R"({"words_result":"not a list"})", "", {}},
        {R"(<html>Bad gateway</html>)", "", {}},
        // "error" elsewhere than at the third character is a recognised word.
        {R"({"log_id":1,"words_result":[{"words":"error_code"}]})", "error_code", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Clearing the recorded calls before each case lets every case compare only its own
        // messages.
        ui->calls.clear();
        serve(HttpAnswer::Json(c.answer));
        EXPECT_EQ(BaiduOCR(picture, S("StandardTextOCR"), false, S("CHN_ENG")), S(c.result));
        EXPECT_EQ(ui->messages(), c.messages);
    }
    // Against the same server, mode "Handwriting" answers an empty string.
    EXPECT_EQ(BaiduOCR(picture, S("Handwriting"), false, S("CHN_ENG")), QString());
}

// The first two polls report ret_code 2 with an empty result_data, so the call answers false and
// text stays empty. The third poll reports ret_code 3, and its result_data, an escaped JSON
// string, is returned unescaped. Token requests are not counted in polls.
TEST_F(WebAPI, PollingUntilTheTableIsDone) {
    saveAccount(S("k"), S("s"));
    int polls = 0;
    server.setHandler([&](const HttpExchange& ex) {
        if (ex.path == "/oauth/2.0/token")
            return HttpAnswer::Json(kTokenAnswer);
        if (++polls < 3)
            return HttpAnswer::Json(R"({"result":{"result_data":"","percent":50,"request_id":"r1","ret_code":2,"ret_msg":"running"},"log_id":1})");
        // A recognised cell that reads "error" is data.
        return HttpAnswer::Json(
            R"({"result":{"result_data":"{\"forms\":[{\"body\":[{\"word\":\"error\"}]}]}","percent":100,"ret_code":3,"ret_msg":"done"},"log_id":2})");
    });
    QString text;
    int attempts = 0;
    // The cap of 10 attempts keeps a handler that never finishes from looping the test forever.
    while (!GetTableOCRResult(S("r1"), text, false) && ++attempts < 10)
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(text, S(R"({"forms":[{"body":[{"word":"error"}]}]})"));
    const HttpExchange* poll = lastRecognition();
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->path, QByteArray("/rest/2.0/solution/v1/form_ocr/get_request_result"));
    EXPECT_EQ(poll->body, QByteArray("request_id=r1&result_type=json"));
    EXPECT_TRUE(ui->messages().isEmpty());

    // A second result goes on a new line.
    EXPECT_TRUE(GetTableOCRResult(S("r1"), text, true));
    EXPECT_TRUE(text.contains(S("\r\n{")));
    EXPECT_EQ(lastRecognition()->body, QByteArray("request_id=r1&result_type=excel"));
}

// An error_code on the poll answers false, leaves text as it was, and shows the raw answer in a
// box. A result without result_data answers false silently. When even the token request gets an
// error_code, the table token-failure message appears instead.
TEST_F(WebAPI, PollingErrors) {
    saveAccount(S("k"), S("s"));
    ui->autoOk = true;
    const QByteArray error = R"({"error_code":282000,"error_msg":"internal error"})";
    serve(HttpAnswer::Json(error));
    QString text = S("kept");
    EXPECT_FALSE(GetTableOCRResult(S("r1"), text, false));
    EXPECT_EQ(text, S("kept"));
    EXPECT_EQ(ui->messages(), QStringList{QString::fromUtf8(error)});

    ui->calls.clear();
    serve(HttpAnswer::Json(R"({"result":{"ret_msg":"no data member"}})"));
    EXPECT_FALSE(GetTableOCRResult(S("r1"), text, false));
    EXPECT_TRUE(ui->messages().isEmpty());

    server.setHandler([](const HttpExchange&) { return HttpAnswer::Json(R"({"error_code":6})"); });
    EXPECT_FALSE(GetTableOCRResult(S("r1"), text, false));
    EXPECT_EQ(ui->messages(), QStringList{S("申请百度表格识别Token失败")});
    EXPECT_EQ(text, S("kept"));
}

// With a 300 ms connect limit and a 1000 ms total limit, a server that never answers ends both
// calls well inside 4 seconds. A silent recognition or poll endpoint shows no message.
TEST_F(WebAPI, ASilentServiceEndsTheCallInTime) {
    saveAccount(S("k"), S("s"));
    OcrConnectTimeoutMs = 300;
    OcrTotalTimeoutMs = 1000;
    serve(HttpAnswer::WithMode(HttpAnswer::Mode::Silent));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(BaiduOCR(picture, S("StandardTextOCR"), false, S("CHN_ENG")), QString());
    QString text;
    EXPECT_FALSE(GetTableOCRResult(S("r1"), text, false));
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(ui->messages().isEmpty());

    // A silent token endpoint is a token failure.
    ui->autoOk = true;
    // Here the token path is silent as well, so the token request itself times out and the call
    // reports the text-recognition token failure.
    server.setHandler([](const HttpExchange&) { return HttpAnswer::WithMode(HttpAnswer::Mode::Silent); });
    EXPECT_EQ(BaiduOCR(picture, S("StandardTextOCR"), false, S("CHN_ENG")), QString());
    EXPECT_EQ(ui->messages(), QStringList{S("申请百度文字识别Token失败")});
}
