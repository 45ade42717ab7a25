/*
 * Frames shared by the text window's office runs. Each one attaches to the spreadsheet or the word
 * processor and ends quietly with true when there is nothing to work. Otherwise it runs the
 * caller's work, and a std::exception from an office call becomes false, with FailureText written
 * to Failure. The cell frame switches screen updating off itself, and a scope guard switches it
 * back on. The document frame leaves screen updating to a ScreenOff created inside the work.
 */
#include "text/C_StringWork_OfficeRun.h"

#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"
#include "common/B_ExcelSelection.h"
#include "host/OfficeAttach.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/C_StringWork_RegExpRuns.h"

#include <QScopeGuard>
#include <exception>

namespace qv {

bool RunOnSelectedCells(bool IsWPS, QString* Failure,
                        const std::function<void(office::ExcelApp&, office::Worksheet&, office::Range&)>& work) {
    office::ExcelAppPtr App;
    GetExcelApp(App, IsWPS);
    if (!App)
        return true;
    bool updatingOff = false;
    // Restores only when updating was switched off, and errors while restoring are ignored so they
    // cannot replace the answer. The guard also runs after the catch.
    const auto screenBack = qScopeGuard([&] {
        if (updatingOff)
            platform::IgnoreErrors([&] { App->SetScreenUpdating(true); });
    });
    try {
        const office::WorksheetPtr sheet = App->ActiveSheet();
        if (!sheet)
            return true;
        if (!App->Selection()) {
            platform::ui().MsgBox(QStringLiteral("没有选中单元格"));
            return true;
        }
        const office::RangePtr cells = GetSelectedUsedRange(App, sheet);
        if (!cells)
            return true;
        App->SetScreenUpdating(false);
        // Set only after the call succeeds, so a switch-off that failed is not undone.
        updatingOff = true;
        work(*App, *sheet, *cells);
        return true;
    } catch (const std::exception& e) {
        if (Failure)
            *Failure = FailureText(e);
        return false;
    }
}

bool RunOnActiveDocument(bool IsWPS, QString* Failure,
                         const std::function<void(office::WordApp&, office::WordDocument&)>& work) {
    office::WordAppPtr App;
    GetWordApp(App, IsWPS);
    if (!App)
        return true;
    try {
        const office::WordDocumentPtr doc = App->ActiveDocument();
        if (doc)
            work(*App, *doc);
        return true;
    } catch (const std::exception& e) {
        if (Failure)
            *Failure = FailureText(e);
        return false;
    }
}

ScreenOff::ScreenOff(office::WordApp& app) : m_app(app) { m_app.SetScreenUpdating(false); }

// Each step is guarded on its own, so a failed restore still refreshes the screen and the
// destructor never throws.
ScreenOff::~ScreenOff() {
    platform::IgnoreErrors([&] { m_app.SetScreenUpdating(true); });
    platform::IgnoreErrors([&] { m_app.ScreenRefresh(); });
}

} // namespace qv
