// The whole-picture passes of "一键抠原图" and the mask-value brush.
#include "common/B_ColorFunctions.h"
#include "common/B_GDIFunctions.h"
#include "images/B_CIEDEFunctions.h"
#include "images/B_GdiPlusCurveRegion.h"
#include "images/C_KnockoutFunctions.h"
#include "images/KnockoutPixels.h"
#include "images/RoundHalfEven.h"

#include <cmath>
#include <memory>

namespace qv {

namespace {

// The passes work in strips of columns, row by row inside a strip, so that the result
// is read along its rows; every pixel's outcome depends on that pixel alone, so the
// order changes nothing but the speed. The progress still moves column by column.
constexpr qint32 kStripWidth = 64;

// Calls change(pixel, x, y) for every pixel of the picture inside CALC, strip by strip.
template <typename Change>
void PassOverCalc(QImage& Result, const KnockoutRegion* RegionCalc, qint32 W, qint32 H,
                  const KnockoutProgress& Progress, Change change) {
    const QRect picture = WorkingRect(W, H, {&Result});
    if (!RegionCalc || picture.isEmpty())
        return;
    // calc answers CALC membership per row; each row's data is fetched once, before its strip
    // columns are tested.
    const CalcRows calc(RegionCalc, picture);
    uchar* bits = Result.bits();
    const qsizetype bpl = Result.bytesPerLine();
    const qint32 w = picture.width(), h = picture.height();
    // The last strip may be narrower; a width of 150 gives strips 0-63, 64-127 and 128-149.
    for (qint32 x0 = 0; x0 < w; x0 += kStripWidth) {
        const qint32 x1 = std::min(x0 + kStripWidth, w);
        // A whole strip's progress is reported before that strip is worked, always against a total
        // of W - 1.
        if (Progress)
            for (qint32 x = x0; x < x1; ++x)
                Progress(x, W - 1);
        for (qint32 y = 0; y < h; ++y) {
            quint32* row = PixelRow(bits, bpl, y);
            const uchar* inside = calc.Row(y);
            for (qint32 x = x0; x < x1; ++x)
                if (calc.Inside(inside, x, y))
                    change(row[x]);
        }
    }
}

// An unknown channel reads 0 for every pixel, so every value meets the levels at 0.
float ChannelValue(KnockoutMaskLevels::Channel channel, qint32 R, qint32 G, qint32 B) {
    switch (channel) {
    case KnockoutMaskLevels::Channel::Red:
        return float(R);
    case KnockoutMaskLevels::Channel::Green:
        return float(G);
    case KnockoutMaskLevels::Channel::Blue:
        return float(B);
    case KnockoutMaskLevels::Channel::Gray:
        return float(GammaLuminance(R, G, B));
    case KnockoutMaskLevels::Channel::Unknown:
        break;
    }
    return 0;
}

// A point's level: the rounded luminance for "灰度", else the channel.
float LevelOf(KnockoutMaskLevels::Channel channel, qint32 Rgb) {
    qint32 r, g, b;
    SplitRgb(Rgb, r, g, b);
    const float v = ChannelValue(channel, r, g, b);
    // Only the grey level is rounded; pixel values from ValueOf stay unrounded when they are
    // compared with it.
    return channel == KnockoutMaskLevels::Channel::Gray ? float(RoundHalfEven(v)) : v;
}

} // namespace

// The channel and area names must match exactly; anything else leaves the channel Unknown or
// selects delete mode.
KnockoutMaskLevels::KnockoutMaskLevels(const QString& AreaType, qint32 WhiteRgb, qint32 BlackRgb,
                                       const QString& ChannelName, qint32 Minimum, qint32 Maximum)
    : channel(ChannelName == u"R"      ? Channel::Red
              : ChannelName == u"G"    ? Channel::Green
              : ChannelName == u"B"    ? Channel::Blue
              : ChannelName == u"灰度" ? Channel::Gray
                                       : Channel::Unknown),
      keepMode(AreaType == u"保留色"), minimum(Minimum), maximum(Maximum) {
    white = LevelOf(channel, WhiteRgb);
    black = LevelOf(channel, BlackRgb);
    // Example: white 200 and black 50 become 55 and 205. A pixel value of 200 then turns into 55,
    // the white level, and gets the minimum.
    if (black < white) {
        inverted = true;
        white = 255 - white;
        black = 255 - black;
    }
}

float KnockoutMaskLevels::ValueOf(qint32 R, qint32 G, qint32 B) const {
    return ChannelValue(channel, R, G, B);
}

qint32 KnockoutMaskLevels::AlphaOf(float v) const {
    if (inverted)
        v = 255 - v;
    qint32 alpha;
    // The tests run in order: below white gives the minimum, above black gives the maximum, and
    // only a value between them, inclusive, reaches the ramp.
    if (v < white)
        alpha = minimum;
    else if (v > black)
        alpha = maximum;
    else if (white == black)
        // Two equal levels give no ramp: a value at that level takes the middle.
        alpha = RoundHalfEven((double(minimum) + double(maximum)) / 2.0);
    else
        alpha = RoundHalfEven(float(minimum) + float(maximum - minimum) * (v - white) / (black - white));
    // Keep mode mirrors the result between the limits; for example, limits 0 and 255 turn an alpha
    // of 0 into 255.
    return keepMode ? minimum + maximum - alpha : alpha;
}

void OneKeyColorDiff(QImage& Result, const KnockoutRegion* RegionCalc, qint32 W, qint32 H, const QString& AreaType,
                     qint32 RefColorArgb, float Near, float Far, const QString& FormulaName, float Minimum,
                     float Maximum, const KnockoutProgress& Progress) {
    qint32 rr, rg, rb;
    ArgbOverWhite(RefColorArgb, rr, rg, rb);
    const bool deleteMode = AreaType != u"保留色";
    const ColorDifferenceFormula formula = ColorDifferenceFormulaByName(FormulaName);
    // The limits are rounded once, and ArgbOverWhite's reference is also worked out once, outside
    // the pass.
    const qint32 minimum = RoundHalfEven(Minimum), maximum = RoundHalfEven(Maximum);
    // d is shared by every pixel of the pass, as in the circle brush.
    float d = 0;
    PassOverCalc(Result, RegionCalc, W, H, Progress, [&](quint32& px) {
        // The colour comes from the result pixel itself, even when its alpha is 0; an erased
        // pixel's colour is white.
        ColorDifferenceOf(formula, rr, rg, rb, RedOf(px), GreenOf(px), BlueOf(px), d);
        px = WithAlpha(px, AlphaFromColorDistance(d, Near, Far, minimum, maximum, deleteMode));
    });
}

void OneKeyMaskCalc(QImage& Result, const KnockoutRegion* RegionCalc, qint32 W, qint32 H, const QString& AreaType,
                    qint32 WhiteRgb, qint32 BlackRgb, const QString& Channel, qint32 Minimum, qint32 Maximum,
                    const KnockoutProgress& Progress) {
    // The levels, including any inversion, are worked out once before the pass.
    const KnockoutMaskLevels levels(AreaType, WhiteRgb, BlackRgb, Channel, Minimum, Maximum);
    PassOverCalc(Result, RegionCalc, W, H, Progress, [&](quint32& px) {
        // Pixels that are partly or fully transparent are left alone.
        if (AlphaOf(px) == 255)
            px = WithAlpha(px, levels.AlphaOf(levels.ValueOf(RedOf(px), GreenOf(px), BlueOf(px))));
    });
}

void MaskCalcBrush(const QImage& Source, QImage& Result, const KnockoutRegion* RegionCalc, qint32 X, qint32 Y,
                   qint32 R, qint32 W, qint32 H, const QString& AreaType, qint32 WhiteRgb, qint32 BlackRgb,
                   const QString& Channel, qint32 Minimum, qint32 Maximum) {
    if (!RegionCalc || R < 0)
        return;
    const QRect box = CircleBox(X, Y, R, WorkingRect(W, H, {&Source, &Result}));
    std::unique_ptr<KnockoutRegion> disc;
    if (box.isEmpty() || !CreateCircleRegion(R, X, Y, disc))
        return;
    const KnockoutMaskLevels levels(AreaType, WhiteRgb, BlackRgb, Channel, Minimum, Maximum);
    const uchar* src = Source.constBits();
    const qsizetype srcBpl = Source.bytesPerLine();
    ForEachDiscPixel(Result, box, *RegionCalc, *disc, X, Y, R, [&](qint32 x, qint32 y, double, quint32& px) {
        const quint32 s = PixelRow(src, srcBpl, y)[x];
        // The source colour is written into the result with the new alpha, so it replaces whatever
        // the result held there.
        if (AlphaOf(s) == 255)
            px = WithAlpha(s, levels.AlphaOf(levels.ValueOf(RedOf(s), GreenOf(s), BlueOf(s))));
    });
}

} // namespace qv
