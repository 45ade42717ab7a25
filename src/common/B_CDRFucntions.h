#pragma once
// The drawing-document file operations the tools share: previews and bitmap exports of
// the selection, imports of pictures and drawing files, saving shapes as a drawing file,
// the font of the first selected text, and a few operations no command calls.
//
// Paths use "/" on this system. Names and file names that hold "/", "\" or ".." are
// refused (the operation answers "" or nothing): later tools pass names taken from
// documents. Drawing files are the host's native files (draw::NativeExtension).
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// Every layer holding a selected shape (inside groups too) made printable, so that an
// export of the selection shows all of it. The layers stay printable.
void MakeSelectionLayersPrintable(const draw::ShapeRange& Selection);

// A JPEG preview of CDRActiveDoc's selection whose longer side has Size pixels (each side
// at least 5), at 25 dpi. An empty Name becomes GetTimeString() and is handed back. The
// selection is cleared afterwards. "" when nothing is selected or nothing was written.
QString ExportSelectionThumbnail(QString Folder, QString& Name, float Size);

// The same thumbnail file, handed back with the picture as drawn and the file's bytes, for
// a caller that shows the thumbnail and keeps its Base64: neither needs the file read and
// decoded again. All empty when ExportSelectionThumbnail would answer "".
struct SelectionThumbnail {
    QString Path;
    QImage Picture;
    QByteArray Bytes;
};
SelectionThumbnail ExportSelectionThumbnailPicture(QString Folder, QString& Name, float Size);

// The selection as a picture by Extension (".png" transparent, ".tif", ".jpg", ".bmp",
// compared exactly; a missing point is added) at ResolutionX × ResolutionY dpi and Scale
// (0: the natural size at the resolution). "" when nothing is selected, the folder is
// empty, the extension is not one of the four, a name is refused or the file was not
// written.
QString ExportSelectionBitmap(QString Folder, const QString& Name, QString Extension, qint32 ResolutionX,
                              qint32 ResolutionY, qint32 ImageType, bool MaintainLayers, bool MaintainAspect,
                              double Scale);

// Imports a picture onto the document's active layer, named and sized (longer side Size
// mm, or the file's own physical size with OwnSize). Null when the import failed (the
// failure is shown in a message box).
draw::Shape ImportPictureToDocument(const draw::Document& Doc, const QString& Path, const QString& Name,
                                    bool OwnSize, double Size, bool UseOPILinks);

// Imports a drawing file onto the active layer; the imported shapes (the selection
// afterwards). Nothing when Doc is null or the import failed (shown in a message box).
std::optional<draw::ShapeRange> ImportCDRFileToLayer(const draw::Document& Doc, const QString& Path);

// Saves the range as a drawing file Folder/FileName (the native extension appended when
// missing), creating the folder. "" when Range is null or Folder is "". The range
// becomes the selection. Failures go to the caller.
QString SaveShapesAsCDRFile(const draw::Document& Doc, const QString& Folder, const QString& FileName,
                            const draw::ShapeRange* Range);

// Font name, size, "BY"/"BN", "IY"/"IN", "UY"/"UN" of the first selected text joined by
// NUL characters; "" when there is none.
QString GetSelectedTextFont();

// Operations no command calls.
draw::Document FindOpenDocument(const QString& FolderPath, const QString& FileName);
void CloseOpenDocument(const QString& FolderPath, const QString& FileName);
// Imports the file onto the active page centred, named and sized (longer side Size mm),
// makes the desktop layer printable and writes Folder/Name.jpg as the thumbnail does
// (Size pixels on the longer side); the selection is cleared. Failures go to the caller.
void ImportCenterThumbnail(const QString& Path, const QString& Name, const QString& Folder, float Size);
qint32 GetTileCount(float Length, float Tile, float Overlap);
void MakeMosaicTiles(const QString& ID, float TileWidth, float TileHeight, float Overlap, QStringList& IDs);
// The document that shows FileName: an open one, the native file opened, or a new
// document with the file imported (pictures at their own size). The extension table
// lists the native extension where the drawing program's own one stood.
draw::Document OpenFileInCorelDRAW(draw::Application App, const QString& FileName);

} // namespace qv
