// The print run: the file rows printed in order, each job carrying its row's printer and
// settings; a job-watch tick finds the job of a row printed through the shell and moves on
// when it has spooled.
#include "output/PrintManagement.h"

#include "common/FlexGrid.h"
#include "output/FrameOffice.h"
#include "output/OfficePrinting.h"
#include "output/PageCounts.h"
#include "output/RowJobOptions.h"
#include "output/ShellPrinting.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace qv {

namespace {
const QColor PrintedColour(0, 255, 0);
}

void PrintManagement::CommandPrint_Click() {
    switch (m_tab) {
    case 0:
        // A run under way is not entered again.
        if (!m_running && !m_starting)
            RunPrintRow();
        break;
    case 1:
        FillJobGrid();
        break;
    default:
        CalculatePrices();
        break;
    }
}

void PrintManagement::stopRun(const QString& message) {
    Timer1->stop();
    m_running = false;
    m_awaitedJob = 0;
    if (!message.isEmpty())
        platform::ui().MsgBox(message, platform::vbOKOnly);
    RestorePrinterSettings();
}

void PrintManagement::RunPrintRow() {
    if (m_starting || m_unloaded)
        return;
    m_starting = true;
    m_running = true;
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_starting};

    for (;;) {
        if (m_unloaded)
            return;
        if (PrintRow < 1)
            PrintRow = 1;
        MachineTag = QStringLiteral("\\\\") + GetLocalComputerName();
        if (PrintRow >= GridFile->Rows()) {
            PrintRow = 0;
            Timer1->stop();
            m_running = false;
            m_awaitedJob = 0;
            RestorePrinterSettings();
            return;
        }
        m_rowPath = GridFile->CellText(PrintRow, ColPath);
        m_rowPrinter = GridFile->CellText(PrintRow, ColPrinter);
        // A printer the list does not have would print on whatever is the default.
        const PrinterInfoPtr printer = printerNamed(m_rowPrinter);
        if (m_rowPrinter.isEmpty() || !printer) {
            stopRun(QStringLiteral("打印机未设置，请设置打印机后继续打印"));
            return;
        }
        printer->Jobs().Refresh();
        JobSnapshot = printer->Jobs().AllJobID();

        const bool written = WriteRowSettingsToDriver();
        if (!QFileInfo(m_rowPath).isFile()) {
            stopRun(QStringLiteral("文件未找到,请检查"));
            return;
        }
        if (!written) {
            // The settings, not the file: the message says which one cannot be printed.
            stopRun(m_rowRefusal);
            return;
        }
        QString ext;
        if (!GetPrintFileType(m_rowPath, ext)) {
            StartShellPrint();
            return;
        }
        SpooledPages = 0;
        const bool powerPoint = ext == u"ppt" || ext == u"pptx";
        const bool word = ext == u"doc" || ext == u"docx" || ext == u"rtf";
        const bool advanced = powerPoint ? Office->PPTAdv->isChecked()
                              : word     ? Office->WordAdv->isChecked()
                                         : Office->ExcelAdv->isChecked();
        if (!advanced) {
            StartShellPrint();
            return;
        }
        int pages = 0;
        if (CheckOfficeFileReady(m_rowPath)) {
            const QString paper = GridFile->CellText(PrintRow, ColPaper);
            if (powerPoint)
                pages = PrintPowerPointFile(m_rowPath, m_rowPrinter, Office->ComboPPTContent->currentText(),
                                            Office->ComboPPTColor->currentText(), m_rowOptions);
            else if (word)
                pages = PrintWordFile(m_rowPath, m_rowPrinter, Office->WordPages->text(),
                                      Office->WordNUp->currentText(), paper, m_rowOptions);
            else
                pages = PrintExcelFile(m_rowPath, m_rowPrinter, paper,
                                       GridFile->CellText(PrintRow, ColOrientation) == QStringLiteral("横向") ? 2 : 1,
                                       Office->ExcelBW->isChecked(), Office->IgnorePrintArea->isChecked(),
                                       m_rowOptions);
        }
        if (m_unloaded)
            return;
        if (pages < 1) {
            // Nothing printed: the shell path prints the file instead, and the row keeps
            // the count it had.
            StartShellPrint();
            return;
        }
        GridFile->SetCellText(PrintRow, ColPages, QString::number(pages));
        GridFile->SetCellBackColor(PrintRow, ColPath, PrintedColour);
        ++PrintRow;
    }
}

bool PrintManagement::WriteRowSettingsToDriver() {
    m_rowOptions.clear();
    const QString name = GridFile->CellText(PrintRow, ColPrinter);
    m_rowRefusal = QStringLiteral("打印机未设置，请设置打印机后继续打印");
    if (!printerNamed(name))
        return false;
    RowSettings row;
    row.duplex = GridFile->CellText(PrintRow, ColDuplex);
    row.orientation = GridFile->CellText(PrintRow, ColOrientation);
    row.colour = GridFile->CellText(PrintRow, ColColour);
    row.copies = GridFile->CellText(PrintRow, ColCopies);
    row.paper = GridFile->CellText(PrintRow, ColPaper);
    row.width = GridFile->CellText(PrintRow, ColWidth);
    row.height = GridFile->CellText(PrintRow, ColHeight);
    row.bin = GridFile->CellText(PrintRow, ColBin);
    const platform::SpoolerCapabilities caps = platform::spooler().Capabilities(name);
    if (caps.errorCode) {
        m_rowRefusal = QStringLiteral("无法读取打印机“%1”的参数").arg(name);
        return false;
    }
    const auto options = RowJobOptions(row, caps, &m_rowRefusal);
    if (!options)
        return false;
    m_rowOptions = *options;
    return true;
}

void PrintManagement::StartShellPrint() {
    QString why;
    ViewerProcess = ShellPrintFileTo(m_rowPrinter, m_rowPath, m_rowOptions, &why);
    if (ViewerProcess == 0) {
        // The spooler's own words where it refused the job; the old text where no program
        // takes the file.
        stopRun(why.isEmpty() ? QStringLiteral("文件不能被关联的程序点右键直接打印，请安装合适的查看程序") : why);
        return;
    }
    SpooledPages = 0;
    m_awaitedJob = int(ViewerProcess);
    Timer1->start(100);
}

void PrintManagement::finishRow(int pages) {
    // A spooler that does not count the pages (0) leaves the count the row has.
    if (pages > 0 && pages >= SpooledPages)
        GridFile->SetCellText(PrintRow, ColPages, QString::number(pages));
    GridFile->SetCellBackColor(PrintRow, ColPath, PrintedColour);
    KillPrintProcess(ViewerProcess);
    ViewerProcess = 0;
    m_awaitedJob = 0;
    Timer1->stop();
    ++PrintRow;
    RunPrintRow();
}

void PrintManagement::JobWatch_Tick() {
    // A row being started, or no run: nothing to watch.
    if (m_starting || !m_running || m_unloaded)
        return;
    const PrinterInfoPtr printer = printerNamed(m_rowPrinter);
    if (!printer)
        return;
    clsPrinterJobs& jobs = printer->Jobs();
    jobs.Refresh();
    const QString all = jobs.AllJobID();
    const QChar nul(0);
    bool ownListed = false, spooling = false;
    for (const QString& id : all.split(nul, Qt::SkipEmptyParts)) {
        const PrinterJobPtr job = jobs.Item(id.toInt());
        if (!job)
            continue;
        ownListed = ownListed || job->JobId() == m_awaitedJob;
        const bool awaited = !JobSnapshot.contains(nul + id + nul) && job->MachineName() == MachineTag;
        if (!awaited)
            continue;
        if (job->Status() == 8) {
            spooling = true;
            // Still spooling: the page total only grows.
            if (job->TotalPages() > SpooledPages) {
                SpooledPages = job->TotalPages();
                GridFile->SetCellText(PrintRow, ColPages, QString::number(SpooledPages));
            }
            continue;
        }
        finishRow(job->TotalPages());
        return;
    }
    // The queue lists jobs that are not finished only: the run's own job, once printed,
    // is no longer there; the spooler tells that it has ended.
    if (m_awaitedJob > 0 && !ownListed && !spooling)
        if (const auto own = platform::spooler().Job(m_awaitedJob); own && own->state >= platform::JobCanceled)
            finishRow(own->impressions);
}

void PrintManagement::RestorePrinterSettings() {
    // The run gives each job its own printer and settings; the user's default printer and
    // stored options are never changed, so nothing needs writing back.
}

} // namespace qv
