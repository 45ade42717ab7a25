#pragma once
// The office suite the system drives: one backend serves the spreadsheet, the word
// processor and the presentation program. The program installs the LibreOffice backend;
// tests install the in-memory model or a LibreOffice of their own.
//
// There is deliberately no way to end a shared office: the user may have documents of
// their own open in it. The system closes only the documents it opened or added.
#include "automation/office/Presentation.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/WordProcessor.h"

#include <QString>
#include <memory>

namespace qv::office {

class OfficeSuite {
public:
    virtual ~OfficeSuite() = default;

    // The running spreadsheet application, else a new one. OfficeError (with a text for
    // the user) when the suite cannot be reached or started. An office started for this
    // shows no window of its own: the program's jobs work in documents it loads itself.
    virtual ExcelAppPtr AttachExcel() = 0;
    // The same for the user, who is to open a workbook in it: an office that shows no
    // window (a new one, or one a job started) shows its start centre, where the user opens
    // the workbook. A suite without windows answers AttachExcel().
    virtual ExcelAppPtr AttachExcelForUser() { return AttachExcel(); }
    // The window the last AttachExcelForUser showed for the user, as an X11 window id (the
    // start centre), 0 when it showed none: the caller brings it in front of its own
    // windows, which keep themselves on top.
    virtual quint64 WindowShownForUser() const { return 0; }
    // The running word processor, else a new one; OfficeError as above.
    virtual WordAppPtr AttachWord() = 0;
    // The presentation program. The system asks for a new one each time; one office serves
    // all three programs, so it is the suite's office like the others.
    virtual PowerPointAppPtr AttachPowerPoint() = 0;

    // True when a document this suite has open was loaded from or saved to `path`.
    // Never starts or attaches anything.
    virtual bool HoldsFile(const QString& path) const = 0;

    // Writes `pdf` from the document `path` (text, spreadsheet or presentation): a copy of
    // the file is loaded read-only and hidden, exported and closed, so a document the user
    // has open stays as it is. False when the suite cannot render documents (the
    // in-memory model); OfficeError when the office refuses.
    virtual bool ConvertToPdf(const QString& path, const QString& pdf) {
        (void)path;
        (void)pdf;
        return false;
    }
};

// The text the user is shown when no office suite is installed.
QString NoOfficeSuiteText();

// The installed suite; null until one is installed.
OfficeSuite* CurrentSuite();
// Installs `suite` (null removes it) and returns the previous one.
std::unique_ptr<OfficeSuite> SetSuite(std::unique_ptr<OfficeSuite> suite);

} // namespace qv::office
