#pragma once
// The host's file formats as data: what each reads and writes, its caption and file
// patterns, so that windows build their dialogs and choose a reader or writer from one
// table. Imports go through ImportEx; exports through ExportFile.
#include "automation/draw/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv::draw {

struct FileFormat {
    int filter = 0;        // the import or export filter id
    QString caption;       // as the user reads it ("PNG 图片")
    QStringList suffixes;  // without the point, lower case; the first is the one written
    bool imports = false;
    bool exports = false;
    bool picture = false;  // exported as pixels: a resolution applies
};

// Every format, the native one first.
const QList<FileFormat>& FileFormats();
// The format of a file by its suffix (case-insensitive) among those that import or
// export; null filter (0) when none.
FileFormat FormatOfPath(const QString& path, bool forExport);
// Qt file-dialog filters: all readable files first on import; one entry per format.
QString ImportDialogFilter();
QStringList ExportDialogFilters();

// Exports the active page (RangeCurrentPage) or the selection (RangeSelection) to `path`
// in `format`'s filter; pictures at `dpi`. HostError on failure (the old file stays).
void ExportFile(const Document& document, const QString& path, const FileFormat& format, int range, int dpi = 300);

} // namespace qv::draw
