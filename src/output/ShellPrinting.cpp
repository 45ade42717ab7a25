#include "output/ShellPrinting.h"

#include "output/OfficeToPdf.h"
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

} // namespace

qint64 ShellPrintFile(const QString& path, int) {
    return ShellPrintFileTo(platform::spooler().UserDefault(), path, {});
}

qint64 ShellPrintFileTo(const QString& destination, const QString& path, const QMap<QString, QString>& jobOptions) {
    const QFileInfo info(path);
    if (!info.isFile() || destination.isEmpty())
        return 0;
    const ShellPrintRoute route = ShellPrintRouteOf(info.suffix());
    if (route == ShellPrintRoute::Direct)
        return platform::spooler().PrintFile(destination, path, info.fileName(), jobOptions);
    if (route == ShellPrintRoute::None)
        return 0;
    QTemporaryDir work;
    const QString pdf = work.filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    const bool converted = route == ShellPrintRoute::Office ? OfficeFileToPdf(path, pdf) : convertXps(path, pdf);
    if (!converted)
        return 0;
    return platform::spooler().PrintFile(destination, pdf, info.fileName(), jobOptions);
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
