#include "output/ShellPrinting.h"

#include "automation/draw/Application.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/NativeFile.h"
#include "host/A_CheckAppRun.h"
#include "output/OfficeToPdf.h"
#include "platform/core/FailureText.h"
#include "platform/ShellOpen.h"
#include "platform/Spooler.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace qv {

ShellPrintRoute ShellPrintRouteOf(const QString& extension) {
    static const QStringList direct{QStringLiteral("pdf"), QStringLiteral("ps"),  QStringLiteral("jpg"),
                                    QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tif"),
                                    QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("txt")};
    static const QStringList office{QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("rtf"),
                                    QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("csv"),
                                    QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("html"),
                                    QStringLiteral("wps"),  QStringLiteral("dps"),  QStringLiteral("et")};
    const QString ext = extension.toLower();
    if (direct.contains(ext))
        return ShellPrintRoute::Direct;
    if (office.contains(ext))
        return ShellPrintRoute::Office;
    if (ext == u"xps")
        return ShellPrintRoute::Converter;
    if (ext == QStringView(draw::NativeExtension).mid(1))
        return ShellPrintRoute::Drawing;
    return ShellPrintRoute::None;
}

namespace {

// An XPS file becomes PDF through xpstopdf where it is installed; the converter is ended
// when it has not finished in time.
bool convertXps(const QString& path, const QString& pdf) {
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("xpstopdf"));
    if (converter.isEmpty())
        return false;
    QProcess p;
    p.start(converter, {path, pdf});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFileInfo(pdf).size() > 0;
}

// A drawing becomes PDF through the host's publishing, every page at its own size. The
// file is opened as a document of its own and closed again, so a copy the user has open
// (changed or not) is not the one printed from, and the user's active document stays so.
bool publishDrawing(const QString& path, const QString& pdf, QString* why) {
    if (!CheckAppRun(false)) {
        *why = QStringLiteral("没有连接到绘图程序，绘图文件无法发布为PDF打印");
        return false;
    }
    const draw::Document previous = CDRApp.ActiveDocument();
    draw::Document doc;
    bool published = false;
    try {
        doc = CDRApp.OpenDocument(path);
        draw::PublishToPDF(doc, pdf);
        published = true;
    } catch (const AutomationError& e) {
        *why = QStringLiteral("绘图文件无法发布为PDF：") + platform::UserText(e);
    }
    try {
        if (!doc.IsNull() && doc.IsAlive()) {
            doc.SetDirty(false);
            doc.Close();
        }
        if (!previous.IsNull() && previous.IsAlive())
            previous.Activate();
    } catch (const AutomationError&) {
    }
    return published && QFileInfo(pdf).size() > 0;
}

} // namespace

qint64 ShellPrintFile(const QString& path, int) {
    return ShellPrintFileTo(platform::spooler().UserDefault(), path, {});
}

qint64 ShellPrintFileTo(const QString& destination, const QString& path, const QMap<QString, QString>& jobOptions,
                        QString* why) {
    QString reason;
    const auto submit = [&](const QString& file) -> qint64 {
        QString refusal;
        const int job = platform::spooler().PrintFile(destination, file, QFileInfo(path).fileName(), jobOptions, &refusal);
        if (job <= 0 && !refusal.isEmpty())
            reason = QStringLiteral("打印机“%1”拒绝了打印作业：%2").arg(destination, refusal);
        return job > 0 ? job : 0;
    };
    const auto answer = [&](qint64 job) {
        if (why)
            *why = job > 0 ? QString() : reason;
        return job;
    };
    const QFileInfo info(path);
    if (!info.isFile() || destination.isEmpty())
        return answer(0);
    const ShellPrintRoute route = ShellPrintRouteOf(info.suffix());
    if (route == ShellPrintRoute::Direct)
        return answer(submit(path));
    if (route == ShellPrintRoute::None)
        return answer(0);
    QTemporaryDir work;
    const QString pdf = work.filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    bool converted = false;
    if (route == ShellPrintRoute::Office)
        converted = OfficeFileToPdf(path, pdf);
    else if (route == ShellPrintRoute::Drawing)
        converted = publishDrawing(path, pdf, &reason);
    else
        converted = convertXps(path, pdf);
    if (!converted)
        return answer(0);
    return answer(submit(pdf));
}

void KillPrintProcess(qint64) {}

QString GetLocalComputerName() { return QHostInfo::localHostName(); }

void ShellPrintHidden(const QString& path) { ShellPrintFile(path, 0); }

qint64 ShellOpenFile(const QString& path, int) {
    return QFileInfo(path).exists() && platform::ShellOpen(QUrl::fromLocalFile(path)) ? 1 : 0;
}

QString GetLocalUserName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace qv
