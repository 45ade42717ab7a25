// The PDF settings that act on a published file: the page range, the document
// information, the picture encoding and the JPEG bytes kept as they are.
#include "DrawTestSupport.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qv::draw;
using namespace qv::draw::test;

namespace {

// Runs pdfinfo on the file and waits up to 20 s, then returns the text after the first stdout line
// that starts with the field name and a colon, trimmed; a line "Pages:    2" with field "Pages"
// gives "2". If the tool fails or prints no such line, the result is an empty string, so the
// comparison fails instead of throwing.
QString pdfInfo(const QString& path, const QString& field) {
    QProcess p;
    p.start(u"pdfinfo"_qs, {path});
    p.waitForFinished(20000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(field + u':')) return line.mid(field.size() + 1).trimmed();
    return {};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so the size and contains checks fail
    // rather than stop the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PdfSettingsTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Skipping in SetUp skips the whole test body when the poppler tool is not on the PATH.
        if (QStandardPaths::findExecutable(u"pdfinfo"_qs).isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A picture file of noise (so that its encodings differ in size), imported.
    QString noise(const QString& name, const char* format) {
        // The pattern varies in red and green across every pixel and keeps blue at 90, so no two
        // neighbouring rows match; pixel (1, 1) is (48, 1, 90). A failed save is recorded, but the
        // path is still returned.
        QImage img(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, 90));
        const QString p = path(name);
        EXPECT_TRUE(img.save(p, format, 85));
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(PdfSettingsTest, PageRangeChoosesPages) {
    doc.InsertPagesEx(3, false, 1, 100, 50);
    PDFSettings s;
    s.PageRange = u"2-3"_qs;
    PublishToPDF(doc, path(u"a.pdf"_qs), s);
    EXPECT_EQ(pdfInfo(path(u"a.pdf"_qs), u"Pages"_qs), u"2"_qs);
    // A single page and an open-ended range, separated by a comma and a space; "3-" runs to the
    // last page.
    s.PageRange = u"1, 3-"_qs;
    PublishToPDF(doc, path(u"b.pdf"_qs), s);
    EXPECT_EQ(pdfInfo(path(u"b.pdf"_qs), u"Pages"_qs), u"3"_qs);

    // An empty range means every page. In "-2,2,9" with four pages, "-2" gives 1 and 2, the
    // repeated 2 is kept once and 9 lies past the end and is dropped, giving {1, 2}. An open range
    // that starts past the end, a word and two numbers without a comma are errors instead.
    EXPECT_EQ(PdfPageRangePages(QString(), 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PdfPageRangePages(u"-2,2,9"_qs, 4), (std::vector<int>{1, 2}));
    EXPECT_THROW(PdfPageRangePages(u"5-"_qs, 4), HostError);
    EXPECT_THROW(PdfPageRangePages(u"a"_qs, 4), HostError);
    EXPECT_THROW(PdfPageRangePages(u"2 3"_qs, 4), HostError);
}

TEST_F(PdfSettingsTest, DocumentInformation) {
    PDFSettings s;
    s.Author = u"Administrator"_qs;
    s.Subject = u"名片"_qs;
    s.Keywords = u"a b"_qs;
    PublishToPDF(doc, path(u"i.pdf"_qs), s);
    EXPECT_EQ(pdfInfo(path(u"i.pdf"_qs), u"Author"_qs), u"Administrator"_qs);
    EXPECT_EQ(pdfInfo(path(u"i.pdf"_qs), u"Subject"_qs), u"名片"_qs);
    EXPECT_EQ(pdfInfo(path(u"i.pdf"_qs), u"Keywords"_qs), u"a b"_qs);
    // The setting is a code, not the version itself: the test expects 7 to give a file that
    // pdfinfo reports as version 1.6.
    s.pdfVersion = 7;
    PublishToPDF(doc, path(u"v.pdf"_qs), s);
    EXPECT_EQ(pdfInfo(path(u"v.pdf"_qs), u"PDF version"_qs), u"1.6"_qs);
}

TEST_F(PdfSettingsTest, JpegBytesKeptOtherPicturesByTheQuality) {
    const QString jpg = noise(u"n.jpg"_qs, "JPEG");
    const QString png = noise(u"n.png"_qs, "PNG");
    ImportEx(doc.ActiveLayer(), jpg).Finish();
    PublishToPDF(doc, path(u"j.pdf"_qs));
    // The JPEG file's own bytes must appear unchanged inside the PDF, so it is embedded without
    // being decoded and encoded again.
    EXPECT_TRUE(readAll(path(u"j.pdf"_qs)).contains(readAll(jpg))) << "the file's own bytes";

    // A changed picture no longer matches its file: encoded again.
    doc.ActivePage().Shapes().Item(1).Delete();
    ImportEx(doc.ActiveLayer(), png).Finish();
    PDFSettings best, worst, lossless;
    // The failure message reads the factor as 100 minus the quality: 0 gives quality 100 and 90
    // gives quality 10.
    best.JPEGQualityFactor = 0;
    worst.JPEGQualityFactor = 90;
    lossless.BitmapCompression = 0;
    PublishToPDF(doc, path(u"best.pdf"_qs), best);
    PublishToPDF(doc, path(u"worst.pdf"_qs), worst);
    PublishToPDF(doc, path(u"flate.pdf"_qs), lossless);
    const qint64 b = readAll(path(u"best.pdf"_qs)).size(), w = readAll(path(u"worst.pdf"_qs)).size();
    EXPECT_LT(w * 2, b) << "quality 10 is far smaller than quality 100";
    EXPECT_TRUE(readAll(path(u"best.pdf"_qs)).contains("/DCTDecode"));
    EXPECT_FALSE(readAll(path(u"flate.pdf"_qs)).contains("/DCTDecode"));

    // The lossless page shows the picture's pixels.
    QProcess render;
    // With -singlefile, pdftoppm writes the picture to the given root plus ".png", which is the
    // path checked below.
    render.start(u"pdftoppm"_qs, {u"-r"_qs, u"72"_qs, u"-png"_qs, u"-singlefile"_qs, path(u"flate.pdf"_qs),
                                  path(u"flate"_qs)});
    ASSERT_TRUE(render.waitForFinished(20000));
    EXPECT_FALSE(QImage(path(u"flate.png"_qs)).isNull());
}

} // namespace
