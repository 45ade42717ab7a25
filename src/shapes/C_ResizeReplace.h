#pragma once
// Geometry of the batch operations 统一尺寸, 图片置入裁剪框 and 替换对象: shapes stretched to
// one target size or scale, pictures fitted into frames as PowerClip contents, and copies
// of replacement shapes put in the place of targets or along paths. They work in the
// document's unit (millimetres inside a batch run) inside the caller's command group and
// show their progress on a label of 3255 twips. docs/select-same.md has the decisions.
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class QWidget;

namespace qv {

// One copy to place.
struct ReplacementSlot {
    double X = 0, Y = 0;          // where the copy's centre goes
    double Width = 0, Height = 0; // the copy's size (reading order only)
    qint32 Index = 0;             // which replacement (1-based) is copied
    double Angle = 0;             // rotation of the copy, degrees; 0 for none
};

// Where the routines show their progress: Label's width follows the work (either may be
// null).
struct ProgressTarget {
    QWidget* Form = nullptr;
    QWidget* Label = nullptr;
};

// The full width of the progress label of these routines, in twips.
inline constexpr qint32 kResizeProgressTwips = 3255;

// Kind "ChageSize": every shape of Range, in range order, stretched about its anchor
// (0..8 row by row from the top left of its box) by the factors of Mode: "等宽等比缩放"
// TargetWidth/width both ways, "等高等比缩放" TargetHeight/height both ways, "变形缩放"
// each axis to its target, "变宽" and "变高" one axis, "内嵌" both ways by TargetHeight/height
// when the shape is relatively narrower than the target (width/height below
// TargetWidth/TargetHeight), else by TargetWidth/width, "外包" the other way round,
// "给定缩放系数" (FactorX, FactorY). With AutoRotate and both targets above 0, a shape whose
// orientation differs from the target's (one width/height ratio below 1, the other above)
// is first turned 90 degrees about its centre.
// Kind "PowerClip": the frames (rectangles, polygons, ellipses, perfect shapes, closed
// curves) and pictures (bitmaps, groups) of Range's top level are paired in reading order
// 1 until either runs out; each picture is turned 90 degrees with AutoRotate when its
// orientation differs from its frame's, stretched about its centre to the frame by Mode
// ("内嵌" fits inside, "外包" covers; the other modes as above with the frame's sizes) and
// put into the frame's PowerClip, centred in it. Surplus frames or pictures stay.
// Either kind ends quietly at the first failure (a size of 0 to divide by included);
// what was done stays. Any other kind does nothing.
void ResizeShapesToTarget(const draw::ShapeRange& Range, const QString& Mode, const QString& Kind,
                          double TargetWidth, double TargetHeight, bool AutoRotate, double FactorX, double FactorY,
                          qint32 Anchor, const ProgressTarget& Progress = {});

// Copies of Replacements put in the place of Targets. Without AlongPaths: one copy per
// target in reading order 1, centred on the target, sized by Mode ("变形缩放" the target's
// size, "内嵌" inside it, "外包" covering it, proportions kept) and, with Rotate, turned 90
// degrees when its orientation differs from the target's (the size then fits the turned
// copy); the targets are deleted afterwards with DeleteTargets. AlongPaths: copies along
// every sub-path of the targets that are curves, rectangles, ellipses, polygons or perfect
// shapes, from the start every Gap (EqualGap) or every replacement width plus Gap, each
// centred on its point and, with Rotate, turned along the path; the paths stay. A step
// that does not advance ends its sub-path after one copy; a sub-path of length 0 gets one
// copy at its start. Replacements are used in reading order 1, cycling, or at random
// (Rnd) with Random. The copies are grouped and the group selected; answers the copies,
// nothing when no copy was placed. Failures while measuring paths are passed over; a
// failure while placing ends the routine quietly with the copies made so far.
std::optional<draw::ShapeRange> ReplaceShapes(const draw::ShapeRange& Targets, const draw::ShapeRange& Replacements,
                                              const QString& Mode, bool Random, bool DeleteTargets, bool Rotate,
                                              bool AlongPaths, bool EqualGap, double Gap,
                                              const ProgressTarget& Progress = {});

// The frame and picture queries of the PowerClip kind and the narrowing query of the
// path mode, as the host receives them.
QString PowerClipFrameQuery();
QString PowerClipPictureQuery();
QString ReplacePathQuery();

// Sets the progress label to Done × FullWidth ÷ Total twips (ShowProgress) when that
// changes its width in pixels; cheap to call for every item of a long loop.
void ShowBatchProgress(const ProgressTarget& Progress, qint32 FullWidth, qint32 Done, double Total);

} // namespace qv
