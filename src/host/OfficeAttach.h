#pragma once
// The office half of the host link: the spreadsheet and word-processor programs that the
// tools drive. Both come from the installed office suite (LibreOffice unless a test
// installed another); the WPS choice reaches the same suite, since WPS has no automation
// on Linux, and only picks the callers' texts.
#include "automation/office/OfficeSuite.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"

#include <QString>
#include <functional>

namespace qv {

// The office suite every tool drives: the installed one, else LibreOffice, installed on
// first use (null when the program was built without it). Attaches nothing.
office::OfficeSuite* ToolsOfficeSuite();

// How the tools wait for the office's start (the LibreOffice suite's wait): the program
// answers meanwhile as in its other waits, under the busy cursor (Qt's override cursor over
// the program's windows, restored on every road out of the wait); false when the window
// whose command waits was closed, or the program is being left (platform::WaitAnswering).
bool WaitForOffice(const std::function<bool()>& ended);

// App := the running spreadsheet program, else a new one, made visible; null when none
// can be had (nothing is said: the caller decides, OfficeAttachError has the reason).
// For the program's own jobs: an office started for them shows no window of its own.
void GetExcelApp(office::ExcelAppPtr& App, bool UseWps);
// The same for the user, who is to open a workbook in it (the data-source window's
// "刷新"): an office that shows no window shows its start centre, in front of the
// program's windows and with the keyboard (platform/ForeignInFront).
void GetExcelAppForUser(office::ExcelAppPtr& App, bool UseWps);
// App := the running word processor, else a new one (not made visible); null as above.
void GetWordApp(office::WordAppPtr& App, bool UseWps);

// Each of them may have to wait for the office to start: the program answers meanwhile,
// and when the user closes the window whose command waits, or leaves the program, the wait
// ends in platform::WaitGivenUp (WaitingWindows.h, core/WaitGivenUp.h), which ends the
// command without a word. ToolsOfficeSuite's own calls wait the same way.

// Why the last GetExcelApp or GetWordApp left App null ("" after a success): the
// platform's error text that some callers show.
QString OfficeAttachError();

} // namespace qv
