/*
 * Builds export file names and paths, makes the dated output folder, and writes one shape of a
 * host document to a plotter, native drawing or bitmap file. The name helpers clean the name and
 * normalise the extension in the same way, so ExportFilePath and ExportShapeToFile arrive at the
 * same path. ExportShapeToFile sets the document unit, puts the shape (plus an optional name
 * label) into a range and selects it, then picks a writer by extension. Each writer exports that
 * selection, so the selection must be made before the writer is called.
 */
#include "output/C_ArtworkExport.h"

#include "automation/draw/Color.h"
#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Options.h"
#include "automation/draw/Outline.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/formats/Export.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Excel.h"
#include "common/B_FileFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/clsFile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

// Passed to SetUnit before any size is read; the label distances below and the sizes the export
// names are built from are read in that unit.
constexpr int Millimetres = 3;
constexpr double LabelGapMm = 10;
constexpr double LabelHeightMm = 5;

// "0.0" and "0" as the number formats write them: halves away from zero.
QString formatFixed(double value, int decimals) {
    // Scale, round, then scale back. For example, 2.25 with 1 decimal becomes 22.5, which rounds
    // to 23 and gives 2.3, because std::round takes halves away from zero.
    const double f = std::pow(10.0, decimals);
    const double r = std::round(value * f) / f;
    // A value such as -0.04 rounds to -0.0; replacing it with 0.0 keeps the text "0.0" rather than
    // "-0.0".
    return QString::number(r == 0 ? 0.0 : r, 'f', decimals);
}

draw::Shape makeLabel(const draw::Document& doc, const draw::Shape& shape, const QString& text) {
    const draw::Layer layer = doc.ActiveLayer();
    // The label starts at the shape's left edge, with its creation point LabelGapMm below the
    // shape's bottom.
    const double left = shape.LeftX(), bottom = shape.BottomY() - LabelGapMm;
    draw::Shape label = layer.CreateArtisticText(left, bottom, text, 0, 0, u"宋体"_s);
    draw::Color black;
    black.CMYKAssign(0, 0, 0, 100);
    label.Fill().ApplyUniformFill(black);
    label.Outline().SetNoOutline();
    // Proportionally to 5 mm high first, then only the width squeezed when the label is
    // wider than the shape; the label keeps its top left corner.
    const double top = label.TopY();
    const double w = label.SizeWidth(), h = label.SizeHeight();
    // The guard skips scaling for a label with no height, which avoids dividing by zero. For
    // example, a 40×8 label becomes 25×5; if the shape is only 20 wide, the next line makes it
    // 20×5.
    if (h > 0) label.SetSize(w * LabelHeightMm / h, LabelHeightMm);
    if (label.SizeWidth() > shape.SizeWidth()) label.SetSize(shape.SizeWidth(), LabelHeightMm);
    // The left edge and the top read before resizing are set again, so the label keeps that corner
    // whatever point SetSize scales about.
    label.SetLeftX(left);
    label.SetTopY(top);
    return label;
}

} // namespace

// Each of the nine characters is swapped for a space one for one, so the length stays the same; an
// empty name stays empty.
QString CleanExportFileName(const QString& Name) {
    QString out = Name;
    for (QChar& c : out)
        if (QStringView(u"\\/:*?\"<>|").contains(c)) c = u' ';
    return out;
}

// For example, "png" becomes ".png" and ".CDR" becomes the native extension. Any other extension
// keeps its case, and ExportShapeToFile compares picture types in lower case only.
QString NormalizedExportExt(const QString& Ext) {
    QString ext = Ext;
    if (!ext.startsWith(u'.')) ext.prepend(u'.');
    if (ext.compare(u".cdr"_s, Qt::CaseInsensitive) == 0 ||
        ext.compare(QString::fromUtf16(draw::NativeExtension), Qt::CaseInsensitive) == 0)
        return QString::fromUtf16(draw::NativeExtension);
    return ext;
}

bool IsNativeExportExt(const QString& Ext) {
    return NormalizedExportExt(Ext) == QString::fromUtf16(draw::NativeExtension);
}

QString ExportFilePath(const QString& Folder, const QString& Name, const QString& Ext) {
    return FolderPathArgument(Folder) + u'/' + CleanExportFileName(Name) + NormalizedExportExt(Ext);
}

QString PreviewExportName(const QString& Prefix, qint32 n, double WidthMm, double HeightMm, double Scale,
                          const QString& CurFileName) {
    // Width and height are divided by 10 before formatting. For example, with scale 1, 1234 × 500
    // gives "123.4×50.0cm" between the column letters of n and CurFileName.
    return Prefix + ColumnNumToLetter(n) + formatFixed(Scale * WidthMm / 10, 1) + u"×"_s +
           formatFixed(Scale * HeightMm / 10, 1) + u"cm"_s + CurFileName;
}

QString OrderExportName(const QString& CurFileName, qint32 Line, double WidthMm, double HeightMm, double Scale) {
    return CurFileName + u'_' + QString::number(Line) + u'_' + formatFixed(Scale * WidthMm, 0) + u"×"_s +
           formatFixed(Scale * HeightMm, 0) + u"mm"_s;
}

QString MakeDatedOutputFolder(const QString& Path, const QDate& Today) {
    if (Path.isEmpty()) return {};
    const QString root = FolderPathArgument(Path);
    // A root of "/" would otherwise produce "//yyyyMM"; it is replaced by an empty string, so the
    // path starts with a single "/".
    const QString folder = (root == u"/"_s ? QString() : root) + u'/' + Today.toString(u"yyyyMM"_s) + u'/' +
                           Today.toString(u"dd"_s);
    clsFile files;
    if (!files.IsFolderExists(folder) && !files.CreatAFolder(folder)) return {};
    // The final check answers "" when something other than a directory stands at that path.
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString MakeTimeStampedFolder(const QString& Folder) {
    const QString folder = FolderPathArgument(Folder) + GetTimeString();
    clsFile files;
    // A folder that already exists counts as failure, so an earlier folder is never reused.
    if (files.IsFolderExists(folder)) return {};
    return files.CreatAFolder(folder) ? folder : QString();
}

QString ExportShapeToFile(const QString& Folder, const QString& Name, const QString& Ext,
                          const draw::Shape& Shape, double Scale, const ArtworkExportSettings& Settings) {
    if (Shape.IsNull() || Folder.isEmpty()) return {};
    const QString name = CleanExportFileName(Name);
    const draw::Document doc = Shape.Document();
    // The unit is set before the label is made and before any sizes are read, so both use it.
    doc.SetUnit(Millimetres);
    const QString ext = NormalizedExportExt(Ext);
    draw::ShapeRange range;
    range.Add(Shape);
    // Only ".tif" and ".jpg" get the label; it is created in the document and stays there after
    // the export.
    if ((ext == u".tif"_s || ext == u".jpg"_s) && Settings.AddFileNameToPic) range.Add(makeLabel(doc, Shape, name));
    doc.ClearSelection();
    // The previous selection is dropped, so the writers below export exactly the shape and its
    // label.
    range.CreateSelection();
    const QString path = ExportFilePath(Folder, name, ext);
    if (ext == u".plt"_s) {
        draw::StructExportOptions options;
        options.UseColorProfile = false;
        // The HPGL export writes the selection only; the path is returned without checking that
        // the file exists.
        draw::Export(doc, path, draw::FilterHPGL, draw::RangeSelection, options);
        return path;
    }
    if (IsNativeExportExt(ext)) {
        draw::StructSaveAsOptions options;
        options.Filter = draw::FilterNative;
        options.Version = 9;
        options.EmbedVBAProject = false;
        options.IncludeCMXData = false;
        options.EmbedICCProfile = false;
        options.Range = draw::RangeSelection;
        doc.SaveAs(path, options);
        return path;
    }
    // Any other extension returns "" here, after the selection has already been changed.
    if (ext != u".png"_s && ext != u".tif"_s && ext != u".jpg"_s && ext != u".bmp"_s) return {};
    // Only the exact texts "CMYK" and "RGB" pick their own values; any other text gets the third
    // value.
    const int imageType = Settings.OuputColor == u"CMYK"_s ? 5 : Settings.OuputColor == u"RGB"_s ? 4 : 2;
    // Text that is not a number gives a resolution of 0 from toInt.
    const int resolution = Settings.OutputDPI.trimmed().toInt();
    const QString written = ExportSelectionBitmap(FolderPathArgument(Folder), name, ext, resolution, resolution,
                                                  imageType, false, false, Scale);
    // The helper keeps its failures to itself; the run needs to know the file is missing.
    if (written.isEmpty()) throw draw::HostError(u"无法写入%1"_s.arg(path));
    return written;
}

} // namespace qv
