// Office printing against the tests' headless LibreOffice and the private CUPS server:
// the pages each print answers, and what the printer receives (read with pdfinfo).
#include "output/OfficePrintTables.h"
#include "output/OfficePrinting.h"
#include "platform/Spooler.h"
#include "support/CupsTestServer.h"
#include "support/OfficeBackends.h"
#include "support/TestPdf.h"
#include "support/TestZip.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace qv;
using test::CupsTestServer;

namespace {

TEST(OfficePrintTables, OptionTextsAndPapers) {
    const struct {
        const char16_t* nUp;
        int columns, rows;
    } zooms[] = {{u"1版", 0, 0}, {u"2版", 2, 1}, {u"4版", 2, 2}, {u"6版", 3, 2}, {u"8版", 4, 2}, {u"16版", 4, 4}, {u"3版", 0, 0}};
    for (const auto& z : zooms) {
        const ZoomGrid grid = WordZoomGrid(QString::fromUtf16(z.nUp));
        EXPECT_EQ(grid.columns, z.columns);
        EXPECT_EQ(grid.rows, z.rows);
    }
    EXPECT_EQ(WordZoomPaper(QStringLiteral("B5")), QSize(10319, 14571));
    EXPECT_EQ(WordZoomPaper(QStringLiteral("自定义")), QSize(11907, 16839));
    const struct {
        const char16_t* content;
        int type, perPage;
    } outputs[] = {{u"1张讲义", 10, 1}, {u"2张讲义", 2, 2}, {u"3张讲义", 3, 3}, {u"4张讲义", 8, 4}, {u"6张讲义", 4, 6},
                   {u"9张讲义", 9, 9},  {u"幻灯片", 1, 1},  {u"备注页", 5, 1},  {u"大纲", 6, 1},    {u"其他", 0, 1}};
    for (const auto& o : outputs) {
        const PowerPointOutput output = PowerPointOutputOf(QString::fromUtf16(o.content));
        EXPECT_EQ(output.type, o.type);
        EXPECT_EQ(output.slidesPerPage, o.perPage);
    }
    EXPECT_EQ(PowerPointColorTypeOf(QStringLiteral("灰度")), 2);
    EXPECT_EQ(PowerPointColorTypeOf(QStringLiteral("黑白")), 3);
    EXPECT_EQ(PowerPointColorTypeOf(QStringLiteral("彩色")), 1);
    EXPECT_EQ(PowerPointColorTypeOf(QStringLiteral("红")), 0);
    EXPECT_EQ(ExcelPaperSizeOf(QStringLiteral("B4")), 12);
    EXPECT_EQ(ExcelPaperSizeOf(QStringLiteral("正度16开")), 0);
    EXPECT_EQ(PagesPerSheetCount(7, 2), 4);
    EXPECT_EQ(PagesPerSheetCount(6, 2), 3);
    EXPECT_EQ(PagesPerSheetCount(9, 1), 9);
    EXPECT_EQ(PagesPerSheetCount(0, 4), 0);
}

#ifdef QV_HAVE_LIBREOFFICE

const QString Queue = QStringLiteral("officejobs");

class OfficePrinting : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (CupsTestServer::Available())
            CupsTestServer::Shared().AddQueue(Queue, test::TestPpd(test::OfficePrinterModel()));
    }
    void SetUp() override {
        if (!CupsTestServer::Available())
            GTEST_SKIP() << "cupsd, cups-filters and root are needed";
        CupsTestServer::Shared().ForgetUserOptions();
        previous = office::SetSuite(test::LendSuite(test::TestLibreOffice()));
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        if (!CupsTestServer::Available())
            return;
        office::SetSuite(std::move(previous));
        test::CloseAllDocuments(test::TestLibreOffice());
        CupsTestServer::Shared().CancelAllJobs();
    }
    QString pathOf(const QString& name) const { return dir.filePath(name); }

    // The files the queue received since the last call, in job order, waiting for `count`.
    QStringList received(int count) {
        const QString folder = CupsTestServer::Shared().OutputFolder(Queue);
        const QDeadlineTimer deadline(60000);
        QStringList fresh;
        for (;;) {
            fresh.clear();
            for (const QString& name : QDir(folder).entryList({QStringLiteral("job-*.pdf")}, QDir::Files))
                if (!seen.contains(name))
                    fresh << name;
            if (fresh.size() >= count || deadline.hasExpired())
                break;
            QThread::msleep(100);
        }
        std::sort(fresh.begin(), fresh.end(), [](const QString& a, const QString& b) {
            return a.mid(4).section(u'.', 0, 0).toInt() < b.mid(4).section(u'.', 0, 0).toInt();
        });
        QStringList paths;
        for (const QString& name : fresh) {
            seen << name;
            paths << folder + u'/' + name;
        }
        return paths;
    }
    static QString pages(const QString& pdf) { return test::PdfInfo(pdf, QStringLiteral("Pages")); }

    QTemporaryDir dir;
    QStringList seen = QDir(CupsTestServer::Available() ? CupsTestServer::Shared().OutputFolder(Queue) : QString())
                           .entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    std::unique_ptr<office::OfficeSuite> previous;
};

TEST_F(OfficePrinting, PresentationsAnswerTheirSheets) {
    const QString seven = pathOf(QStringLiteral("seven.odp")), six = pathOf(QStringLiteral("six.odp"));
    ASSERT_TRUE(test::WriteOdpWithSlides(seven, 7));
    ASSERT_TRUE(test::WriteOdpWithSlides(six, 6));
    const struct {
        const QString& path;
        const char16_t* content;
        int pages;
    } cases[] = {{seven, u"2张讲义", 4}, {six, u"2张讲义", 3}, {seven, u"大纲", 7},
                 {seven, u"9张讲义", 1}, {seven, u"备注页", 7}, {seven, u"幻灯片", 7}};
    for (const auto& c : cases) {
        const QString content = QString::fromUtf16(c.content);
        EXPECT_EQ(PrintPowerPointFile(c.path, Queue, content, QStringLiteral("黑白")), c.pages) << content.toStdString();
        const QStringList kept = received(1);
        ASSERT_EQ(kept.size(), 1) << content.toStdString();
        if (content != u"大纲") {
            EXPECT_EQ(pages(kept[0]), QString::number(c.pages)) << content.toStdString();
        }
        if (content.endsWith(u"讲义")) {
            EXPECT_TRUE(test::PdfInfo(kept[0], QStringLiteral("Page size")).contains(u"(A4)"));
        }
    }
}

TEST_F(OfficePrinting, WordPagesPerSheetAndRangesWithTheRowsCopies) {
    const QString nine = pathOf(QStringLiteral("nine.docx"));
    ASSERT_TRUE(test::WriteDocxWithPages(nine, 9));
    const struct {
        const char* ranges;
        const char16_t* nUp;
        int answered, sheets;
    } cases[] = {{"", u"4版", 3, 3}, {"", u"1版", 9, 9}, {"", u"8版", 2, 2}, {"1-3,5-8", u"1版", 9, 7}, {"", u"16版", 1, 1}};
    for (const auto& c : cases) {
        const QString nUp = QString::fromUtf16(c.nUp);
        EXPECT_EQ(PrintWordFile(nine, Queue, QString::fromLatin1(c.ranges), nUp, QStringLiteral("A4")), c.answered)
            << nUp.toStdString() << c.ranges;
        const QStringList kept = received(1);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(pages(kept[0]), QString::number(c.sheets)) << nUp.toStdString() << c.ranges;
        EXPECT_TRUE(test::PdfInfo(kept[0], QStringLiteral("Page size")).contains(u"(A4)"));
    }

    // The row's copies, stored for the printer by the print manager, reach the job.
    ASSERT_TRUE(platform::spooler().SetUserOptions(Queue, {{QStringLiteral("copies"), QStringLiteral("2")}}));
    EXPECT_EQ(PrintWordFile(nine, Queue, QString(), QStringLiteral("4版"), QStringLiteral("A4")), 3);
    const QStringList kept = received(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(pages(kept[0]), QStringLiteral("6"));
}

// The one-call form picks the print by the file's type and gives the job the row's options
// (here three copies on A5); a type that is no office document prints nothing.
TEST_F(OfficePrinting, PrintOfficeFileChoosesByTypeWithTheRowsOptions) {
    const QString two = pathOf(QStringLiteral("two.docx"));
    ASSERT_TRUE(test::WriteDocxWithPages(two, 2));
    const QString pdf = pathOf(QStringLiteral("two.pdf"));
    ASSERT_TRUE(test::WriteTestPdf(pdf, 2));
    const platform::SpoolerOptions row{{QStringLiteral("copies"), QStringLiteral("3")},
                                       {QStringLiteral("media"), QStringLiteral("iso_a5_148x210mm")}};

    CupsTestServer::Shared().Pause(Queue);
    PrintOfficeFile(pdf, Queue, QString(), QString(), QString(), QString(), QStringLiteral("A5"), 1, false, true, row);
    EXPECT_TRUE(platform::spooler().Jobs(Queue).empty());
    CupsTestServer::Shared().Resume(Queue);

    PrintOfficeFile(two, Queue, QStringLiteral("9张讲义"), QStringLiteral("黑白"), QString(), QStringLiteral("1版"),
                    QStringLiteral("A5"), 1, false, true, row);
    const QStringList kept = received(1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(pages(kept[0]), QStringLiteral("6"));
    // A5: 419.5 × 595.3 points.
    const QString size = test::PdfInfo(kept[0], QStringLiteral("Page size"));
    EXPECT_TRUE(size.startsWith(u"419") && size.contains(u"x 595")) << size.toStdString();
}

TEST_F(OfficePrinting, SpreadsheetSheetsPrintOneByOneWithTheirAreas) {
    const QString book = pathOf(QStringLiteral("三表.xlsx"));
    ASSERT_TRUE(test::WriteXlsx(book, {{4, 30, {}}, {2, 30, {}}, {8, 30, QStringLiteral("$A$1:$B$5")}}));
    // Ticked: the third sheet's own print area (one page); unticked: its used range.
    const struct {
        bool usePrintArea;
        int answered;
        QStringList sheets;
    } cases[] = {{true, 4, {u"2"_qs, u"1"_qs, u"1"_qs}}, {false, 7, {u"2"_qs, u"1"_qs, u"4"_qs}}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrintExcelFile(book, Queue, QStringLiteral("A4"), 1, true, c.usePrintArea), c.answered);
        QStringList got;
        for (const QString& kept : received(3))
            got << pages(kept);
        EXPECT_EQ(got, c.sheets) << c.usePrintArea;
    }
}

TEST_F(OfficePrinting, FailuresAnswerZeroAndTheUsersDocumentStaysOpen) {
    const QString junk = pathOf(QStringLiteral("junk.docx"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no document");
    }
    const QString nine = pathOf(QStringLiteral("nine.docx"));
    ASSERT_TRUE(test::WriteDocxWithPages(nine, 9));
    EXPECT_EQ(PrintWordFile(junk, Queue, QString(), QStringLiteral("1版"), QStringLiteral("A4")), 0);
    EXPECT_EQ(PrintWordFile(pathOf(QStringLiteral("missing.docx")), Queue, QString(), QStringLiteral("1版"), QStringLiteral("A4")), 0);
    EXPECT_EQ(PrintExcelFile(junk, Queue, QStringLiteral("A4"), 1, false, true), 0);
    EXPECT_EQ(PrintPowerPointFile(junk, Queue, QStringLiteral("幻灯片"), QStringLiteral("彩色")), 0);
    EXPECT_EQ(PrintWordFile(nine, QStringLiteral("no-such-printer"), QString(), QStringLiteral("1版"), QStringLiteral("A4")), 0);

    EXPECT_FALSE(CheckOfficeFileReady(pathOf(QStringLiteral("missing.docx"))));
    EXPECT_TRUE(CheckOfficeFileReady(nine));
    // A document the user has open is printed from a copy and stays open.
    const office::WordDocumentPtr users = test::TestLibreOffice().AttachWord()->OpenDocument(nine);
    EXPECT_TRUE(CheckOfficeFileReady(nine));
    EXPECT_EQ(PrintWordFile(nine, Queue, QString(), QStringLiteral("1版"), QStringLiteral("A4")), 9);
    EXPECT_EQ(received(1).size(), 1);
    EXPECT_EQ(users->PagesCount(), 9);
    EXPECT_EQ(test::TestLibreOffice().AttachWord()->Documents().size(), 1u);

    // Without an office suite nothing prints.
    auto none = office::SetSuite(std::make_unique<test::AbsentOfficeSuite>());
    EXPECT_EQ(PrintPowerPointFile(nine, Queue, QStringLiteral("幻灯片"), QStringLiteral("彩色")), 0);
    office::SetSuite(std::move(none));
}

#endif

} // namespace
