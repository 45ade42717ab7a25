/*
 * Starts and tracks the program's own in-process drawing host. StartBuiltInDrawHost hooks the
 * platform's colour and trace dialogs into the host, starts an Application for a known version or
 * FallbackHostVersion, and builds its HostMainWindow with settings read and written through
 * Config. It then opens the given path, or else OpenStartDocument's choice. The overload without
 * arguments records the served version in a function-local static, which RestartBuiltInDrawHost
 * checks and ForgetBuiltInDrawHost clears. The session-end functions walk the live host windows
 * found among the top-level widgets.
 */
#include "host/BuiltInDrawHost.h"

#include "automation/draw/Trace.h"
#include "automation/draw/window/HostMainWindow.h"
#include "automation/draw/window/SampleDocument.h"
#include "common/B_ADODB.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QList>
#include <QPointer>

namespace qv {

draw::Document OpenStartDocument(draw::HostMainWindow& window) {
    // The first start shows what the tools can act on; later ones go on where the user was.
    if (GetConfigValue(QStringLiteral("DrawHostStarted")) != QStringLiteral("1")) {
        // The flag is written before the sample is made, so a failure while making it does not
        // bring the sample back at the next start.
        SetConfigValue(QStringLiteral("DrawHostStarted"), QStringLiteral("1"));
        draw::Document sample = draw::MakeSampleDocument(window.application());
        // The sample is made on window.application() rather than through the window, and the
        // window is synced after it.
        window.syncDocuments();
        return sample;
    }
    const QString last = GetConfigValue(QStringLiteral("DrawHostLastDocument"));
    draw::Document doc;
    // A stored path that is empty or no longer a file is not opened; that case, and a file that
    // fails to open, both end in a new document.
    if (!last.isEmpty() && QFileInfo(last).isFile())
        doc = window.openDocument(last);
    return doc.IsNull() ? window.newDocument() : doc;
}

void UsePlatformColorDialog() {
    draw::SetColorDialog([](const QColor& initial) { return platform::ui().ChooseColor(initial); });
}

void UsePlatformTraceDialog() {
    draw::SetTraceDialog([](int& detail, int& smoothness) { return platform::ui().AdjustTrace(detail, smoothness); });
}

draw::Application StartBuiltInDrawHost(const QString& versionName, const QString& documentPath) {
    UsePlatformColorDialog();
    UsePlatformTraceDialog();
    // A VersionNumberOf of 0 marks a name the host does not serve; such a name starts
    // FallbackHostVersion instead.
    const QString version = draw::Application::VersionNumberOf(versionName) != 0
                                ? versionName
                                : QString::fromUtf16(FallbackHostVersion);
    draw::Application app = draw::Application::Start(version);
    auto* window = new draw::HostMainWindow(app);
    window->readSetting = [](const QString& key) { return GetConfigValue(key); };
    window->writeSetting = [](const QString& key, const QString& value) { SetConfigValue(key, value); };
    window->restoreFromSettings();
    draw::Document doc;
    if (!documentPath.isEmpty())
        doc = window->openDocument(documentPath);
    // Null when no path was given or the path failed to open; either way the start document takes
    // over.
    if (doc.IsNull())
        doc = OpenStartDocument(*window);
    window->show();
    return app;
}

namespace {
QString& servedVersion() {
    // Empty means no program host was started, or it has been forgotten.
    static QString version;
    return version;
}
} // namespace

draw::Application StartBuiltInDrawHost() {
    draw::Application app = StartBuiltInDrawHost(GetPresetVersion());
    // Records the name the started application reports, which can differ from GetPresetVersion()
    // when the fallback was used.
    servedVersion() = app.VersionName();
    return app;
}

QString BuiltInHostVersion() { return servedVersion(); }

bool RestartBuiltInDrawHost(const QString& versionName) {
    // Before StartBuiltInDrawHost() or after ForgetBuiltInDrawHost, every name gives false.
    if (servedVersion().isEmpty() || versionName != servedVersion())
        return false;
    const draw::Application running = draw::Application::Find(versionName);
    // An instance that is still alive is not started twice; one that is found but no longer alive
    // counts as gone.
    if (!running.IsNull() && running.IsAlive())
        return false;
    // No document path is passed, so OpenStartDocument chooses the document.
    return !StartBuiltInDrawHost(versionName).IsNull();
}

void ForgetBuiltInDrawHost() { servedVersion().clear(); }

namespace {
// Guarded: asking is a wait, during which a window may close.
QList<QPointer<draw::HostMainWindow>> hostWindows() {
    // Only windows whose application is still alive are listed; a QPointer turns null when its
    // window is deleted while a later call waits.
    QList<QPointer<draw::HostMainWindow>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* host = qobject_cast<draw::HostMainWindow*>(w); host && host->application().IsAlive())
            windows << host;
    return windows;
}
} // namespace

bool BuiltInHostHasUnsavedChanges() {
    for (const auto& w : hostWindows())
        if (w->hasUnsavedChanges())
            return true;
    return false;
}

bool AskAboutBuiltInHostChanges() {
    for (const auto& w : hostWindows())
        if (w && !w->askAboutChangesBeforeTheEnd())
            return false;
    return true;
}

void KeepBuiltInHostSettings() {
    for (const auto& w : hostWindows())
        w->storeSettings();
}

void CloseBuiltInHostWithoutAsking() {
    for (const auto& w : hostWindows())
        w->closeWithoutAsking();
}

bool AfterBuiltInHostQuestion(std::function<void(bool)> then) {
    for (const auto& w : hostWindows())
        if (w && w->closingAsks()) {
            // Queued: the way ends inside the window's close, which is not over yet.
            QObject::connect(
                w, &draw::HostMainWindow::closingAnswered, qApp, [then](bool keptOpen) { then(keptOpen); },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            // Only the first window that is asking gets `then`; the rest are not looked at.
            return true;
        }
    return false;
}

bool IsBuiltInHostWindow(const QWidget* w) { return qobject_cast<const draw::HostMainWindow*>(w) != nullptr; }

} // namespace qv
