// "剪贴板载入" with the real X clipboard: the test starts its own X server (Xvfb, on a
// display it picks free, no TCP) and runs this program again on it with the xcb
// platform, where another X client (xclip) owns the clipboard as a user's program
// would. Both helpers are started by the tests and ended by their process ids.
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "images/Knockout.h"
#include "images/KnockoutWindowFixture.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

constexpr char kChildVariable[] = "QV_KNOCKOUT_X11_CHILD";

// An X client owning the clipboard with one type of data until it is ended.
class ClipboardOwner {
public:
    ~ClipboardOwner() { End(); }
    // Starts xclip with the file's content as `type`; true once the clipboard offers it.
    bool Start(const QString& type, const QString& file) {
        End();
        m_xclip.start(QStringLiteral("xclip"),
                      {q("-selection"), q("clipboard"), q("-t"), type, q("-quiet"), q("-i"), file});
        if (!m_xclip.waitForStarted(5000))
            return false;
        return QTest::qWaitFor(
            [&] {
                const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                return data && data->formats().contains(type);
            },
            10000);
    }
    // Ends xclip by its process id; the clipboard is then empty.
    void End() {
        if (m_xclip.state() == QProcess::NotRunning)
            return;
        m_xclip.terminate();
        if (!m_xclip.waitForFinished(5000)) {
            m_xclip.kill();
            m_xclip.waitForFinished(5000);
        }
        // The owner is gone once the clipboard offers nothing more.
        (void)QTest::qWaitFor(
            [] {
                const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                return !data || data->formats().isEmpty();
            },
            5000);
    }

private:
    QProcess m_xclip;
};

class KnockoutClipboardX11 : public test::KnockoutWindowFixture {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kChildVariable))
            GTEST_SKIP() << "runs on the test's own X server only";
        KnockoutWindowFixture::SetUp();
        SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    }
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty(kChildVariable))
            return;
        SetClock(nullptr);
        KnockoutWindowFixture::TearDown();
    }
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = pathOf(q(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString KnockOut(const char* name) const { return platform::WorkFolderPath(q("KnockOut")) + q("/") + q(name); }
};

} // namespace

// Run on the X server by the test below.
TEST_F(KnockoutClipboardX11, DISABLED_PicturesAndFileListsFromTheClipboard) {
    ASSERT_EQ(QGuiApplication::platformName(), q("xcb"));
    ClipboardOwner owner;

    // A picture on the clipboard becomes a JPEG row that opens.
    const QString png = pathOf(q("copied.png"));
    ASSERT_TRUE(test::Probe(24, 16).save(png));
    ASSERT_TRUE(owner.Start(q("image/png"), png));
    w->LoadFromClipboard_Click();
    ASSERT_EQ(w->Grid1->Rows(), 2);
    const QString first = KnockOut("20240506070809.jpg");
    EXPECT_EQ(w->Grid1->CellText(1, 1), first);
    EXPECT_EQ(QImageReader(first).format(), QByteArray("jpeg"));
    EXPECT_EQ(w->m.SourcePath, first);
    ASSERT_TRUE(w->m.BmpOri);
    EXPECT_EQ(w->m.BmpOri->size(), QSize(24, 16));
    // A second load within the same second: a second file and a second row.
    w->LoadFromClipboard_Click();
    ASSERT_EQ(w->Grid1->Rows(), 3);
    EXPECT_EQ(w->Grid1->CellText(2, 1), KnockOut("20240506070809_2.jpg"));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(w->m.SourcePath, first); // a picture was open: nothing else opens

    // Copied files: only the picture is added.
    const QString notes = Write("notes.txt", "text");
    const QString picture = pathOf(q("photo 1.png"));
    ASSERT_TRUE(test::Probe(8, 8).save(picture));
    const QByteArray list = QUrl::fromLocalFile(notes).toEncoded() + "\r\n" + QUrl::fromLocalFile(picture).toEncoded() +
                            "\r\n";
    ASSERT_TRUE(owner.Start(q("text/uri-list"), Write("list.txt", list)));
    w->LoadFromClipboard_Click();
    ASSERT_EQ(w->Grid1->Rows(), 4);
    EXPECT_EQ(w->Grid1->CellText(3, 1), picture);
    // Listed already: nothing more.
    w->LoadFromClipboard_Click();
    EXPECT_EQ(w->Grid1->Rows(), 4);
    EXPECT_TRUE(ui->calls.empty());

    // Text alone: the message.
    ASSERT_TRUE(owner.Start(q("text/plain"), Write("plain.txt", "hello")));
    w->LoadFromClipboard_Click();
    ASSERT_EQ(ui->calls.size(), 1u);
    EXPECT_EQ(ui->calls[0].text, q("剪贴板没有图片"));
    EXPECT_EQ(ui->calls[0].title, q("提示"));
    EXPECT_EQ(ui->calls[0].style & platform::vbCritical, platform::vbCritical);
    EXPECT_EQ(w->Grid1->Rows(), 4);
    // No half-made picture is left behind by the loads that found none.
    EXPECT_FALSE(QFile::exists(KnockOut("20240506070809_3.jpg")));
    owner.End();
}

TEST(KnockoutClipboard, RunsOnItsOwnXServer) {
    if (!qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "the child itself";
    ASSERT_FALSE(QStandardPaths::findExecutable(q("Xvfb")).isEmpty()) << "Xvfb is installed by dev.sh";
    ASSERT_FALSE(QStandardPaths::findExecutable(q("xclip")).isEmpty()) << "xclip is installed by dev.sh";

    // The server picks a free display itself and writes its number when it is ready.
    QProcess server;
    server.start(q("Xvfb"), {q("-displayfd"), q("1"), q("-nolisten"), q("tcp"), q("-screen"), q("0"), q("800x600x24")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray display;
    for (int i = 0; i < 100 && !display.contains('\n') && server.state() == QProcess::Running; ++i) {
        server.waitForReadyRead(100);
        display += server.readAllStandardOutput();
    }
    ASSERT_TRUE(display.contains('\n')) << server.readAllStandardError().toStdString();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(q("DISPLAY"), q(":") + QString::fromLatin1(display.trimmed()));
    env.insert(q("QT_QPA_PLATFORM"), q("xcb"));
    env.insert(q(kChildVariable), q("1"));
    env.remove(q("XAUTHORITY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {q("--gtest_also_run_disabled_tests"),
                 q("--gtest_filter=KnockoutClipboardX11.DISABLED_PicturesAndFileListsFromTheClipboard")});
    const bool finished = child.waitForFinished(180000);
    if (!finished)
        child.kill();
    const QString output = QString::fromLocal8Bit(child.readAll());
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(q("[  PASSED  ] 1 test"))) << output.toStdString();
}
