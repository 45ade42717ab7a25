#pragma once
// The cut-out editor's model: its pictures with their drawing surfaces, the three mask
// areas, the overlay brushes, and the window state every handler reads. Plain values
// owned by the window (Knockout); everything here is lost when the window closes.
//
// Pictures are QImage::Format_ARGB32 (straight alpha) in image pixels; a picture that
// does not exist is null. An erased pixel is exactly kErasedPixel (0x00FFFFFF).
//   BmpOri        the picture as loaded, until the crop is finished
//   BmpSrc        the cropped picture, GDIpWidth x GDIpHeight; never changed afterwards
//   BmpRst        the result; every tool writes here; saved as the PNG
//   BmpUndo       a copy of BmpRst from the start of the last stroke (one-step undo)
//   BmpMask       the mask overlay: KEEP in BrushKeep, CALC in BrushCalc, DELT in BrushDelt
//   BmpStamp      the stamp overlay
//   BmpStampBrush the feathered circle taken from the stamp source, 2 PenRadius square
// Each picture has a surface named after it (GraphicsSrc, ...); GraphicsPreview draws on
// the preview box's picture. GraphicsRst blends until the first area is erased into it,
// then copies for good.
#include "images/KnockoutCropFrame.h"
#include "images/KnockoutRegion.h"
#include "images/KnockoutSurface.h"
#include "images/KnockoutView.h"
#include "images/OutlinePoint.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

class ClsFloodFill;

// The overlay brushes: half-transparent green, white and red.
inline constexpr quint32 kBrushKeepArgb = 0x8000FF00u;
inline constexpr quint32 kBrushCalcArgb = 0x80FFFFFFu;
inline constexpr quint32 kBrushDeltArgb = 0x80FF0000u;

struct KnockoutModel {
    KnockoutModel();
    ~KnockoutModel();
    KnockoutModel(const KnockoutModel&) = delete;
    KnockoutModel& operator=(const KnockoutModel&) = delete;

    // Pictures and surfaces (null = none).
    std::unique_ptr<QImage> BmpOri, BmpSrc, BmpRst, BmpUndo, BmpMask, BmpStamp, BmpStampBrush;
    std::unique_ptr<KnockoutSurface> GraphicsSrc, GraphicsRst, GraphicsUndo, GraphicsMask, GraphicsStamp,
        GraphicsStampBrush, GraphicsPreview;

    // The three mask areas (null = none): keep untouched, work here, delete.
    std::unique_ptr<KnockoutRegion> RegionKeep, RegionCalc, RegionDelt;
    // Made with the working pictures; PenOutline (opaque black, 1 pixel) is never drawn
    // with.
    std::optional<QBrush> BrushKeep, BrushCalc, BrushDelt;
    std::optional<QPen> PenOutline;

    // Tool state and the view.
    qint32 ToolState = 0;
    qint32 PrevToolState = 0;
    qint32 GDIpWidth = 0;
    qint32 GDIpHeight = 0;
    KnockoutView View;

    // Outlines.
    std::vector<OutlinePoint> OutlinePoints;
    bool OutlineDrawing = false;
    bool OutlineSubtract = false;
    QStringList MaskHistory;

    // Brushes and mouse.
    qint32 PenRadius = 0;
    qint32 PenStep = 0;
    qint32 ValueStep = 0;
    bool MouseIsDown = false;
    qint32 PressX = 0, PressY = 0; // preview pixels
    qint32 LastX = 0, LastY = 0;   // image pixels
    bool BrushDragged = false;
    bool StraightLine = false;

    // Colour picking.
    qint32 PickStep = 0;
    bool PickChain = false, PickRef = false, PickNear = false, PickFar = false, PickWhite = false,
         PickBlack = false;
    qint32 RefColorArgb = 0;
    float NearTolerance = 0;
    float FarTolerance = 0;

    // Clone stamp.
    bool StampSetSource = false;
    qint32 StampSrcX = 0, StampSrcY = 0, StampStartX = 0, StampStartY = 0;

    // Crop frame (preview pixels): the part being dragged, the frame at the press, and
    // the picture's rectangle in the preview while cropping.
    qint32 CropGrab = 0;
    QString CropHandle;
    KnockoutCropBox CropAtPress;
    KnockoutCropBox CropPicture;

    // Files. An empty SourcePath makes every mouse handler do nothing.
    QString SourcePath;
    QString ResultPath;
    // The files this window wrote into the KnockOut work folder (exports, clipboard
    // pictures, downloads, results); they are deleted when it closes, and only they: the
    // mask cut-out window works in the same folder at the same time.
    QStringList WorkFiles;

    // Preview background, as ARGB and as window colour.
    qint32 BackColorArgb = 0;
    qint32 BackColorRgb = 0;

    // The magic eraser's flood fill, made when the magic eraser is chosen.
    std::unique_ptr<ClsFloodFill> FloodFill;

    // Makes BmpSrc, BmpRst, BmpUndo, BmpMask and BmpStamp at Width x Height, each with
    // its surface and erased, and the three brushes and the pen; sets GDIpWidth and
    // GDIpHeight. Everything DisposeAll releases goes first. False, with nothing changed
    // (the open picture stays whole), for a size of 0 or when the pictures cannot be held
    // in memory.
    bool CreateWorkingPictures(qint32 Width, qint32 Height);

    // Releases every picture, surface (the preview's included), area, brush and pen, and
    // empties OutlinePoints and MaskHistory. The flood fill and the window state stay.
    void DisposeAll();

    // The mask in force becomes `Text`: the three areas built anew from it over the
    // picture (BuildMaskRegions), BmpMask cleared and painted with KEEP, CALC and DELT in
    // their brushes, and, when DELT exists, DELT erased from the result with GraphicsRst
    // switched to copy mode. Erased pixels stay erased when a later text has no DELT.
    // False when the text could not be read whole: what was built is in force.
    bool ApplyMaskText(const QString& Text);

    // True while any picture, surface, area, brush or pen is held.
    bool HoldsGraphics() const;
};

} // namespace qv
