/*
 * Tests picture-name and desktop-folder lookups and the picture and spreadsheet downloads. The
 * PictureDownload fixture fixes the clock so saved names are predictable, sets short timeouts, and
 * serves queued answers in order from a loopback HTTP server. Downloaded pictures land in KnockOut
 * and spreadsheets in OCR under the program folder. The tests check the returned path, the saved
 * bytes and the requests the server saw.
 */
#include "common/A_advapi32.h"
#include "common/B_Internet.h"
#include "common/B_StrFunctions.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolderFixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

// The extension keeps its case and is accepted only from a short list that includes tif and emf
// but not tiff, webp or wmf. A query after it, or an empty tail, gives an empty answer. A name
// with no point is taken whole, so "jpg" answers itself.
TEST(PictureExtension, IsTheTextAfterTheLastPointAsWritten) {
    struct Case {
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"photo.JPG", "JPG"},        {"a.b.Png", "Png"},         {"c:\\x\\y.jpeg", "jpeg"},
        {"scan.tif", "tif"},         {"chart.EMF", "EMF"},       {"x.gif", "gif"},
        {"x.bmp", "bmp"},            {"jpg", "jpg"},             {"scan.tiff", ""},
        {"pic.webp", ""},            {"x.png?w=200", ""},        {"x.", ""},
        {"", ""},                    {"png.txt", ""},            {"/home/li/a.wmf", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPictureExtName(QString::fromUtf8(c.name)), QString::fromUtf8(c.ext)) << c.name;
}

// HOME and XDG_CONFIG_HOME point into a temporary directory whose user-dirs.dirs names a desktop
// folder relative to $HOME, which GetDesktopPath must expand.
TEST(DesktopFolder, FollowsTheXdgDesktopFolderWithATrailingSlash) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/\xe6\xa1\x8c\xe9\x9d\xa2\"\n");
    dirs.close();
    const QString desktop = GetDesktopPath();
    // The environment is restored before the check, so a failing expectation does not leave later
    // tests with the temporary home.
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(desktop, home.path() + QStringLiteral("/桌面/"));
}

namespace {

class PictureDownload : public test::ProgramFolderFixture {
protected:
    // InternetDownloadLimits is global and is reset before being narrowed. The timeouts stop a
    // stalled request from hanging the run, and the fixed clock gives every download the same
    // time-stamped name.
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        InternetDownloadLimits = DownloadLimits{};
        InternetDownloadLimits.connectTimeoutMs = 3000;
        InternetDownloadLimits.totalTimeoutMs = 5000;
        SetClock([] { return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)); });
    }
    // The clock and limits are global, so they are put back here or they would carry into later
    // tests.
    void TearDown() override {
        SetClock(nullptr);
        InternetDownloadLimits = DownloadLimits{};
        ProgramFolderFixture::TearDown();
    }
    QString knockOut(const QString& name = {}) const {
        return pathOf(QStringLiteral("KnockOut")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    QStringList knockOutFiles() const { return QDir(knockOut()).entryList(QDir::Files, QDir::Name); }
    // Builds an address on the loopback server for the given path.
    QString address(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    test::LoopbackHttpServer server;
};

// Builds a small one-colour PNG, so two calls with different colours give files that can be told
// apart.
QByteArray pngBytes(QRgb colour) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// KnockOut does not exist beforehand and is created by the download. The saved name is the clock's
// digits plus the address's extension in its own case, and the server sees the path unchanged.
TEST_F(PictureDownload, PictureAddressIsSavedUnderTheTimeNameInKnockOut) {
    const QByteArray body = pngBytes(qRgb(1, 2, 3));
    server.enqueue(test::HttpAnswer::Text(body));
    ASSERT_FALSE(QDir(knockOut()).exists());
    const QString path = DownloadPicture(address("/pics/flower.PNG"));
    EXPECT_EQ(path, knockOut(QStringLiteral("20240309140506.PNG")));
    EXPECT_EQ(contentsOf(path), body);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, QByteArray("/pics/flower.PNG"));

    server.enqueue(test::HttpAnswer::Text(body));
    QString upper = address("/x.jpeg");
    upper.replace(QStringLiteral("http://"), QStringLiteral("HTTP://"));
    EXPECT_EQ(DownloadPicture(upper), knockOut(QStringLiteral("20240309140506.jpeg"))) << "scheme in any case";
}

// None of these addresses is fetched: pages, queries, unlisted extensions, local paths, non-http
// schemes and the empty string. So the server logs no request and KnockOut stays empty.
TEST_F(PictureDownload, AddressesThatAreNoPictureAreNotFetched) {
    for (const QString& url : {address("/page.html"), address("/photo.png?size=large"), address("/scan.tiff"),
                               QStringLiteral("/tmp/local.png"), QStringLiteral("file:///tmp/local.png"),
                               QStringLiteral("ftp://127.0.0.1/a.png"), QString()}) {
        EXPECT_EQ(DownloadPicture(url), QString()) << url.toStdString();
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(knockOutFiles().isEmpty());
}

// A 404, a body over maxBytes and a server that never answers each return an empty path. The
// elapsed check under 3000 ms shows that the 300 ms total limit, not the connect timeout, ended
// the silent download.
TEST_F(PictureDownload, FailedTooLargeOrLateDownloadsLeaveNothing) {
    server.enqueue(test::HttpAnswer::Text("missing", 404));
    EXPECT_EQ(DownloadPicture(address("/gone.png")), QString());

    InternetDownloadLimits.maxBytes = 1000;
    server.enqueue(test::HttpAnswer::Text(QByteArray(5000, 'x')));
    EXPECT_EQ(DownloadPicture(address("/huge.png")), QString());

    InternetDownloadLimits.totalTimeoutMs = 300;
    server.enqueue(test::HttpAnswer::WithMode(test::HttpAnswer::Mode::Silent));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DownloadPicture(address("/slow.png")), QString());
    EXPECT_LT(clock.elapsed(), 3000);

    EXPECT_TRUE(knockOutFiles().isEmpty());
}

// Both downloads get the same clock time, so the second is saved with a _2 suffix and does not
// overwrite the first.
TEST_F(PictureDownload, TwoDownloadsInOneSecondKeepBothPictures) {
    const QByteArray first = pngBytes(qRgb(255, 0, 0)), second = pngBytes(qRgb(0, 0, 255));
    server.enqueue(test::HttpAnswer::Text(first));
    server.enqueue(test::HttpAnswer::Text(second));
    const QString a = DownloadPicture(address("/a.png"));
    const QString b = DownloadPicture(address("/b.png"));
    EXPECT_EQ(a, knockOut(QStringLiteral("20240309140506.png")));
    EXPECT_EQ(b, knockOut(QStringLiteral("20240309140506_2.png")));
    EXPECT_EQ(contentsOf(a), first) << "the first picture is not replaced";
    EXPECT_EQ(contentsOf(b), second);
}

// The address has no file extension, but the spreadsheet is still saved in OCR with an .xls name.
TEST_F(PictureDownload, SpreadsheetGoesToTheOcrFolder) {
    server.enqueue(test::HttpAnswer::Text("sheet bytes"));
    const QString path = DownloadOCRExcelFile(address("/result?id=7"));
    EXPECT_EQ(path, pathOf(QStringLiteral("OCR/20240309140506.xls")));
    EXPECT_EQ(contentsOf(path), QByteArray("sheet bytes"));
}
