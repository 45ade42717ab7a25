#include "shapes/C_ResizeReplace.h"

#include "automation/draw/HostError.h"
#include "common/B_SortShapeRange.h"
#include "host/A_PublicFunction.h"
#include "platform/Twips.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// A size of 0 gives no factor: the routine ends there instead of handing the host an
// infinite or undefined size.
double ratio(double a, double b) {
    if (b == 0 || !std::isfinite(a) || !std::isfinite(b))
        throw draw::HostError(u"除数为零"_s);
    return a / b;
}

// One ratio below 1 and the other above: the two lie across each other.
bool orientationDiffers(double r1, double r2) { return (r1 < 1 && r2 > 1) || (r1 > 1 && r2 < 1); }

struct Factors {
    double sx = 1, sy = 1;
};

// The factors that bring a box of (w, h) to the target (tw, th) by Mode. "内嵌" fits
// inside, "外包" covers: for a shape relatively narrower than the target, the height
// decides the fit and the width the cover.
Factors factorsFor(const QString& Mode, double w, double h, double tw, double th, double fx, double fy) {
    if (Mode == u"给定缩放系数")
        return {fx, fy};
    if (Mode == u"等宽等比缩放") {
        const double f = ratio(tw, w);
        return {f, f};
    }
    if (Mode == u"等高等比缩放") {
        const double f = ratio(th, h);
        return {f, f};
    }
    if (Mode == u"变形缩放")
        return {ratio(tw, w), ratio(th, h)};
    if (Mode == u"变宽")
        return {ratio(tw, w), 1};
    if (Mode == u"变高")
        return {1, ratio(th, h)};
    if (Mode == u"内嵌" || Mode == u"外包") {
        const bool narrower = ratio(w, h) < ratio(tw, th);
        const bool byHeight = (Mode == u"内嵌") == narrower;
        const double f = byHeight ? ratio(th, h) : ratio(tw, w);
        return {f, f};
    }
    return {1, 1};
}

void resizeToSize(const draw::ShapeRange& Range, const QString& Mode, double TargetWidth, double TargetHeight,
                  bool AutoRotate, double FactorX, double FactorY, qint32 Anchor, const ProgressTarget& Progress) {
    const QList<draw::Shape> shapes = Range.items();
    const bool hasTarget = Mode != u"给定缩放系数" && TargetWidth > 0 && TargetHeight > 0;
    qint32 done = 0;
    for (const draw::Shape& s : shapes) {
        ShowBatchProgress(Progress, kResizeProgressTwips, ++done, double(shapes.size()));
        // The box is read once a shape (twice when it turns): a run stretches thousands.
        double left = 0, bottom = 0, w = 0, h = 0;
        s.GetBoundingBox(left, bottom, w, h);
        if (AutoRotate && hasTarget && orientationDiffers(ratio(TargetWidth, TargetHeight), ratio(w, h))) {
            s.RotateEx(90, left + w / 2, bottom + h / 2);
            s.GetBoundingBox(left, bottom, w, h);
        }
        const Factors f = factorsFor(Mode, w, h, TargetWidth, TargetHeight, FactorX, FactorY);
        // The anchor as GetAnchorPoint reads it, from the box already read.
        const int a = std::clamp(Anchor, 0, 8);
        s.StretchEx(left + w * (a % 3) / 2.0, bottom + h - h * (a / 3) / 2.0, f.sx, f.sy);
    }
}

void fitIntoFrames(const draw::ShapeRange& Range, const QString& Mode, bool AutoRotate, double FactorX,
                   double FactorY, const ProgressTarget& Progress) {
    draw::ShapeRange frames = Range.FindShapes(QString(), 0, false, PowerClipFrameQuery());
    draw::ShapeRange pictures = Range.FindShapes(QString(), 0, false, PowerClipPictureQuery());
    if (frames.Count() == 0 || pictures.Count() == 0)
        return;
    const double total = std::max(frames.Count(), pictures.Count());
    qint32 done = 0;
    while (frames.Count() > 0 && pictures.Count() > 0) {
        const draw::Shape picture = GetFirstShapeInOrder(pictures, 1, 0);
        pictures.Remove(pictures.IndexOf(picture));
        const draw::Shape frame = GetFirstShapeInOrder(frames, 1, 0);
        frames.Remove(frames.IndexOf(frame));
        const double fw = frame.SizeWidth(), fh = frame.SizeHeight();
        const double rf = ratio(fw, fh);
        const double rp = ratio(picture.SizeWidth(), picture.SizeHeight());
        ShowBatchProgress(Progress, kResizeProgressTwips, ++done, total);
        if (AutoRotate && orientationDiffers(rf, rp))
            picture.RotateEx(90, picture.CenterX(), picture.CenterY());
        const double pw = picture.SizeWidth(), ph = picture.SizeHeight();
        Factors f;
        if (Mode == u"内嵌" || Mode == u"外包") {
            // The picture relatively narrower than its frame: its height fits, its width covers.
            const bool byHeight = (ratio(pw, ph) < rf) == (Mode == u"内嵌");
            const double k = byHeight ? ratio(fh, ph) : ratio(fw, pw);
            f = {k, k};
        } else {
            f = factorsFor(Mode, pw, ph, fw, fh, FactorX, FactorY);
        }
        picture.StretchEx(picture.CenterX(), picture.CenterY(), f.sx, f.sy);
        picture.AddToPowerClip(frame, true);
    }
}

} // namespace

QString PowerClipFrameQuery() {
    return u"@type='rectangle'or  @type='polygon' or @type='ellipse' or @type='Perfectshape' or "
           u"(@type='curve' and @com.curve.closed =true)"_s;
}
QString PowerClipPictureQuery() { return u"@type='bitmap' or @type='group'"_s; }
QString ReplacePathQuery() {
    return u"!( @Type='curve' or @Type='rectangle' or @Type='ellipse' or @Type='polygon' or @type='Perfectshape')"_s;
}

void ShowBatchProgress(const ProgressTarget& Progress, qint32 FullWidth, qint32 Done, double Total) {
    if (!Progress.Label)
        return;
    // Repainting the window for every copy of a long run would cost more than the copies.
    if (platform::TwipsToPixels(ProgressWidth(FullWidth, Done, Total)) == Progress.Label->width())
        return;
    ShowProgress(Progress.Form, Progress.Label, FullWidth, Done, Total);
}

void ResizeShapesToTarget(const draw::ShapeRange& Range, const QString& Mode, const QString& Kind,
                          double TargetWidth, double TargetHeight, bool AutoRotate, double FactorX, double FactorY,
                          qint32 Anchor, const ProgressTarget& Progress) {
    try {
        if (Range.Count() == 0)
            return;
        if (Kind == u"ChageSize")
            resizeToSize(Range, Mode, TargetWidth, TargetHeight, AutoRotate, FactorX, FactorY, Anchor, Progress);
        else if (Kind == u"PowerClip")
            fitIntoFrames(Range, Mode, AutoRotate, FactorX, FactorY, Progress);
    } catch (const std::exception&) {
        // The first refusal ends the work; what was done stays.
    }
}

} // namespace qv
