#pragma once
// "导出": the pictures lying in one column of a sheet written as JPEG files named from
// another column, their paths written into the picture cells.
#include "automation/office/Spreadsheet.h"

#include <QString>

namespace qv::vardata {

struct PictureExportResult {
    int Count = 0;
    QString Error; // the failure that ended the export, "" when none
};

// The characters taken out of a picture's file name.
QString CleanPictureName(const QString& name);

// Every picture of `sheet` whose top-left cell lies in column `pictureColumn` is written
// to `folder`/<name>.jpg at its size on the sheet × `scale` (96 pixels an inch), read
// from the sheet directly: the sheet's pictures keep their size and the clipboard is not
// touched. <name> is the text of the name column's cell in the picture's row, cleaned;
// when that is empty, row "_" nameColumn. A name met again in this export gets "_2",
// "_3", … The file's path goes into the picture's cell; with `deleteAfter` the picture is
// deleted. The first failure ends the export (Error) after the pictures done so far.
PictureExportResult ExportSheetPictures(const office::WorksheetPtr& sheet, const QString& folder, int pictureColumn,
                                        int nameColumn, double scale, bool deleteAfter);

} // namespace qv::vardata
