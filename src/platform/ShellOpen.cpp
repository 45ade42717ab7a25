#include "platform/ShellOpen.h"

#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace qv::platform {

namespace {
std::function<bool(const QUrl&)>& hook() {
    static std::function<bool(const QUrl&)> h;
    return h;
}
} // namespace

bool ShellOpen(const QUrl& url) {
    if (hook())
        return hook()(url);
    return QDesktopServices::openUrl(url);
}

void OpenWebPage(const QUrl& url, std::function<void()> failed) {
    if (hook()) {
        if (!hook()(url) && failed)
            failed();
        return;
    }
    // xdg-open starts the desktop's browser; it answers non-zero when none could be
    // started (QDesktopServices would only say whether xdg-open itself started).
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url) && failed)
            failed();
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if ((code != 0 || status != QProcess::NormalExit) && failed)
            failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            if (failed)
                failed();
            process->deleteLater();
        }
    });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}

void OpenFolderForUser(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    // The opener answers later; the message is then the only place the user learns
    // where the files went.
    OpenWebPage(QUrl::fromLocalFile(path), [path] {
        ui().MsgBox(QStringLiteral("无法打开文件夹，文件保存在：\r\n") + QDir::toNativeSeparators(path), vbInformation);
    });
}

void SetShellOpenHook(std::function<bool(const QUrl&)> h) { hook() = std::move(h); }

} // namespace qv::platform
