// The synchronous HTTP client against the loopback server.
#include "platform/Http.h"
#include "support/LoopbackHttpServer.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;
using qv::platform::HttpRequest;
using qv::platform::HttpResponse;
using qv::platform::HttpSend;
using qv::test::HttpAnswer;
using qv::test::LoopbackHttpServer;

namespace {

// A self-signed certificate for 127.0.0.1, valid 2000-2999, made once for these tests.
const char kCertPem[] = R"(-----BEGIN CERTIFICATE-----
MIIBUDCB9qADAgECAhRq8RWUibBXmIXPp9Qjv/jwBMqrhjAKBggqhkjOPQQDAjAU
MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjk5OTEyMzEw
MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49
AwEHA0IABFptsft8sfDUWkB1YPYA+/Nt/Q6HQbkoSefnQtu3rexC5D4ZDRy/5ICc
2TmtZWTE+ALXGM8FXSHA1MQxrvfU6h2jJDAiMA8GA1UdEQQIMAaHBH8AAAEwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEA5p6LgmlkL/JYw4FtsSXG
HPVpLdeWYnENKjNlUxwJyykCIQD/oHzKdYmmXUWiaxAvq/IY+uFx7RxO66YCwHqs
s9eWDw==
-----END CERTIFICATE-----
)";
const char kKeyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgll/Ku/yEj8MjogAb
37XWOjQLewCl8ryTZByVhL3jTo6hRANCAARabbH7fLHw1FpAdWD2APvzbf0Oh0G5
KEnn50Lbt63sQuQ+GQ0cv+SAnNk5rWVkxPgC1xjPBV0hwNTEMa731Ood
-----END PRIVATE KEY-----
)";

// Whether the event loop has run what was posted to it before this call, and what that
// posted in turn: a marker posted now, which posts another, has run.
bool PostedRun() {
    const auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(0, [ran] { QTimer::singleShot(0, [ran] { *ran = true; }); });
    return QTest::qWaitFor([&] { return *ran; }, 10000);
}

HttpRequest get(const QUrl& url) {
    HttpRequest r;
    r.url = url;
    r.connectTimeoutMs = 3000;
    r.totalTimeoutMs = 5000;
    return r;
}

} // namespace

TEST(HttpSend, GetCarriesHeadersAndQueryAndReadsTheAnswer) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    HttpAnswer a = HttpAnswer::Json(R"({"ok":1})");
    a.headers.append(qMakePair(QByteArray("X-Served-By"), QByteArray("loopback")));
    server.enqueue(a);

    HttpRequest r = get(server.url(QStringLiteral("/oauth/2.0/token?a=1&b=%26")));
    r.headers.append(qMakePair(QByteArray("X-Client"), QByteArray("qv")));
    const HttpResponse res = HttpSend(r);

    EXPECT_TRUE(res.ok()) << res.error.toStdString();
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, QByteArray(R"({"ok":1})"));
    EXPECT_EQ(res.header("x-served-by"), QByteArray("loopback"));
    EXPECT_EQ(res.header("missing"), QByteArray());
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& seen = server.requests().front();
    EXPECT_EQ(seen.method, QByteArray("GET"));
    EXPECT_EQ(seen.path, QByteArray("/oauth/2.0/token"));
    EXPECT_EQ(seen.queryItem(QStringLiteral("b")), QStringLiteral("&"));
    EXPECT_EQ(seen.header("X-Client"), QByteArray("qv"));
}

TEST(HttpSend, PostSendsItsBodyWhole) {
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::Text("done"));
    HttpRequest r = get(server.url(QStringLiteral("/rest")));
    r.method = "POST";
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    r.body = QByteArray(300000, 'x') + "&tail=1";

    const HttpResponse res = HttpSend(r);

    EXPECT_TRUE(res.ok()) << res.error.toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().method, QByteArray("POST"));
    EXPECT_EQ(server.requests().front().body, r.body);
    EXPECT_EQ(server.requests().front().header("content-type"), QByteArray("application/x-www-form-urlencoded"));
}

TEST(HttpSend, AnErrorStatusIsACompletedExchange) {
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::Json(R"({"error":"invalid_client"})", 401));
    server.enqueue(HttpAnswer::Text("gone", 404));
    server.enqueue(HttpAnswer::Text("boom", 500));

    for (int status : {401, 404, 500}) {
        const HttpResponse res = HttpSend(get(server.url(QStringLiteral("/x"))));
        EXPECT_EQ(res.status, status);
        EXPECT_TRUE(res.error.isEmpty()) << res.error.toStdString();
        EXPECT_FALSE(res.ok());
        EXPECT_FALSE(res.body.isEmpty());
    }
}

// A redirect is followed by default; a request that asks not to gets the redirect
// answer itself and sends nothing to the new address.
TEST(HttpSend, RedirectsFollowedUnlessTheRequestSaysNo) {
    LoopbackHttpServer server;
    server.setHandler([&server](const qv::test::HttpExchange& ex) {
        if (ex.path == "/new")
            return HttpAnswer::Text("arrived");
        HttpAnswer a = HttpAnswer::Text("moved", 302);
        a.headers.append({"Location", server.url(QStringLiteral("/new")).toEncoded()});
        return a;
    });
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        HttpRequest r = get(server.url(QStringLiteral("/old")));
        r.method = "POST";
        r.body = "q=1";
        r.followRedirects = follow;
        const size_t before = server.requests().size();
        const HttpResponse res = HttpSend(r);
        EXPECT_TRUE(res.error.isEmpty()) << res.error.toStdString();
        EXPECT_EQ(res.status, follow ? 200 : 302);
        EXPECT_EQ(server.requests().size(), before + (follow ? 2 : 1));
    }
}

// Every way an exchange can fail ends with an error text, no status and no body; one the
// server keeps open (silent, late, stalled) ends by the time-out the error names, the client
// closing the connection, not by the server's end of it: the server answers late at 3 s, and
// gives up on a client that still waits at 20 s.
TEST(HttpSend, FailedExchangesEndWithAnErrorInTime) {
    using End = qv::test::HttpExchange::End;
    struct Case {
        const char* name;
        HttpAnswer answer;
        int connectMs, totalMs;
        qint64 maxBytes;
        const char* errorHas;
        // Whether the client's own time-out ends it.
        bool timedOut;
    };
    HttpAnswer big = HttpAnswer::Text(QByteArray(5000, 'b'));
    HttpAnswer bigUndeclared = big;
    bigUndeclared.sendContentLength = false;
    HttpAnswer late = HttpAnswer::Text("late");
    late.delayMs = 3000;
    HttpAnswer silent = HttpAnswer::WithMode(HttpAnswer::Mode::Silent);
    silent.giveUpMs = 20000;
    HttpAnswer stalled = HttpAnswer::Text(QByteArray(1000, 's'));
    stalled.mode = HttpAnswer::Mode::StallAfterHeaders;
    stalled.giveUpMs = 20000;
    const Case cases[] = {
        {"no answer at all", silent, 300, 5000, 1 << 20, "300毫秒内没有应答", true},
        {"answer later than the total", late, 5000, 400, 1 << 20, "通信超过400毫秒", true},
        {"body stops after the headers", stalled, 300, 800, 1 << 20, "通信超过800毫秒", true},
        {"declared larger than the cap", big, 3000, 5000, 4096, "字节", false},
        {"undeclared larger than the cap", bigUndeclared, 3000, 5000, 4096, "字节", false},
        {"connection dropped", HttpAnswer::WithMode(HttpAnswer::Mode::Drop), 3000, 5000, 1 << 20, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        // Qt sends a GET again once when its connection closed without an answer.
        server.setHandler([&](const qv::test::HttpExchange&) { return c.answer; });
        HttpRequest r = get(server.url(QStringLiteral("/slow")));
        r.connectTimeoutMs = c.connectMs;
        r.totalTimeoutMs = c.totalMs;
        r.maxBytes = c.maxBytes;
        const HttpResponse res = HttpSend(r);
        EXPECT_FALSE(res.error.isEmpty());
        EXPECT_TRUE(res.error.contains(QString::fromUtf8(c.errorHas))) << res.error.toStdString();
        EXPECT_EQ(res.status, 0);
        EXPECT_TRUE(res.body.isEmpty());
        EXPECT_FALSE(res.ok());
        if (c.timedOut) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.ended(0) != End::Open; }, 30000));
            EXPECT_EQ(server.ended(0), End::ClosedByClient)
                << "the exchange was ended by the server (its answer, or its giving up), not by the time-out";
        }
    }
}

TEST(HttpSend, RefusesWhatIsNotAnHttpAddressWithoutSending) {
    for (const char* address : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url", ""}) {
        HttpRequest r;
        r.url = QUrl(QString::fromLatin1(address));
        const HttpResponse res = HttpSend(r);
        EXPECT_FALSE(res.error.isEmpty()) << address;
        EXPECT_EQ(res.status, 0);
    }
}

TEST(HttpSend, AClosedPortIsAnError) {
    quint16 port = 0;
    {
        LoopbackHttpServer server; // take a free port, then close it
        port = server.port();
    }
    const HttpResponse res = HttpSend(get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))));
    EXPECT_FALSE(res.error.isEmpty());
    EXPECT_EQ(res.status, 0);
}

TEST(HttpSend, TimersKeepRunningWhileWaiting) {
    LoopbackHttpServer server;
    HttpAnswer late = HttpAnswer::Text("late");
    late.delayMs = 300;
    server.enqueue(late);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    const HttpResponse res = HttpSend(get(server.url(QStringLiteral("/"))));
    EXPECT_TRUE(res.ok());
    EXPECT_GE(ticks, 5);
}

TEST(HttpSend, TlsCertificatesAreVerified) {
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QSslCertificate cert(QByteArray(kCertPem), QSsl::Pem);
    const QSslKey key(QByteArray(kKeyPem), QSsl::Ec, QSsl::Pem);
    ASSERT_FALSE(cert.isNull());
    ASSERT_FALSE(key.isNull());
    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    serverTls.setLocalCertificate(cert);
    serverTls.setPrivateKey(key);
    serverTls.setPeerVerifyMode(QSslSocket::VerifyNone);

    // An unknown issuer is refused.
    {
        LoopbackHttpServer server(serverTls);
        server.enqueue(HttpAnswer::Text("secret"));
        const HttpResponse res = HttpSend(get(server.url(QStringLiteral("/"))));
        EXPECT_FALSE(res.error.isEmpty());
        EXPECT_EQ(res.status, 0);
        EXPECT_TRUE(res.body.isEmpty());
    }
    // The same server is accepted once its certificate is trusted: the refusal above
    // came from verification, not from a broken server.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);
    {
        LoopbackHttpServer server(serverTls);
        server.enqueue(HttpAnswer::Text("secret"));
        const HttpResponse res = HttpSend(get(server.url(QStringLiteral("/"))));
        EXPECT_TRUE(res.ok()) << res.error.toStdString();
        EXPECT_EQ(res.body, QByteArray("secret"));
    }
    QSslConfiguration::setDefaultConfiguration(saved);
}

// The exchange without the wait: the caller's loop runs on, the answer comes later and
// once, a cancel ends it as cancelled, and a deleted transfer calls nothing.
TEST(HttpTransfer, AnswersLaterOnceAndCanBeCancelledOrDropped) {
    using End = qv::test::HttpExchange::End;
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setHandler([](const test::HttpExchange& e) {
        HttpAnswer a = HttpAnswer::Text("body of " + e.path);
        if (e.path == "/slow")
            a.delayMs = 3000;
        return a;
    });

    int calls = 0;
    HttpResponse got;
    QList<qint64> progress;
    platform::HttpTransfer quick(get(server.url(QStringLiteral("/quick"))));
    quick.Start([&](const HttpResponse& r) {
        ++calls;
        got = r;
    }, [&](qint64 received, qint64) { progress << received; });
    EXPECT_EQ(calls, 0) << "never from inside Start";
    EXPECT_TRUE(quick.Running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    ASSERT_TRUE(PostedRun()) << "the event loop did not run what was posted";
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(quick.Running());
    EXPECT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_EQ(got.body, QByteArray("body of /quick"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 14);

    // Cancelled while the server keeps it waiting (it answers at 3 s): it ends at once, as
    // cancelled, the client closing the connection before the answer.
    calls = 0;
    platform::HttpTransfer slow(get(server.url(QStringLiteral("/slow"))));
    slow.Start([&](const HttpResponse& r) {
        ++calls;
        got = r;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 3000));
    slow.Cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 10000));
    EXPECT_EQ(got.error, platform::HttpTransfer::CancelledError());
    EXPECT_TRUE(got.body.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.ended(1) != End::Open; }, 10000));
    EXPECT_EQ(server.ended(1), End::ClosedByClient) << "the cancelled exchange went on to the answer";

    // A transfer deleted while it runs ends its exchange and calls nothing more.
    calls = 0;
    auto* dropped = new platform::HttpTransfer(get(server.url(QStringLiteral("/slow"))));
    dropped->Start([&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 3; }, 3000));
    delete dropped;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.ended(2) != End::Open; }, 10000));
    EXPECT_EQ(server.ended(2), End::ClosedByClient) << "the deleted transfer's exchange went on to the answer";
    ASSERT_TRUE(PostedRun()) << "the event loop did not run what was posted";
    EXPECT_EQ(calls, 0);

    // A transfer may be deleted by its own answer.
    calls = 0;
    auto* self = new platform::HttpTransfer(get(server.url(QStringLiteral("/quick"))));
    self->Start([&](const HttpResponse&) {
        ++calls;
        delete self;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
}
