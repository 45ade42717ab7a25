// The CUPS spooler against a private scheduler with queues of known capabilities.
#include "platform/CupsSpooler.h"
#include "platform/LpOptions.h"
#include "support/CupsTestServer.h"
#include "support/QtPrinters.h"
#include "support/TestPdf.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using platform::spooler;
using platform::SpoolerOptions;
using test::CupsTestServer;

namespace {

// Fixture for the spooler tests against the shared test scheduler: queues are made once per suite,
// each test starts from forgotten user options and a fresh three-page PDF, and each ends by
// cancelling jobs and putting "held" back to resumed and accepting, because the pause and reject
// tests leave it stopped or rejecting otherwise.
class CupsSpoolerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the three queues persist across tests; only "office"
    // passes true as the third argument, and only "office" is expected to be shared in the listing
    // test.
    static void SetUpTestSuite() {
        // Returning quietly here leaves the skip to SetUp, which marks each test skipped instead
        // of failing the suite.
        if (!CupsTestServer::Available())
            return;
        auto& server = CupsTestServer::Shared();
        server.AddQueue(QStringLiteral("office"), test::TestPpd(test::OfficePrinterModel()), true);
        server.AddQueue(QStringLiteral("mono"), test::TestPpd(test::MonoPrinterSpec()));
        server.AddQueue(QStringLiteral("held"), test::TestPpd(test::MonoPrinterSpec()));
    }
    void SetUp() override {
        if (!CupsTestServer::Available())
            GTEST_SKIP() << "cupsd, cups-filters and root are needed";
        // Done before each test so a default or options stored by an earlier test cannot change
        // results; the lpoptions test expects no user default at its start.
        CupsTestServer::Shared().ForgetUserOptions();
        // The file has 3 pages, which is why two copies are later expected to come out as 6 pages.
        ASSERT_TRUE(test::WriteTestPdf(dir.filePath(QStringLiteral("three.pdf")), 3));
    }
    // Cleanup runs only when the server is there, since SetUp skipped otherwise; it undoes the
    // jobs, the pause and the rejection the tests below may leave on "held".
    void TearDown() override {
        if (CupsTestServer::Available()) {
            CupsTestServer::Shared().CancelAllJobs();
            CupsTestServer::Shared().Resume(QStringLiteral("held"));
            CupsTestServer::Shared().Admin(QStringLiteral("cupsaccept"), {QStringLiteral("held")});
        }
    }
    QString pdf() const { return dir.filePath(QStringLiteral("three.pdf")); }
    QTemporaryDir dir;
};

TEST_F(CupsSpoolerTest, ListsQueuesAndReadsTheirAttributes) {
    // Destinations gives queue names only; Printer and Printers give the full attribute records
    // checked below.
    const QStringList names = spooler().Destinations();
    EXPECT_TRUE(names.contains(QStringLiteral("office")));
    EXPECT_TRUE(names.contains(QStringLiteral("mono")));

    const auto office = spooler().Printer(QStringLiteral("office"));
    EXPECT_EQ(office.errorCode, 0);
    EXPECT_EQ(office.state, platform::PrinterIdle);
    EXPECT_TRUE(office.shared);
    EXPECT_FALSE(office.remote);
    EXPECT_TRUE(office.deviceUri.startsWith(u"keep:"));
    EXPECT_EQ(office.makeAndModel, QStringLiteral("Quorvilla Office Printer"));
    EXPECT_FALSE(spooler().Printer(QStringLiteral("mono")).shared);

    // A queue that does not exist still returns a record, marked by a nonzero errorCode and a
    // non-empty errorText rather than by an exception.
    const auto missing = spooler().Printer(QStringLiteral("no-such-queue"));
    EXPECT_NE(missing.errorCode, 0);
    EXPECT_FALSE(missing.errorText.isEmpty());

    const auto all = spooler().Printers();
    // At least 3, not exactly 3, because the scheduler may hold queues besides the suite's own.
    ASSERT_GE(all.size(), 3u);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& p) { return p.name == u"office" && p.shared; }));
}

TEST_F(CupsSpoolerTest, CapabilitiesFollowTheDriver) {
    const auto caps = spooler().Capabilities(QStringLiteral("office"));
    ASSERT_EQ(caps.errorCode, 0);
    // The borderless A4 has the size of A4: the server lists that size once.
    ASSERT_EQ(caps.media.size(), 4u);
    EXPECT_EQ(caps.media[0].name, QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(caps.media[1].name, QStringLiteral("iso_a3_297x420mm"));
    EXPECT_EQ(caps.media[2].name, QStringLiteral("jis_b5_182x257mm"));
    // The fourth medium is matched by its dimensions within a tolerance of 20 rather than by name.
    EXPECT_NEAR(caps.media[3].width, 18500, 20);
    EXPECT_NEAR(caps.media[3].length, 26000, 20);
    EXPECT_EQ(caps.sources, (QStringList{u"top"_qs, u"bottom"_qs, u"manual"_qs, u"envelope"_qs}));
    EXPECT_TRUE(caps.duplex);
    EXPECT_TRUE(caps.color);
    EXPECT_EQ(caps.maxCopies, 999);
    EXPECT_NEAR(caps.customMinWidth, 10000, 5);
    EXPECT_NEAR(caps.customMaxLength, 42000, 5);
    // Defaults are keyed by attribute name, so a missing key reads as an empty string and fails
    // the comparison.
    EXPECT_EQ(caps.defaults.value(QStringLiteral("sides")), QStringLiteral("one-sided"));
    EXPECT_EQ(caps.defaults.value(QStringLiteral("media")), QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(caps.defaults.value(QStringLiteral("printer-resolution")), QStringLiteral("600x600"));

    // The mono spec gives a queue without duplex, colour or selectable sources, and a
    // customMaxWidth of 0 is expected for it.
    const auto mono = spooler().Capabilities(QStringLiteral("mono"));
    EXPECT_FALSE(mono.duplex);
    EXPECT_FALSE(mono.color);
    EXPECT_TRUE(mono.sources.isEmpty());
    EXPECT_EQ(mono.customMaxWidth, 0);

    // A queue that does not exist answers empty lists and its error.
    const auto none = spooler().Capabilities(QStringLiteral("no-such-queue"));
    EXPECT_NE(none.errorCode, 0);
    EXPECT_TRUE(none.media.empty());
}

TEST_F(CupsSpoolerTest, PrintsWithOptionsAndTheQueueGetsThem) {
    // Media A3 and 2 copies are both checked in the output: 3 pages times 2 copies gives 6 pages,
    // and the page size must read A3.
    const int id = spooler().PrintFile(QStringLiteral("office"), pdf(), QStringLiteral("three"),
                                       {{u"media"_qs, u"iso_a3_297x420mm"_qs}, {u"copies"_qs, u"2"_qs}});
    ASSERT_GT(id, 0);
    // Blocks until the queue's output for this job id appears; an empty result means it never
    // arrived.
    const QString out = CupsTestServer::Shared().WaitForOutput(QStringLiteral("office"), id);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(test::PdfInfo(out, QStringLiteral("Pages")), QStringLiteral("6"));
    EXPECT_TRUE(test::PdfInfo(out, QStringLiteral("Page size")).contains(u"(A3)"));

    // A missing file and a missing queue each answer job id 0 instead of a positive id.
    EXPECT_EQ(spooler().PrintFile(QStringLiteral("office"), dir.filePath(QStringLiteral("missing.pdf")), {}, {}), 0);
    EXPECT_EQ(spooler().PrintFile(QStringLiteral("no-such-queue"), pdf(), {}, {}), 0);
}

// A job the server does not take answers 0 with the server's own words: a queue rejecting
// jobs (with the reason its administrator gave), copies it cannot print, a queue that is
// not there. (Copies "2.5" libcups takes as 2: the print manager refuses them itself.) A file that is not there reaches no server: no words.
TEST_F(CupsSpoolerTest, ARefusedJobAnswersTheServersWords) {
    auto& server = CupsTestServer::Shared();
    // The reason given with -r is one of the words the rejecting-queue case expects to find in the
    // refusal text.
    ASSERT_TRUE(server.Admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("closed for test"),
                                                            QStringLiteral("held")}));
    // Each case names a queue, the options sent and the words that must all appear, ignoring case,
    // in the refusal.
    const struct {
        const char* name;
        QString queue;
        SpoolerOptions options;
        QStringList words;
    } cases[] = {
        {"a rejecting queue", u"held"_qs, {}, {u"not accepting"_qs, u"closed for test"_qs}},
        {"copies 0", u"mono"_qs, {{u"copies"_qs, u"0"_qs}}, {u"copies"_qs}},
        {"copies 100000", u"mono"_qs, {{u"copies"_qs, u"100000"_qs}}, {u"copies"_qs}},
        {"no such queue", u"no-such-queue"_qs, {}, {u"does not exist"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to a non-empty value so the check also proves PrintFile overwrites the refusal
        // rather than leaving it alone.
        QString refusal = u"stale"_qs;
        EXPECT_EQ(spooler().PrintFile(c.queue, pdf(), QStringLiteral("refused"), c.options, &refusal), 0);
        for (const QString& word : c.words)
            EXPECT_TRUE(refusal.contains(word, Qt::CaseInsensitive)) << refusal.toStdString();
    }
    // "held" accepts again, so the two checks below see no refusal from the queue itself.
    ASSERT_TRUE(server.Admin(QStringLiteral("cupsaccept"), {QStringLiteral("held")}));
    QString refusal = u"stale"_qs;
    // The missing file is refused with job id 0, and the refusal is cleared to empty, since no
    // server was asked.
    EXPECT_EQ(spooler().PrintFile(u"held"_qs, dir.filePath(QStringLiteral("missing.pdf")), {}, {}, &refusal), 0);
    EXPECT_TRUE(refusal.isEmpty());
    // A job that is taken also leaves the refusal empty.
    EXPECT_GT(spooler().PrintFile(u"held"_qs, pdf(), QStringLiteral("taken"), {}, &refusal), 0);
    EXPECT_TRUE(refusal.isEmpty());
}

TEST_F(CupsSpoolerTest, JobsOfAPausedQueueAndTheirControls) {
    const QString q = QStringLiteral("held");
    // Pausing first keeps the submitted jobs queued, so they can be listed, reordered, held and
    // cancelled below.
    ASSERT_TRUE(spooler().PausePrinter(q));
    EXPECT_EQ(spooler().Printer(q).state, platform::PrinterStopped);

    const int a = spooler().PrintFile(q, pdf(), QStringLiteral("first"), {});
    const int b = spooler().PrintFile(q, pdf(), QStringLiteral("second"), {});
    ASSERT_GT(a, 0);
    // Job ids rise in submission order, so b is greater than a.
    ASSERT_GT(b, a);
    auto jobs = spooler().Jobs(q);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].id, a);
    EXPECT_EQ(jobs[0].name, QStringLiteral("first"));
    EXPECT_EQ(jobs[0].printer, q);
    EXPECT_GT(jobs[0].createdAt, 0);
    EXPECT_EQ(spooler().JobCount(q), 2);

    // A higher priority puts the second job first.
    ASSERT_TRUE(spooler().SetJobPriority(q, b, 60));
    jobs = spooler().Jobs(q);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].id, b);
    EXPECT_EQ(jobs[0].priority, 60);

    // After the priority change, a is the second job, which is why its state is read at index 1.
    ASSERT_TRUE(spooler().HoldJob(q, a));
    jobs = spooler().Jobs(q);
    EXPECT_EQ(jobs[1].state, platform::JobHeld);
    ASSERT_TRUE(spooler().ReleaseJob(q, a));
    EXPECT_EQ(spooler().Jobs(q)[1].state, platform::JobPending);

    ASSERT_TRUE(spooler().CancelJob(q, a));
    EXPECT_EQ(spooler().Jobs(q).size(), 1u);
    // An id the queue does not hold answers false.
    EXPECT_FALSE(spooler().CancelJob(q, 999999));
    // Purging removes the remaining job b, leaving the queue empty.
    ASSERT_TRUE(spooler().PurgeJobs(q));
    EXPECT_TRUE(spooler().Jobs(q).empty());

    ASSERT_TRUE(spooler().ResumePrinter(q));
    // Compared with NE because, once resumed, the queue may be idle or already processing.
    EXPECT_NE(spooler().Printer(q).state, platform::PrinterStopped);
}

// The user default and per-queue options are written to .cups/lpoptions under the test server's
// Home, not to the scheduler.
TEST_F(CupsSpoolerTest, StoredOptionsAndTheDefaultLiveInTheUsersHome) {
    EXPECT_TRUE(spooler().UserDefault().isEmpty());
    ASSERT_TRUE(spooler().SetUserDefault(QStringLiteral("mono")));
    EXPECT_EQ(spooler().UserDefault(), QStringLiteral("mono"));
    ASSERT_TRUE(spooler().SetUserOptions(QStringLiteral("office"), {{u"copies"_qs, u"3"_qs}, {u"media"_qs, u"A4 Plain"_qs}}));
    EXPECT_EQ(spooler().UserOptions(QStringLiteral("office"))->value(QStringLiteral("media")), QStringLiteral("A4 Plain"));

    QFile file(CupsTestServer::Shared().Home() + QStringLiteral("/.cups/lpoptions"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"Default mono"));
    // The space inside "A4 Plain" is written backslash-escaped so the value stays one token.
    EXPECT_TRUE(text.contains(u"Dest office copies=3 media=A4\\ Plain"));
    // The server's default is untouched.
    EXPECT_TRUE(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("HOME=/nonexistent lpstat -d | grep -q mono")}) != 0);

    // An instance of the user's is a destination of its own.
    ASSERT_TRUE(spooler().SetUserOptions(QStringLiteral("office/draft"), {{u"print-quality"_qs, u"3"_qs}}));
    const QStringList names = spooler().Destinations();
    const auto at = names.indexOf(QStringLiteral("office"));
    ASSERT_GE(at, 0);
    // An instance is listed directly after its base queue.
    EXPECT_EQ(names.value(at + 1), QStringLiteral("office/draft"));
}

// OptionText and ParseOptionText must invert each other even with spaces, both quote kinds and a
// backslash; reading a file that does not exist gives an engaged but empty result, and writing
// creates the missing "sub" folder.
TEST(LpOptions, QuotedValuesSurviveTheRoundTrip) {
    const SpoolerOptions options{{u"a"_qs, u"x y"_qs}, {u"b"_qs, u"it's \"q\" \\"_qs}, {u"c"_qs, u"plain"_qs}};
    EXPECT_EQ(platform::ParseOptionText(platform::OptionText(options)), options);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/lpoptions"));
    EXPECT_TRUE(platform::ReadLpOptions(path)->empty());
    // Entries come back in written order with their isDefault flag; "p/i" is an instance name.
    ASSERT_TRUE(platform::WriteLpOptions(path, {{u"p/i"_qs, true, options}, {u"q"_qs, false, {}}}));
    const auto back = platform::ReadLpOptions(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_TRUE((*back)[0].isDefault);
    EXPECT_EQ((*back)[0].name, QStringLiteral("p/i"));
    EXPECT_EQ((*back)[0].options, options);
    EXPECT_EQ((*back)[1].name, QStringLiteral("q"));
}

} // namespace
