// Pages on sheets: the grid order, the sheet count and size, the handouts; and the page
// counter on a PDF whose objects sit in compressed object streams.
#include "output/PageCounts.h"
#include "output/PdfImposition.h"
#include "support/TestPdf.h"

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

constexpr QSizeF A4Points(595.28, 841.89);

// Where each page number stands on sheet `index` of `path`.
std::map<int, QPointF> numbersOnSheet(const QString& path, int index) {
    std::map<int, QPointF> at;
    const auto doc = Poppler::Document::load(path);
    if (!doc)
        return at;
    const auto sheet = doc->page(index);
    for (const auto& box : sheet->textList()) {
        bool ok = false;
        const int n = box->text().toInt(&ok);
        if (ok)
            at[n] = box->boundingBox().center();
    }
    return at;
}

TEST(PdfImposition, EightPagesASheetAcrossFirst) {
    QTemporaryDir dir;
    const QString nine = dir.filePath(QStringLiteral("nine.pdf")), out = dir.filePath(QStringLiteral("8up.pdf"));
    ASSERT_TRUE(test::WriteTestPdf(nine, 9));
    EXPECT_EQ(ImposePdf(nine, out, GridLayout(A4Points, 4, 2)), 2);
    EXPECT_EQ(test::PdfInfo(out, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(test::PdfInfo(out, QStringLiteral("Page size")).contains(u"(A4)"));

    const auto first = numbersOnSheet(out, 0);
    ASSERT_EQ(first.size(), 8u);
    for (int n = 1; n <= 8; ++n) {
        const QPointF p = first.at(n);
        if (n % 4 != 1) {
            EXPECT_GT(p.x(), first.at(n - 1).x()) << n << " is right of " << n - 1;
        }
        if (n > 4) {
            EXPECT_GT(p.y(), first.at(n - 4).y()) << n << " is below " << n - 4;
        }
    }
    const auto second = numbersOnSheet(out, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.begin()->first, 9);
    EXPECT_LT(second.begin()->second.x(), A4Points.width() / 4) << "the last page takes the first cell";
}

TEST(PdfImposition, HandoutsAndFailures) {
    QTemporaryDir dir;
    const QString slides = dir.filePath(QStringLiteral("slides.pdf"));
    ASSERT_TRUE(test::WriteTestPdf(slides, 7, QPageSize::A5));
    const struct {
        int perSheet, sheets;
    } cases[] = {{1, 7}, {2, 4}, {3, 3}, {4, 2}, {6, 2}, {9, 1}};
    for (const auto& c : cases) {
        const QString out = dir.filePath(QStringLiteral("h%1.pdf").arg(c.perSheet));
        EXPECT_EQ(ImposePdf(slides, out, HandoutLayout(A4Points, c.perSheet)), c.sheets) << c.perSheet;
        EXPECT_EQ(GetPdfPageCount(out), c.sheets) << c.perSheet;
    }
    // Three a sheet: the slides keep to the left half, the notes lines take the right.
    for (const auto& [n, p] : numbersOnSheet(dir.filePath(QStringLiteral("h3.pdf")), 0))
        EXPECT_LT(p.x(), A4Points.width() / 2) << n;
    EXPECT_TRUE(HandoutLayout(A4Points, 5).cells.empty());

    const QString out = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_EQ(ImposePdf(dir.filePath(QStringLiteral("missing.pdf")), out, GridLayout(A4Points, 2, 2)), 0);
    QFile junk(dir.filePath(QStringLiteral("junk.pdf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a pdf");
    junk.close();
    EXPECT_EQ(ImposePdf(junk.fileName(), out, GridLayout(A4Points, 2, 2)), 0);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(ImposePdf(slides, out, GridLayout(A4Points, 0, 2)), 0);
}

// Most PDFs written today keep their page objects in compressed object streams, where a
// search of the raw file for "/Count" finds nothing.
TEST(PageCounts, PdfWithCompressedObjectStreams) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf")), packed = dir.filePath(QStringLiteral("packed.pdf"));
    ASSERT_TRUE(test::WriteTestPdf(plain, 6));
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(plain).constData());
        const QByteArray packedName = QFile::encodeName(packed); // kept until written
        QPDFWriter writer(pdf, packedName.constData());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setCompressStreams(true);
        writer.write();
    }
    QFile file(packed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains("/ObjStm"));
    ASSERT_FALSE(bytes.contains("/Count")) << "the page tree is inside a compressed stream";
    EXPECT_EQ(GetPdfPageCount(packed), 6);
}

} // namespace
