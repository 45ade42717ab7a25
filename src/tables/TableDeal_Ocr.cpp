// The table window's OCR source: a screen capture sent for table recognition, the
// countdown and polling of the result, and tables or workbooks built from it.
#include "tables/TableDeal.h"

#include "common/B_StrFunctions.h"
#include "common/B_WebAPI.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "tables/C_Table_Ocr.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace qv {

namespace {

const QString kCaptureForm = QStringLiteral("ScreenCapture");

// Whole seconds of the clock seam GetUnixTime reads; the countdown counts in them.
QDateTime WholeSecondsNow() {
    return QDateTime::fromSecsSinceEpoch(GetUnixTime());
}

} // namespace

void TableDeal::ConnectOcr() {
    // The countdown label lies over the button and lets its clicks through.
    connect(CmdTableOCR, &QToolButton::clicked, this,
            [this] { platform::RunDoor(CmdTableOCR->text(), [this] { CmdTableOCR_Click(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { platform::RunDoor(QString(), [this] { Timer1_Timer(); }); });
    connect(CommandCreateTableFromJson, &QPushButton::clicked, this, [this] {
        platform::RunDoor(CommandCreateTableFromJson->text(), [this] { CommandCreateTableFromJson_Click(); });
    });
    connect(CommandCreateExcelFromJson, &QPushButton::clicked, this, [this] {
        platform::RunDoor(CommandCreateExcelFromJson->text(), [this] { CommandCreateExcelFromJson_Click(); });
    });
}

void TableDeal::CmdTableOCR_Click() {
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::OCR));
    QDir().mkpath(folder);
    StartT = QDateTime();
    Timer1->stop();
    CommandCreateTableFromJson->setEnabled(false);
    CommandCreateExcelFromJson->setEnabled(false);
    TextJson->clear();
    QWidget* capture = LoadForm(kCaptureForm);
    if (!capture)
        return;
    capture->setProperty("Method", QStringLiteral("TableOCR"));
    capture->setProperty("FName", folder + QStringLiteral("/OCR") + QString::number(GetUnixTime()) +
                                      QStringLiteral(".jpg"));
    OpenForm(kCaptureForm);
}

void TableDeal::Timer1_Timer() {
    // The client waits for its answer with the event loop running and may raise a
    // message: a tick during that wait must not start a second poll.
    if (m_ocrPolling)
        return;
    if (RequestID.isEmpty()) {
        Timer1->stop();
        return;
    }
    const QDateTime now = WholeSecondsNow();
    if (!StartT.isValid()) {
        StartT = now;
        return;
    }
    const qint64 s = StartT.secsTo(now);
    if (s <= 4) {
        TimeRemain->setText(QString::number(5 - s));
        return;
    }
    if (s > 30) {
        Timer1->stop();
        ShowInfoMessage(QStringLiteral("请求超时，表格未识别成功!"), 2);
        return;
    }
    QString text;
    bool ready = false;
    m_ocrPolling = true;
    try {
        ready = GetTableOCRResult(RequestID, text, false);
    } catch (...) {
        m_ocrPolling = false;
        throw;
    }
    m_ocrPolling = false;
    if (!ready)
        return;
    TextJson->setPlainText(text);
    Timer1->stop();
    TimeRemain->clear();
    CommandCreateTableFromJson->setEnabled(true);
    CommandCreateExcelFromJson->setEnabled(true);
    ShowInfoMessage(QStringLiteral("表格识别成功！\r\n点击按钮创建到CDR或Excel中！"), 2);
}

void TableDeal::CommandCreateTableFromJson_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(QStringLiteral("ShapeToTable"));
    const QString text = TextJson->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    // A failure ends the build; the group closes on the way out and the door reports it.
    OcrJsonToCDRTables(text, GetTableKind());
    group.End();
    ShowInfoMessage(QStringLiteral("表格转CDR完成"), 1);
}

void TableDeal::CommandCreateExcelFromJson_Click() {
    const QString folder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Table));
    try {
        const QString text = TextJson->toPlainText();
        if (!text.trimmed().isEmpty()) {
            QString target;
            const QString paths = OcrJsonToExcelFiles(text, FlexTable, target);
            platform::ui().MsgBox(QStringLiteral("已经输出Excel文件:\r\n") + paths);
        }
        platform::OpenFolderForUser(folder);
    } catch (const std::exception&) {
        // A failure skips the rest without a word; the workbooks written so far stay.
    }
}

} // namespace qv
