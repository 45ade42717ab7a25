#pragma once
// Pictures combined into one PDF by the drawing host: a new document with one page per
// picture, each page the picture's size in millimetres, published next to the first
// picture and closed again.
#include "output/ExportProgress.h"

#include <QString>

namespace qv {

// The PDF path for Folder ("/" at its end) and Stamp: Folder Stamp ".pdf", or when that
// file exists Stamp "-2", "-3" … so that no PDF is overwritten.
QString UniquePdfPath(const QString& Folder, const QString& Stamp);

// List: path NUL width NUL height triples joined by NUL (sizes in millimetres). Makes the
// PDF in a new document of CDRApp (command group "合并图片为PDF"), tells the user
// "PDF已经生成：" and the path, and opens the folder. A picture that cannot be imported
// or a PDF that cannot be written: the document is closed unsaved and the user told
// which. Answers the PDF's path, "" when none was made.
// REQUIRES: a successful CheckAppRun.
QString CombinePicturesToPdf(const QString& List, const ExportProgress& Progress = {});

} // namespace qv
