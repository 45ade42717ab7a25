#pragma once
// Writing one shape of the active document to a picture, plotter or drawing file, the
// names those files get, and the dated folder they go to (docs/export.md).
//
// Paths use "/"; the folder arguments take the system's "\" too (FolderPathArgument).
#include "automation/draw/Shape.h"

#include <QDate>
#include <QString>

namespace qv {

// The export settings of the export window, as its boxes hold them.
struct ArtworkExportSettings {
    QString OutputDPI = QStringLiteral("150");
    QString OuputColor = QStringLiteral("CMYK");
    bool AddFileNameToPic = false;
};

// Name with each of \ / : * ? " < > | replaced by a space.
QString CleanExportFileName(const QString& Name);

// The extension as it is written: a point put before one that lacks it; ".cdr" (the
// drawing program's type, any case) and the native extension both give the native one.
QString NormalizedExportExt(const QString& Ext);
// Whether the extension (normalised) writes the native drawing file.
bool IsNativeExportExt(const QString& Ext);

// The file ExportShapeToFile writes for these arguments: Folder "/" cleaned name and the
// normalised extension.
QString ExportFilePath(const QString& Folder, const QString& Name, const QString& Ext);

// Preview name: Prefix, the column letters of n, scale × width / 10 "×" scale × height / 10
// (each "0.0"), "cm", CurFileName. Order name: CurFileName "_" line "_" scale × width "×"
// scale × height (each "0"), "mm". Sizes in millimetres.
QString PreviewExportName(const QString& Prefix, qint32 n, double WidthMm, double HeightMm, double Scale,
                          const QString& CurFileName);
QString OrderExportName(const QString& CurFileName, qint32 Line, double WidthMm, double HeightMm, double Scale);

// Path (one trailing separator removed) / yyyyMM / dd of Today, every missing level made.
// "" for an empty path or when the folder cannot be made (a file in its place, no right).
QString MakeDatedOutputFolder(const QString& Path, const QDate& Today = QDate::currentDate());

// Folder followed by GetTimeString(), made when it does not exist yet: its path; "" when
// it exists already or cannot be made. No command uses it.
QString MakeTimeStampedFolder(const QString& Folder);

// Writes Shape (a shape of the active page of its document) to Folder under the cleaned
// Name: ".plt" a plotter file and ".cdr"/the native type a drawing file, both at the
// shapes' own size; ".png", ".tif", ".jpg", ".bmp" a picture of OutputDPI dots per inch,
// OuputColor's colours and Scale; any other type writes nothing. With AddFileNameToPic a
// ".tif" or ".jpg" gets the name as a label 10 mm below the shape, 5 mm high and no wider
// than the shape, which stays in the document. The shape (and label) end up selected.
// Answers the path written, "" when nothing was written (no shape, Folder "", a type
// that writes nothing). The host's failures pass to the caller.
QString ExportShapeToFile(const QString& Folder, const QString& Name, const QString& Ext,
                          const draw::Shape& Shape, double Scale, const ArtworkExportSettings& Settings);

} // namespace qv
