/*
 * Tests the clipboard helpers. They save a clipboard picture as a JPEG and report one of three
 * result codes. They gather local file paths from the standard URL list and from the GNOME
 * file-manager format. They round-trip Unicode text and name what the clipboard holds. The file
 * also checks that a PictureBytes record stores a picture through the property bag, and that
 * copying a drawing selection puts SVG and PDF on the clipboard. The fixture clears the system
 * clipboard before and after each test so no test sees another's content, and its temporary folder
 * holds every file written.
 */
#include "common/B_ClipboardFunctions.h"
#include "common/clsPropertyBag.h"
#include "automation/draw/DrawHost.h"
#include "automation/draw/formats/SvgImport.h"
#include "host/A_CheckAppRun.h"
#include <QSvgRenderer>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Shared by every clipboard test here; each test builds a new instance, so the folder is fresh
// each time.
class Clipboard : public ::testing::Test {
protected:
    // Starting empty matters: TextOrNothingIsNoPicture checks the empty clipboard before it puts
    // anything on it.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    // Files land inside the temporary folder, which QTemporaryDir removes when the fixture is
    // destroyed.
    QString path(const QString& name) const { return dir.filePath(name); }
    // QClipboard takes ownership of the mime data, which is why the tests allocate it with new and
    // never delete it.
    static void put(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    QTemporaryDir dir;
};

// A deterministic gradient whose three channels change at different rates, so JPEG quality makes a
// visible size difference; pixel (40, 10) is (280 % 256 = 24, 50, 50).
QImage picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
    return img;
}

} // namespace

TEST_F(Clipboard, PictureIsSavedAsJpegOfTheAskedQuality) {
    QGuiApplication::clipboard()->setImage(picture(120, 90));
    // Quality 95 against quality 5 of the same picture: the checks below expect the higher quality
    // file to be larger, with the original 120×90 size kept.
    EXPECT_EQ(SaveClipboardImageAsJPG(path(QStringLiteral("hi.jpg")), 95), ClipboardImageSaved);
    EXPECT_EQ(SaveClipboardImageAsJPG(path(QStringLiteral("lo.jpg")), 5), ClipboardImageSaved);
    EXPECT_EQ(QImageReader::imageFormat(path(QStringLiteral("hi.jpg"))), QByteArray("jpeg"));
    EXPECT_EQ(QImage(path(QStringLiteral("hi.jpg"))).size(), QSize(120, 90));
    EXPECT_GT(QFileInfo(path(QStringLiteral("hi.jpg"))).size(), QFileInfo(path(QStringLiteral("lo.jpg"))).size());

    // The quality-free variant only reports success or failure; here it is checked only for the
    // file existing.
    EXPECT_TRUE(SaveClipboardImage(path(QStringLiteral("q80.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("q80.jpg"))));
}

TEST_F(Clipboard, PictureThatCannotBeWrittenAnswersOneNotSaved) {
    QGuiApplication::clipboard()->setImage(picture(10, 10));
    // A folder that does not exist cannot be written, which is reported apart from there being no
    // picture.
    EXPECT_EQ(SaveClipboardImageAsJPG(path(QStringLiteral("no/such/folder/a.jpg")), 80), ClipboardImageNotWritten);
    EXPECT_FALSE(SaveClipboardImage(path(QStringLiteral("no/such/folder/a.jpg"))));
    // Quality 101 is expected to fail the same way, and the check below expects no file to be
    // created.
    EXPECT_EQ(SaveClipboardImageAsJPG(path(QStringLiteral("a.jpg")), 101), ClipboardImageNotWritten);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.jpg"))));
}

TEST_F(Clipboard, TextOrNothingIsNoPicture) {
    // This runs on the clipboard SetUp just emptied; plain text afterwards must also count as no
    // picture.
    EXPECT_EQ(SaveClipboardImageAsJPG(path(QStringLiteral("a.jpg")), 80), ClipboardNoImage);
    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    EXPECT_EQ(SaveClipboardImageAsJPG(path(QStringLiteral("a.jpg")), 80), ClipboardNoImage);
    EXPECT_FALSE(SaveClipboardImage(path(QStringLiteral("a.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.jpg"))));
    // Text is not a file list either, so the list comes back empty rather than holding the text.
    EXPECT_EQ(GetClipboardFileList(), QString());
}

TEST_F(Clipboard, FileListsFromUriListAndFromGnomeFileManagers) {
    // A non-ASCII name with a space and a name with '#' make sure percent-encoded URLs are decoded
    // back to plain paths.
    const QString a = QStringLiteral("/tmp/图片 one.png"), b = QStringLiteral("/home/li/b#2.jpg"),
                  c = QStringLiteral("/srv/c.tif");
    auto* uris = new QMimeData;
    uris->setUrls({QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.com/x.png")), QUrl::fromLocalFile(b),
                   QUrl::fromLocalFile(c)});
    put(uris);
    // Paths are joined by NUL characters; the https URL in the middle is dropped because it is not
    // a local file.
    EXPECT_EQ(GetClipboardFileList(), a + QChar(0) + b + QChar(0) + c);

    auto* gnome = new QMimeData;
    // The first line names the operation ("copy") and is not a path; only the URL lines after it
    // become entries.
    QByteArray body = "copy\n";
    body += QUrl::fromLocalFile(a).toEncoded() + "\n" + QUrl::fromLocalFile(c).toEncoded();
    gnome->setData(QStringLiteral("x-special/gnome-copied-files"), body);
    put(gnome);
    EXPECT_EQ(GetClipboardFileList(), a + QChar(0) + c);

    auto* web = new QMimeData;
    web->setUrls({QUrl(QStringLiteral("https://example.com/x.png"))});
    put(web);
    // A list holding only web URLs yields an empty string, not a lone separator.
    EXPECT_EQ(GetClipboardFileList(), QString());
}

TEST_F(Clipboard, TextRoundTripAndContentKinds) {
    EXPECT_EQ(GetClipboardUnicodeText(), QString());
    EXPECT_EQ(GetClipboardContentKind(), QStringLiteral("没有内容"));
    // Setting empty text is refused with false.
    EXPECT_FALSE(SetClipboardUnicodeText(QString()));
    EXPECT_TRUE(SetClipboardUnicodeText(QStringLiteral("中文 text")));
    EXPECT_EQ(GetClipboardUnicodeText(), QStringLiteral("中文 text"));
    EXPECT_EQ(GetClipboardContentKind(), QStringLiteral("文本"));

    QGuiApplication::clipboard()->setImage(picture(4, 4));
    // A picture alone is labelled "DIB".
    EXPECT_EQ(GetClipboardContentKind(), QStringLiteral("DIB"));

    auto* both = new QMimeData;
    both->setText(QStringLiteral("t"));
    both->setImageData(picture(4, 4));
    put(both);
    // Text plus a picture gives a combined label, and text with an RTF part gives yet another, so
    // the kind depends on the mix of formats.
    EXPECT_EQ(GetClipboardContentKind(), QStringLiteral("文本位图"));

    auto* rich = new QMimeData;
    rich->setText(QStringLiteral("t"));
    rich->setData(QStringLiteral("text/rtf"), "{\\rtf1 t}");
    put(rich);
    EXPECT_EQ(GetClipboardContentKind(), QStringLiteral("RFT文本"));
}

TEST(PictureBytesRecord, ReadBackGivesTheSamePictureAndEmptyGivesNull) {
    QImage withAlpha(37, 21, QImage::Format_ARGB32);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            withAlpha.setPixel(x, y, qRgba(x * 6, y * 12, 99, (x * y) % 256));
    clsPropertyBag bag;
    // One opaque picture and one with varying alpha; each must come back with the same size and
    // every pixel identical, alpha included.
    for (const QImage& original : {picture(64, 48), withAlpha}) {
        PictureBytes record;
        bag.WriteP(record, original);
        ASSERT_FALSE(record.Bytes.isEmpty());
        const QImage back = bag.ReadP(record);
        ASSERT_EQ(back.size(), original.size());
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x)
                ASSERT_EQ(back.pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
    PictureBytes record;
    bag.WriteP(record, picture(2, 2));
    // Writing a null picture empties the record, and reading an empty record gives a null picture.
    bag.WriteP(record, QImage());
    EXPECT_TRUE(record.Bytes.isEmpty()) << "writing replaces what the record held";
    EXPECT_TRUE(bag.ReadP(record).isNull());
}

namespace {

TEST_F(Clipboard, TheSelectionGoesOutAsSvgAndPdfThatReadBack) {
    // Each run starts its own host application and quits it at the end, so the test needs no prior
    // state.
    draw::Application app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    draw::Document doc = app.CreateDocument();
    doc.SetUnit(3);
    // The rectangle spans 10 to 40 and 20 to 50, so it is 30 wide; that 30 is what the SVG size
    // and the re-import are checked against.
    draw::Shape r = doc.ActiveLayer().CreateRectangle(10, 50, 40, 20);
    r.ApplyUniformFill(app.CreateRGBColor(0, 128, 255));
    // The copy operation works on the global active document, so it is pointed at this one and
    // reset before quitting.
    CDRActiveDoc = doc;
    QGuiApplication::clipboard()->clear();
    // Nothing is selected yet, so no SVG may appear on the clipboard.
    CopySelectionAsAIToClipboard();
    const QMimeData* none = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(none && none->hasFormat(QStringLiteral("image/svg+xml")))
        << "nothing selected: the clipboard stays as it was";

    r.CreateSelection();
    CopySelectionAsAIToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(data->data(QStringLiteral("application/pdf")).startsWith("%PDF-"));
    QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
    ASSERT_TRUE(svg.isValid());
    // The sheet is the rectangle's box with its outline.
    EXPECT_NEAR(svg.viewBoxF().width(), 30 + doc.SelectionRange().Item(1).Outline().Width(), 1e-6);
    const draw::ShapeRange back = draw::ImportSvgData(app.CreateDocument().ActiveLayer(),
                                                      data->data(QStringLiteral("image/svg+xml")));
    // Importing the SVG into a new document gives one shape of the same 30 width, to within 0.01.
    ASSERT_EQ(back.Count(), 1);
    EXPECT_NEAR(back.Item(1).SizeWidth(), 30, 0.01);
    // The global is cleared before Quit so it does not keep a handle to a document of an
    // application that has ended.
    CDRActiveDoc = draw::Document();
    app.Quit();
}

} // namespace
