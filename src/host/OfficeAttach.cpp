#include "host/OfficeAttach.h"

#include "automation/office/OfficeError.h"
#include "automation/office/OfficeSuite.h"
#include "platform/core/FailureText.h"
#ifdef QV_HAVE_LIBREOFFICE
#include "automation/office/libreoffice/LibreOfficeSuite.h"
#endif

#include <exception>

namespace qv {

namespace {

QString& lastError() {
    static QString text;
    return text;
}

office::OfficeSuite* suite() {
    if (!office::CurrentSuite()) {
#ifdef QV_HAVE_LIBREOFFICE
        office::SetSuite(std::make_unique<office::LibreOfficeSuite>());
#endif
    }
    return office::CurrentSuite();
}

// Runs one attach; any failure leaves `app` null and its text in lastError().
template <class Ptr, class Attach>
void attach(Ptr& app, Attach&& call) {
    // A handle from an earlier call may point at an office that has gone since.
    app = nullptr;
    lastError().clear();
    try {
        office::OfficeSuite* s = suite();
        if (!s)
            throw office::OfficeError(office::NoOfficeSuiteText());
        app = call(*s);
    } catch (const std::exception& e) {
        lastError() = platform::UserText(e);
    }
}

} // namespace

void GetExcelApp(office::ExcelAppPtr& App, bool UseWps) {
    attach(App, [](office::OfficeSuite& s) { return s.AttachExcel(); });
    if (App) {
        try {
            App->SetVisible(true);
        } catch (const std::exception&) {
            // Not being able to show it does not make the application unusable.
        }
    }
}

void GetWordApp(office::WordAppPtr& App, bool UseWps) {
    attach(App, [](office::OfficeSuite& s) { return s.AttachWord(); });
}

QString OfficeAttachError() { return lastError(); }

} // namespace qv
