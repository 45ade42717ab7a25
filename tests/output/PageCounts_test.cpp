// Page counters, the Office type test and the page-range filter.
#include "output/PageCounts.h"
#include "output/ShellPrinting.h"
#include "support/QtPrinters.h"
#include "support/TestPdf.h"
#include "support/TestZip.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A PDF written object by object with its cross-reference table; `objects` are the
// bodies of objects 1, 2, ... and object 1 is the catalog.
QByteArray handMadePdf(const QList<QByteArray>& objects) {
    // The file opens with the 9-byte header "%PDF-1.4\n", so object 1 always starts at byte 9.
    // Object numbers run one ahead of list indexes.
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at "N 0 obj". Each
        // cross-reference entry must locate exactly that.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref must give the byte where the "xref" keyword begins, so the size is read before
    // anything of the table is written.
    const qsizetype xref = pdf.size();
    // The subsection starts at object 0 and counts one more than the objects, because entry 0 is
    // the head of the free list with generation 65535. Four objects give "0 5".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each in-use entry is a 10-digit zero-padded offset, so the first object becomes "0000000009
    // 00000 n".
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Size repeats the entry count including entry 0, and /Root names object 1, which is why
    // callers must put the catalog first.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A page tree of two branches, counting 3 and 9 pages under a root that counts 12: the
// pages are the root's count, not the first "/Count" nor their sum with the branches.
TEST(PageCounts, NestedPageTreeAnswersTheRootCount) {
    // Objects 3 and 4 are left empty here and filled after the loop, once their kid lists are
    // complete. Page objects are appended behind them.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 12 /MediaBox [0 0 595 842] >>",
                              "", ""};
    QByteArray first = "<< /Type /Pages /Parent 2 0 R /Count 3 /Kids [", second = "<< /Type /Pages /Parent 2 0 R /Count 9 /Kids [";
    for (int page = 0; page < 12; ++page) {
        // Objects 1 to 4 are the catalog, the root and the two branches. Page `page` is therefore
        // appended as list element 4 + page, which is object 5 + page.
        const int id = 5 + page;
        (page < 3 ? first : second) += QByteArray::number(id) + " 0 R ";
        objects << "<< /Type /Page /Parent " + QByteArray(page < 3 ? "3" : "4") + " 0 R >>";
    }
    // The branch dictionaries are written into the placeholders at indexes 2 and 3, which are
    // objects 3 and 4, matching the /Parent and /Kids references already made.
    objects[2] = first + "] >>";
    objects[3] = second + "] >>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(handMadePdf(objects));
    // Closing flushes the bytes to disk before GetPdfPageCount opens the file by path.
    file.close();
    EXPECT_EQ(GetPdfPageCount(path), 12);
}

TEST(PageCounts, PdfXpsAndDocx) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nine.pdf"));
    ASSERT_TRUE(test::WriteTestPdf(pdf, 9));
    EXPECT_EQ(GetPdfPageCount(pdf), 9);
    // A path that does not exist counts as 0 pages rather than failing.
    EXPECT_EQ(GetPdfPageCount(dir.filePath(QStringLiteral("missing.pdf"))), 0);
    const QString junk = dir.filePath(QStringLiteral("junk.pdf"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A raw "/Count" that is no page tree must not be taken for one.
        f.write("%PDF-1.4\n/Count 12\n");
    }
    EXPECT_EQ(GetPdfPageCount(junk), 0);

    // XPS: the highest page of the first increasing run of entry names.
    const QString xps = dir.filePath(QStringLiteral("a.xps"));
    ASSERT_TRUE(test::WriteZip(xps,
                               {{u"Documents/1/Pages/1.fpage"_qs, "<p/>"},
                                {u"Documents/1/Pages/2.fpage"_qs, "<p/>"},
                                {u"Documents/1/Pages/3.fpage"_qs, "<p/>"},
                                {u"Documents/1/Pages/2.fpage.rels"_qs, "<r/>"}},
                               false));
    // Three pages from four entries: the ".fpage.rels" entry written after page 3 does not raise
    // the count.
    EXPECT_EQ(GetXpsPageCount(xps), 3);
    EXPECT_EQ(GetXpsPageCount(dir.filePath(QStringLiteral("missing.xps"))), 0);

    const QString docx = dir.filePath(QStringLiteral("five.docx"));
    ASSERT_TRUE(test::WriteZip(docx,
                               {{u"docProps/app.xml"_qs,
                                 "<?xml version=\"1.0\"?><Properties xmlns=\"x\"><Pages>5</Pages><Words>1</Words></Properties>"}},
                               true));
    // Only the <Pages> element counts. The neighbouring <Words> value of 1 is not taken.
    EXPECT_EQ(GetDocPageCount(docx), 5);
    EXPECT_EQ(GetDocPageCount(dir.filePath(QStringLiteral("missing.docx"))), 0);
    // A PDF given to the Office counter yields 0, since it holds no docProps/app.xml.
    EXPECT_EQ(GetDocPageCount(pdf), 0);
}

// docProps/app.xml read as XML: what a text search would take for the count is passed
// over, and the encodings an XML file may declare are read.
TEST(PageCounts, DocxPagesAreTheRootsPagesElement) {
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
                          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"";
    // The encoder writes a byte-order mark before the text, so each UTF-16 case begins with the
    // mark of its byte order.
    const auto utf16 = [](const QString& text, QStringConverter::Encoding encoding) {
        QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encode(text));
    };
    // The non-ASCII company name sits before the count, so a wrong decoding of the UTF-16 text
    // shows up before <Pages> is reached.
    const QString declared16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                              "<Properties xmlns=\"x\"><Company>北京</Company><Pages>12</Pages></Properties>");
    const struct {
        const char* name;
        QByteArray xml;
        int pages;
    } cases[] = {
        {"a comment before the count",
         "<?xml version=\"1.0\"?><Properties " + ns + "><!-- <Pages>99</Pages> --><Pages>7</Pages></Properties>", 7},
        {"a comment only", "<?xml version=\"1.0\"?><Properties " + ns + "><!-- <Pages>99</Pages> --></Properties>", 0},
        {"a deeper element of that name",
         "<Properties " + ns + "><HeadingPairs><vt:vector><Pages>40</Pages></vt:vector></HeadingPairs>"
         "<Pages>3</Pages></Properties>", 3},
        {"a prefixed element, spaces and a CDATA section",
         "<ep:Properties xmlns:ep=\"x\"><ep:Pages> <![CDATA[21]]> </ep:Pages></ep:Properties>", 21},
        {"UTF-16 little-endian with its mark", utf16(declared16, QStringConverter::Utf16LE), 12},
        {"UTF-16 big-endian with its mark", utf16(declared16, QStringConverter::Utf16BE), 12},
        {"no number", "<Properties " + ns + "><Pages>many</Pages></Properties>", 0},
        {"past 16 bits", "<Properties " + ns + "><Pages>100000</Pages></Properties>", 32767},
        {"not XML", "Pages 5", 0},
    };
    QTemporaryDir dir;
    // The same archive path serves every case. SCOPED_TRACE tags each failure with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString docx = dir.filePath(QStringLiteral("a.docx"));
        // The old archive is removed first so that each case writes a fresh file holding only its
        // own app.xml.
        QFile::remove(docx);
        ASSERT_TRUE(test::WriteZip(docx, {{u"docProps/app.xml"_qs, c.xml}}, true));
        EXPECT_EQ(GetDocPageCount(docx), c.pages);
    }
}

// Only the last suffix is taken, and its case is kept. "b.PPT" reports "PPT" but is not Office,
// "b.x.csv" reports "csv", and a name without a dot reports the whole name.
TEST(PrintFileType, OfficeTypesByExactLowerCaseExtension) {
    const struct {
        const char* path;
        bool office;
        const char* extension;
    } cases[] = {{"/a/b.docx", true, "docx"}, {"/a/b.PPT", false, "PPT"}, {"/a/b.pdf", false, "pdf"},
                 {"/a/b.x.csv", true, "csv"}, {"noext", false, "noext"}};
    for (const auto& c : cases) {
        QString ext;
        EXPECT_EQ(GetPrintFileType(QString::fromLatin1(c.path), ext), c.office) << c.path;
        EXPECT_EQ(ext, QString::fromLatin1(c.extension)) << c.path;
    }
    // For an empty path the result is false and the extension argument keeps its old value.
    QString kept = QStringLiteral("kept");
    EXPECT_FALSE(GetPrintFileType(QString(), kept));
    EXPECT_EQ(kept, QStringLiteral("kept"));
}

// A full-width comma becomes ",", "_" becomes "-", letters are dropped, and repeated or leading
// separators collapse. A reversed range, a trailing comma or hyphen, or a double range is
// rejected. Empty text is accepted.
TEST(PageRangeFilter, CleansTheTextAndJudgesIt) {
    const struct {
        const char16_t* in;
        const char16_t* out;
        bool accepted;
    } cases[] = {{u"1-3，5_8", u"1-3,5-8", true},
                 {u"5-2", u"5-2", false},
                 {u"1-3,", u"1-3,", false},
                 {u"-3", u"3", true},
                 {u"1-3,5-8,10a", u"1-3,5-8,10", true},
                 {u",,1--4,,6", u"1-4,6", true},
                 {u"1-2-3", u"1-2-3", false},
                 {u"4-", u"4-", false},
                 {u"", u"", true},
                 {u"abc", u"", true}};
    for (const auto& c : cases) {
        // The flag starts opposite to the expected answer, so the test fails unless
        // FilterPageRanges writes it.
        bool accepted = !c.accepted;
        EXPECT_EQ(FilterPageRanges(QString::fromUtf16(c.in), accepted), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(accepted, c.accepted) << QString::fromUtf16(c.in).toStdString();
    }
}

// The routes are Direct for pdf, Office for docx, Converter for xps, and None for a type with no
// route, here caj.
TEST(ShellPrinting, RoutesByType) {
    EXPECT_EQ(ShellPrintRouteOf(QStringLiteral("pdf")), ShellPrintRoute::Direct);
    EXPECT_EQ(ShellPrintRouteOf(QStringLiteral("docx")), ShellPrintRoute::Office);
    EXPECT_EQ(ShellPrintRouteOf(QStringLiteral("xps")), ShellPrintRoute::Converter);
    EXPECT_EQ(ShellPrintRouteOf(QStringLiteral("caj")), ShellPrintRoute::None);
    EXPECT_FALSE(GetLocalComputerName().isEmpty());
    EXPECT_FALSE(GetLocalUserName().isEmpty());
}

} // namespace
