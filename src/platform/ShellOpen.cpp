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
    // Told only while the program runs: a message box raised while the application is
    // torn down aborts it.
    const auto tell = [&failed] {
        if (failed && !QCoreApplication::closingDown())
            failed();
    };
    if (hook()) {
        if (!hook()(url))
            tell();
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            tell();
        return;
    }
    // The opener is detached: it may wait for the browser or the file manager for as long
    // as they run, and it must outlive the program, which would otherwise kill it on
    // quitting. So only a failure to start it can be told; what it answers later is not
    // heard.
    QProcess process;
    process.setProgram(opener);
    process.setArguments({url.toString(QUrl::FullyEncoded)});
    if (!process.startDetached())
        tell();
}

void OpenFolderForUser(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    // Without an opener the message is the only place the user learns where the files
    // went.
    OpenWebPage(QUrl::fromLocalFile(path), [path] {
        ui().MsgBox(QStringLiteral("无法打开文件夹，文件保存在：\r\n") + QDir::toNativeSeparators(path), vbInformation);
    });
}

void SetShellOpenHook(std::function<bool(const QUrl&)> h) { hook() = std::move(h); }

} // namespace qv::platform
