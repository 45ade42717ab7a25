#pragma once
// What the print run asks of the office: page counts, page setups, print areas, PDF export
// and the slides' texts. Internal to the backend.
#include "automation/office/Presentation.h"
#include "automation/office/Spreadsheet.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>

namespace qv::office::lo {

// Writes the document as PDF with the export filter of its kind and the given filter
// data (PageRange, ExportNotesPages, ...); OfficeError when the office refuses.
void ExportDocumentPdf(const Reference<css::frame::XModel>& model, const QString& pdf,
                       const std::vector<css::beans::PropertyValue>& filterData = {});

// The pages a text document is laid out on.
int TextPagesCount(const Reference<css::frame::XModel>& model);
// The pages one sheet prints on, as the PDF export and the printer lay it out.
int SheetPagesCount(const Reference<css::frame::XModel>& model, const Reference<css::sheet::XSpreadsheet>& sheet);

SheetPageSetup ReadSheetPageSetup(const Reference<css::frame::XModel>& model,
                                  const Reference<css::sheet::XSpreadsheet>& sheet);
void WriteSheetPageSetup(const Reference<css::frame::XModel>& model, const Reference<css::sheet::XSpreadsheet>& sheet,
                         const SheetPageSetup& setup);
QString SheetPrintArea(const Reference<css::sheet::XSpreadsheet>& sheet);
void SetSheetPrintArea(const Reference<css::sheet::XSpreadsheet>& sheet, const QString& address);

std::vector<SlideOutline> PresentationOutline(const Reference<css::frame::XModel>& model);

} // namespace qv::office::lo
