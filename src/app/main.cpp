// Starts the drawing host and the shell, and fills the shell's door table.
#include "codes/Registration.h"
#include "colour/Registration.h"
#include "common/B_CurveFunctions.h"
#include "common/B_GroupFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/BuiltInDrawHost.h"
#include "host/CorelDrawVersionList.h"
#include "host/WindowRegistry.h"
#include "images/Registration.h"
#include "output/Registration.h"
#include "shapes/Registration.h"
#include "shell/EndWord.h"
#include "shell/HotKeyConfig.h"
#include "shell/QuorvillaMain.h"
#include "shell/ShellSession.h"
#include "tables/Registration.h"
#include "text/Registration.h"
#include "vardata/Registration.h"

#include "platform/DisplayCheck.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    if (const QString problem = qv::platform::DisplayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
        return 1;
    }
    QApplication app(argc, argv);
    qv::platform::InstallQtTranslations();
    app.setApplicationName(QStringLiteral("Quorvilla"));
    // Hiding the main window to the tray must not end the program.
    app.setQuitOnLastWindowClosed(false);
    // Print-size artwork is far larger than Qt's default 128 MB picture limit.
    QImageReader::setAllocationLimit(2048);

    qv::ShellVersionName = [] { return qv::CDRVersionName; };
    qv::ShellSetVersionName = [](const QString& v) { qv::CDRVersionName = v; };
    qv::ShellLeaveHook = [] { QCoreApplication::quit(); };
    qv::RegisterFormFactory(QStringLiteral("HotKeyConfig"), [] { return new qv::HotKeyConfig; });
    qv::RegisterFormFactory(QStringLiteral("EndWord"), [] { return new qv::EndWord; });
    qv::RegisterDoorCommand(QStringLiteral("ConvertTextToCurves"), [] { qv::ConvertTextToCurves(); });
    qv::RegisterDoorCommand(QStringLiteral("RunGroupCommand:相交群组"),
                            [] { qv::RunGroupCommand(QStringLiteral("相交群组")); });
    qv::RegisterDoorCommand(QStringLiteral("RunGroupCommand:框选群组"),
                            [] { qv::RunGroupCommand(QStringLiteral("框选群组")); });

    qv::RegisterDoorCommand(QStringLiteral("CorelDrawVersionList"), [] { qv::ShowCorelDrawVersionList(false); });
    qv::RegisterDoorCommand(QStringLiteral("CorelDrawVersionList.Modal"),
                            [] { qv::ShowCorelDrawVersionList(true); });

    // The tools of every folder, by name.
    qv::RegisterColourTools();
    qv::RegisterShapesTools();
    qv::RegisterImagesTools();
    qv::RegisterTextTools();
    qv::RegisterTablesTools();
    qv::RegisterCodesTools();
    qv::RegisterVardataTools();
    qv::RegisterOutputTools();

    // The drawing host the program drives runs beside the shell, as the user's own would.
    qv::StartBuiltInDrawHost();

    qv::QuorvillaMain mainForm;
    qv::MainWindowShowSysInfo = [&mainForm] {
        if (qv::SystemRunning)
            mainForm.ShowSysInfo(true);
    };
    mainForm.show();
    mainForm.Load();
    return app.exec();
}
