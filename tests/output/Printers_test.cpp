// The printer and job classes and the driver-settings writer against a private CUPS
// scheduler: what the server says, and what the user's stored options become.
#include "output/ShellPrinting.h"
#include "output/clsPrinters.h"
#include "platform/Spooler.h"
#include "support/CupsTestServer.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/TestPdf.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using test::CupsTestServer;

namespace {

class PrintersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!CupsTestServer::Available())
            return;
        auto& server = CupsTestServer::Shared();
        server.AddQueue(QStringLiteral("office"), test::TestPpd(test::OfficePrinterModel()), true);
        server.AddQueue(QStringLiteral("mono"), test::TestPpd(test::MonoPrinterSpec()));
        server.AddQueue(QStringLiteral("paused"), test::TestPpd(test::MonoPrinterSpec()));
    }
    void SetUp() override {
        auto scripted = std::make_unique<test::ScriptedUi>();
        scripted->autoOk = true;
        ui = scripted.get();
        previousUi = platform::SetUi(std::move(scripted));
        if (!CupsTestServer::Available())
            GTEST_SKIP() << "cupsd, cups-filters and root are needed";
        CupsTestServer::Shared().ForgetUserOptions();
        CupsTestServer::Shared().Pause(QStringLiteral("paused"));
        ASSERT_TRUE(test::WriteTestPdf(dir.filePath(QStringLiteral("two.pdf")), 2));
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi));
        if (CupsTestServer::Available())
            CupsTestServer::Shared().CancelAllJobs();
    }
    int submit(const QString& queue, const QString& title) {
        return platform::spooler().PrintFile(queue, dir.filePath(QStringLiteral("two.pdf")), title, {});
    }
    QTemporaryDir dir;
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
};

TEST_F(PrintersTest, ListsThePrintersAndTheUsersDefault) {
    clsPrinters printers;
    const QStringList names = printers.AllPrinterNames().split(QString(QChar(0)) + u'\t' + QChar(0));
    EXPECT_TRUE(names.contains(QStringLiteral("office")));
    EXPECT_TRUE(names.contains(QStringLiteral("mono")));
    EXPECT_EQ(printers.Count(), names.size());
    EXPECT_FALSE(printers.PrintersCollectionBad());
    EXPECT_EQ(printers.Item(QString()), nullptr);
    EXPECT_THROW(printers.Item(QStringLiteral("no-such-printer")), std::out_of_range);
    EXPECT_EQ(printers.DefaultPrinter(), QString());

    // IsDefault compares without case; setting it writes the user's default only.
    auto mono = printers.Item(QStringLiteral("mono"));
    mono->SetIsDefault(true);
    EXPECT_TRUE(mono->IsDefault());
    EXPECT_EQ(platform::spooler().UserDefault(), QStringLiteral("mono"));
    printers.Refresh();
    EXPECT_EQ(printers.DefaultPrinter(), QStringLiteral("mono"));
    platform::spooler().SetUserDefault(QStringLiteral("MONO"));
    printers.Refresh();
    EXPECT_TRUE(printers.Item(QStringLiteral("mono"))->IsDefault());

    // With no printer reporting itself the default, the last one stays.
    CupsTestServer::Shared().ForgetUserOptions();
    printers.Refresh();
    EXPECT_EQ(printers.DefaultPrinter(), QStringLiteral("mono"));
}

TEST_F(PrintersTest, APrinterCarriesItsFieldsAndCapabilities) {
    clsPrinters printers;
    const auto office = printers.Item(QStringLiteral("office"));
    EXPECT_EQ(office->PrinterName(), QStringLiteral("office"));
    EXPECT_EQ(office->DisplayName(), QStringLiteral("office"));
    EXPECT_EQ(office->DriverName(), QStringLiteral("Quorvilla Office Printer"));
    EXPECT_TRUE(office->IsShared());
    EXPECT_TRUE(office->IsLocal());
    EXPECT_FALSE(office->IsNetwork());
    EXPECT_FALSE(office->IsToFile());
    EXPECT_EQ(office->GetPrinterError(), 0);
    EXPECT_EQ(office->StatusText(), QStringLiteral("准备Ready"));

    const QChar nul(0);
    EXPECT_EQ(office->PrinterPaperNames(), QStringList({u"A4"_qs, u"A3"_qs, u"B5"_qs, u"正度16开"_qs}).join(nul));
    EXPECT_EQ(office->PrinterPaperSizes(),
              QStringList({u"2100-2970"_qs, u"2970-4200"_qs, u"1820-2570"_qs, u"1850-2600"_qs}).join(nul));
    EXPECT_EQ(office->AllBinCode(), QStringList({u"上纸盒"_qs, u"下纸盒"_qs, u"手送"_qs, u"信封进纸器"_qs}).join(nul));
    EXPECT_TRUE(office->IsDuplexAvilable());
    EXPECT_TRUE(office->IsColorPrinter());
    EXPECT_EQ(office->MaxCopys(), 999);
    EXPECT_EQ(office->MinWidth(), QStringLiteral("1000"));
    EXPECT_EQ(office->MaxHeight(), QStringLiteral("4200"));

    const clsDevMode& dm = office->DevMode();
    EXPECT_EQ(dm.DeviceName(), QStringLiteral("office"));
    EXPECT_EQ(dm.Copies(), 1);
    EXPECT_EQ(dm.Color(), 2);
    EXPECT_EQ(dm.Duplex(), 1);
    EXPECT_EQ(dm.Orientation(), 1);
    EXPECT_EQ(dm.PaperSize(), 9);
    EXPECT_EQ(dm.PaperWidth(), 2100);
    EXPECT_EQ(dm.PaperLength(), 2970);
    EXPECT_EQ(dm.DefaultSource(), 1);
    EXPECT_EQ(dm.PrintQuality(), 600);

    const auto mono = printers.Item(QStringLiteral("mono"));
    EXPECT_FALSE(mono->IsDuplexAvilable());
    EXPECT_FALSE(mono->IsColorPrinter());
    EXPECT_EQ(mono->AllBinCode(), QString());
    EXPECT_EQ(mono->MaxWidth(), QStringLiteral("2100"));
    EXPECT_EQ(mono->MinHeight(), QStringLiteral("2100"));
    EXPECT_EQ(mono->DevMode().Color(), 1);

    // A printer that is gone: empty fields and lists, the server's text as status.
    clsPrinterInfo gone;
    gone.SetDeviceName(QStringLiteral("no-such-printer"));
    EXPECT_NE(gone.GetPrinterError(), 0);
    EXPECT_EQ(gone.PrinterPaperNames(), QString());
    EXPECT_FALSE(gone.StatusText().isEmpty());
    EXPECT_NE(gone.StatusText(), QStringLiteral("准备Ready"));
}

TEST_F(PrintersTest, JobsOfAPausedPrinter) {
    const QString q = QStringLiteral("paused");
    const int a = submit(q, QStringLiteral("first"));
    const int b = submit(q, QStringLiteral("second"));
    const int c = submit(q, QStringLiteral("third"));
    ASSERT_GT(a, 0);
    clsPrinters printers;
    auto printer = printers.Item(q);
    EXPECT_TRUE(printer->IsPaused());
    EXPECT_EQ(printer->StatusText(), QStringLiteral("暂停Paused"));
    clsPrinterJobs& jobs = printer->Jobs();
    const QChar nul(0);
    EXPECT_EQ(jobs.AllJobID(), nul + QString::number(a) + nul + QString::number(b) + nul + QString::number(c) + nul);
    ASSERT_EQ(jobs.Count(), 3);
    const auto first = jobs.Item(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Document(), QStringLiteral("first"));
    EXPECT_EQ(first->MachineName(), QStringLiteral("\\\\") + GetLocalComputerName());
    EXPECT_EQ(first->Position(), 1);
    EXPECT_EQ(first->Submitted().timeSpec(), Qt::LocalTime);
    EXPECT_LE(std::abs(first->Submitted().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(jobs.Item(999999), nullptr);

    // The maxima survive a refresh that still sees the job.
    first->SetTotalPagesMax(7);
    first->SetSizeMax(1 << 20);
    jobs.Refresh();
    EXPECT_EQ(jobs.Item(a)->TotalPagesMax(), 7);
    EXPECT_EQ(jobs.Item(a)->SizeMax(), 1 << 20);

    // Moves change the order on the server.
    ASSERT_TRUE(jobs.PositionMoveUp(c));
    jobs.Refresh();
    EXPECT_EQ(jobs.AllJobID(), nul + QString::number(a) + nul + QString::number(c) + nul + QString::number(b) + nul);
    ASSERT_TRUE(jobs.PositionMoveDown(a));
    jobs.Refresh();
    EXPECT_EQ(jobs.AllJobID(), nul + QString::number(c) + nul + QString::number(a) + nul + QString::number(b) + nul);
    EXPECT_FALSE(jobs.PositionMoveUp(c));
    EXPECT_FALSE(jobs.PositionMoveDown(b));

    // Pause, resume and cancel.
    ASSERT_TRUE(jobs.ControlPause(b));
    EXPECT_TRUE(jobs.Item(b)->IsPaused());
    EXPECT_EQ(jobs.Item(b)->StatusText(), QStringLiteral("暂停Paused"));
    ASSERT_TRUE(jobs.ControlResume(b));
    EXPECT_FALSE(jobs.Item(b)->IsPaused());
    ASSERT_TRUE(jobs.ControlCancel(a));
    EXPECT_EQ(jobs.Item(a), nullptr);
    EXPECT_EQ(jobs.Count(), 2);
    EXPECT_FALSE(jobs.ControlCancel(999999));

    // The printer's own controls.
    ASSERT_TRUE(printer->ControlPurge());
    EXPECT_EQ(printer->Jobs().AllJobID(), QString(nul));
    EXPECT_EQ(printer->Jobs().Count(), 0);
    ASSERT_TRUE(printer->ControlResume());
    EXPECT_FALSE(printer->IsPaused());
    ASSERT_TRUE(printer->ControlPause());
    EXPECT_TRUE(printer->IsPaused());
}

// Writes settings over stored options and reads them back through the DEVMODE view.
struct WriteCase {
    const char* name;
    platform::SpoolerOptions stored;
    QString duplex, orientation, color;
    int copies;
    QString source, paper;
    double width, height;
    bool result;
    platform::SpoolerOptions after; // the stored options afterwards
};

TEST_F(PrintersTest, SetAllPropertiesWritesOnlyWhatChanges) {
    const WriteCase cases[] = {
        {"five copies over one", {}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 5, u"上纸盒"_qs, u"A4"_qs, 0, 0, true,
         {{u"copies"_qs, u"5"_qs}}},
        {"custom size over that size", {{u"media"_qs, u"custom_100x150mm_100x150mm"_qs}}, u"单面"_qs, u"纵向"_qs,
         u"彩色"_qs, 1, u"上纸盒"_qs, u"自定义"_qs, 100, 150, true, {{u"media"_qs, u"custom_100x150mm_100x150mm"_qs}}},
        {"custom size new", {}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 1, u"上纸盒"_qs, u"自定义"_qs, 120, 180, true,
         {{u"media"_qs, u"custom_120x180mm_120x180mm"_qs}}},
        {"#8 is A3", {}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 1, u"上纸盒"_qs, u"#8"_qs, 0, 0, true,
         {{u"media"_qs, u"iso_a3_297x420mm"_qs}}},
        {"#9 over A4 writes nothing", {}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 1, u"上纸盒"_qs, u"#9"_qs, 0, 0, true, {}},
        {"bin 258 and black", {}, u"双面_左右翻"_qs, u"横向"_qs, u"黑白"_qs, 1, u"自加纸盒258"_qs, u"A4"_qs, 0, 0, true,
         {{u"media-source"_qs, u"tray-2"_qs},
          {u"sides"_qs, u"two-sided-short-edge"_qs},
          {u"orientation-requested"_qs, u"4"_qs},
          {u"print-color-mode"_qs, u"monochrome"_qs}}},
        {"empty bin fails silently", {{u"copies"_qs, u"2"_qs}}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 5, QString(),
         u"A4"_qs, 0, 0, false, {{u"copies"_qs, u"2"_qs}}},
        {"unknown paper fails silently", {}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 1, u"上纸盒"_qs, u"Letter"_qs, 0, 0,
         false, {}},
        {"no duplex word removes sides", {{u"sides"_qs, u"two-sided-long-edge"_qs}}, QString(), u"纵向"_qs, u"彩色"_qs,
         1, u"上纸盒"_qs, u"A4"_qs, 0, 0, true, {}},
        {"a custom size keeps its fraction", {}, u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 1, u"上纸盒"_qs, u"自定义"_qs, 100.5,
         150, true, {{u"media"_qs, u"custom_100.5x150mm_100.5x150mm"_qs}}},
        {"that size again writes nothing", {{u"media"_qs, u"custom_100.5x150mm_100.5x150mm"_qs}}, u"单面"_qs, u"纵向"_qs,
         u"彩色"_qs, 1, u"上纸盒"_qs, u"自定义"_qs, 100.5, 150, true, {{u"media"_qs, u"custom_100.5x150mm_100.5x150mm"_qs}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::spooler().SetUserOptions(QStringLiteral("office"), c.stored));
        clsPrinterInfo office;
        office.SetDeviceName(QStringLiteral("office"));
        EXPECT_EQ(office.SetAllProperties(c.duplex, c.orientation, c.color, c.copies, c.source, c.paper, c.width,
                                          c.height),
                  c.result);
        EXPECT_EQ(platform::spooler().UserOptions(QStringLiteral("office")).value(), c.after);
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    }

    // Read back through the view.
    clsPrinterInfo office;
    office.SetDeviceName(QStringLiteral("office"));
    ASSERT_TRUE(office.SetAllProperties(u"双面_上下翻"_qs, u"横向"_qs, u"黑白"_qs, 3, u"下纸盒"_qs, u"自定义"_qs, 100, 150));
    const clsDevMode& dm = office.DevMode();
    EXPECT_EQ(dm.Duplex(), 2);
    EXPECT_EQ(dm.Orientation(), 2);
    EXPECT_EQ(dm.Color(), 1);
    EXPECT_EQ(dm.Copies(), 3);
    EXPECT_EQ(dm.DefaultSource(), 2);
    EXPECT_EQ(dm.PaperSize(), 256);
    EXPECT_EQ(dm.PaperWidth(), 1000);
    EXPECT_EQ(dm.PaperLength(), 1500);

    // The server's defaults did not move.
    EXPECT_EQ(platform::spooler().Capabilities(QStringLiteral("office")).defaults.value(QStringLiteral("copies")),
              QStringLiteral("1"));
}

// A refused setting is named in the writer's message, and nothing is written: no copies
// below 1 (the queue would refuse every job afterwards), no size of 0, no bin the
// printer cannot name.
TEST_F(PrintersTest, SetAllPropertiesNamesWhatItRefuses) {
    const platform::SpoolerOptions stored{{u"copies"_qs, u"2"_qs}};
    const struct {
        const char* name;
        int copies;
        QString source, paper;
        double width, height;
        QString message;
    } cases[] = {
        {"copies 0", 0, u"上纸盒"_qs, u"A4"_qs, 0, 0, u"Unable to set copies setting to this printer."_qs},
        {"copies below 0", -2, u"上纸盒"_qs, u"A4"_qs, 0, 0, u"Unable to set copies setting to this printer."_qs},
        {"a custom size of 0", 2, u"上纸盒"_qs, u"自定义"_qs, 0, 150, u"Unable to set paper size setting to this printer."_qs},
        {"a bin no printer names", 2, u"自加纸盒5000"_qs, u"A4"_qs, 0, 0,
         u"Unable to set paper source setting to this printer."_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui->calls.clear();
        ASSERT_TRUE(platform::spooler().SetUserOptions(QStringLiteral("office"), stored));
        clsPrinterInfo office;
        office.SetDeviceName(QStringLiteral("office"));
        EXPECT_FALSE(office.SetAllProperties(u"单面"_qs, u"纵向"_qs, u"彩色"_qs, c.copies, c.source, c.paper, c.width,
                                             c.height));
        EXPECT_EQ(ui->messages(), QStringList{c.message});
        EXPECT_EQ(platform::spooler().UserOptions(QStringLiteral("office")).value(), stored);
    }

    // A printer without bins takes an empty bin as no change.
    ui->calls.clear();
    clsPrinterInfo mono;
    mono.SetDeviceName(QStringLiteral("mono"));
    EXPECT_TRUE(mono.SetAllProperties(u"单面"_qs, u"纵向"_qs, u"黑白"_qs, 4, QString(), u"A4"_qs, 0, 0));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    const auto written = platform::spooler().UserOptions(QStringLiteral("mono")).value();
    EXPECT_EQ(written.value(u"copies"_qs), u"4"_qs);
    EXPECT_FALSE(written.contains(u"media-source"_qs));
}

TEST_F(PrintersTest, SetAllPropertiesOnAPrinterThatIsNotThere) {
    clsPrinterInfo gone;
    gone.SetDeviceName(QStringLiteral("no-such-printer"));
    EXPECT_FALSE(gone.SetAllProperties(u"单面"_qs, u"纵向"_qs, u"彩色"_qs, 1, u"上纸盒"_qs, u"A4"_qs, 0, 0));
    EXPECT_EQ(ui->messages(),
              QStringList{QStringLiteral("Cannot open the printer specified (make sure the printer name is correct).")});
}

TEST_F(PrintersTest, ShellPrintFileSubmitsToTheUsersDefault) {
    platform::spooler().SetUserDefault(QStringLiteral("paused"));
    const QString caj = dir.filePath(QStringLiteral("a.caj"));
    QFile::copy(dir.filePath(QStringLiteral("two.pdf")), caj);
    EXPECT_EQ(ShellPrintFile(caj, 6), 0);
    const qint64 job = ShellPrintFile(dir.filePath(QStringLiteral("two.pdf")), 6);
    ASSERT_GT(job, 0);
    clsPrinterInfo paused;
    paused.SetDeviceName(QStringLiteral("paused"));
    EXPECT_TRUE(paused.Jobs().Item(int(job)));
    EXPECT_EQ(paused.Jobs().Item(int(job))->Document(), QStringLiteral("two.pdf"));
}

TEST_F(PrintersTest, SetSinglePropertyWritesOneField) {
    clsPrinterInfo office;
    office.SetDeviceName(QStringLiteral("office"));
    EXPECT_TRUE(office.SetSingleProperty(1, 2));
    EXPECT_EQ(office.DevMode().Orientation(), 2);
    EXPECT_TRUE(office.SetSingleProperty(4096, 3));
    EXPECT_EQ(office.DevMode().Duplex(), 3);
    EXPECT_TRUE(office.SetSingleProperty(2, 8));
    EXPECT_EQ(office.DevMode().PaperSize(), 8);
    EXPECT_TRUE(office.SetSingleProperty(99, 1));
}

} // namespace
