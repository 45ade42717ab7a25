#pragma once
// Page counts of files added to the print list; 0 when a file cannot be read. Counts are
// 16-bit, as the list keeps them.
#include <QString>

namespace qv {

// ".docx": the <Pages> element of docProps/app.xml (a child of its root, any namespace,
// in any encoding an XML declaration or mark names), read as XML so that a comment or a
// deeper element of that name does not count; ".doc", ".mdi" and others: 0 (the print run
// replaces the count).
qint16 GetDocPageCount(const QString& path);
// The pages of a PDF, read by poppler (compressed object streams included).
qint16 GetPdfPageCount(const QString& path);
// The highest N of the first increasing run of "Documents/1/Pages/N" in the file.
qint16 GetXpsPageCount(const QString& path);
// The pages of a drawing (the host's native file), read from its head.
qint16 GetDrawingPageCount(const QString& path);

// Extension := the text after the last "." (the whole path without one; unchanged for an
// empty path); True for the Office types ppt, pptx, doc, docx, rtf, xls, xlsx, csv (exact,
// lower case).
bool GetPrintFileType(const QString& path, QString& extension);

// The page-range filter of `WordPages`: "，" becomes ",", "_" becomes "-", every other
// character that is no digit, "-" or "," is removed, leading "," and "-" go, doubled ","
// and "-" become single. `accepted` tells whether the ranges can be printed: empty, or no
// trailing ",", each part at most one "-", not beginning with "-", and b not below a in
// "a-b" (a part ending in "-" reads b = 0).
QString FilterPageRanges(const QString& text, bool& accepted);

} // namespace qv
