#pragma once
// The pictures of a Calc sheet's drawing layer. Internal to the backend.
#include "automation/office/Spreadsheet.h"
#include "automation/office/libreoffice/LoCommon.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>

namespace qv::office::lo {

std::vector<SheetPicturePtr> SheetPictures(const std::shared_ptr<Session>& session,
                                           const Reference<css::frame::XModel>& model,
                                           const Reference<css::sheet::XSpreadsheet>& sheet);
SheetPicturePtr AddSheetPicture(const std::shared_ptr<Session>& session, const Reference<css::frame::XModel>& model,
                                const Reference<css::sheet::XSpreadsheet>& sheet, const QString& file, int row,
                                int column, double width, double height);
// Removes every shape of the sheet's drawing layer.
void DeleteSheetShapes(const Reference<css::sheet::XSpreadsheet>& sheet);

} // namespace qv::office::lo
