#pragma once
// Printing Word, Excel and PowerPoint files through the office link with the options the
// spooler cannot give: page ranges and pages per sheet, handouts, notes and outlines,
// sheets fitted to the page with their print areas.
//
// Each print loads a copy of the file read-only and hidden, so a document the user has
// open is never the one loaded, changed or closed, and no office is ended. The office
// writes PDF; the PDF goes to the named printer as a job with the user's stored options
// for it (copies, duplex, paper: the row's settings that the print manager has written)
// and the options of the print (pages per sheet, page ranges, black and white).
//
// Each answers the pages by the print's own count (handouts: slides ÷ slides a page;
// pages per sheet: document pages ÷ pages a sheet; spreadsheets: the sum of the sheets'
// pages), and 0 on any failure: no office, a file it cannot read, a job the spooler
// refuses. The print manager prints a file that answered 0 through the shell.
#include "platform/Spooler.h"

#include <QString>

namespace qv {

// False when no file of that path exists; otherwise True. A file that the user or the
// office holds open (GetFileOpenState "E&OPEN") stays open: it is printed from a copy.
bool CheckOfficeFileReady(const QString& path);

// `jobOptions` (the print manager's row settings) go with every job under the print's own
// options; without them the user's stored options for the printer apply.
// `content`: "1张讲义" … "9张讲义", "幻灯片", "备注页", "大纲"; `colour`: "灰度", "黑白", "彩色".
int PrintPowerPointFile(const QString& path, const QString& printer, const QString& content, const QString& colour,
                        const platform::SpoolerOptions& jobOptions = {});
// `pages`: page ranges ("" all), `nUp`: "1版" … "16版", `paperName`: the row's paper.
int PrintWordFile(const QString& path, const QString& printer, const QString& pages, const QString& nUp,
                  const QString& paperName, const platform::SpoolerOptions& jobOptions = {});
// `orientation` 1 portrait, 2 landscape. `usePrintArea`: a sheet's own print area prints
// (else its used range). Every sheet goes to the printer as a job of its own.
int PrintExcelFile(const QString& path, const QString& printer, const QString& paperName, int orientation,
                   bool blackAndWhite, bool usePrintArea, const platform::SpoolerOptions& jobOptions = {});
// One of the three by the file's extension; the pages are not answered.
void PrintOfficeFile(const QString& path, const QString& printer, const QString& pptContent, const QString& pptColour,
                     const QString& wordPages, const QString& wordNUp, const QString& paperName, int orientation,
                     bool blackAndWhite, bool usePrintArea, const platform::SpoolerOptions& jobOptions = {});

} // namespace qv
