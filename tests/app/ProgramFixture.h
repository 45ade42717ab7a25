#pragma once
// The program as main() starts it, for the tests that go through its own doors: every
// part registered, the main window shown and loaded; a printer on the private CUPS, since
// the print manager registers itself only where one is installed.
#include "app/ProgramParts.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/HotKeys.h"
#include "shell/C_HotKey.h"
#include "shell/QuorvillaMain.h"
#include "support/CupsTestServer.h"
#include "support/DrawDocumentFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

namespace qv::test {

class ProgramFixture : public DrawDocumentFixture {
protected:
    static void SetUpTestSuite() {
        if (CupsTestServer::Available())
            CupsTestServer::Shared().AddQueue(QStringLiteral("office"), TestPpd(OfficePrinterModel()));
    }
    // REQUIRES: the hot-key backend is set.
    void startProgram() {
        ClearFormRegistry();
        OpenFormList.clear();
        RegisterProgramParts();
        main = std::make_unique<QuorvillaMain>();
        main->show();
        main->Load();
    }
    // Lets what the windows posted run, the deletions they asked for too.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Ends the program as its exit does, then forgets its windows and hot keys.
    void stopProgram() {
        if (main) {
            main->AllowUnload = true;
            main->ExitQuorvillaManagementSystem();
            main.reset();
        }
        settle();
        UnRegisterHotKeys(nullptr);
        platform::SetHotKeyBackend(nullptr);
        ClearFormRegistry();
        OpenFormList.clear();
    }

    std::unique_ptr<QuorvillaMain> main;
};

} // namespace qv::test
