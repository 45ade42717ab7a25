// The print manager window against a private CUPS scheduler (the run, the panel, the
// lists), and its job watch against a scripted spooler that shows job states a real
// server does not produce on demand.
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "automation/office/OfficeSuite.h"
#include "output/FrameOffice.h"
#include "automation/draw/NativeFile.h"
#include "output/PageCounts.h"
#include "output/PrintManagement.h"
#include "output/Registration.h"
#include "output/RowJobOptions.h"
#include "output/ShellPrinting.h"
#include "platform/Spooler.h"
#include "support/CupsTestServer.h"
#include "support/DrawDocumentFixture.h"
#include "support/IdleSpooler.h"
#include "support/OfficeBackends.h"
#include "support/RealMessageBoxes.h"
#include "support/TypedBoxes.h"
#include "support/ScriptedUi.h"
#include "support/TestZip.h"
#include "support/TestPdf.h"

#include <QInputMethodEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;
using test::CupsTestServer;

namespace {

bool OpenFormListContains(const QString& name) { return OpenFormList.split(QChar(0)).contains(name); }

int rowOfPrinter(const PrintManagement& w, const QString& name) {
    for (int r = 1; r < w.GridPrinter->Rows(); ++r)
        if (w.GridPrinter->CellText(r, 1) == name)
            return r;
    return -1;
}

QString settings(const QString& printer, const QString& duplex, const QString& copies, const QString& paper,
                 const QString& bin, const QString& colour = QStringLiteral("黑白"), const QString& width = QString(),
                 const QString& height = QString()) {
    return QStringList{printer, duplex, QStringLiteral("纵向"), colour, copies, paper, width, height, bin}.join(u'\t');
}

class PrintManagementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!CupsTestServer::Available())
            return;
        auto& server = CupsTestServer::Shared();
        server.AddQueue(QStringLiteral("pm_office"), test::TestPpd(test::OfficePrinterModel()));
        server.AddQueue(QStringLiteral("pm_mono"), test::TestPpd(test::MonoPrinterSpec()));
    }
    void SetUp() override {
        auto scripted = std::make_unique<test::ScriptedUi>();
        scripted->autoOk = true;
        ui = scripted.get();
        previousUi = platform::SetUi(std::move(scripted));
        if (!CupsTestServer::Available())
            GTEST_SKIP() << "cupsd, cups-filters and root are needed";
        CupsTestServer::Shared().ForgetUserOptions();
        CupsTestServer::Shared().Resume(QStringLiteral("pm_office"));
        CupsTestServer::Shared().Resume(QStringLiteral("pm_mono"));
        pdf = dir.filePath(QStringLiteral("three.pdf"));
        png = dir.filePath(QStringLiteral("picture.png"));
        ASSERT_TRUE(test::WriteTestPdf(pdf, 3));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(png));
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi));
        if (CupsTestServer::Available())
            CupsTestServer::Shared().CancelAllJobs();
    }
    // The job ids a queue has received files for.
    static QList<int> receivedJobs(const QString& queue) {
        QList<int> ids;
        for (const QString& f : QDir(CupsTestServer::Shared().OutputFolder(queue)).entryList(QDir::Files))
            if (f.startsWith(QStringLiteral("job-")))
                ids << f.section(u'-', 1).section(u'.', 0, 0).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool waitForRunEnd(PrintManagement& w, int ms = 60000) {
        return QTest::qWaitFor([&] { return !w.Running(); }, ms);
    }

    QTemporaryDir dir;
    QString pdf, png;
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
};

TEST_F(PrintManagementTest, LoadsWithItsPrintersControlsAndTimers) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("打印作业管理"));
    EXPECT_GT(rowOfPrinter(w, QStringLiteral("pm_office")), 0);
    EXPECT_EQ(w.GridPrinter->CellText(1, 2), QStringLiteral("1"));
    EXPECT_EQ(w.GridPrinter->CellText(0, 2), QStringLiteral("N-UP"));
    EXPECT_EQ(w.SelectedPrinter, w.GridPrinter->CellText(1, 1));
    EXPECT_EQ(w.CommandPrint->text(), QStringLiteral("按顺序打印"));
    EXPECT_EQ(w.GridFile->Cols(), 11);
    EXPECT_EQ(w.GridFile->CellText(0, 8), QStringLiteral("宽(mm)"));
    EXPECT_EQ(w.GridJob->ColWidth(0), 0);
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Timer2->interval(), 1000);
    EXPECT_FALSE(w.JobWatchArmed());
    EXPECT_TRUE(OpenFormListContains(QStringLiteral("PrintManagement")));
    // The usage notes lie beyond the window's width.
    EXPECT_GE(w.Frame1->x(), w.width());

    w.StatusRefresh();
    EXPECT_EQ(w.GridPrinter->CellText(rowOfPrinter(w, QStringLiteral("pm_office")), 3), QStringLiteral("准备Ready"));

    // Tabs: the visible list, the print button's caption, the job-control buttons.
    w.OptionFiles_Click(1);
    EXPECT_TRUE(w.GridJob->isVisibleTo(&w));
    EXPECT_FALSE(w.GridFile->isVisibleTo(&w));
    EXPECT_EQ(w.CommandPrint->text(), QStringLiteral("刷新"));
    EXPECT_TRUE(w.CommandJobControl[0]->isVisibleTo(&w));
    w.OptionFiles_Click(2);
    EXPECT_EQ(w.CommandPrint->text(), QStringLiteral("计算总价"));
    EXPECT_TRUE(w.CommandJobControl[0]->isVisibleTo(&w));
    w.OptionFiles_Click(0);
    EXPECT_FALSE(w.CommandJobControl[0]->isVisibleTo(&w));
    EXPECT_TRUE(w.CommandJobControl[2]->isVisibleTo(&w));
}

TEST_F(PrintManagementTest, DroppedFilesByTypeWithTheirStartPages) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    const QString caps = dir.filePath(QStringLiteral("LOUD.PDF"));
    QFile::copy(pdf, caps);
    w.AddDroppedFiles({pdf, caps, QString(), dir.filePath(QStringLiteral("a.caj")), dir.filePath(QStringLiteral("a.zip")),
                       dir.filePath(QStringLiteral("noextension")), png});
    ASSERT_EQ(w.GridFile->Rows(), 4);
    EXPECT_EQ(w.GridFile->CellText(1, 1), pdf);
    EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("3"));
    EXPECT_EQ(w.GridFile->CellText(1, 2), QString());
    EXPECT_EQ(w.GridFile->CellText(2, 0), QStringLiteral("0"));
    EXPECT_EQ(w.GridFile->CellText(3, 1), png);

    // A drop on a printer row takes the panel's settings of that printer; below the last
    // printer row nothing is added.
    const int office = rowOfPrinter(w, QStringLiteral("pm_office"));
    w.GridPrinter_FilesDropped({png}, office);
    ASSERT_EQ(w.GridFile->Rows(), 5);
    EXPECT_EQ(w.GridFile->CellText(4, 2), QStringLiteral("pm_office"));
    EXPECT_EQ(w.GridFile->CellText(4, 7), w.ComboPaper->currentText());
    EXPECT_EQ(w.GridFile->CellText(4, 10), w.ComboSource->currentText());
    w.GridPrinter_FilesDropped({png}, -1);
    w.GridPrinter_FilesDropped({png}, w.GridPrinter->Rows());
    EXPECT_EQ(w.GridFile->Rows(), 5);

    // "全删" on the file tab keeps the heading row.
    w.CommandJobControl_Click(2);
    EXPECT_EQ(w.GridFile->Rows(), 1);
    EXPECT_EQ(w.GridFile->CellText(0, 1), QStringLiteral("路径"));
}

TEST_F(PrintManagementTest, PanelChecks) {
    // Stored custom size 100 x 150 mm on the office printer.
    platform::spooler().SetUserOptions(QStringLiteral("pm_office"),
                                       {{QStringLiteral("media"), QStringLiteral("custom_100x150mm_100x150mm")}});
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    const int office = rowOfPrinter(w, QStringLiteral("pm_office"));
    const int mono = rowOfPrinter(w, QStringLiteral("pm_mono"));

    w.SelectPrinterRow(mono);
    EXPECT_EQ(w.ComboDuplex->currentText(), QStringLiteral("单面"));
    EXPECT_FALSE(w.ComboDuplex->isEnabled());
    EXPECT_FALSE(w.ComboBWC->isEnabled());

    w.SelectPrinterRow(office);
    EXPECT_TRUE(w.ComboDuplex->isEnabled());
    EXPECT_EQ(w.ComboPaper->currentText(), QStringLiteral("自定义"));
    EXPECT_TRUE(w.PaperSizeWidth->isEnabled());
    EXPECT_EQ(w.PaperSizeWidth->text(), QStringLiteral("100"));
    EXPECT_EQ(w.PaperSizeHeight->text(), QStringLiteral("150"));
    // The fixed order first: A3 before A4 although the printer lists A4 first.
    EXPECT_EQ(w.ComboPaper->itemText(0), QStringLiteral("A3"));
    EXPECT_EQ(w.ComboPaper->itemText(1), QStringLiteral("A4"));

    w.ComboPaper->setCurrentText(QStringLiteral("A4"));
    w.ComboPaper_Change();
    EXPECT_EQ(w.PaperSizeWidth->text(), QStringLiteral("210"));
    EXPECT_EQ(w.PaperSizeHeight->text(), QStringLiteral("297"));
    EXPECT_FALSE(w.PaperSizeWidth->isEnabled());

    w.ComboPaper->setCurrentText(QStringLiteral("A0"));
    w.ComboPaper_Change();
    EXPECT_EQ(ui->messages().last(), QStringLiteral("所设置纸张规格不存在！"));
    EXPECT_EQ(w.ComboPaper->currentText(), QStringLiteral("自定义"));

    w.ComboSource->setCurrentText(QStringLiteral("手"));
    w.ComboSource_Change();
    EXPECT_EQ(ui->messages().last(), QStringLiteral("所设置纸盘不存在！"));
    w.ComboSource->setCurrentText(QStringLiteral("手送"));
    const auto before = ui->messages().size();
    w.ComboSource_Change();
    EXPECT_EQ(ui->messages().size(), before);

    const auto max = platform::spooler().Capabilities(QStringLiteral("pm_office")).maxCopies;
    // Copies are whole numbers in digits (full-width ones too); anything else is told and
    // becomes 1, an empty box quietly.
    const QString tooMany = QStringLiteral("不可超出打印机可设置份数(%1份)！").arg(max);
    struct Case {
        QString typed, shown, told;
    } copies[] = {{QStringLiteral("0"), QStringLiteral("1"), CopiesRefusal(QStringLiteral("0"))},
                  {QStringLiteral("x"), QStringLiteral("1"), CopiesRefusal(QStringLiteral("x"))},
                  {QStringLiteral("1e1"), QStringLiteral("1"), CopiesRefusal(QStringLiteral("1e1"))},
                  {QStringLiteral("2.5"), QStringLiteral("1"), CopiesRefusal(QStringLiteral("2.5"))},
                  {QStringLiteral("3"), QStringLiteral("3"), QString()},
                  {QStringLiteral("3.0"), QStringLiteral("3.0"), QString()},
                  {QStringLiteral("\uFF12"), QStringLiteral("\uFF12"), QString()},
                  {QString(), QStringLiteral("1"), QString()},
                  {QString::number(max + 1), QString::number(max), tooMany},
                  {QStringLiteral("\uFF19\uFF19\uFF19\uFF19\uFF19"), QString::number(max), tooMany}};
    for (const Case& c : copies) {
        SCOPED_TRACE(c.typed.toStdString());
        ui->calls.clear();
        w.Copys->setText(c.typed);
        w.Copys_Validate();
        EXPECT_EQ(w.Copys->text(), c.shown);
        EXPECT_EQ(ui->messages(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
    // Typed as a Chinese input method gives it (a committed text): the digit stands.
    ui->calls.clear();
    w.Copys->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("\uFF14"));
    QCoreApplication::sendEvent(w.Copys, &typed);
    EXPECT_EQ(w.Copys->text(), QStringLiteral("\uFF14"));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    ui->calls.clear();

    // Custom sizes against the printer's range (100 x 100 mm to A3).
    w.ComboPaper->setCurrentText(QStringLiteral("自定义"));
    w.ComboPaper_Change();
    w.PaperSizeWidth->setText(QStringLiteral("50"));
    w.PaperSize_LostFocus(w.PaperSizeWidth);
    EXPECT_EQ(w.PaperSizeWidth->text(), QStringLiteral("100"));
    EXPECT_EQ(ui->messages().last(), QStringLiteral("不可小于100"));
    w.PaperSizeHeight->setText(QStringLiteral("900"));
    w.PaperSize_LostFocus(w.PaperSizeHeight);
    EXPECT_TRUE(ui->messages().last().startsWith(QStringLiteral("不可超出")));

    // The duplex words.
    for (const auto& [typed, shown] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("双面"), QStringLiteral("双面_左右翻")},
             {QStringLiteral("双面_上下翻"), QStringLiteral("双面_上下翻")},
             {QStringLiteral("xyz"), QStringLiteral("单面")}}) {
        w.ComboDuplex->setCurrentText(typed);
        EXPECT_EQ(w.ComboDuplex->currentText(), shown) << typed.toStdString();
    }

    // N-UP: the absolute whole number, 1 for text or 0.
    for (const auto& [typed, shown] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("-4"), QStringLiteral("4")}, {QStringLiteral("a"), QStringLiteral("1")},
             {QStringLiteral("0"), QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("2")}}) {
        w.GridPrinter->SetCellText(office, 2, typed);
        w.GridPrinter_CellChange(office, 2);
        EXPECT_EQ(w.GridPrinter->CellText(office, 2), shown) << typed.toStdString();
    }

    // "参数应用到选中文件↓" writes the panel into the selected rows.
    w.AddDroppedFiles({pdf, png});
    w.GridFile->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
    w.ApplyPrinterSettingToFiles_Click();
    EXPECT_EQ(w.GridFile->CellText(2, 2), QStringLiteral("pm_office"));
    EXPECT_EQ(w.GridFile->CellText(1, 6), w.Copys->text());
}

// The window as icon 20 opens it, shown and active, and driven by the mouse and the keys.
class PrintManagementByHand : public PrintManagementTest {
protected:
    void SetUp() override {
        PrintManagementTest::SetUp();
        if (IsSkipped())
            return;
        openWindow();
    }
    void openWindow() {
        ClearFormRegistry();
        RegisterOutputTools();
        w = qobject_cast<PrintManagement*>(OpenForm(QString::fromUtf16(PrintManagement::FormName)));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Loaded());
        ASSERT_TRUE(test::ShowActive(w));
    }
    void TearDown() override {
        UnloadForm(QString::fromUtf16(PrintManagement::FormName));
        ClearFormRegistry();
        PrintManagementTest::TearDown();
    }
    void clickCell(FlexGrid* grid, int row, int col) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, col).center());
    }
    // A printer row clicked: the panel shows that printer's settings.
    void clickPrinter(const QString& name) { clickCell(w->GridPrinter, rowOfPrinter(*w, name), 1); }
    // The office printer's own settings in the panel, got again by clicking another printer
    // and then it; nothing told so far.
    void freshOfficeSettings() {
        clickPrinter(QStringLiteral("pm_mono"));
        clickPrinter(QStringLiteral("pm_office"));
        ui->calls.clear();
    }
    // A click at the right end of the copies box puts the cursor after its text; Backspace
    // erases the "1" the printer gave, and the keys are typed.
    void retypeCopies(const QString& keys) {
        ASSERT_EQ(w->Copys->text(), QStringLiteral("1"));
        QTest::mouseClick(w->Copys, Qt::LeftButton, {}, QPoint(w->Copys->width() - 3, w->Copys->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), w->Copys);
        QTest::keyClick(w->Copys, Qt::Key_Backspace);
        QTest::keyClicks(w->Copys, keys);
    }

    PrintManagement* w = nullptr;
};

// Nothing is read while the user types; the box is read when it is left (Tab, Enter, a
// click elsewhere) or its value is used, an empty box then counting as 1.
TEST_F(PrintManagementByHand, CopiesTypedKeyByKeyAreReadWhenTheBoxIsLeft) {
    const auto max = platform::spooler().Capabilities(QStringLiteral("pm_office")).maxCopies;
    const QString tooMany = QStringLiteral("不可超出打印机可设置份数(%1份)！").arg(max);
    enum Leave { Stay, Tab, Enter };
    struct Case {
        QString keys;
        Leave leave;
        QString shown, told;
    } cases[] = {
        {QStringLiteral("5"), Stay, QStringLiteral("5"), QString()},
        {QStringLiteral("5"), Tab, QStringLiteral("5"), QString()},
        {QStringLiteral("10"), Enter, QStringLiteral("10"), QString()},
        {QString(), Stay, QString(), QString()},
        {QString(), Tab, QStringLiteral("1"), QString()},
        {QString(), Enter, QStringLiteral("1"), QString()},
        {QStringLiteral("1e1"), Tab, QStringLiteral("1"), CopiesRefusal(QStringLiteral("1e1"))},
        {QStringLiteral("+2"), Enter, QStringLiteral("1"), CopiesRefusal(QStringLiteral("+2"))},
        {QStringLiteral("0"), Tab, QStringLiteral("1"), CopiesRefusal(QStringLiteral("0"))},
        {QString::number(max + 1), Tab, QString::number(max), tooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString() + " " + std::to_string(c.leave));
        freshOfficeSettings();
        retypeCopies(c.keys);
        // As typed, and nothing said, until the box is left.
        EXPECT_EQ(w->Copys->text(), c.keys);
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
        if (c.leave == Tab)
            QTest::keyClick(w->Copys, Qt::Key_Tab);
        else if (c.leave == Enter)
            QTest::keyClick(w->Copys, Qt::Key_Return);
        if (c.leave != Stay) {
            EXPECT_NE(QApplication::focusWidget(), w->Copys);
        }
        EXPECT_EQ(w->Copys->text(), c.shown);
        EXPECT_EQ(ui->messages(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }

    // The panel applied to file rows by its button: the typed number, or 1 for an empty box.
    w->AddDroppedFiles({pdf});
    for (const auto& [keys, copies] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("3"), QStringLiteral("3")}, {QString(), QStringLiteral("1")}}) {
        SCOPED_TRACE(keys.toStdString());
        clickCell(w->GridFile, 1, 1);
        freshOfficeSettings();
        retypeCopies(keys);
        QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
        EXPECT_EQ(w->GridFile->CellText(1, PrintManagement::ColPrinter), QStringLiteral("pm_office"));
        EXPECT_EQ(w->GridFile->CellText(1, PrintManagement::ColCopies), copies);
        EXPECT_EQ(w->Copys->text(), copies);
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    }

    // A text that is no number, left in the box as the window closes, is not told.
    freshOfficeSettings();
    retypeCopies(QStringLiteral("1e"));
    w->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
}

// With the program's own message box, which waits in a loop of its own until the user
// clicks it: a refused copies count, left by a click on a button that uses the box, is
// told, the box shows what the refusal put there, and that click does nothing. The next
// click is the user's own and uses the value now shown.
TEST_F(PrintManagementByHand, ARefusedCopiesCountStopsTheButtonClickThatLeftTheBox) {
    const QString office = QStringLiteral("pm_office");
    const auto max = platform::spooler().Capabilities(office).maxCopies;
    const QString tooMany = QStringLiteral("不可超出打印机可设置份数(%1份)！").arg(max);
    ASSERT_TRUE(platform::spooler().SetUserOptions(office, {{QStringLiteral("copies"), QStringLiteral("1")}}));
    w->AddDroppedFiles({pdf});
    const auto rowText = [this] {
        QStringList cells;
        for (int c = PrintManagement::ColPrinter; c < w->GridFile->Cols(); ++c)
            cells << w->GridFile->CellText(1, c);
        return cells;
    };
    test::RealMessageBoxes real;
    // Before 写入驱动 the panel is turned to landscape, so that a write would change what is
    // stored.
    struct Case {
        QString keys;
        QPushButton* button;
        QString told, shown;
    } cases[] = {
        {QStringLiteral("0"), w->ApplyPrinterSettingToFiles, CopiesRefusal(QStringLiteral("0")), QStringLiteral("1")},
        {QString::number(max + 1), w->ApplyPrinterSettingToFiles, tooMany, QString::number(max)},
        {QStringLiteral("1e1"), w->ApplyPrinterSettingToFiles, CopiesRefusal(QStringLiteral("1e1")), QStringLiteral("1")},
        {QStringLiteral("0"), w->CommandModifyPrn, CopiesRefusal(QStringLiteral("0")), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.keys + u' ' + c.button->text()).toStdString());
        // The window active again after the last case's message box.
        ASSERT_TRUE(test::ShowActive(w));
        clickCell(w->GridFile, 1, 1);
        freshOfficeSettings();
        const QStringList rowBefore = rowText();
        const auto storedBefore = platform::spooler().UserOptions(office);
        real.texts.clear();
        if (c.button == w->CommandModifyPrn)
            QTest::mouseClick(w->OptionHorizon, Qt::LeftButton);
        retypeCopies(c.keys);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(real.texts, QStringList{c.told});
        EXPECT_EQ(w->Copys->text(), c.shown);
        EXPECT_EQ(rowText(), rowBefore) << "the file row is left as it was";
        EXPECT_EQ(platform::spooler().UserOptions(office), storedBefore) << "nothing written to the driver";
    }
    ASSERT_TRUE(test::ShowActive(w));
    QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
    EXPECT_EQ(w->GridFile->CellText(1, PrintManagement::ColPrinter), office);
    EXPECT_EQ(w->GridFile->CellText(1, PrintManagement::ColCopies), QStringLiteral("1"));
}

// The duplex words typed by hand stay as typed (the list's own completion aside) until the
// box is left; then a text that begins with 双面 and is neither word becomes 双面_左右翻,
// any other 单面.
TEST_F(PrintManagementByHand, DuplexTypedByHandIsCheckedWhenTheBoxIsLeft) {
    freshOfficeSettings();
    ASSERT_TRUE(w->ComboDuplex->isEnabled());
    struct Case {
        QString keys, left;
    } cases[] = {
        {QStringLiteral("双面_上下翻"), QStringLiteral("双面_上下翻")},
        {QStringLiteral("双面x"), QStringLiteral("双面_左右翻")},
        {QStringLiteral("x"), QStringLiteral("单面")},
        {QString(), QStringLiteral("单面")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        test::TypeInto(w->ComboDuplex->lineEdit(), {0, true, c.keys});
        if (c.keys.isEmpty())
            QTest::keyClick(w->ComboDuplex->lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(w->ComboDuplex->currentText(), c.keys);
        test::LeaveBox(w->ComboDuplex->lineEdit(), test::Leave::Tab);
        EXPECT_EQ(w->ComboDuplex->currentText(), c.left);
    }
    // The button that applies the panel reads the words by their rule.
    w->AddDroppedFiles({pdf});
    clickCell(w->GridFile, 1, 1);
    freshOfficeSettings();
    test::TypeInto(w->ComboDuplex->lineEdit(), {0, true, QStringLiteral("双面x")});
    QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
    EXPECT_EQ(w->GridFile->CellText(1, PrintManagement::ColDuplex), QStringLiteral("双面_左右翻"));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
}

// The copies a user types into the box, key by key, are the copies of the job the server
// receives: Backspace on "1" and "2" print 2 copies, not 12.
TEST_F(PrintManagementByHand, CopiesTypedKeyByKeyReachTheJob) {
    CupsTestServer::Shared().Pause(QStringLiteral("pm_office"));
    w->AddDroppedFiles({pdf});
    clickCell(w->GridFile, 1, 1);
    clickPrinter(QStringLiteral("pm_office"));
    retypeCopies(QStringLiteral("2"));
    QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
    QTest::mouseClick(w->CommandPrint, Qt::LeftButton);
    ASSERT_TRUE(waitForRunEnd(*w));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    const auto jobs = platform::spooler().Jobs(QStringLiteral("pm_office"));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front().options.value(QStringLiteral("copies")), QStringLiteral("2"));
}

// The highlighted printer row is the chosen printer, however the user got there: the
// panel's button writes that printer into the selected file rows. A file row without a
// printer leaves the choice as it is; a file row of a listed printer moves the highlight
// to it; a click on the highlighted row of either list, which moves nothing, fills the
// panel from that row again.
TEST_F(PrintManagementByHand, TheHighlightedPrinterRowIsTheOneAppliedToFileRows) {
    const int office = rowOfPrinter(*w, QStringLiteral("pm_office"));
    const int mono = rowOfPrinter(*w, QStringLiteral("pm_mono"));
    ASSERT_GT(office, 0);
    ASSERT_GT(mono, 0);
    // A neighbour of the office printer's row that the arrow keys reach.
    const bool below = office + 1 < w->GridPrinter->Rows();
    const int neighbour = below ? office + 1 : office - 1;
    const QString neighbourName = w->GridPrinter->CellText(neighbour, 1);

    w->AddDroppedFiles({pdf});
    const QString monoRow = settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("3"),
                                     QStringLiteral("A4"), QString());
    w->AddDroppedFiles({png}, monoRow);
    enum Act { FileWithout, FileOfMono, OfficeRow, ArrowKey };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        int fileRow;
        QString printer, copies;
    } cases[] = {
        {"a file row without a printer, then the highlighted row", {OfficeRow, FileWithout, OfficeRow}, 1,
         QStringLiteral("pm_office"), QStringLiteral("1")},
        {"a file row without a printer alone", {OfficeRow, FileWithout}, 1, QStringLiteral("pm_office"),
         QStringLiteral("1")},
        {"the highlighted row clicked twice", {OfficeRow, FileWithout, OfficeRow, OfficeRow}, 1,
         QStringLiteral("pm_office"), QStringLiteral("1")},
        {"a file row of another printer alone", {OfficeRow, FileOfMono}, 2, QStringLiteral("pm_mono"),
         QStringLiteral("3")},
        {"a file row of another printer, then the row highlighted before", {OfficeRow, FileOfMono, OfficeRow}, 2,
         QStringLiteral("pm_office"), QStringLiteral("1")},
        {"the highlighted file row clicked again after a printer", {OfficeRow, FileOfMono, OfficeRow, FileOfMono}, 2,
         QStringLiteral("pm_mono"), QStringLiteral("3")},
        {"an arrow key in the printer list", {OfficeRow, FileWithout, OfficeRow, ArrowKey}, 1, neighbourName,
         QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int col = PrintManagement::ColPrinter; col <= PrintManagement::ColBin; ++col)
            w->GridFile->SetCellText(1, col, QString());
        const QStringList monoFields = monoRow.split(u'\t');
        for (int i = 0; i < monoFields.size(); ++i)
            w->GridFile->SetCellText(2, PrintManagement::ColPrinter + i, monoFields[i]);
        for (const Act act : c.acts) {
            switch (act) {
            case FileWithout:
                clickCell(w->GridFile, 1, PrintManagement::ColPath);
                break;
            case FileOfMono:
                clickCell(w->GridFile, 2, PrintManagement::ColPath);
                EXPECT_EQ(w->GridPrinter->currentRow(), mono) << "the row's printer is not highlighted";
                break;
            case OfficeRow:
                clickPrinter(QStringLiteral("pm_office"));
                break;
            case ArrowKey:
                QTest::keyClick(w->GridPrinter, below ? Qt::Key_Down : Qt::Key_Up);
                break;
            }
        }
        ASSERT_EQ(w->GridFile->selectedRanges().size(), 1);
        ASSERT_EQ(w->GridFile->selectedRanges().front().topRow(), c.fileRow);
        const QString highlighted = w->GridPrinter->CellText(w->GridPrinter->currentRow(), 1);
        EXPECT_EQ(highlighted, c.printer);
        QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
        EXPECT_EQ(w->GridFile->CellText(c.fileRow, PrintManagement::ColPrinter), c.printer);
        EXPECT_EQ(w->GridFile->CellText(c.fileRow, PrintManagement::ColCopies), c.copies);
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
        ui->calls.clear();
    }
}

// With a single printer, highlighted from the start, there is no other row to click: a
// file row clicked, then the printer's row, then the panel's button: the row takes that
// printer and prints there.
class PrintManagementOnePrinter : public PrintManagementByHand {
protected:
    void SetUp() override {
        PrintManagementTest::SetUp();
        if (IsSkipped())
            return;
        own = CupsTestServer::StartOwn();
        ASSERT_NE(own, nullptr) << "a second CUPS server did not start";
        ASSERT_TRUE(own->AddQueue(QStringLiteral("pm_single"), test::TestPpd(test::MonoPrinterSpec())));
        // The job waits in the stopped queue, where the server shows it.
        ASSERT_TRUE(own->Pause(QStringLiteral("pm_single")));
        openWindow();
    }
    void TearDown() override {
        UnloadForm(QString::fromUtf16(PrintManagement::FormName));
        if (own)
            own->CancelAllJobs();
        own.reset();
        PrintManagementByHand::TearDown();
    }

    std::unique_ptr<CupsTestServer> own;
};

TEST_F(PrintManagementOnePrinter, TheOnlyPrinterClickedAgainIsTheRowsPrinter) {
    ASSERT_EQ(w->GridPrinter->Rows(), 2);
    ASSERT_EQ(w->GridPrinter->CellText(1, 1), QStringLiteral("pm_single"));
    w->AddDroppedFiles({pdf, png});
    // The printer's row clicked after the file row.
    clickCell(w->GridFile, 1, PrintManagement::ColPath);
    clickCell(w->GridPrinter, 1, 1);
    QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
    EXPECT_EQ(w->GridFile->CellText(1, PrintManagement::ColPrinter), QStringLiteral("pm_single"));
    // The button at once after the file row.
    clickCell(w->GridFile, 2, PrintManagement::ColPath);
    QTest::mouseClick(w->ApplyPrinterSettingToFiles, Qt::LeftButton);
    EXPECT_EQ(w->GridFile->CellText(2, PrintManagement::ColPrinter), QStringLiteral("pm_single"));

    QTest::mouseClick(w->CommandPrint, Qt::LeftButton);
    ASSERT_TRUE(waitForRunEnd(*w));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(platform::spooler().Jobs(QStringLiteral("pm_single")).size(), 2u);
}

TEST_F(PrintManagementTest, SheetSummaryAndPrices) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    const int office = rowOfPrinter(w, QStringLiteral("pm_office"));
    w.GridPrinter->SetCellText(office, 2, QStringLiteral("2"));
    const int mono = rowOfPrinter(w, QStringLiteral("pm_mono"));
    w.GridPrinter->SetCellText(mono, 2, QStringLiteral("4"));
    const auto add = [&](int pages, const QString& s) {
        w.AddDroppedFiles({png}, s);
        w.GridFile->SetCellText(w.GridFile->Rows() - 1, 0, QString::number(pages));
    };
    // 5 pages, N-up 2, 3 copies, double-sided: 单面 3/3 and 双面 6/3, twice.
    add(5, settings(QStringLiteral("pm_office"), QStringLiteral("双面_左右翻"), QStringLiteral("3"), QStringLiteral("A4"), QString()));
    add(5, settings(QStringLiteral("pm_office"), QStringLiteral("双面_左右翻"), QStringLiteral("3"), QStringLiteral("A4"), QString()));
    // 4 pages single-sided N-up 4, 2 copies: 2/2.
    add(4, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("2"), QStringLiteral("A5"), QString()));
    // A printer that is not listed counts one page a side.
    add(3, settings(QStringLiteral("gone"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("B5"), QString(),
                    QStringLiteral("彩色")));
    w.OptionFiles_Click(2);
    struct Row {
        QString key, sides, sheets;
    } expected[] = {{QStringLiteral("A4-黑白-单面"), QStringLiteral("6"), QStringLiteral("6")},
                    {QStringLiteral("A4-黑白-双面"), QStringLiteral("12"), QStringLiteral("6")},
                    {QStringLiteral("A5-黑白-单面"), QStringLiteral("2"), QStringLiteral("2")},
                    {QStringLiteral("B5-彩色-单面"), QStringLiteral("3"), QStringLiteral("3")}};
    ASSERT_EQ(w.GridSum->Rows(), 5);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(w.GridSum->CellText(r, 1), expected[r - 1].key);
        EXPECT_EQ(w.GridSum->CellText(r, 2), expected[r - 1].sides) << r;
        EXPECT_EQ(w.GridSum->CellText(r, 3), expected[r - 1].sheets) << r;
    }
    w.GridSum->SetCellText(1, 4, QStringLiteral("0.5"));
    w.GridSum->SetCellText(2, 4, QStringLiteral("1.2"));
    w.CommandPrint_Click();
    EXPECT_EQ(w.GridSum->CellText(1, 5), QStringLiteral("3"));
    EXPECT_EQ(w.GridSum->CellText(2, 5), QStringLiteral("7.2"));
    EXPECT_EQ(w.GridSum->CellText(3, 5), QStringLiteral("0"));
    EXPECT_EQ(w.GridSum->CellText(0, 5), QStringLiteral("合计10.2"));

    // An N-up edit on the summary tab rebuilds it.
    w.GridPrinter->SetCellText(office, 2, QStringLiteral("1"));
    w.GridPrinter_CellChange(office, 2);
    EXPECT_EQ(w.GridSum->CellText(1, 2), QStringLiteral("6"));
    EXPECT_EQ(w.GridSum->CellText(2, 2), QStringLiteral("24"));
}

TEST_F(PrintManagementTest, FileListMovesKeepTheGreenMarkByPosition) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.AddDroppedFiles({pdf, png, dir.filePath(QStringLiteral("c.txt"))});
    w.GridFile->SetCellBackColor(1, 1, QColor(0, 255, 0));
    // "上" with the first row selected does nothing.
    w.GridFile->setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 2), true);
    w.CommandSort_Click(0);
    EXPECT_EQ(w.GridFile->CellText(1, 1), pdf);
    w.GridFile->clearSelection();
    w.GridFile->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 2), true);
    w.CommandSort_Click(0);
    EXPECT_EQ(w.GridFile->CellText(1, 1), png);
    EXPECT_EQ(w.GridFile->CellText(3, 1), pdf);
    EXPECT_EQ(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    w.CommandSort_Click(1);
    EXPECT_EQ(w.GridFile->CellText(2, 1), png);
    w.CommandSort_Click(2);
    EXPECT_EQ(w.GridFile->Rows(), 2);
}

TEST_F(PrintManagementTest, JobTabControlsTheSelectedPrintersJobs) {
    CupsTestServer::Shared().Pause(QStringLiteral("pm_mono"));
    const int a = platform::spooler().PrintFile(QStringLiteral("pm_mono"), pdf, QStringLiteral("a"), {});
    const int b = platform::spooler().PrintFile(QStringLiteral("pm_mono"), pdf, QStringLiteral("b"), {});
    const int c = platform::spooler().PrintFile(QStringLiteral("pm_mono"), pdf, QStringLiteral("c"), {});
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.SelectPrinterRow(rowOfPrinter(w, QStringLiteral("pm_mono")));
    w.OptionFiles_Click(1);
    ASSERT_EQ(w.GridJob->Rows(), 4);
    EXPECT_EQ(w.GridJob->CellText(1, 1), QString::number(a));
    EXPECT_EQ(w.GridJob->CellText(2, 2), QStringLiteral("b"));

    // "下" on the first job moves it below the second.
    w.GridJob->setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 1), true);
    w.CommandSort_Click(1);
    EXPECT_EQ(w.GridJob->CellText(1, 1), QString::number(b));
    EXPECT_EQ(w.GridJob->CellText(2, 1), QString::number(a));

    w.GridJob->clearSelection();
    w.GridJob->setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 5), true);
    w.ControlSelectedJobs(0);
    EXPECT_EQ(w.GridJob->CellText(1, 5).left(2), QStringLiteral("暂停"));

    // "删" cancels the selected jobs from the bottom up.
    w.GridJob->clearSelection();
    w.GridJob->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 1), true);
    w.CommandSort_Click(2);
    ASSERT_EQ(w.GridJob->Rows(), 2);
    EXPECT_EQ(w.GridJob->CellText(1, 1), QString::number(b));
    w.CommandJobControl_Click(2);
    EXPECT_EQ(w.GridJob->Rows(), 1);
    (void)c;
}

TEST_F(PrintManagementTest, RunPrintsEachRowWithItsOwnSettings) {
    platform::spooler().SetUserDefault(QStringLiteral("pm_mono"));
    platform::spooler().SetUserOptions(QStringLiteral("pm_office"), {{QStringLiteral("copies"), QStringLiteral("1")}});
    const auto storedBefore = platform::spooler().UserOptions(QStringLiteral("pm_office"));
    // Stopped queues keep the jobs, so that the server shows each job's options.
    CupsTestServer::Shared().Pause(QStringLiteral("pm_office"));
    CupsTestServer::Shared().Pause(QStringLiteral("pm_mono"));

    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.AddDroppedFiles({pdf}, settings(QStringLiteral("pm_office"), QStringLiteral("双面_上下翻"), QStringLiteral("2"),
                                      QStringLiteral("A3"), QStringLiteral("下纸盒"), QStringLiteral("彩色")));
    w.AddDroppedFiles({png}, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("3"),
                                      QStringLiteral("A5"), QString()));
    w.CommandPrint_Click();
    // A second click during the run starts nothing.
    w.CommandPrint_Click();
    ASSERT_TRUE(waitForRunEnd(w, 30000));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(w.PrintRow, 0);
    EXPECT_EQ(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.GridFile->CellBackColor(2, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("3"));

    const auto office = platform::spooler().Jobs(QStringLiteral("pm_office"));
    ASSERT_EQ(office.size(), 1u);
    const auto& job = office.front().options;
    EXPECT_EQ(job.value(QStringLiteral("copies")), QStringLiteral("2"));
    EXPECT_EQ(job.value(QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
    EXPECT_TRUE(job.value(QStringLiteral("media")).contains(QStringLiteral("a3"))) << job.value(QStringLiteral("media")).toStdString();
    EXPECT_EQ(job.value(QStringLiteral("media-source")), QStringLiteral("bottom"));
    EXPECT_EQ(job.value(QStringLiteral("print-color-mode")), QStringLiteral("color"));
    const auto mono = platform::spooler().Jobs(QStringLiteral("pm_mono"));
    ASSERT_EQ(mono.size(), 1u);
    EXPECT_EQ(mono.front().options.value(QStringLiteral("copies")), QStringLiteral("3"));
    EXPECT_TRUE(mono.front().options.value(QStringLiteral("media")).contains(QStringLiteral("a5")));

    // What the printer receives has the row's paper.
    CupsTestServer::Shared().Resume(QStringLiteral("pm_office"));
    const QString received = CupsTestServer::Shared().WaitForOutput(QStringLiteral("pm_office"), office.front().id);
    ASSERT_FALSE(received.isEmpty());
    EXPECT_TRUE(test::PdfInfo(received, QStringLiteral("Page size")).contains(u"(A3)"))
        << test::PdfInfo(received, QStringLiteral("Page size")).toStdString();

    // The user's default and stored options are as they were.
    EXPECT_EQ(platform::spooler().UserDefault(), QStringLiteral("pm_mono"));
    EXPECT_EQ(platform::spooler().UserOptions(QStringLiteral("pm_office")), storedBefore);
}

TEST_F(PrintManagementTest, RunStopsOnABadRowAndResumesThere) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    const QString good = settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("1"),
                                  QStringLiteral("A4"), QString());
    w.AddDroppedFiles({pdf}, good);
    w.AddDroppedFiles({png}); // no printer
    w.AddDroppedFiles({pdf}, good);
    w.CommandPrint_Click();
    ASSERT_TRUE(waitForRunEnd(w));
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("打印机未设置，请设置打印机后继续打印")});
    EXPECT_EQ(w.PrintRow, 2);
    EXPECT_EQ(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    EXPECT_NE(w.GridFile->CellBackColor(3, 1), QColor(0, 255, 0));

    // The row given a printer, the next click resumes at that row.
    const QStringList fields = good.split(u'\t');
    for (int i = 0; i < fields.size(); ++i)
        w.GridFile->SetCellText(2, 2 + i, fields[i]);
    ui->calls.clear();
    w.CommandPrint_Click();
    ASSERT_TRUE(waitForRunEnd(w));
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(w.GridFile->CellBackColor(2, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.GridFile->CellBackColor(3, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.PrintRow, 0);

    // Each bad row stops the run before printing it, with its message.
    const QString caj = dir.filePath(QStringLiteral("paper.caj"));
    QFile(caj).open(QIODevice::WriteOnly);
    struct Case {
        QString path, settings, message;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.pdf")), good, QStringLiteral("文件未找到,请检查")},
        {pdf, settings(QStringLiteral("not_listed"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("A4"), QString()),
         QStringLiteral("打印机未设置，请设置打印机后继续打印")},
        // Settings that cannot be printed say which, not that the file is missing.
        {pdf, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("two"), QStringLiteral("A4"), QString()),
         CopiesRefusal(QStringLiteral("two"))},
        {pdf, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("2.5"), QStringLiteral("A4"), QString()),
         CopiesRefusal(QStringLiteral("2.5"))},
        {pdf, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("A9纸"), QString()),
         QStringLiteral("纸张“A9纸”无法识别")},
        {pdf, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("A4"),
                       QStringLiteral("后纸盒")),
         QStringLiteral("纸盒“后纸盒”无法识别")},
        {pdf, settings(QStringLiteral("pm_office"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("自定义"),
                       QString(), QStringLiteral("彩色"), QStringLiteral("宽"), QStringLiteral("150")),
         CustomSizeRefusal(QStringLiteral("宽"), QStringLiteral("150"))},
        {pdf, settings(QStringLiteral("pm_office"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("自定义"),
                       QString(), QStringLiteral("彩色"), QStringLiteral("50"), QStringLiteral("150")),
         QStringLiteral("自定义纸张50×150 mm超出打印机可用的范围（宽100至297 mm，高100至420 mm）")},
        {caj, good, QStringLiteral("文件不能被关联的程序点右键直接打印，请安装合适的查看程序")},
    };
    for (const Case& c : cases) {
        w.CommandJobControl_Click(2);
        ui->calls.clear();
        w.PrintRow = 0;
        w.AddDroppedFiles({c.path}, c.settings);
        w.CommandPrint_Click();
        ASSERT_TRUE(waitForRunEnd(w));
        EXPECT_EQ(ui->messages(), QStringList{c.message}) << c.path.toStdString();
        EXPECT_EQ(w.PrintRow, 1);
        EXPECT_FALSE(w.JobWatchArmed());
    }
}

// A queue that takes no jobs: the run stops on the row and says so in the spooler's words,
// naming the printer and the reason the queue was closed with, not blaming the file.
TEST_F(PrintManagementTest, AJobTheQueueRefusesIsToldInTheSpoolersWords) {
    auto& server = CupsTestServer::Shared();
    ASSERT_TRUE(server.Admin(QStringLiteral("cupsreject"),
                             {QStringLiteral("-r"), QStringLiteral("closed for test"), QStringLiteral("pm_mono")}));
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.AddDroppedFiles({pdf, png}, settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("1"),
                                           QStringLiteral("A4"), QString()));
    w.CommandPrint_Click();
    ASSERT_TRUE(waitForRunEnd(w));
    ASSERT_TRUE(server.Admin(QStringLiteral("cupsaccept"), {QStringLiteral("pm_mono")}));
    ASSERT_EQ(ui->messages().size(), 1);
    const QString said = ui->messages().front();
    EXPECT_TRUE(said.startsWith(QStringLiteral("打印机“pm_mono”拒绝了打印作业："))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("closed for test"))) << said.toStdString();
    EXPECT_EQ(w.PrintRow, 1);
    EXPECT_NE(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    EXPECT_FALSE(w.JobWatchArmed());

    // Accepting again, the next click prints from that row on.
    ui->calls.clear();
    w.CommandPrint_Click();
    ASSERT_TRUE(waitForRunEnd(w));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(w.GridFile->CellBackColor(2, 1), QColor(0, 255, 0));
}

// "写入驱动": copies are whole numbers of at least 1 or nothing is written (a stored
// copies=0 makes the queue refuse every program's jobs); a custom size keeps its fraction.
TEST_F(PrintManagementTest, WriteToDriverTakesWholeCopiesAndSizesWithTheirFractions) {
    const QString office = QStringLiteral("pm_office");
    const platform::SpoolerOptions stored{{QStringLiteral("media"), QStringLiteral("custom_100.5x150mm_100.5x150mm")}};
    ASSERT_TRUE(platform::spooler().SetUserOptions(office, stored));
    CupsTestServer::Shared().Pause(office);
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.SelectPrinterRow(rowOfPrinter(w, office));
    ASSERT_EQ(w.ComboPaper->currentText(), QStringLiteral("自定义"));
    EXPECT_EQ(w.PaperSizeWidth->text(), QStringLiteral("100.5"));

    // As the panel shows them, the settings are what is stored: nothing written, nothing said.
    w.CommandModifyPrn_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(platform::spooler().UserOptions(office), stored);

    for (const QString& copies : {QStringLiteral("2.5"), QStringLiteral("0"), QStringLiteral("-3"),
                                  QStringLiteral("two"), QStringLiteral("1e1"), QStringLiteral("+2")}) {
        SCOPED_TRACE(copies.toStdString());
        ui->calls.clear();
        w.Copys->setText(copies);
        w.CommandModifyPrn_Click();
        EXPECT_EQ(ui->messages(), QStringList{CopiesRefusal(copies)});
        EXPECT_EQ(platform::spooler().UserOptions(office), stored);
    }
    // The operation that reports its failure says both.
    ui->calls.clear();
    w.Copys->setText(QStringLiteral("2.5"));
    EXPECT_FALSE(w.WritePanelSettingsToDriver());
    EXPECT_EQ(ui->messages(), (QStringList{CopiesRefusal(QStringLiteral("2.5")), QStringLiteral("设置失败！")}));

    // lp, like every program, still prints to the queue.
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), office, pdf});
    ASSERT_TRUE(lp.waitForFinished(30000));
    EXPECT_EQ(lp.exitCode(), 0) << lp.readAllStandardError().toStdString();

    // A size that is no number is refused with both sizes named.
    ui->calls.clear();
    w.Copys->setText(QStringLiteral("3"));
    w.PaperSizeWidth->setText(QStringLiteral("宽"));
    w.CommandModifyPrn_Click();
    EXPECT_EQ(ui->messages(), QStringList{CustomSizeRefusal(QStringLiteral("宽"), QStringLiteral("150"))});
    EXPECT_EQ(platform::spooler().UserOptions(office), stored);

    // Whole copies and a size with a fraction are written as they are.
    ui->calls.clear();
    w.PaperSizeWidth->setText(QStringLiteral("120.5"));
    w.CommandModifyPrn_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    const auto after = platform::spooler().UserOptions(office).value();
    EXPECT_EQ(after.value(QStringLiteral("copies")), QStringLiteral("3"));
    EXPECT_EQ(after.value(QStringLiteral("media")), QStringLiteral("custom_120.5x150mm_120.5x150mm"));
    w.SelectPrinterRow(rowOfPrinter(w, office));
    EXPECT_EQ(w.PaperSizeWidth->text(), QStringLiteral("120.5"));
    EXPECT_EQ(w.Copys->text(), QStringLiteral("3"));

    // A printer without bins: its empty bin is no reason to refuse the write.
    w.SelectPrinterRow(rowOfPrinter(w, QStringLiteral("pm_mono")));
    ASSERT_TRUE(w.ComboSource->currentText().isEmpty());
    w.Copys->setText(QStringLiteral("2"));
    w.CommandModifyPrn_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(platform::spooler().UserOptions(QStringLiteral("pm_mono")).value().value(QStringLiteral("copies")),
              QStringLiteral("2"));
    // Full-width digits are digits.
    w.Copys->setText(QStringLiteral("\uFF14"));
    w.CommandModifyPrn_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(platform::spooler().UserOptions(QStringLiteral("pm_mono")).value().value(QStringLiteral("copies")),
              QStringLiteral("4"));
    // An empty box counts as one, quietly.
    w.Copys->clear();
    w.CommandModifyPrn_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(w.Copys->text(), QStringLiteral("1"));
    EXPECT_EQ(platform::spooler().UserOptions(QStringLiteral("pm_mono")).value().value(QStringLiteral("copies")),
              QStringLiteral("1"));
}

TEST_F(PrintManagementTest, ClosingTheWindowDuringARunPrintsNoFurtherFile) {
    CupsTestServer::Shared().Pause(QStringLiteral("pm_mono"));
    platform::spooler().SetUserDefault(QStringLiteral("pm_office"));
    const QString good = settings(QStringLiteral("pm_mono"), QStringLiteral("单面"), QStringLiteral("2"),
                                  QStringLiteral("A4"), QString());
    auto* w = new PrintManagement;
    ASSERT_TRUE(w->Loaded());
    w->AddDroppedFiles({pdf, pdf, pdf}, good);
    w->CommandPrint_Click();
    ASSERT_TRUE(w->Running());
    // The paused queue holds the first job: the watch finds it pending and moves on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->PrintRow >= 2; }, 5000));
    delete w;
    const int jobs = platform::spooler().JobCount(QStringLiteral("pm_mono"));
    QTest::qWait(500);
    EXPECT_EQ(platform::spooler().JobCount(QStringLiteral("pm_mono")), jobs);
    EXPECT_EQ(platform::spooler().UserDefault(), QStringLiteral("pm_office"));
    EXPECT_TRUE(platform::spooler().UserOptions(QStringLiteral("pm_mono"))->isEmpty());
    EXPECT_FALSE(OpenFormListContains(QStringLiteral("PrintManagement")));
}

TEST_F(PrintManagementTest, FilesDroppedOnAPrinterRowTakeThatPrintersSettings) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.show();
    // Room below the last printer row.
    w.GridPrinter->resize(w.GridPrinter->width(), 2000);
    const int mono = rowOfPrinter(w, QStringLiteral("pm_mono"));
    const auto drop = [&](int y) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(pdf)});
        // The drop goes to the widget that took the drag.
        QDragEnterEvent enter(QPoint(20, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.GridPrinter->viewport(), &enter);
        QDropEvent event(QPointF(20, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.GridPrinter->viewport(), &event);
    };
    drop(w.GridPrinter->rowViewportPosition(mono) + 5);
    ASSERT_EQ(w.GridFile->Rows(), 2);
    EXPECT_EQ(w.GridFile->CellText(1, 2), QStringLiteral("pm_mono"));
    EXPECT_EQ(w.SelectedPrinter, QStringLiteral("pm_mono"));
    // Below the last printer row: nothing.
    const int last = w.GridPrinter->Rows() - 1;
    drop(w.GridPrinter->rowViewportPosition(last) + w.GridPrinter->rowHeight(last) + 20);
    EXPECT_EQ(w.GridFile->Rows(), 2);
}

#ifdef QV_HAVE_LIBREOFFICE
TEST_F(PrintManagementTest, OfficeRowsPrintThroughTheOfficeLinkWithTheRowsSettings) {
    auto previousSuite = office::SetSuite(test::LendSuite(test::TestLibreOffice()));
    const QString docx = dir.filePath(QStringLiteral("nine.docx"));
    ASSERT_TRUE(test::WriteDocxWithPages(docx, 9));
    CupsTestServer::Shared().Pause(QStringLiteral("pm_office"));
    {
        PrintManagement w;
        ASSERT_TRUE(w.Loaded());
        w.Office->WordAdv->setChecked(true);
        w.Office->WordAdv_Click();
        w.AddDroppedFiles({docx, pdf}, settings(QStringLiteral("pm_office"), QStringLiteral("单面"), QStringLiteral("2"),
                                               QStringLiteral("A4"), QStringLiteral("上纸盒")));
        w.CommandPrint_Click();
        ASSERT_TRUE(waitForRunEnd(w, 120000));
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
        EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("9"));
        EXPECT_EQ(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
        EXPECT_EQ(w.GridFile->CellBackColor(2, 1), QColor(0, 255, 0));
    }
    const auto jobs = platform::spooler().Jobs(QStringLiteral("pm_office"));
    ASSERT_EQ(jobs.size(), 2u);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.options.value(QStringLiteral("copies")), QStringLiteral("2"));
        EXPECT_EQ(job.options.value(QStringLiteral("sides")), QStringLiteral("one-sided"));
        EXPECT_EQ(job.options.value(QStringLiteral("media-source")), QStringLiteral("top"));
    }
    office::SetSuite(std::move(previousSuite));
    test::CloseAllDocuments(test::TestLibreOffice());
}

TEST_F(PrintManagementTest, AnOfficePrintOfNoPagesGoesToTheShellPath) {
    auto previousSuite = office::SetSuite(test::LendSuite(test::TestLibreOffice()));
    // A damaged document: the office print answers 0, and the shell path is asked next.
    const QString broken = dir.filePath(QStringLiteral("broken.docx"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a document");
    f.close();
    {
        PrintManagement w;
        ASSERT_TRUE(w.Loaded());
        w.Office->WordAdv->setChecked(true);
        w.Office->WordAdv_Click();
        w.AddDroppedFiles({broken}, settings(QStringLiteral("pm_office"), QStringLiteral("单面"), QStringLiteral("1"),
                                            QStringLiteral("A4"), QString()));
        w.CommandPrint_Click();
        ASSERT_TRUE(waitForRunEnd(w, 120000));
        EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("文件不能被关联的程序点右键直接打印，请安装合适的查看程序")});
        EXPECT_EQ(w.PrintRow, 1);
        EXPECT_NE(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    }
    office::SetSuite(std::move(previousSuite));
    test::CloseAllDocuments(test::TestLibreOffice());
}
#endif

// ---- drawings, the host's own files

class DrawingRowTest : public test::DrawDocumentFixture {
protected:
    static void SetUpTestSuite() {
        if (CupsTestServer::Available())
            CupsTestServer::Shared().AddQueue(QStringLiteral("pm_drawing"), test::TestPpd(test::OfficePrinterModel()));
    }
    void SetUp() override {
        test::DrawDocumentFixture::SetUp();
        if (IsSkipped())
            return;
        ui->autoOk = true;
        if (!CupsTestServer::Available())
            GTEST_SKIP() << "cupsd, cups-filters and root are needed";
        CupsTestServer::Shared().ForgetUserOptions();
    }
    void TearDown() override {
        if (CupsTestServer::Available()) {
            CupsTestServer::Shared().CancelAllJobs();
            CupsTestServer::Shared().Resume(QStringLiteral("pm_drawing"));
        }
        test::DrawDocumentFixture::TearDown();
    }
};

// A drawing dropped on the list comes with its page count and prints through the host's
// PDF publishing with the row's printer, copies, paper and bin; one that cannot be read
// stops the run saying why. The user's documents in the host are left as they were.
TEST_F(DrawingRowTest, DrawingsListWithTheirPagesAndPrintThroughThePdfPublishing) {
    doc.AddPages(2);
    for (int i = 1; i <= 3; ++i) {
        doc.Pages(i).Activate();
        doc.ActiveLayer().CreateRectangle(10, 60 + 10 * i, 80, 20);
    }
    doc.Pages(1).Activate();
    const QString qvd = pathOf(QStringLiteral("cards.qvd"));
    draw::WriteNativeFile(doc, qvd);
    const QString junk = pathOf(QStringLiteral("junk.qvd"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a drawing");
    }
    EXPECT_EQ(GetDrawingPageCount(qvd), 3);
    EXPECT_EQ(GetDrawingPageCount(junk), 0);
    EXPECT_EQ(ShellPrintRouteOf(QStringLiteral("qvd")), ShellPrintRoute::Drawing);
    const int documents = app.Documents().Count();

    const QString queue = QStringLiteral("pm_drawing");
    CupsTestServer::Shared().Pause(queue);
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.AddDroppedFiles({qvd, junk}, settings(queue, QStringLiteral("单面"), QStringLiteral("2"), QStringLiteral("A5"),
                                            QStringLiteral("下纸盒")));
    ASSERT_EQ(w.GridFile->Rows(), 3);
    EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("3"));
    EXPECT_EQ(w.GridFile->CellText(2, 0), QStringLiteral("0"));

    w.CommandPrint_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 60000));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().front().startsWith(QStringLiteral("绘图文件无法发布为PDF："))) << ui->messages().front().toStdString();
    EXPECT_EQ(w.PrintRow, 2);
    EXPECT_EQ(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("3"));
    EXPECT_EQ(app.Documents().Count(), documents);
    EXPECT_TRUE(app.ActiveDocument() == doc);

    const auto jobs = platform::spooler().Jobs(queue);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front().name, QStringLiteral("cards.qvd"));
    EXPECT_EQ(jobs.front().options.value(QStringLiteral("copies")), QStringLiteral("2"));
    EXPECT_TRUE(jobs.front().options.value(QStringLiteral("media")).contains(QStringLiteral("a5")));
    EXPECT_EQ(jobs.front().options.value(QStringLiteral("media-source")), QStringLiteral("bottom"));
    CupsTestServer::Shared().Resume(queue);
    const QString received = CupsTestServer::Shared().WaitForOutput(queue, jobs.front().id);
    ASSERT_FALSE(received.isEmpty());
    // Three pages, twice, on A5 (419.5 × 595.3 points).
    EXPECT_EQ(test::PdfInfo(received, QStringLiteral("Pages")), QStringLiteral("6"));
    const QString size = test::PdfInfo(received, QStringLiteral("Page size"));
    EXPECT_TRUE(size.startsWith(u"419") && size.contains(u"x 595")) << size.toStdString();
}

// ---- the job watch against a scripted spooler

class ScriptedSpooler : public test::IdleSpooler {
public:
    std::vector<platform::SpoolerJob> jobs;
    int nextJob = 42;
    int printed = 0;
    QStringList Destinations() override { return {QStringLiteral("fake")}; }
    std::optional<platform::SpoolerOptions> UserOptions(const QString&) override { return platform::SpoolerOptions{}; }
    platform::SpoolerPrinter Printer(const QString& name) override {
        platform::SpoolerPrinter p;
        p.name = name;
        return p;
    }
    std::vector<platform::SpoolerPrinter> Printers() override { return {Printer(QStringLiteral("fake"))}; }
    platform::SpoolerCapabilities Capabilities(const QString&) override {
        platform::SpoolerCapabilities c;
        c.media.push_back({QStringLiteral("iso_a4_210x297mm"), 21000, 29700});
        c.maxCopies = 99;
        return c;
    }
    std::vector<platform::SpoolerJob> Jobs(const QString&, int* error) override {
        if (error)
            *error = 0;
        return jobs;
    }
    int JobCount(const QString&) override { return int(jobs.size()); }
    int PrintFile(const QString&, const QString&, const QString&, const platform::SpoolerOptions&,
                  QString*) override {
        ++printed;
        return nextJob++;
    }
};

platform::SpoolerJob scriptedJob(int id, const QString& host, int state, const QStringList& reasons, int pages) {
    platform::SpoolerJob j;
    j.id = id;
    j.printer = QStringLiteral("fake");
    j.host = host;
    j.state = state;
    j.reasons = reasons;
    j.impressions = pages;
    return j;
}

class JobWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<test::ScriptedUi>();
        scripted->autoOk = true;
        ui = scripted.get();
        previousUi = platform::SetUi(std::move(scripted));
        auto s = std::make_unique<ScriptedSpooler>();
        spooler = s.get();
        previousSpooler = platform::SetSpooler(std::move(s));
        pdf = dir.filePath(QStringLiteral("one.pdf"));
        ASSERT_TRUE(test::WriteTestPdf(pdf, 1));
    }
    void TearDown() override {
        platform::SetSpooler(std::move(previousSpooler));
        platform::SetUi(std::move(previousUi));
    }
    QTemporaryDir dir;
    QString pdf;
    ScriptedSpooler* spooler = nullptr;
    test::ScriptedUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previousUi;
    std::unique_ptr<platform::Spooler> previousSpooler;
};

TEST_F(JobWatchTest, FollowsTheSpoolingJobAndMovesOnWhenItHasSpooled) {
    PrintManagement w;
    ASSERT_TRUE(w.Loaded());
    w.Timer2->stop();
    const QString row = settings(QStringLiteral("fake"), QStringLiteral("单面"), QStringLiteral("1"), QStringLiteral("A4"), QString());
    w.AddDroppedFiles({pdf, pdf}, row);
    // A job of the queue before the run: in the snapshot.
    spooler->jobs = {scriptedJob(7, QStringLiteral("localhost"), platform::JobPending, {}, 1)};
    w.CommandPrint_Click();
    ASSERT_TRUE(w.JobWatchArmed());
    w.Timer1->stop(); // ticks driven by the test
    ASSERT_EQ(spooler->printed, 1);

    // No job of ours: a tick changes nothing; the snapshot's job and another machine's
    // job are never taken, whatever their state.
    w.JobWatch_Tick();
    spooler->jobs.push_back(scriptedJob(9, QStringLiteral("elsewhere.example"), platform::JobProcessing, {}, 2));
    w.JobWatch_Tick();
    EXPECT_EQ(w.PrintRow, 1);
    EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("1"));

    // Spooling (status 8) with totals 3, 7, 7 then another status.
    const QStringList incoming{QStringLiteral("job-incoming")};
    const std::pair<int, QString> ticks[] = {{3, QStringLiteral("3")}, {7, QStringLiteral("7")}, {5, QStringLiteral("7")}};
    for (const auto& [total, shown] : ticks) {
        spooler->jobs = {scriptedJob(7, QStringLiteral("localhost"), platform::JobPending, {}, 1),
                         scriptedJob(42, QStringLiteral("localhost"), platform::JobPending, incoming, total)};
        w.JobWatch_Tick();
        EXPECT_EQ(w.GridFile->CellText(1, 0), shown);
        EXPECT_EQ(w.PrintRow, 1);
    }
    spooler->jobs = {scriptedJob(42, QStringLiteral("localhost"), platform::JobProcessing, {}, 7)};
    w.JobWatch_Tick();
    EXPECT_EQ(w.GridFile->CellText(1, 0), QStringLiteral("7"));
    EXPECT_EQ(w.GridFile->CellBackColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.PrintRow, 2);
    EXPECT_EQ(spooler->printed, 2);

    // The second row's job not listed yet: nothing.
    spooler->jobs.clear();
    w.JobWatch_Tick();
    EXPECT_EQ(w.PrintRow, 2);
    spooler->jobs = {scriptedJob(43, QStringLiteral("127.0.0.1"), platform::JobCompleted, {}, 0)};
    w.JobWatch_Tick();
    EXPECT_EQ(w.PrintRow, 0);
    EXPECT_FALSE(w.Running());
    // The count from the file stays when the spooler does not count pages.
    EXPECT_EQ(w.GridFile->CellText(2, 0), QStringLiteral("1"));
    EXPECT_TRUE(ui->messages().isEmpty());
}

} // namespace
