// Offices the program starts for jobs of its own, on a desktop (Xvfb). With no office
// running, the print manager prints an Office row the way the program does it, through the
// program's own way to the office (nothing installed by the test; the office gets the
// user's profile in a home of the test's own): an office starts, the job reaches the
// printer, and no window of that office, no start centre, is left on the user's screen.
#include "OfficeOnDesktop.h"
#include "XDisplay.h"

#include "app/ProgramParts.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "output/PrintManagement.h"
#include "platform/Spooler.h"
#include "support/CupsTestServer.h"
#include "support/ScriptedUi.h"
#include "support/TestZip.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using test::CupsTestServer;

namespace {

const QString kQueue = QStringLiteral("office_jobs");

class OfficeForJobs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (CupsTestServer::Available())
            CupsTestServer::Shared().AddQueue(kQueue, test::TestPpd(test::MonoPrinterSpec()));
    }
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
        ASSERT_TRUE(x.ok());
        if (!CupsTestServer::Available())
            GTEST_SKIP() << "cupsd, cups-filters and root are needed";
        ASSERT_TRUE(folder.isValid());
        auto scripted = std::make_unique<test::ScriptedUi>();
        scripted->autoOk = true;
        ui = scripted.get();
        previousUi = platform::SetUi(std::move(scripted));
        static const bool registered = (RegisterProgramParts(), true);
        (void)registered;
        previousSuite = office::SetSuite(nullptr);
        ASSERT_EQ(users.Prepare().toStdString(), "");
        // The pipe the program's office listens on for this home's user: never the one of a
        // program the user runs on this desktop.
        pipe = office::UsersOfficePipe();
        ASSERT_TRUE(e2e::OfficesOnPipe(pipe).isEmpty()) << "an office listens on this home's pipe already";
        // The job waits in the stopped queue, where the server shows it.
        CupsTestServer::Shared().Pause(kQueue);
    }
    void TearDown() override {
        UnloadForm(QString::fromUtf16(PrintManagement::FormName));
        // The program lets go of the office before it ends; the office stays, as the user's.
        office::SetSuite(std::move(previousSuite));
        e2e::EndOfficesOnPipe(pipe);
        if (CupsTestServer::Available()) {
            CupsTestServer::Shared().CancelAllJobs();
            CupsTestServer::Shared().Resume(kQueue);
        }
        if (previousUi)
            platform::SetUi(std::move(previousUi));
    }

    e2e::XDisplay x;
    QTemporaryDir folder;
    e2e::UsersOffice users{folder.path()};
    QString pipe;
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
    std::unique_ptr<office::OfficeSuite> previousSuite;
};

// Each road to the office a row takes with the print manager's own settings: a Word row
// through the spooler's conversion, an Excel and a PowerPoint row with their own options
// (ticked when the window opens). Each starts its own office.
TEST_F(OfficeForJobs, AnOfficeRowPrintedWithNoOfficeRunningLeavesNoOfficeWindow) {
    const QString docx = folder.filePath(QStringLiteral("words.docx"));
    const QString xlsx = folder.filePath(QStringLiteral("sheet.xlsx"));
    const QString pptx = folder.filePath(QStringLiteral("slides.pptx"));
    ASSERT_TRUE(test::WriteDocxWithPages(docx, 2));
    ASSERT_TRUE(test::WriteXlsx(xlsx, {test::XlsxSheet{2, 3, QString()}}));
    // An OpenDocument presentation under a PowerPoint name: the office reads it by its content.
    ASSERT_TRUE(test::WriteOdpWithSlides(pptx, 3));

    for (const QString& file : {docx, xlsx, pptx}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(e2e::OfficeWindows(x, 0).isEmpty()) << "an office is on the screen already";
        const size_t jobsBefore = platform::spooler().Jobs(kQueue).size();

        auto* w = qobject_cast<PrintManagement*>(OpenForm(QString::fromUtf16(PrintManagement::FormName)));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Loaded());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Dropped on the printer's row, the file takes its settings.
        w->GridPrinter_FilesDropped({file}, 1);
        ASSERT_EQ(w->GridFile->CellText(1, PrintManagement::ColPrinter), kQueue);
        QTest::mouseClick(w->CommandPrint, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Running(); }, 180000)) << "the run did not end";
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
        EXPECT_EQ(platform::spooler().Jobs(kQueue).size(), jobsBefore + 1) << "the printer got no job";
        EXPECT_FALSE(e2e::OfficesOnPipe(pipe).isEmpty()) << "the print started no office";

        // A start centre comes up while the office starts and stays: any window would be
        // there by now, and is given a few seconds more.
        const QStringList shown = e2e::OfficeWindows(x, 3000);
        e2e::SaveShot(x, QStringLiteral("office-for-job-") + QFileInfo(file).suffix());
        EXPECT_TRUE(shown.isEmpty()) << "left on the screen: " << shown.join(" | ").toStdString();

        UnloadForm(QString::fromUtf16(PrintManagement::FormName));
        office::SetSuite(nullptr);
        e2e::EndOfficesOnPipe(pipe);
        ui->calls.clear();
    }
}

} // namespace
