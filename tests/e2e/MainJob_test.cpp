// The main job as a new user does it on a desktop (Xvfb): LibreOffice with its windows,
// started on a private profile and listening the way the program attaches to it, has a
// workbook of five records open; the variable-data window, opened through the program's
// registry as its icon opens it, links the workbook through "关联Excel数据" (the
// data-source window lists it) and "批量" lays out five copies of the template, each
// with its record's text.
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
#include "tables/XlsxWriter.h"
#include "vardata/EasyCopy.h"
#include "vardata/ExcelConfig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {

const QStringList kRecords{"张三", "李四", "王五", "赵六", "钱七"};

// LibreOffice's own program beside the soffice on PATH (the launcher would fork it away
// from us).
QString officeProgram(const QString& name) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    return QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir().filePath(name);
}

// An office of the test's own, in a process group of its own that dies with the test
// process; the destructor ends the whole group, so no office outlives a failed test.
class OwnOffice {
public:
    ~OwnOffice() { stop(); }

    bool start(const QString& program, const QStringList& args) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gen"));
        m_process.setProcessEnvironment(env);
        m_process.start(program, args);
        return m_process.waitForStarted(20000);
    }
    bool finished(int ms) { return m_process.waitForFinished(ms); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(5000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(5000);
        }
        // Whatever the office started in its group goes too.
        ::kill(-group, SIGKILL);
    }

private:
    QProcess m_process;
};

// A user who has used LibreOffice but does not run it now: a home of the test's own, where
// the office's profile is set up without its first greeting. The program starts the office
// detached, for the user to keep; its launcher here notes the process, so that the test
// ends the office with the test.
class UsersOffice {
public:
    explicit UsersOffice(const QString& folder) : m_folder(folder) {}
    ~UsersOffice() {
        QFile pids(m_folder + QStringLiteral("/office.pid"));
        if (pids.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : pids.readAll().split('\n')) {
                const pid_t pid = pid_t(line.trimmed().toInt());
                if (pid <= 0)
                    continue;
                // The office runs in a session of its own: end its whole group.
                const pid_t group = ::getpgid(pid);
                const pid_t target = group > 0 && group != ::getpgrp() ? -group : pid;
                ::kill(target, SIGTERM);
                for (int i = 0; i < 50 && ::kill(pid, 0) == 0; ++i)
                    QThread::msleep(100);
                ::kill(target, SIGKILL);
            }
        }
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            it.value().isNull() ? qunsetenv(it.key().constData()) : qputenv(it.key().constData(), it.value());
    }

    // "" or what is missing.
    QString Prepare() {
        const QString launcher = officeProgram(QStringLiteral("soffice"));
        if (!QFileInfo(launcher).isExecutable())
            return QStringLiteral("LibreOffice is missing (dev.sh installs it)");
        const QString home = m_folder + QStringLiteral("/home");
        QDir().mkpath(home);
        setEnv("HOME", home);
        setEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
        setEnv("SAL_USE_VCLPLUGIN", QStringLiteral("gen"));
        {
            OwnOffice first;
            if (!first.start(launcher, {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init")}) ||
                !first.finished(180000))
                return QStringLiteral("the office did not set up its profile");
        }
        QFile script(Launcher());
        if (!script.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the launcher");
        script.write(QStringLiteral("#!/bin/sh\necho $$ >> '%1/office.pid'\nexec '%2' \"$@\"\n")
                         .arg(m_folder, launcher)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return {};
    }
    QString Profile() const { return m_folder + QStringLiteral("/home/.config/libreoffice/4"); }
    QString Launcher() const { return m_folder + QStringLiteral("/soffice"); }

private:
    void setEnv(const char* name, const QString& value) {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, value.toLocal8Bit());
    }

    QString m_folder;
    QHash<QByteArray, QByteArray> m_saved;
};

// The top-level windows whose caption names the office, once one shows (or `ms` passed).
QStringList officeWindows(e2e::XDisplay& x, int ms) {
    QStringList found;
    e2e::WaitUntil(
        [&] {
            found = x.stackingNames().filter(QStringLiteral("LibreOffice"));
            return !found.isEmpty();
        },
        ms);
    return found;
}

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
        XlsxSheet sheet;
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
        const QString launcher = officeProgram(QStringLiteral("soffice"));
        const QString program = officeProgram(QStringLiteral("soffice.bin"));
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "LibreOffice is missing (dev.sh installs it)";
        const QString profile = QUrl::fromLocalFile(officeDir.filePath(QStringLiteral("profile"))).toString();
        // A new profile is set up by a first run, which ends by itself (the office restarts
        // once on a new profile).
        {
            OwnOffice first;
            ASSERT_TRUE(first.start(launcher, {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init"),
                                               QStringLiteral("-env:UserInstallation=") + profile}));
            ASSERT_TRUE(first.finished(180000)) << "the office did not set up its profile";
        }
        noTipOfTheDay(officeDir.filePath(QStringLiteral("profile")));
        ASSERT_TRUE(office.start(program, {QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe),
                                           QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                           QStringLiteral("-env:UserInstallation=") + profile, workbook}));
        ASSERT_NE(x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 120000), 0u)
            << "the workbook's window did not appear: " << x.stackingNames().join(" | ").toStdString();
    }

    // The first start with windows would greet the user with a dialog. A profile set up
    // in the office's default place keeps no settings file yet: it starts with this one.
    static void noTipOfTheDay(const QString& profile) {
        QFile file(profile + QStringLiteral("/user/registrymodifications.xcu"));
        QByteArray xcu = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                         "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n</oor:items>\n";
        if (file.exists()) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            xcu = file.readAll();
            file.close();
        }
        const QByteArray item = "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
                                "oor:op=\"fuse\"><value>false</value></prop></item>\n";
        const qsizetype end = xcu.lastIndexOf("</oor:items>");
        ASSERT_GE(end, 0);
        xcu.insert(end, item);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xcu);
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
    OwnOffice office;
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
    UsersOffice users(officeDir.path());
    ASSERT_EQ(users.Prepare().toStdString(), "");
    noTipOfTheDay(users.Profile());
    ASSERT_TRUE(officeWindows(x, 0).isEmpty()) << "an office is on the screen already";
    // The program's own way to the office (the user's profile, with windows), on a pipe of
    // the test's own that nothing listens on.
    vardata::EasyCopy* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWindowOnLabel(users.Launcher(), w));

    QStringList firstListed, shown, listed;
    bool linked = false;
    OwnOffice opener;
    whenModal<vardata::ExcelConfig>(
        [&](vardata::ExcelConfig& source) {
            QTest::mouseClick(source.CommandRefreshExcel, Qt::LeftButton);
            for (int i = 0; i < source.ExcelFileList->count(); ++i)
                firstListed << source.ExcelFileList->item(i)->text();
            shown = officeWindows(x, 60000);
            e2e::SaveShot(x, QStringLiteral("mainjob-office-started"));
            if (shown.isEmpty()) {
                QTest::mouseClick(source.CommandOK, Qt::LeftButton);
                return;
            }
            // The user opens the workbook in that office (a file manager runs its launcher
            // with the file, which hands it to the running office), then presses 刷新 again.
            opener.start(officeProgram(QStringLiteral("soffice")), {workbook});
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
    w->CommandLoadExcelData->trigger();
    ASSERT_TRUE(linked) << "the data-source window did not open";
    EXPECT_TRUE(firstListed.isEmpty()) << firstListed.join(" | ").toStdString();
    ASSERT_FALSE(shown.isEmpty()) << "刷新 started an office that shows no window; on the screen: "
                                  << x.stackingNames().join(" | ").toStdString()
                                  << "; told: " << ui->messages().join(" | ").toStdString();
    EXPECT_EQ(listed, QStringList{QStringLiteral("records.xlsx")})
        << "told: " << ui->messages().join(" | ").toStdString();
    EXPECT_TRUE(w->EasyCopySequence->isEnabled()) << "the batch stays disabled after linking";
    office::SetSuite(nullptr);
}

} // namespace
