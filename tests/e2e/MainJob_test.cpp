// The ways the variable-data window reaches the workbook, in the program's own process on a
// desktop (Xvfb). A user's LibreOffice with its windows, started on a private profile and
// listening the way the program attaches to it, has a workbook of five records open: the
// window, opened through the program's registry as its icon opens it, links the workbook
// through "关联Excel数据" (the data-source window lists it) and "批量" lays out five copies
// of a template on a saved document, each with its record's text. With no office running,
// or only one a job of the program started (which shows no window), "刷新" gives the user
// the office's start centre to open the workbook in. The main job in a new user's order
// (the start-up sample never saved, the template made with the window's 元素 ＋, the office
// started by the program), by real input on the program's binary, is MainJobByHand_test.
#include "OfficeOnDesktop.h"
#include "XDisplay.h"
#include "../vardata/TemplateFixture.h"

#include "app/ProgramParts.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "output/OfficeToPdf.h"
#include "support/TestZip.h"
#include "tables/XlsxWriter.h"
#include "vardata/EasyCopy.h"
#include "vardata/ExcelConfig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

const QStringList kRecords{"张三", "李四", "王五", "赵六", "钱七"};

// Acts in the modal window of type T once it is shown (the batch waits in its exec).
template <class T>
void whenModal(std::function<void(T&)> act, bool& done) {
    auto* timer = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(60000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, deadline, &done] {
        auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!window && !deadline->hasExpired())
            return;
        timer->deleteLater();
        if (!window)
            return;
        act(*window);
        done = true;
    });
    timer->start(100);
}

class MainJob : public TemplateFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
        TemplateFixture::SetUp();
        static const bool registered = (RegisterProgramParts(), true);
        (void)registered;
        modl.reset();
        OpenFormList.clear();
        ASSERT_TRUE(officeDir.isValid());
        workbook = officeDir.filePath(QStringLiteral("records.xlsx"));
        qv::XlsxSheet sheet;
        sheet.Rows = int(kRecords.size());
        sheet.Columns = 1;
        for (int r = 0; r < kRecords.size(); ++r)
            sheet.Texts.insert({r + 1, 1}, kRecords[r]);
        ASSERT_TRUE(WriteXlsxWorkbook(workbook, sheet));
    }
    void TearDown() override {
        UnloadForm(QStringLiteral("EasyCopy"));
        // The program lets go of the office before it ends.
        office::SetSuite(nullptr);
        office.stop();
        OpenFormList.clear();
        TemplateFixture::TearDown();
    }

    // The program's way to the office on `pipe` (starting `soffice` when nothing listens),
    // and the variable-data window open on a saved document with one text, "Label",
    // taken as the template.
    void openWindowOnLabel(const QString& soffice, vardata::EasyCopy*& w) {
        office::LibreOfficeOptions options;
        options.pipeName = pipe;
        options.sofficePath = soffice;
        office::SetSuite(std::make_unique<office::LibreOfficeSuite>(options));
        w = qobject_cast<vardata::EasyCopy*>(OpenForm(QStringLiteral("EasyCopy")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const draw::Shape label = text(QStringLiteral("Label"), QStringLiteral("XXX"), 0, 0);
        saveDoc();
        select({label});
        w->LoadFromSelection->trigger();
    }

    // The office with its windows and the workbook open, listening on `pipe`.
    void startOffice() {
        const QString launcher = e2e::OfficeProgram(QStringLiteral("soffice"));
        const QString program = e2e::OfficeProgram(QStringLiteral("soffice.bin"));
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "LibreOffice is missing (dev.sh installs it)";
        const QString profile = QUrl::fromLocalFile(officeDir.filePath(QStringLiteral("profile"))).toString();
        // A new profile is set up by a first run, which ends by itself (the office restarts
        // once on a new profile).
        {
            e2e::OwnOffice first;
            ASSERT_TRUE(first.start(launcher, {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init"),
                                               QStringLiteral("-env:UserInstallation=") + profile}));
            ASSERT_TRUE(first.finished(180000)) << "the office did not set up its profile";
        }
        ASSERT_EQ(e2e::NoTipOfTheDay(officeDir.filePath(QStringLiteral("profile"))).toStdString(), "");
        ASSERT_TRUE(office.start(program, {QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe),
                                           QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                           QStringLiteral("-env:UserInstallation=") + profile, workbook}));
        ASSERT_NE(x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 120000), 0u)
            << "the workbook's window did not appear: " << x.stackingNames().join(" | ").toStdString();
    }

    // 关联Excel数据 with no workbook open in the office: 刷新 lists nothing and the office
    // shows a window (its start centre), where the user opens the workbook; 刷新 again
    // lists it and it is linked.
    void linkThroughTheStartCentre(vardata::EasyCopy& w) {
        QStringList firstListed, shown, listed;
        bool linked = false;
        e2e::OwnOffice opener;
        whenModal<vardata::ExcelConfig>(
            [&](vardata::ExcelConfig& source) {
                QTest::mouseClick(source.CommandRefreshExcel, Qt::LeftButton);
                for (int i = 0; i < source.ExcelFileList->count(); ++i)
                    firstListed << source.ExcelFileList->item(i)->text();
                shown = e2e::OfficeWindows(x, 60000);
                e2e::SaveShot(x, QStringLiteral("mainjob-office-started"));
                if (shown.isEmpty()) {
                    QTest::mouseClick(source.CommandOK, Qt::LeftButton);
                    return;
                }
                // The user opens the workbook in that office (a file manager runs its launcher
                // with the file, which hands it to the running office), then presses 刷新 again.
                opener.start(e2e::OfficeProgram(QStringLiteral("soffice")), {workbook});
                x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 120000);
                QTest::mouseClick(source.CommandRefreshExcel, Qt::LeftButton);
                for (int i = 0; i < source.ExcelFileList->count(); ++i)
                    listed << source.ExcelFileList->item(i)->text();
                const QList<QListWidgetItem*> found =
                    source.ExcelFileList->findItems(QStringLiteral("records.xlsx"), Qt::MatchExactly);
                if (!found.isEmpty()) {
                    QWidget* rows = source.ExcelFileList->viewport();
                    QTest::mouseClick(rows, Qt::LeftButton, {}, source.ExcelFileList->visualItemRect(found[0]).center());
                    source.ExcelSheetlist->setCurrentIndex(0);
                }
                QTest::mouseClick(source.CommandOK, Qt::LeftButton);
            },
            linked);
        w.CommandLoadExcelData->trigger();
        ASSERT_TRUE(linked) << "the data-source window did not open";
        EXPECT_TRUE(firstListed.isEmpty()) << firstListed.join(" | ").toStdString();
        ASSERT_FALSE(shown.isEmpty()) << "after 刷新 the office shows no window; on the screen: "
                                      << x.stackingNames().join(" | ").toStdString()
                                      << "; told: " << ui->messages().join(" | ").toStdString();
        EXPECT_EQ(listed, QStringList{QStringLiteral("records.xlsx")})
            << "told: " << ui->messages().join(" | ").toStdString();
        EXPECT_TRUE(w.EasyCopySequence->isEnabled()) << "the batch stays disabled after linking";
    }

    QString labelOf(int copy) const {
        const draw::Shape g =
            doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_%1").arg(copy), 0, 0, true);
        return g.IsNull() ? QStringLiteral("<none>") : g.Shapes().FindShape(QStringLiteral("Label")).Text().Story().Text();
    }

    e2e::XDisplay x;
    QTemporaryDir officeDir;
    QString workbook;
    const QString pipe = QStringLiteral("qv_e2e_office_%1").arg(QCoreApplication::applicationPid());
    e2e::OwnOffice office;
};

TEST_F(MainJob, AWorkbookOpenInTheOfficeIsLinkedAndTheBatchMakesOneCopyPerRecord) {
    ASSERT_TRUE(x.ok());
    ASSERT_NO_FATAL_FAILURE(startOffice());
    // The program attaches as it does to the user's office; it never starts one here.
    vardata::EasyCopy* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWindowOnLabel(QStringLiteral("/nonexistent/soffice"), w));
    w->Modl->SetActionRows({{QStringLiteral("Label"), QStringLiteral("可变文本,XXX,A | 0,0,0")}});
    doc.Save();

    QStringList listed;
    bool linked = false;
    whenModal<vardata::ExcelConfig>(
        [&](vardata::ExcelConfig& source) {
            QTest::mouseClick(source.CommandRefreshExcel, Qt::LeftButton);
            for (int i = 0; i < source.ExcelFileList->count(); ++i)
                listed << source.ExcelFileList->item(i)->text();
            const QList<QListWidgetItem*> found = source.ExcelFileList->findItems(QStringLiteral("records.xlsx"),
                                                                                  Qt::MatchExactly);
            if (!found.isEmpty()) {
                QWidget* rows = source.ExcelFileList->viewport();
                QTest::mouseClick(rows, Qt::LeftButton, {}, source.ExcelFileList->visualItemRect(found[0]).center());
                source.ExcelSheetlist->setCurrentIndex(0);
            }
            QTest::qWait(300);
            e2e::SaveShot(x, QStringLiteral("mainjob-data-source"));
            QTest::mouseClick(source.CommandOK, Qt::LeftButton);
        },
        linked);
    w->CommandLoadExcelData->trigger();
    ASSERT_TRUE(linked) << "the data-source window did not open";
    EXPECT_TRUE(listed.contains(QStringLiteral("records.xlsx")))
        << "listed: " << listed.join(" | ").toStdString() << "; told: " << ui->messages().join(" | ").toStdString();
    ASSERT_TRUE(w->EasyCopySequence->isEnabled()) << "the batch stays disabled after linking";

    w->HNums->setText(QStringLiteral("5"));
    w->EasyCopySequence->trigger();
    QStringList labels;
    for (int copy = 1; copy <= 5; ++copy)
        labels << labelOf(copy);
    EXPECT_EQ(labels, kRecords);
    EXPECT_EQ(labelOf(6), QStringLiteral("<none>"));
    EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("可变数据排版结束！")}));
    QTest::qWait(300);
    e2e::SaveShot(x, QStringLiteral("mainjob-after-batch"));
}

TEST_F(MainJob, WithNoOfficeRunningRefreshStartsOneTheUserSeesAndOpensTheWorkbookIn) {
    ASSERT_TRUE(x.ok());
    e2e::UsersOffice users(officeDir.path());
    ASSERT_EQ(users.Prepare().toStdString(), "");
    ASSERT_TRUE(e2e::OfficeWindows(x, 0).isEmpty()) << "an office is on the screen already";
    // The program's own way to the office (the user's profile, with windows), on a pipe of
    // the test's own that nothing listens on.
    vardata::EasyCopy* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWindowOnLabel(users.Launcher(), w));

    ASSERT_NO_FATAL_FAILURE(linkThroughTheStartCentre(*w));
    office::SetSuite(nullptr);
}

// An office a job of the program started shows no window, so the user could open no
// workbook in it: 刷新 brings up its start centre.
TEST_F(MainJob, AfterAJobsOfficeRefreshShowsItsStartCentreForTheWorkbook) {
    ASSERT_TRUE(x.ok());
    e2e::UsersOffice users(officeDir.path());
    ASSERT_EQ(users.Prepare().toStdString(), "");
    ASSERT_TRUE(e2e::OfficeWindows(x, 0).isEmpty()) << "an office is on the screen already";
    vardata::EasyCopy* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWindowOnLabel(users.Launcher(), w));

    // A document made into PDF, as the spooler's way prints an Office file.
    const QString docx = officeDir.filePath(QStringLiteral("letter.docx"));
    ASSERT_TRUE(test::WriteDocxWithPages(docx, 1));
    ASSERT_TRUE(OfficeFileToPdf(docx, officeDir.filePath(QStringLiteral("letter.pdf"))));
    ASSERT_EQ(users.Started(), 1) << "the job started no office";
    const QStringList shown = e2e::OfficeWindows(x, 3000);
    ASSERT_TRUE(shown.isEmpty()) << "the job's office left on the screen: " << shown.join(" | ").toStdString();

    ASSERT_NO_FATAL_FAILURE(linkThroughTheStartCentre(*w));
    EXPECT_EQ(users.Started(), 1) << "a second office was started";
}

} // namespace
