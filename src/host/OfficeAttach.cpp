#include "host/OfficeAttach.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeSuite.h"
#include "platform/DisplayClients.h"
#include "platform/ForeignInFront.h"
#include "platform/WaitingWindows.h"
#include "platform/core/FailureText.h"
#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#endif

#include <QApplication>
#include <QScopeGuard>
#include <QThread>

#include <exception>
#include <functional>

namespace qv {

namespace {

QString& lastError() {
    static QString text;
    return text;
}

// Runs one attach; any failure leaves `app` null and its text in lastError().
template <class Ptr, class Attach>
void attach(Ptr& app, Attach&& call) {
    // A handle from an earlier call may point at an office that has gone since.
    app = nullptr;
    lastError().clear();
    try {
        office::OfficeSuite* s = ToolsOfficeSuite();
        if (!s)
            throw office::OfficeError(office::NoOfficeSuiteText());
        app = call(*s);
    } catch (const std::exception& e) {
        lastError() = platform::UserText(e);
    }
}

void makeVisible(const office::ExcelAppPtr& app) {
    if (!app)
        return;
    try {
        app->SetVisible(true);
    } catch (const std::exception&) {
        // Not being able to show it does not make the application unusable.
    }
}

} // namespace

bool WaitForOffice(const std::function<bool()>& ended) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // No windows to answer for on another thread.
        while (!ended())
            QThread::msleep(50);
        return true;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    return platform::WaitAnswering(ended, 50);
}

office::OfficeSuite* ToolsOfficeSuite() {
    if (!office::CurrentSuite()) {
#ifdef QV_HAVE_LIBREOFFICE
        office::LibreOfficeOptions options;
        options.wait = WaitForOffice;
        // A leave gives the wait up as its farewell begins to count down.
        options.givenUp = platform::AskingWaitGivenUp;
        // The office shown for the user is one on the user's screen.
        options.showsForUser = platform::ShowsOnTheUsersDisplay;
        // One launched for the user shows its start centre by itself, put in front as it
        // comes: the program's windows keep themselves on top.
        options.putInFrontWhenShown = platform::PutInFrontForUserWhenShown;
        options.showsAWindow = platform::ShowsAWindow;
        office::SetSuite(std::make_unique<office::LibreOfficeSuite>(options));
#endif
    }
    return office::CurrentSuite();
}

void GetExcelApp(office::ExcelAppPtr& App, bool UseWps) {
    attach(App, [](office::OfficeSuite& s) { return s.AttachExcel(); });
    makeVisible(App);
}

void GetExcelAppForUser(office::ExcelAppPtr& App, bool UseWps) {
    quint64 shown = 0;
    attach(App, [&shown](office::OfficeSuite& s) {
        office::ExcelAppPtr app = s.AttachExcelForUser();
        shown = s.WindowShownForUser();
        return app;
    });
    makeVisible(App);
    // The program's windows keep themselves on top: the office's window, where the user is
    // to open the workbook, would lie under them.
    platform::PutInFrontForUser(shown);
}

void GetWordApp(office::WordAppPtr& App, bool UseWps) {
    attach(App, [](office::OfficeSuite& s) { return s.AttachWord(); });
}

QString OfficeAttachError() { return lastError(); }

} // namespace qv
