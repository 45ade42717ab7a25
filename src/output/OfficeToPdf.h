#pragma once
// Office documents to PDF through the office link, for printing: the file is opened
// read-only and hidden, exported and closed again; a document the user has open is not
// touched (a copy is loaded instead).
#include <QString>

namespace qv {

// Writes `pdf` from the office document `path`; false when no office suite can do it.
bool OfficeFileToPdf(const QString& path, const QString& pdf);

} // namespace qv
