// Starts the drawing host and the shell, and fills the shell's door table.
#include "host/WindowRegistry.h"
#include "shell/EndWord.h"
#include "shell/HotKeyConfig.h"
#include "shell/QuorvillaMain.h"
#include "shell/ShellSession.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvilla"));
    // Hiding the main window to the tray must not end the program.
    app.setQuitOnLastWindowClosed(false);

    static QString versionName;
    qv::ShellVersionName = [] { return versionName; };
    qv::ShellSetVersionName = [](const QString& v) { versionName = v; };
    qv::ShellLeaveHook = [] { QCoreApplication::quit(); };
    qv::RegisterFormFactory(QStringLiteral("HotKeyConfig"), [] { return new qv::HotKeyConfig; });
    qv::RegisterFormFactory(QStringLiteral("EndWord"), [] { return new qv::EndWord; });

    qv::QuorvillaMain mainForm;
    mainForm.show();
    mainForm.Load();
    return app.exec();
}
