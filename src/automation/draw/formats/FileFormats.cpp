/*
 * Keeps one static table of formats and derives everything else from it: lookup by suffix, Qt
 * file-dialog filter strings and export dispatch. Table order matters: lookups take the first
 * matching entry, and the dialog lists follow the same order.
 */
#include "automation/draw/formats/FileFormats.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/Export.h"

#include <QFileInfo>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

// Builds the dialog pattern for a format; for JPEG this is "*.jpg *.jpeg".
QString patterns(const FileFormat& f) {
    QStringList out;
    for (const QString& s : f.suffixes) out << u"*."_s + s;
    return out.join(u' ');
}

} // namespace

// Built once on first use and returned by reference, so callers share one list.
const QList<FileFormat>& FileFormats() {
    static const QList<FileFormat> formats = {
        {FilterNative, u"Quorvilla 绘图"_s, {u"qvd"_s}, true, false, false},
        {FilterSVG, u"SVG 矢量图"_s, {u"svg"_s}, true, true, false},
        {FilterPDFImport, u"PDF 文档"_s, {u"pdf"_s}, true, true, false},
        {FilterAI, u"Illustrator 文件（PDF 兼容）"_s, {u"ai"_s}, true, false, false},
        {FilterPNG, u"PNG 图片"_s, {u"png"_s}, true, true, true},
        {FilterJPEG, u"JPEG 图片"_s, {u"jpg"_s, u"jpeg"_s}, true, true, true},
        {FilterTIFF, u"TIFF 图片"_s, {u"tif"_s, u"tiff"_s}, true, true, true},
        {FilterBMP, u"BMP 图片"_s, {u"bmp"_s}, true, true, true},
        {FilterPSD, u"Photoshop 文件"_s, {u"psd"_s}, true, true, true},
        {FilterHPGL, u"绘图仪文件（HPGL）"_s, {u"plt"_s, u"hpgl"_s, u"hgl"_s, u"hpg"_s}, true, true, false},
    };
    return formats;
}

// The suffix is lowercased before the search, and the first entry that both imports or exports as
// asked and lists the suffix wins. When nothing matches, a default FileFormat is returned, with
// filter 0 and no import or export.
FileFormat FormatOfPath(const QString& path, bool forExport) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const FileFormat& f : FileFormats())
        if ((forExport ? f.exports : f.imports) && f.suffixes.contains(suffix)) return f;
    return {};
}

// Puts the "all readable" entry first, holding every import pattern, then one entry per importing
// format, all joined with ";;".
QString ImportDialogFilter() {
    QStringList all, each;
    for (const FileFormat& f : FileFormats()) {
        if (!f.imports) continue;
        all << patterns(f);
        each << u"%1 (%2)"_s.arg(f.caption, patterns(f));
    }
    return (QStringList{u"所有可读文件 (%1)"_s.arg(all.join(u' '))} + each).join(u";;"_s);
}

QStringList ExportDialogFilters() {
    QStringList out;
    for (const FileFormat& f : FileFormats())
        if (f.exports) out << u"%1 (%2)"_s.arg(f.caption, patterns(f));
    return out;
}

void ExportFile(const Document& document, const QString& path, const FileFormat& format, int range, int dpi) {
    if (!format.exports) throw HostError(u"不能导出为%1"_s.arg(format.caption));
    // The PDF entry carries the import filter id. Exporting to it publishes through PublishToPDF,
    // where any range other than the selection becomes the current page.
    if (format.filter == FilterPDFImport) {
        PDFSettings settings;
        settings.PublishRange = range == RangeSelection ? RangeSelection : RangeCurrentPage;
        PublishToPDF(document, path, settings);
        return;
    }
    StructExportOptions options;
    // A dpi of 0 or less falls back to 300, which is used for both axes.
    options.ResolutionX = options.ResolutionY = dpi > 0 ? dpi : 300;
    Export(document, path, format.filter, range, options);
}

} // namespace qv::draw
