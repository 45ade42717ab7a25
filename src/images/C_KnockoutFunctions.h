#pragma once
// The cut-out editor's pixel engines: the circle brush in its five modes, the straight
// stroke, the two whole-picture passes ("一键抠原图"), the mask-value brush and the two
// halves of the clone stamp. They take every picture, area and setting as arguments and
// keep nothing; the window owns the pictures and calls them.
//
// Common rules:
// - Pictures are QImage::Format_ARGB32 (straight alpha); an erased pixel is 0x00FFFFFF.
//   W and H are the picture's size; the engines never reach beyond W x H nor beyond the
//   pictures they are given.
// - A pixel is worked on only when it lies inside CALC (RegionCalc; none: nothing is
//   worked on); a circle engine also requires it inside the brush's disc
//   (CreateCircleRegion) and at d = sqrt((x - X)^2 + (y - Y)^2) <= R.
// - A circle engine visits the box max(X - R, 0)..min(X + R, W - 1) by
//   max(Y - R, 0)..min(Y + R, H - 1), column by column.
// - Feather f (0 to 100, percent of the radius): the outer f % of the radius form a soft
//   ring.
// - round() is halves to even; Single arguments are float.
// - A failure (an area that cannot be made) ends the call; pixels already written stay.
//
// The hit-test context the editor's picture library needed (GraphicsMask) has no part
// here: an area is its own hit test.
#include "images/KnockoutRegion.h"

#include <QImage>
#include <QString>
#include <functional>

namespace qv {

// Per column of a whole-picture pass: Done columns of Total (x of W - 1).
using KnockoutProgress = std::function<void(qint32 Done, qint32 Total)>;

// The circle brush about (X, Y), radius R, by Mode:
// - "完全保留" (restore): result := source, alpha included.
// - "完全删除" (erase): feather 0 erases every visited pixel. Otherwise k is 0 in the
//   inner disc (d <= R (1 - f / 100)) and round(255 (1 + (d - R) / (R f / 100))) in the
//   ring; a result pixel with alpha A > 0 is erased when k = 0, else keeps its colour
//   with alpha round(A k / 255); pixels with alpha 0 stay as they are.
// - "删除色", "保留色" (colour difference): only source pixels of alpha 255 change; the
//   reference (RefColorArgb composited over white) and the pixel's colour give
//   d = ColorDifferenceByName(FormulaName, reference, pixel), and the result becomes
//   (AlphaFromColorDistance(d, Near, Far, round(Minimum), round(Maximum), delete mode),
//   the source's colour). Delete mode for "删除色". An unknown formula keeps d as it
//   was (0 at the start).
// - "魔术橡皮擦" (magic eraser): the reference is the source pixel under the centre
//   composited over white (white when the centre lies outside the picture); each visited
//   source pixel of alpha above 0 whose MaxChannelDifference from it is at most Near is
//   erased in the result.
// Any other mode does nothing.
void CircleBrush(const QImage& Source, QImage& Result, const KnockoutRegion* RegionCalc, qint32 X, qint32 Y,
                 qint32 R, qint32 W, qint32 H, const QString& Mode, qint32 RefColorArgb, float Near, float Far,
                 const QString& FormulaName, float Minimum, float Maximum, float Feather);

// The straight stroke from (x1, y1) to (x2, y2), modes "完全删除" (the eraser's rule with
// the distance below) and "完全保留" (source copied). A stroke running down to the left
// or up to the right has its ends swapped first. The box spans both ends plus R, clipped
// to the picture. Areas: the discs of radius R at both ends and the body
// (CreateStrokeRectRegion). Inside the body d is the distance from the line (|x - x1|
// for a vertical stroke, |y - y1| for m = 0, else |m x - y - m x1 + y1| / sqrt(m^2 + 1)
// limited to R, m = (y2 - y1) / (x2 - x1) in single precision); outside it, the distance
// to the end whose disc holds the pixel, the first end's disc tested first; pixels in
// neither are left. Every pixel must lie inside CALC.
void LineBrush(const QImage& Source, QImage& Result, const KnockoutRegion* RegionCalc, qint32 x1, qint32 y1,
               qint32 x2, qint32 y2, qint32 R, qint32 W, qint32 H, const QString& Mode, float Feather);

// The colour-difference pass over the whole result: every pixel inside CALC, whatever
// its alpha, gets d = ColorDifferenceByName(FormulaName, reference over white, its own
// colour) and becomes (AlphaFromColorDistance(d, Near, Far, round(Minimum),
// round(Maximum), delete mode), its colour); delete mode unless AreaType is "保留色".
// It reads the result, not the source. Progress is told per column (x of W - 1).
void OneKeyColorDiff(QImage& Result, const KnockoutRegion* RegionCalc, qint32 W, qint32 H, const QString& AreaType,
                     qint32 RefColorArgb, float Near, float Far, const QString& FormulaName, float Minimum,
                     float Maximum, const KnockoutProgress& Progress = {});

// The mask-value levels of a white and a black point (window colours 0x00BBGGRR) on a
// channel ("灰度": round(GammaLuminance), "R", "G", "B"; any other name: both 0), and the
// alpha they give a pixel value v:
// - delete mode (AreaType not "保留色"): when the black level lies below the white level,
//   both levels and every value are inverted (255 - value), so that the white point
//   goes to Minimum and the black point to Maximum; then alpha = Minimum below the white
//   level, Maximum above the black level, else round(Minimum + (Maximum - Minimum)
//   (v - Lw) / (Lb - Lw)); a value at two equal levels gets the middle,
//   round((Minimum + Maximum) / 2).
// - keep mode ("保留色"): the delete mode's alpha with the limits' roles exchanged,
//   Minimum + Maximum - alpha: the white point keeps and the black point goes.
struct KnockoutMaskLevels {
    KnockoutMaskLevels(const QString& AreaType, qint32 WhiteRgb, qint32 BlackRgb, const QString& Channel,
                       qint32 Minimum, qint32 Maximum);
    // The pixel's value on the channel (0 for an unknown channel).
    float ValueOf(qint32 R, qint32 G, qint32 B) const;
    qint32 AlphaOf(float v) const;

    enum class Channel { Unknown, Red, Green, Blue, Gray } channel;
    bool keepMode;
    bool inverted = false;
    float white = 0, black = 0;
    qint32 minimum, maximum;
};

// The mask-value pass over the whole result: every pixel inside CALC with alpha 255
// becomes (KnockoutMaskLevels' alpha of its value, its colour). It reads the result.
void OneKeyMaskCalc(QImage& Result, const KnockoutRegion* RegionCalc, qint32 W, qint32 H, const QString& AreaType,
                    qint32 WhiteRgb, qint32 BlackRgb, const QString& Channel, qint32 Minimum, qint32 Maximum,
                    const KnockoutProgress& Progress = {});

// The mask value inside the brush's disc: reads the source pixel (alpha 255 only) and
// writes the result pixel.
void MaskCalcBrush(const QImage& Source, QImage& Result, const KnockoutRegion* RegionCalc, qint32 X, qint32 Y,
                   qint32 R, qint32 W, qint32 H, const QString& AreaType, qint32 WhiteRgb, qint32 BlackRgb,
                   const QString& Channel, qint32 Minimum, qint32 Maximum);

// The stamp brush taken at the source point (sx, sy): cleared, then every picture pixel
// within R of the point (box clipped to the picture) copied to the brush at
// (x + R - sx, y + R - sy) with alpha 255, or in the feather ring (d > R (1 - f / 100))
// with alpha round(255 (R - d) / (R f / 100)); the picture's own alpha is not carried.
// Pixels that land outside the brush (2R square) are left out.
void CaptureStampBrush(const QImage& Picture, QImage& StampBrush, qint32 sx, qint32 sy, qint32 R, qint32 W,
                       qint32 H, float Feather);

// The stamp at the current point (X, Y) of a stroke that began at (StartX, StartY): the
// picture's pixels within R of (X + sx - StartX, Y + sy - StartY) (box clipped to the
// picture) land on the result at the stroke's offset, targets outside the picture or
// outside CALC skipped (the source may lie anywhere, KEEP included); weight w = 255, or
// round(255 (R - d) / (R f / 100)) in the feather ring; the target keeps its alpha and
// each colour channel becomes round(w s / 255 + t (1 - w / 255)). Colours only, never
// transparency; KEEP and DELT pixels never change.
void ApplyStamp(const QImage& Picture, QImage& Result, const KnockoutRegion* RegionCalc, qint32 sx, qint32 sy,
                qint32 StartX, qint32 StartY, qint32 X, qint32 Y, qint32 R, qint32 W, qint32 H, float Feather);

} // namespace qv
