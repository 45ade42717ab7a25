// The brushes and the clone stamp of the cut-out editor (the whole-picture passes and
// the mask-value brush are in C_KnockoutPasses.cpp).
#include "images/C_KnockoutFunctions.h"

#include "common/B_ColorFunctions.h"
#include "common/B_GDIFunctions.h"
#include "images/B_CIEDEFunctions.h"
#include "images/B_GdiPlusCurveRegion.h"
#include "images/KnockoutPixels.h"
#include "images/RoundHalfEven.h"

#include <cmath>
#include <memory>

namespace qv {

namespace {

// The eraser's rule for one result pixel at distance d from the brush's centre (or the
// stroke's line), its ring worked out once per call. Beyond R (a stroke's rounded corner)
// the pixel keeps its alpha.
class Eraser {
public:
    // m_hard holds for any Feather at or below 0, negatives included. m_inner is the radius of the
    // fully erased disc and m_ring is the width of the soft ring; for example, R = 20 and Feather
    // 25 give inner 15 and ring 5.
    Eraser(qint32 R, float Feather)
        : m_R(R), m_hard(Feather <= 0), m_inner(R * (1.0 - double(Feather) / 100.0)),
          m_ring(R * double(Feather) / 100.0) {}
    void operator()(quint32& px, double d) const {
        if (m_hard) {
            px = kErasedPixel;
            return;
        }
        // Only the soft rule skips transparent pixels, so their colour survives; the hard rule
        // writes kErasedPixel even over alpha 0.
        const qint32 a = AlphaOf(px);
        if (a == 0)
            return;
        qint32 k = 0;
        if (d > m_inner)
            k = std::min(RoundHalfEven(255.0 * (1.0 + (d - m_R) / m_ring)), 255);
        px = k <= 0 ? kErasedPixel : WithAlpha(px, RoundHalfEven(double(a) * k / 255.0));
    }

private:
    double m_R;
    bool m_hard;
    double m_inner, m_ring;
};

// The weight of the feather ring of the stamp: 255 inside, falling to 0 at the rim.
qint32 StampWeight(double d, qint32 R, float Feather) {
    const double f = Feather;
    if (f > 0 && d > R * (1.0 - f / 100.0))
        return RoundHalfEven(255.0 * (R - d) / (R * f / 100.0));
    return 255;
}

enum class BrushMode { None, Restore, Erase, DeleteColour, KeepColour, MagicEraser };

// Only these exact strings select a mode; any other string gives None, which makes every brush
// return at once.
BrushMode BrushModeOf(const QString& Mode) {
    if (Mode == u"完全保留")
        return BrushMode::Restore;
    if (Mode == u"完全删除")
        return BrushMode::Erase;
    if (Mode == u"删除色")
        return BrushMode::DeleteColour;
    if (Mode == u"保留色")
        return BrushMode::KeepColour;
    if (Mode == u"魔术橡皮擦")
        return BrushMode::MagicEraser;
    return BrushMode::None;
}

} // namespace

void CircleBrush(const QImage& Source, QImage& Result, const KnockoutRegion* RegionCalc, qint32 X, qint32 Y,
                 qint32 R, qint32 W, qint32 H, const QString& Mode, qint32 RefColorArgb, float Near, float Far,
                 const QString& FormulaName, float Minimum, float Maximum, float Feather) {
    const BrushMode mode = BrushModeOf(Mode);
    // R = 0 is let through; only a negative radius is refused.
    if (!RegionCalc || mode == BrushMode::None || R < 0)
        return;
    const QRect picture = WorkingRect(W, H, {&Source, &Result});
    const QRect box = CircleBox(X, Y, R, picture);
    std::unique_ptr<KnockoutRegion> disc;
    // If the disc cannot be made, nothing has been written yet; disc releases whatever it holds
    // when the call returns.
    if (box.isEmpty() || !CreateCircleRegion(R, X, Y, disc))
        return;
    const uchar* src = Source.constBits();
    const qsizetype srcBpl = Source.bytesPerLine();
    // The same coordinates are used in Source, which is valid because box lies inside picture, and
    // picture is bounded by both images.
    const auto sourceAt = [&](qint32 x, qint32 y) { return PixelRow(src, srcBpl, y)[x]; };

    switch (mode) {
    case BrushMode::Restore:
        // The whole source pixel is copied, alpha included, and the distance is ignored.
        ForEachDiscPixel(Result, box, *RegionCalc, *disc, X, Y, R,
                         [&](qint32 x, qint32 y, double, quint32& px) { px = sourceAt(x, y); });
        break;
    case BrushMode::Erase: {
        const Eraser erase(R, Feather);
        ForEachDiscPixel(Result, box, *RegionCalc, *disc, X, Y, R,
                         [&erase](qint32, qint32, double d, quint32& px) { erase(px, d); });
        break;
    }
    case BrushMode::DeleteColour:
    case BrushMode::KeepColour: {
        qint32 rr, rg, rb;
        // The reference is composited over white once per call, not once per pixel.
        ArgbOverWhite(RefColorArgb, rr, rg, rb);
        const ColorDifferenceFormula formula = ColorDifferenceFormulaByName(FormulaName);
        const bool deleteMode = mode == BrushMode::DeleteColour;
        const qint32 minimum = RoundHalfEven(Minimum), maximum = RoundHalfEven(Maximum);
        // d is shared by every pixel of the call, so whatever ColorDifferenceOf leaves in it
        // carries over to the next pixel.
        float d = 0;
        ForEachDiscPixel(Result, box, *RegionCalc, *disc, X, Y, R, [&](qint32 x, qint32 y, double, quint32& px) {
            const quint32 s = sourceAt(x, y);
            // Source pixels that are not fully opaque leave their result pixel untouched.
            if (AlphaOf(s) != 255)
                return;
            ColorDifferenceOf(formula, rr, rg, rb, RedOf(s), GreenOf(s), BlueOf(s), d);
            // The colour is taken from the source, so an earlier erase at this pixel is
            // overwritten with the source colour and the new alpha.
            px = WithAlpha(s, AlphaFromColorDistance(d, Near, Far, minimum, maximum, deleteMode));
        });
        break;
    }
    case BrushMode::MagicEraser: {
        // White stays the reference when the centre lies outside the picture, because the source
        // must not be read there.
        qint32 rr = 255, rg = 255, rb = 255;
        if (picture.contains(X, Y))
            ArgbOverWhite(qint32(sourceAt(X, Y)), rr, rg, rb);
        ForEachDiscPixel(Result, box, *RegionCalc, *disc, X, Y, R, [&](qint32 x, qint32 y, double, quint32& px) {
            const quint32 s = sourceAt(x, y);
            // The result pixel is erased whatever its current alpha; only the source pixel's alpha
            // and colour decide.
            if (AlphaOf(s) > 0 && MaxChannelDifference(RedOf(s), GreenOf(s), BlueOf(s), rr, rg, rb) <= Near)
                px = kErasedPixel;
        });
        break;
    }
    case BrushMode::None:
        break;
    }
}

void LineBrush(const QImage& Source, QImage& Result, const KnockoutRegion* RegionCalc, qint32 x1, qint32 y1,
               qint32 x2, qint32 y2, qint32 R, qint32 W, qint32 H, const QString& Mode, float Feather) {
    const BrushMode mode = BrushModeOf(Mode);
    // Only erase and restore are drawn along a line; every other mode returns without writing.
    if (!RegionCalc || (mode != BrushMode::Erase && mode != BrushMode::Restore) || R < 0)
        return;
    // Both coordinate differences change sign together, so m is unchanged; what changes is which
    // end's disc is tested first.
    if ((x2 < x1 && y2 > y1) || (x2 > x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const QRect picture = WorkingRect(W, H, {&Source, &Result});
    // QRect built from two QPoints includes both corners, so the box runs from min - R to max + R
    // inclusive before clipping.
    const QRect box =
        QRect(QPoint(std::min(x1, x2) - R, std::min(y1, y2) - R), QPoint(std::max(x1, x2) + R, std::max(y1, y2) + R)) &
        picture;
    // The three areas go when the call ends, however it ends.
    std::unique_ptr<KnockoutRegion> end1, end2, body;
    // The tests short-circuit: if a later area fails after earlier ones were made, the call
    // returns with no pixel written.
    if (box.isEmpty() || !CreateCircleRegion(R, x1, y1, end1) || !CreateCircleRegion(R, x2, y2, end2) ||
        !CreateStrokeRectRegion(R, x1, y1, x2, y2, body))
        return;
    const RegionProbe inCalc(RegionCalc), inBody(body.get()), inEnd1(end1.get()), inEnd2(end2.get());
    // A vertical stroke never uses m, because x1 == x2 is tested first below.
    const float m = x1 == x2 ? 0.0f : float(y2 - y1) / float(x2 - x1);
    const float norm = std::sqrt(m * m + 1.0f);
    const Eraser erase(R, Feather);
    const uchar* src = Source.constBits();
    const qsizetype srcBpl = Source.bytesPerLine();
    uchar* bits = Result.bits();
    const qsizetype bpl = Result.bytesPerLine();
    for (qint32 x = box.left(); x <= box.right(); ++x) {
        for (qint32 y = box.top(); y <= box.bottom(); ++y) {
            if (!inCalc.Contains(x, y))
                continue;
            double d;
            // The body is tested before the end discs, so where they overlap the distance from the
            // line wins.
            if (inBody.Contains(x, y)) {
                if (x1 == x2) {
                    d = std::abs(x - x1);
                } else if (m == 0.0f) {
                    d = std::abs(y - y1);
                } else {
                    const float fx = float(x), fy = float(y);
                    // This is the distance from the line through (x1, y1) of slope m, capped at R.
                    // For example, a stroke from (0, 0) to (10, 10) has m = 1, and pixel (5, 3)
                    // gets |5 - 3| / sqrt(2) = 1.414.
                    d = std::min(std::fabs(m * fx - fy - m * float(x1) + float(y1)) / norm, float(R));
                }
            } else if (inEnd1.Contains(x, y)) {
                d = Distance(x - x1, y - y1);
            } else if (inEnd2.Contains(x, y)) {
                d = Distance(x - x2, y - y2);
            } else {
                continue;
            }
            quint32& px = PixelRow(bits, bpl, y)[x];
            if (mode == BrushMode::Erase)
                erase(px, d);
            else
                px = PixelRow(src, srcBpl, y)[x];
        }
    }
}

void CaptureStampBrush(const QImage& Picture, QImage& StampBrush, qint32 sx, qint32 sy, qint32 R, qint32 W,
                       qint32 H, float Feather) {
    if (StampBrush.format() != QImage::Format_ARGB32)
        return;
    // Clearing first leaves every brush pixel outside the disc, or off the picture, erased.
    StampBrush.fill(kErasedPixel);
    const QRect box = CircleBox(sx, sy, R, WorkingRect(W, H, {&Picture}));
    const QRect brush = StampBrush.rect();
    const uchar* from = Picture.constBits();
    const qsizetype fromBpl = Picture.bytesPerLine();
    uchar* to = StampBrush.bits();
    const qsizetype toBpl = StampBrush.bytesPerLine();
    for (qint32 x = box.left(); x <= box.right(); ++x) {
        for (qint32 y = box.top(); y <= box.bottom(); ++y) {
            const double d = Distance(x - sx, y - sy);
            // The source point maps to (R, R). With sx = 100 and R = 10, x = 95 lands at bx = 5,
            // and x = 110 lands at bx = 20, outside a brush 20 wide, so the contains test skips
            // it.
            const qint32 bx = x + R - sx, by = y + R - sy;
            if (d > R || !brush.contains(bx, by))
                continue;
            // The picture's alpha is replaced by the feather weight.
            PixelRow(to, toBpl, by)[bx] = WithAlpha(PixelRow(from, fromBpl, y)[x], StampWeight(d, R, Feather));
        }
    }
}

void ApplyStamp(const QImage& Picture, QImage& Result, const KnockoutRegion* RegionCalc, qint32 sx, qint32 sy,
                qint32 StartX, qint32 StartY, qint32 X, qint32 Y, qint32 R, qint32 W, qint32 H, float Feather) {
    if (!RegionCalc)
        return;
    const RegionProbe inCalc(RegionCalc);
    const QRect picture = WorkingRect(W, H, {&Picture, &Result});
    // The source centre moves with the stroke. With sx = 50, StartX = 200 and X = 210, cx = 60,
    // and a source pixel at x = 60 lands on tx = 210.
    const qint32 cx = X + sx - StartX, cy = Y + sy - StartY;
    const QRect box = CircleBox(cx, cy, R, picture);
    const uchar* from = Picture.constBits();
    const qsizetype fromBpl = Picture.bytesPerLine();
    uchar* bits = Result.bits();
    const qsizetype bpl = Result.bytesPerLine();
    for (qint32 x = box.left(); x <= box.right(); ++x) {
        for (qint32 y = box.top(); y <= box.bottom(); ++y) {
            const double d = Distance(x - cx, y - cy);
            const qint32 tx = x + StartX - sx, ty = y + StartY - sy;
            // The target, not the source, must be CALC: copying from KEEP is fine.
            if (d > R || !picture.contains(tx, ty) || !inCalc.Contains(tx, ty))
                continue;
            const double w = StampWeight(d, R, Feather);
            const quint32 s = PixelRow(from, fromBpl, y)[x];
            quint32& t = PixelRow(bits, bpl, ty)[tx];
            // A weight of 255 gives the source and 0 keeps the target. For example, w = 102, sc =
            // 200 and tc = 100 give 80 + 60 = 140.
            const auto mix = [w](qint32 sc, qint32 tc) {
                return quint32(std::clamp(RoundHalfEven(w * sc / 255.0 + tc * (1.0 - w / 255.0)), 0, 255));
            };
            // The top byte is kept from the target, so its alpha never changes.
            t = (t & 0xFF000000u) | (mix(RedOf(s), RedOf(t)) << 16) | (mix(GreenOf(s), GreenOf(t)) << 8) |
                mix(BlueOf(s), BlueOf(t));
        }
    }
}

} // namespace qv
