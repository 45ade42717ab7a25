#pragma once
// Small PDF files for printing tests, written with Qt's PDF writer: each page shows its
// number in large type.
#include <QPageSize>
#include <QString>

namespace qv::test {

// Writes `pages` pages of `size` to `path`; false when it could not be written.
bool WriteTestPdf(const QString& path, int pages, QPageSize::PageSizeId size = QPageSize::A4);

// A field of pdfinfo's answer about `path` ("Pages", "Page size", ...); "" when pdfinfo
// does not give it.
QString PdfInfo(const QString& path, const QString& field);

} // namespace qv::test
