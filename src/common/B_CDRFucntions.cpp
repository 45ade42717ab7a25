/*
 * Drives the drawing host through its automation wrapper to export, import and save selections and
 * files. Most operations work on CDRActiveDoc after switching its unit to millimetres, and exports
 * first make the selection's layers printable. An export counts as done only when a non-empty file
 * exists at its path. The two thumbnail exports share one template that fixes the size, name and
 * path and clears the selection afterwards; they differ only in how the JPEG is written. Exports
 * and mosaics swallow host exceptions, while imports show them in a message box.
 */
#include "common/B_CDRFucntions.h"

#include "automation/draw/Application.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/B_ADODB.h"
#include "common/B_FileFunctions.h"
#include "common/B_GDIFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "platform/core/FailureText.h"
#include "platform/Ui.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <cmath>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

// The unit code handed to SetUnit; every size read or set after that call is in millimetres.
constexpr int Millimetres = 3;

// Refuses any slash, backslash or ".." anywhere in the name, so "a..b" is refused as well as
// "../a".
bool SafeName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u".."_s);
}

// A zero-byte file counts as not written, so an empty file left by the host reads as a failure.
bool Written(const QString& path) { return QFileInfo(path).isFile() && QFileInfo(path).size() > 0; }

// Thumbnails are JPEGs of quality 80.
constexpr int ThumbnailCompression = 20;

// The pixel size of a thumbnail of the selection whose longer side has Size pixels, each
// side at least 5.
QSize ThumbnailPixels(const draw::ShapeRange& sel, float Size) {
    // r is the selection's height over its width. For 100 × 50 mm with Size 200, r is 0.5 and the
    // answer is 200 × 100 pixels; for 50 × 100 mm, r is 2 and the answer is 100 × 200.
    const float r = float(sel.SizeHeight()) / float(sel.SizeWidth());
    float width = Size, height = Size * r;
    if (r > 1) height = Size, width = Size / r;
    // The 5-pixel floor applies after scaling, so a very thin selection gets a ratio that differs
    // from its own.
    if (width < 5) width = 5;
    if (height < 5) height = 5;
    return QSize(int(std::lround(width)), int(std::lround(height)));
}

void ShowFailure(const std::exception& e) { platform::ui().MsgBox(platform::UserText(e), platform::vbOKOnly); }

} // namespace

void MakeSelectionLayersPrintable(const draw::ShapeRange& Selection) {
    // The query matches shapes on layers whose Printable property is false. Once a layer is made
    // printable its shapes stop matching, so the next search finds another layer or nothing.
    const QString query = u"@com.Layer.Printable= false"_s;
    // Each round makes one more layer printable, so there are at most as many rounds
    // as shapes.
    for (int round = 0; round <= Selection.Count(); ++round) {
        const draw::Shape s = Selection.FindShape({.Recursive = true, .Query = query});
        // A null shape means no selected shape remains on a non-printable layer.
        if (s.IsNull()) return;
        s.Layer().SetPrintable(true);
    }
}

namespace {

// The steps of both thumbnail exports: the selection's layers made printable, the size,
// the name, the file made by `write` (path, pixel size; false when nothing was written),
// and the selection cleared. Answers the path written or "".
template <class Write>
QString exportThumbnail(QString Folder, QString& Name, float Size, Write write) {
    QString path;
    // The document handle is taken before the try, so the ClearSelection step below can still
    // reach it when the export throws.
    draw::Document doc = CDRActiveDoc;
    try {
        doc.SetUnit(Millimetres);
        if (doc.Selection().Count > 0) {
            const draw::ShapeRange sel = doc.SelectionRange();
            MakeSelectionLayersPrintable(sel);
            // Only one trailing separator is removed, so the "/" added below is the only one
            // between folder and name.
            if (Folder.endsWith(u'/') || Folder.endsWith(u'\\')) Folder.chop(1);
            const QSize pixels = ThumbnailPixels(sel, Size);
            // The range is made the selection again because both writers export RangeSelection.
            sel.CreateSelection();
            // The generated name is written back to the caller even when the export later fails.
            if (Name.isEmpty()) Name = GetTimeString();
            if (SafeName(Name)) {
                path = Folder + u'/' + Name + u".jpg"_s;
                // A writer that answers false empties the path, so an old file with that name is
                // not answered.
                if (!write(doc, path, pixels)) path.clear();
            }
        }
    } catch (const std::exception&) {
    }
    // Clearing has its own try so it runs whether or not the export threw; a failure while
    // clearing is ignored.
    try {
        doc.ClearSelection();
    } catch (const std::exception&) {
    }
    // Success is judged by the disk: a non-empty file at the path, which includes one already
    // there under that name.
    return !path.isEmpty() && Written(path) ? path : QString();
}

} // namespace

QString ExportSelectionThumbnail(QString Folder, QString& Name, float Size) {
    return exportThumbnail(Folder, Name, Size, [](const draw::Document& doc, const QString& path, QSize pixels) {
        // The host writes the file itself. This writer answers true and leaves the check to
        // Written in the template.
        draw::ExportFilter f = draw::ExportBitmap(doc, path, draw::FilterJPEG, draw::RangeSelection, 4, pixels.width(),
                                                  pixels.height(), 25, 25, 1, false, false, true, false, 8);
        f.Progressive = false;
        f.Optimized = false;
        f.SubFormat = 0;
        // Compression 20 matches the quality 80 (100 − 20) that the in-memory variant gives its
        // writer.
        f.Compression = ThumbnailCompression;
        f.Smoothing = 0;
        f.Finish();
        return true;
    });
}

SelectionThumbnail ExportSelectionThumbnailPicture(QString Folder, QString& Name, float Size) {
    SelectionThumbnail out;
    // The writer captures out by reference so it can fill Picture and Bytes while the template
    // fills Path.
    out.Path = exportThumbnail(Folder, Name, Size, [&](const draw::Document& doc, const QString& path, QSize pixels) {
        // What the host's JPEG export above draws and writes, kept in memory.
        draw::StructExportOptions o;
        o.ImageType = 4;
        o.SizeX = pixels.width();
        o.SizeY = pixels.height();
        o.ResolutionX = o.ResolutionY = 25;
        o.AntiAliasingType = 1;
        o.Compression = 8;
        // Converted to RGB32 so the JPEG writer gets an opaque 32-bit image.
        out.Picture = draw::RenderExportImage(doc, draw::RangeSelection, o).convertToFormat(QImage::Format_RGB32);
        // The buffer writes straight into out.Bytes, so the bytes kept are exactly those saved to
        // the file.
        QBuffer buffer(&out.Bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100 - ThumbnailCompression);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(false);
        // The file is saved only after encoding succeeds; if either step fails, the template
        // empties the path.
        return writer.write(out.Picture) && SaveBytesToFile(out.Bytes, path);
    });
    // A host failure after the path was chosen leaves no picture: nothing was written.
    if (out.Path.isEmpty() || out.Picture.isNull() || out.Bytes.isEmpty())
        out = SelectionThumbnail();
    return out;
}

QString ExportSelectionBitmap(QString Folder, const QString& Name, QString Extension, qint32 ResolutionX,
                              qint32 ResolutionY, qint32 ImageType, bool MaintainLayers, bool MaintainAspect,
                              double Scale) {
    // path is set only just before the export, so each early return and any throw before it
    // answers "".
    QString path;
    try {
        draw::Document doc = CDRActiveDoc;
        draw::StructExportOptions options = CDRApp.CreateStructExportOptions();
        doc.SetUnit(Millimetres);
        if (doc.Selection().Count == 0) return {};
        const draw::ShapeRange sel = doc.SelectionRange();
        // The layers are made printable before the folder and name checks, so a refused call still
        // changes them.
        MakeSelectionLayersPrintable(sel);
        if (Folder.isEmpty() || !SafeName(Name)) return {};
        if (Folder.endsWith(u'/') || Folder.endsWith(u'\\')) Folder.chop(1);
        Folder += u'/';
        // "png" becomes ".png". Case is kept, so ".PNG" matches none of the four and answers "".
        if (!Extension.startsWith(u'.')) Extension.prepend(u'.');
        sel.CreateSelection();
        int filter = 0;
        if (Extension == u".png"_s) filter = draw::FilterPNG;
        else if (Extension == u".tif"_s) filter = draw::FilterTIFF;
        else if (Extension == u".jpg"_s) filter = draw::FilterJPEG;
        else if (Extension == u".bmp"_s) filter = draw::FilterBMP;
        else return {};
        // Anti-aliasing is off only for BMP, and only PNG is exported transparent (set below).
        options.AntiAliasingType = Extension == u".bmp"_s ? 0 : 1;
        options.Dithered = false;
        options.ImageType = ImageType;
        options.MaintainLayers = MaintainLayers;
        options.MaintainAspect = MaintainAspect;
        options.Compression = 0;
        options.ResolutionX = ResolutionX;
        options.ResolutionY = ResolutionY;
        // Scale 0 leaves the size to the host: the natural size at the resolution.
        options.SizeX = int(std::lround(sel.SizeWidth() * ResolutionX * Scale / 25.4));
        // Both sizes convert millimetres to pixels: 50.8 mm at 300 dpi and Scale 1 gives 50.8 ×
        // 300 / 25.4 = 600.
        options.SizeY = int(std::lround(sel.SizeHeight() * ResolutionY * Scale / 25.4));
        options.Transparent = Extension == u".png"_s;
        options.UseColorProfile = true;
        path = Folder + Name + Extension;
        // A host failure is swallowed here, and the file check below decides the answer.
        draw::Export(doc, path, filter, draw::RangeSelection, options, CDRApp.CreateStructPaletteOptions());
    } catch (const std::exception&) {
    }
    return !path.isEmpty() && Written(path) ? path : QString();
}

draw::Shape ImportPictureToDocument(const draw::Document& Doc, const QString& Path, const QString& Name,
                                    bool OwnSize, double Size, bool UseOPILinks) {
    draw::Shape shape;
    try {
        draw::Document doc = Doc;
        doc.SetUnit(Millimetres);
        draw::StructImportOptions options = doc.Application().CreateStructImportOptions();
        options.Mode = 0;
        options.MaintainLayers = true;
        options.UseOPILinks = UseOPILinks;
        // UseOPILinks also turns on LinkBitmapExternally; without it that option keeps the value
        // the host created it with.
        if (UseOPILinks) options.LinkBitmapExternally = true;
        draw::ImportEx(doc.ActiveLayer(), Path, draw::FilterAuto, options).Finish();
        // The imported picture is read back as the document's active shape once the import has
        // finished.
        shape = doc.ActiveShape();
        if (!Name.isEmpty()) shape.SetName(Name);
        if (!OwnSize) {
            // r is height over width. A 40 × 80 mm picture with Size 100 has r = 2 and becomes 50
            // × 100 mm; a wide picture gets width Size.
            const double r = shape.SizeHeight() / shape.SizeWidth();
            if (r > 1) shape.SetSize(Size / r, Size);
            else shape.SetSize(Size, Size * r);
        } else {
            double w = 0, h = 0;
            // When the file's physical size cannot be read, the picture keeps the size the import
            // gave it.
            if (GetImageSizeMM(Path, w, h)) {
                shape.SetSizeHeight(h);
                shape.SetSizeWidth(w);
            }
        }
    } catch (const std::exception& e) {
        // A throw after the import has finished still answers the imported shape, named and sized
        // as far as the steps got.
        ShowFailure(e);
    }
    return shape;
}

std::optional<draw::ShapeRange> ImportCDRFileToLayer(const draw::Document& Doc, const QString& Path) {
    if (Doc.IsNull()) return std::nullopt;
    try {
        draw::StructImportOptions options = Doc.Application().CreateStructImportOptions();
        options.Mode = 0;
        options.MaintainLayers = true;
        draw::ImportEx(Doc.ActiveLayer(), Path, draw::FilterNative, options).Finish();
        // The import leaves the new shapes selected, so the selection range is the answer.
        return Doc.SelectionRange();
    } catch (const std::exception& e) {
        ShowFailure(e);
        return std::nullopt;
    }
}

QString SaveShapesAsCDRFile(const draw::Document& Doc, const QString& Folder, const QString& FileName,
                            const draw::ShapeRange* Range) {
    if (!Range || Folder.isEmpty() || !SafeName(FileName)) return {};
    clsFile files;
    if (!files.IsFolderExists(Folder)) files.CreatAFolder(Folder);
    QString path = Folder;
    if (!path.endsWith(u'/')) path += u'/';
    path += FileName;
    const QString ext = QString::fromUtf16(draw::NativeExtension);
    // The extension test ignores case, so a name already ending in the native extension in
    // capitals gets no second copy of it.
    if (path.right(ext.size()).toLower() != ext) path += ext;
    // The range is made the selection because the save covers RangeSelection only.
    Range->CreateSelection();
    draw::StructSaveAsOptions options = Doc.Application().CreateStructSaveAsOptions();
    options.EmbedVBAProject = false;
    options.Filter = draw::FilterNative;
    options.IncludeCMXData = false;
    options.Range = draw::RangeSelection;
    options.EmbedICCProfile = false;
    // The save version option depends on the host's major version: above 22 it is 15, otherwise
    // 14.
    options.Version = CDRApp.VersionMajor() > 22 ? 15 : 14;
    draw::Document(Doc).SaveAs(path, options);
    return path;
}

QString GetSelectedTextFont() {
    if (!CheckAppRun(true) || CDRActiveDoc.Selection().Count == 0) return {};
    const draw::ShapeRange texts = CDRApp.ActiveSelectionRange().FindShapes(
        {.Recursive = true, .Query = u"@type='text:artistic' or @type='text:paragraph'"_s});
    if (texts.Count() == 0) return {};
    const draw::TextRange story = texts.Item(1).Text().Story();
    const QChar nul(0);
    // The size goes through QString::number, so 12 gives "12" and 10.5 gives "10.5". Any nonzero
    // underline kind counts as "UY".
    return story.Font() + nul + QString::number(story.Size()) + nul + (story.Bold() ? u"BY"_s : u"BN"_s) + nul +
           (story.Italic() ? u"IY"_s : u"IN"_s) + nul + (story.Underline() != 0 ? u"UY"_s : u"UN"_s);
}

draw::Document FindOpenDocument(const QString& FolderPath, const QString& FileName) {
    if (!CheckAppRun(false)) return {};
    const auto documents = CDRApp.Documents();
    for (const draw::Document& d : documents)
        if (d.FilePath() == FolderPath && d.FileName() == FileName) return d;
    return {};
}

void CloseOpenDocument(const QString& FolderPath, const QString& FileName) {
    if (!CheckAppRun(false)) return;
    if (!FileName.isEmpty()) {
        draw::Document d = FindOpenDocument(FolderPath, FileName);
        if (!d.IsNull()) d.Close();
    }
    // CDRActiveDoc is reset to null on every call that passes the host check, even when no
    // document was found or closed.
    CDRActiveDoc = draw::Document();
}

void ImportCenterThumbnail(const QString& Path, const QString& Name, const QString& Folder, float Size) {
    if (!CheckAppRun(true)) return;
    draw::Document doc = CDRActiveDoc;
    if (!SafeName(Name)) return;
    doc.SetUnit(Millimetres);
    draw::StructImportOptions options = CDRApp.CreateStructImportOptions();
    options.Mode = 0;
    options.MaintainLayers = true;
    // The import goes to the active page's active layer, and the new shape is read from the
    // application's active shape.
    draw::ImportEx(doc.ActivePage().ActiveLayer(), Path, draw::FilterAuto, options).Finish();
    draw::Shape shape = CDRApp.ActiveShape();
    const draw::Page page = doc.ActivePage();
    shape.SetName(Name);
    const double r = shape.SizeHeight() / shape.SizeWidth();
    if (r > 1) shape.SetSize(Size / r, Size);
    else shape.SetSize(Size, Size * r);
    shape.SetPositionEx(9, page.CenterX(), page.CenterY());
    // The desktop layer is the master page's; imports that land there still export.
    page.DesktopLayer().SetPrintable(true);
    shape.CreateSelection();
    // The pixel size repeats ThumbnailPixels: the longer side is Size and each side is at least 5.
    float width = Size, height = Size * float(r);
    if (r > 1) height = Size, width = Size / float(r);
    draw::ExportFilter f = draw::ExportBitmap(doc, Folder + u'/' + Name + u".jpg"_s, draw::FilterJPEG,
                                              draw::RangeSelection, 4, std::max(5, int(std::lround(width))),
                                              std::max(5, int(std::lround(height))), 25, 25, 1, false, false, true,
                                              false, 8);
    // Compression 20 is the same value as ThumbnailCompression.
    f.Compression = 20;
    f.Finish();
    doc.ClearSelection();
}

qint32 GetTileCount(float Length, float Tile, float Overlap) {
    if (Tile >= Length) return 1;
    if (Overlap >= Tile) return 0; // no number of tiles covers the length
    // The least n >= 2 with Tile + (n - 1) * (Tile - Overlap) >= Length.
    const double n = 1 + std::ceil((double(Length) - Tile) / (double(Tile) - Overlap) - 1e-9);
    // Tile < Length here, so at least two tiles are needed.
    return std::max<qint32>(2, qint32(n));
}

void MakeMosaicTiles(const QString& ID, float TileWidth, float TileHeight, float Overlap, QStringList& IDs) {
    try {
        if (CDRActiveDoc.IsNull()) return;
        draw::Document doc = CDRActiveDoc;
        doc.Activate();
        bool ok = false;
        const qint32 id = ID.toInt(&ok);
        if (!ok) return;
        // The shape is found by its static ID anywhere on the active page, inside groups too; a
        // non-numeric ID has already returned.
        draw::Shape shape = doc.ActivePage().Shapes().All().FindShape({.StaticID = id, .Recursive = true});
        if (shape.IsNull()) return;
        const double W = shape.SizeWidth(), H = shape.SizeHeight();
        float tw = TileWidth, th = TileHeight;
        // Tile counts are computed for both orientations of the tile, and the rotated one is used
        // only when it needs strictly fewer tiles.
        qint32 cols = GetTileCount(float(W), tw, Overlap), rows = GetTileCount(float(H), th, Overlap);
        const qint32 tc = GetTileCount(float(W), th, Overlap), tr = GetTileCount(float(H), tw, Overlap);
        if (tc * tr < cols * rows) std::swap(tw, th), cols = tc, rows = tr;
        // A shape that fits in one tile gets no mosaic, and IDs keeps whatever it held.
        if (W <= tw && H <= th) return;
        draw::Layer layer = doc.ActiveLayer();
        draw::ShapeRange tiles;
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                // Tile j runs from left = (j − 1)(tw − Overlap) to left + tw, and the last column
                // stretches to W. With W 100, tw 40 and Overlap 10 the columns are 0–40, 30–70 and
                // 60–100. Rows work the same way upward from 0.
                const double left = (j - 1) * (tw - Overlap), bottom = (i - 1) * (th - Overlap);
                const double right = j == cols ? W : j * tw - (j - 1) * Overlap;
                const double top = i == rows ? H : i * th - (i - 1) * Overlap;
                draw::Shape r = layer.CreateRectangle(left, top, right, bottom);
                r.Outline().SetType(0);
                tiles.Add(r);
            }
        // The tiles are built from the origin and moved as one group, so the grid lands on the
        // shape's left and top.
        draw::Shape group = tiles.Group();
        group.SetPositionEx(3, shape.LeftX(), shape.TopY());
        // The shape is handed to AddToPowerClip with the tile group; the shapes UngroupEx answers
        // are then named and their IDs collected.
        shape.AddToPowerClip(group, true);
        const draw::ShapeRange pieces = group.UngroupEx();
        // IDs is cleared only here, so any earlier return or throw leaves the caller's list
        // unchanged.
        IDs.clear();
        for (int j = 1; j <= pieces.Count(); ++j) {
            draw::Shape t = pieces.Item(j);
            // Pieces are numbered from 1 in the order UngroupEx answers them.
            t.SetName(u"Quorvilla_"_s + ID + u"_Mosaic"_s + QString::number(j));
            IDs << QString::number(t.StaticID());
        }
    } catch (const std::exception&) {
    }
}

draw::Document OpenFileInCorelDRAW(draw::Application App, const QString& FileName) {
    if (FileName.isEmpty()) return {};
    const auto documents = App.Documents();
    for (draw::Document d : documents)
        if (d.FilePath() + d.FileName() == FileName) {
            d.Activate();
            d.SetUnit(Millimetres);
            return d;
        }
    // Four characters an entry; the native extension stands where ".cdr" stood.
    const QString table = u".bmp.jpg.gif.png.tif.emf.wmf"_s + QString::fromUtf16(draw::NativeExtension) +
                          u".plt.ai-.pdf.psd.svg.cmx"_s;
    const int at = table.indexOf(GetFileExtName(FileName));
    // Entries 0–6 are the seven picture types, 7 the native extension, 8 ".plt", 9 ".ai", 10
    // ".pdf", 11 ".psd", 12 ".svg" and 13 ".cmx". An extension not in the table gives entry 0.
    const int entry = at < 0 ? 0 : at / 4;
    auto newDocument = [&] {
        draw::Document d = App.CreateDocument();
        d.Activate();
        return d;
    };
    // Pictures go into a new document at their own physical size (OwnSize true, Size unused).
    if (entry <= 6) {
        draw::Document d = newDocument();
        ImportPictureToDocument(d, FileName, QString(), true, 0, false);
        return d;
    }
    // Native and ".plt" files are opened directly by the host.
    if (entry <= 8) return App.OpenDocument(FileName);
    if (entry == 9) {
        // Below major version 17 the AI import is refused with a message, and no document is
        // answered.
        if (App.VersionMajor() < 17) {
            platform::ui().MsgBox(u"当前cdr版本无法导入AI文件"_s, platform::vbOKOnly);
            return {};
        }
        draw::Document d = newDocument();
        draw::ImportEx(d.ActiveLayer(), FileName).Finish();
        return d;
    }
    // Entries from ".pdf" on, including ".psd", ".svg" and ".cmx", are imported into a new
    // document with the PDF import filter.
    draw::Document d = newDocument();
    draw::StructImportOptions options = App.CreateStructImportOptions();
    options.Mode = 0;
    options.MaintainLayers = true;
    draw::ImportEx(d.ActiveLayer(), FileName, draw::FilterPDFImport, options).Finish();
    return d;
}

} // namespace qv
