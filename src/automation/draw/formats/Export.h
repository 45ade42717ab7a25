#pragma once
// Exports and imports of the host: bitmaps (JPEG, TIFF, PNG, BMP, PSD), plotter files
// (HPGL), PDF; pictures, drawings and native documents brought into a layer.
//
// ExportBitmap hands back a filter whose options (JPEG progressive, optimised, smoothing,
// compression) may still change; the file is written at Finish. Export writes at once.
// Failures throw HostError.
//
// JPEG quality is 100 − Compression (so Compression 0 is the best quality, 20 gives 80).
// Sizes of 0 mean the natural size of the exported area at the resolution.
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Options.h"

#include <QImage>
#include <QString>
#include <vector>

namespace qv::draw {

// What an export paints, in page millimetres (y up).
struct ExportJob {
    QString fileName;
    int filter = FilterPNG;
    int range = RangeSelection;
    StructExportOptions options;
};

class ExportFilter {
public:
    ExportFilter() = default;
    ExportFilter(Document document, ExportJob job) : m_doc(std::move(document)), m_job(std::move(job)) {}
    bool IsNull() const { return m_doc.IsNull(); }

    bool Progressive = false;
    bool Optimized = false;
    int SubFormat = 0;
    int Compression = 0; // JPEG: quality 100 − Compression
    int Smoothing = 0;

    // Writes the file. HostError when it cannot be written or nothing is to be exported.
    void Finish();

private:
    Document m_doc;
    ExportJob m_job;
};

ExportFilter ExportBitmap(const Document& document, const QString& fileName, int filter, int range = RangeSelection,
                          int imageType = 4, int width = 0, int height = 0, int resolutionX = 72,
                          int resolutionY = 72, int antiAliasingType = 1, bool dithered = false,
                          bool transparent = false, bool useColorProfile = true, bool maintainLayers = false,
                          int compression = 0, const StructPaletteOptions& palette = {},
                          const Rect& exportArea = {});
void Export(const Document& document, const QString& fileName, int filter, int range = RangeAllPages,
            const StructExportOptions& options = {}, const StructPaletteOptions& palette = {});

// The exported picture (for the bitmap filters): the range painted at the options' size
// and resolution, on white or (Transparent) on a clear ground.
QImage RenderExportImage(const Document& document, int range, const StructExportOptions& options);
// The pieces of it: the exported area (page millimetres, outlines included), the shapes
// exported (top level, printable layers), and a picture of some shapes over an area.
QRectF ExportAreaMm(const Document& document, int range);
ShapeRange ExportShapes(const Document& document, int range);
QImage RenderShapesImage(const ShapeRange& shapes, const QRectF& areaMm, const StructExportOptions& options);

// Publishing: one PDF page per page of the range (0 all pages, 1 the active page, 2 the
// selection on a page of its own size, 3 the pages of PageRange), vector, page sizes kept.
//
// Every member of the drawing program's PDF settings is here and keeps its value; these
// act on the file (docs/draw-rendering-and-files.md, "PDF"):
// - PageRange ("1-3,5", "2-"): with ranges 0 and 3 only the listed pages are published;
//   an empty text is every page. Pages past the end are passed over; a range that names
//   no page, or text that is no range, is a HostError.
// - Author, Subject, Keywords: the PDF's document information.
// - BitmapCompression, JPEGQualityFactor: pictures as JPEG of quality
//   100 − JPEGQualityFactor (2, the default) or lossless (0 none, 1 LZW: both Flate); a
//   JPEG picture drawn from its own file and not changed since keeps its bytes (2 only).
// - pdfVersion: 7 or more (PDF 1.6 and later) writes 1.6, everything below 1.4.
// - TextAsCurves: texts as glyph outlines; false (the default) draws them as text in their
//   fonts, embedded as subsets, so that the file can be searched and copied from.
// The others are kept and have no effect.
struct PDFSettings {
    int PublishRange = 0; // 0 all pages, 1 current page, 2 selection, 3 PageRange
    QString PageRange;
    QString Author;
    QString Subject;
    QString Keywords;
    int BitmapCompression = 2; // 0 none, 1 LZW, 2 JPEG
    int JPEGQualityFactor = 2;
    bool TextAsCurves = false;
    bool EmbedFonts = true;
    bool EmbedBaseFonts = true;
    bool TrueTypeToType1 = true;
    bool SubsetFonts = true;
    int SubsetPct = 80;
    bool CompressText = true;
    int Encoding = 1;
    bool DownsampleColor = true;
    bool DownsampleGray = true;
    bool DownsampleMono = true;
    int ColorResolution = 300;
    int MonoResolution = 600;
    int GrayResolution = 300;
    bool Hyperlinks = true;
    bool Bookmarks = true;
    bool Thumbnails = false;
    int Startup = 0;
    bool ComplexFillsAsBitmaps = false;
    bool Overprints = true;
    bool Halftones = false;
    bool SpotColors = true;
    bool MaintainOPILinks = false;
    int FountainSteps = 256;
    int EPSAs = 0;
    int pdfVersion = 6;
    bool IncludeBleed = false;
    double Bleed = 0;
    bool Linearize = false;
    bool CropMarks = false;
    bool RegistrationMarks = false;
    bool DensitometerScales = false;
    bool FileInformation = false;
    int ColorMode = 1;
    bool UseColorProfile = true;
    int ColorProfile = 1;
    QString EmbedFilename;
    bool EmbedFile = false;
    int JP2QualityFactor = 10;
    int TextExportMode = 0;
    int PrintPermissions = 0;
    int EditPermissions = 0;
    bool ContentCopyingAllowed = false;
    QString OpenPassword;
    QString PermissionPassword;
    bool ConvertSpotColors = false;
    int EncryptType = 1;
};
// The page numbers (1-based, ascending, each once) a PageRange text names in a document
// of pageCount pages; an empty text names them all. HostError for text that is no range
// or names no page.
std::vector<int> PdfPageRangePages(const QString& pageRange, int pageCount);
void PublishToPDF(const Document& document, const QString& fileName, const PDFSettings& settings = {});

// Import: answers the imported shapes at Finish, selected, the last one the active shape.
class ImportFilter {
public:
    ImportFilter() = default;
    ImportFilter(Layer layer, QString fileName, int filter, StructImportOptions options)
        : m_layer(std::move(layer)), m_file(std::move(fileName)), m_filter(filter), m_options(options) {}
    bool IsNull() const { return m_layer.IsNull(); }
    // Filter 0 takes the kind from the file's contents (native, PDF, Photoshop, SVG,
    // plotter file, picture). HostError when the file cannot be read.
    ShapeRange Finish();

private:
    Layer m_layer;
    QString m_file;
    int m_filter = FilterAuto;
    StructImportOptions m_options;
};
ImportFilter ImportEx(const Layer& layer, const QString& fileName, int filter = FilterAuto,
                      const StructImportOptions& options = {});

} // namespace qv::draw
