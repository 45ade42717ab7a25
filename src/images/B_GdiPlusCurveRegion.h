#pragma once
// Mask outlines of the cut-out editor as text and as areas: the text of the mask history
// (MaskRegionText), the three areas built from it, the outline being drawn, and the
// circle and stroke areas of the brushes.
//
// MaskRegionText: entries separated by two NULs, oldest first. An entry is the area word
// ("KEEP" or "DELT"), at once the sign ("+" adds to the area, "-" takes from it), at once
// the points, separated by one NUL, each as kind, X, Y joined by commas (X and Y
// decimal, image pixels, negative or beyond the picture allowed):
//   KEEP+C,10,20<NUL>P,30,40<NUL>C,50,60<NUL><NUL>DELT-P,1,2<NUL>P,80,2<NUL>P,80,50
//
// An outline is a walk of runs: a run gathers points of one kind; a point of the other
// kind ends the run as its last point and starts the next run, so consecutive runs
// share a point. "C" runs are cardinal splines of tension 0.5 (each segment Pi -> Pi+1 a
// cubic with control points Pi + (Pi+1 - Pi-1) / 6 and Pi+1 - (Pi+2 - Pi) / 6, an end
// point standing in for its missing neighbour), "P" runs straight segments. Points of
// other kinds are skipped. The last run counts only with two points or more. The fill
// closes the figure (odd-even rule); nothing closes it when it is drawn.
//
// Nothing here throws: the builders stop where a text cannot be read and keep what they
// built, the circle and stroke makers answer false.
#include "images/KnockoutRegion.h"
#include "images/OutlinePoint.h"

#include <QPainterPath>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace qv {

class KnockoutSurface;

// The previous text with one more entry: the area word, "+" when Add else "-", and the
// points. The entry alone when PreviousText is empty.
QString EncodeMaskOutline(const std::vector<OutlinePoint>& Points, const QString& AreaWord, bool Add,
                          const QString& PreviousText);

// The three areas built anew from the text over the picture's rectangle (0, 0, W, H):
// CALC the whole rectangle first, KEEP and DELT none; each entry whose first four
// characters are "KEEP" (or "DELT") goes, with every "KEEP" (or "DELT") in it removed,
// through AddOutlineToRegion into KEEP (or DELT); other entries are skipped. Then CALC
// loses KEEP and DELT, and DELT loses KEEP: KEEP wins where they overlap.
// False when an entry could not be read: the build stops there and what was built stays
// (CALC then still the whole rectangle). REQUIRES: Picture's top-left corner is (0, 0).
bool BuildMaskRegions(const QString& Text, std::unique_ptr<KnockoutRegion>& RegionKeep,
                      std::unique_ptr<KnockoutRegion>& RegionCalc, std::unique_ptr<KnockoutRegion>& RegionDelt,
                      const QRect& Picture);

// The two steps of BuildMaskRegions, for a caller that goes on with the areas at once:
// KEEP and DELT as their entries draw them (the old areas released, their coverage
// reused), false when an entry could not be read (what was read stays); then CALC made
// as the picture less KEEP and DELT, and DELT less KEEP.
bool BuildMaskOutlineAreas(const QString& Text, std::unique_ptr<KnockoutRegion>& RegionKeep,
                           std::unique_ptr<KnockoutRegion>& RegionDelt, const QRect& Picture);
void SeparateMaskRegions(const KnockoutRegion* RegionKeep, std::unique_ptr<KnockoutRegion>& RegionCalc,
                         KnockoutRegion* RegionDelt, const QRect& Picture);

// One entry without its area word ("+C,10,20<NUL>..."): the outline's area united with
// the region ("+") or taken from it (any other sign). A region that does not exist yet
// becomes the outline's area for "+" (made over `Picture`) and stays none for "-".
// False, the region unchanged, when a point cannot be read (fewer than three fields, or
// X or Y not a whole number).
bool AddOutlineToRegion(const QString& Entry, std::unique_ptr<KnockoutRegion>& Region, const QRect& Picture);

// The points of an entry's point part ("C,10,20<NUL>P,3,4"); false when one cannot be
// read. An empty text gives no points.
bool ParseOutlinePoints(const QString& Text, std::vector<OutlinePoint>& Points);

// The outline's figure by the walk of runs above, not closed.
QPainterPath MaskOutlinePath(const std::vector<OutlinePoint>& Points);

// Draws the outline being edited on the preview's surface: each point mapped to
// (round((X - ViewLeft) * ViewScale), round((Y - ViewTop) * ViewScale)), halves to even,
// the runs drawn with an opaque black, 1-pixel, dashed pen, nothing closing the figure.
void DrawMaskOutline(KnockoutSurface& Surface, const std::vector<OutlinePoint>& Points, double ViewScale,
                     qint32 ViewLeft, qint32 ViewTop);

// The region becomes the disc of radius r about (x, y) (KnockoutRegion::Disc); any old
// region is released first. False, the region none, when it cannot be made.
bool CreateCircleRegion(qint32 r, qint32 x, qint32 y, std::unique_ptr<KnockoutRegion>& Region);

// The region becomes the four-cornered area of half-width r around the segment
// (x1, y1) - (x2, y2), corners rounded to whole pixels (halves to even), joined in order:
//   x1 = x2:        (x1 + r, y1), (x1 - r, y1), (x1 - r, y2), (x1 + r, y2)
//   |m| <= 0.002:   (x1, y1 + r), (x1, y1 - r), (x2, y1 - r), (x2, y1 + r)
//                   (the first point's y at both ends)
//   otherwise:      o = r / sqrt(1 + m^2): (x1 - m o, y1 + o), (x1 + m o, y1 - o),
//                   (x2 + m o, y2 - o), (x2 - m o, y2 + o)
// with m = (y2 - y1) / (x2 - x1) in single precision. Any old region is released first.
// False, the region none, when it cannot be made.
bool CreateStrokeRectRegion(qint32 r, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                            std::unique_ptr<KnockoutRegion>& Region);

// The corners CreateStrokeRectRegion joins, in its order.
std::vector<QPoint> StrokeRectCorners(qint32 r, qint32 x1, qint32 y1, qint32 x2, qint32 y2);

} // namespace qv
