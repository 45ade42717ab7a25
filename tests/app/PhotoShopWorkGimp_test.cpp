// Hot key 5 with GIMP as the program starts it (a launcher of the test's own runs
// gimp-console and notes each start): a Script-Fu server another account runs on the
// program's port is never sent a script (the program starts a GIMP of its own on a free
// port and sends the selection there), and hot key 5 pressed again while that GIMP comes
// up starts no second one.
#include "ProgramFixture.h"
#include "automation/imaging/GimpEditor.h"
#include "images/PhotoShopWork.h"
#include "support/FakeHotKeys.h"
#include "support/ProgramsGimp.h"

#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// Records every byte a connection brings, one line a connection, and answers as a
// Script-Fu server refusing the script, so that a client sending one is not kept waiting.
constexpr char kListener[] = R"(
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(8)
print("listening", flush=True)
while True:
    c, _ = s.accept()
    c.settimeout(2)
    got = b""
    try:
        while len(got) < 3 or len(got) < 3 + got[1] * 256 + got[2]:
            more = c.recv(65536)
            if not more:
                break
            got += more
    except OSError:
        pass
    print("got " + got.hex(), flush=True)
    try:
        c.sendall(b"G\x01\x00\x02no")
    except OSError:
        pass
    c.close()
)";

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class PhotoShopWorkGimp : public test::ProgramFixture {
protected:
    void SetUp() override {
        if (!gimp.Ready())
            GTEST_SKIP() << "gimp-console is not installed (./dev.sh installs it)";
        DrawDocumentFixture::SetUp();
        ui->autoOk = true;
        auto backend = std::make_unique<test::FakeHotKeys>();
        keys = backend.get();
        platform::SetHotKeyBackend(std::move(backend));
        startProgram();
        // The program's own connection to GIMP, as main() makes it (the registration).
        savedPort = imaging::GimpScriptFuPort;
        imaging::GimpScriptFuPort = freePort();
        imaging::UseGimpEditor();
        // A first GIMP sets its profile up (some twenty seconds on a loaded machine).
        savedTimeout = PsEditorStartTimeoutMs;
        PsEditorStartTimeoutMs = 180000;
        // A bitmap selected: what the exchange sends.
        QImage red(40, 40, QImage::Format_ARGB32);
        red.fill(qRgb(255, 0, 0));
        layer.CreateBitmap(red, 10, 14, 14, 10).CreateSelection();
    }
    void TearDown() override {
        if (!gimp.Ready())
            return;
        stopProgram();
        gimp.EndAll();
        imaging::GimpScriptFuPort = savedPort;
        PsEditorStartTimeoutMs = savedTimeout;
        takeNotices();
        DrawDocumentFixture::TearDown();
    }

    PhotoShopWork* window() { return qobject_cast<PhotoShopWork*>(LoadedForm(u"PhotoShopWork"_s)); }

    // The images GIMP on `port` holds.
    static std::vector<int> imagesOn(quint16 port) { return imaging::GimpEditor(port).Documents(); }

    test::ProgramsGimp gimp;
    test::FakeHotKeys* keys = nullptr;
    quint16 savedPort = 0;
    int savedTimeout = 0;
};

TEST_F(PhotoShopWorkGimp, AServerOfAnotherAccountOnThePortIsNeverSentAScript) {
    // Another account's server on the program's port, before the user's program starts GIMP.
    QProcess other;
    other.setProcessChannelMode(QProcess::SeparateChannels);
    other.start(u"setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"/usr/bin/python3"_s,
                               u"-c"_s, QString::fromLatin1(kListener), QString::number(imaging::GimpScriptFuPort)});
    ASSERT_TRUE(other.waitForStarted(10000));
    const auto endOther = qScopeGuard([&other] {
        other.kill();
        other.waitForFinished(5000);
    });
    ASSERT_TRUE(other.waitForReadyRead(20000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine().trimmed().toStdString(), "listening") << other.readAllStandardError().toStdString();

    keys->press(5);
    settle();
    PhotoShopWork* w = window();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(gimp.Started(), 1) << "the program's own GIMP";
    const quint16 own = gimp.Ports().value(0);
    EXPECT_NE(own, imaging::GimpScriptFuPort) << "started on the port another account holds";
    EXPECT_TRUE(w->Timer1->isActive()) << "the selection was not sent:\n" << gimp.Log().toStdString();
    EXPECT_EQ(imagesOn(own).size(), 1u) << "the PSD is open in the program's own GIMP";

    // Another account's server is never the one the program talks to, not even when a
    // client is made for its port.
    EXPECT_THROW(imaging::GimpEditor(imaging::GimpScriptFuPort).Documents(), AutomationError);
    other.waitForReadyRead(500);
    QString got = QString::fromLatin1(other.readAllStandardOutput());
    EXPECT_FALSE(got.contains(u"got 47"_s)) << "another account's server was sent: " << got.toStdString();
}

TEST_F(PhotoShopWorkGimp, HotKeyFivePressedAgainWhileGimpComesUpStartsNoSecondGimp) {
    // The second press comes while the first waits for the GIMP it started, and so does the
    // text tool's way to GIMP (which asks for a start and goes on without waiting).
    bool pressedAgain = false;
    QTimer::singleShot(300, [&] {
        pressedAgain = true;
        keys->press(5);
        imaging::EditorConnector().Start();
    });
    keys->press(5);
    settle();
    ASSERT_TRUE(pressedAgain) << "GIMP came up before the second press";
    PhotoShopWork* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gimp.Started(), 1);
    EXPECT_TRUE(w->Timer1->isActive()) << "the selection was not sent:\n" << gimp.Log().toStdString();
    EXPECT_EQ(imagesOn(gimp.Ports().value(0)).size(), 1u) << "the selection is sent once";
    // Asked for once more with GIMP up: the same GIMP.
    imaging::EditorConnector().Start();
    EXPECT_EQ(gimp.Started(), 1);
}

} // namespace
