/*
 * Converts stored colours between models by sending every conversion through an unclamped sRGB
 * triple. toRgb reads any model's channels into Rgb, and fromRgb writes Rgb back into a target
 * model's channels, clamped and rounded. ConvertColor chooses between that route and copying CMYK
 * channels straight across for spot models. The kTags table drives the comma-separated text
 * written by ColorToString and read by ColorFromString, as well as IsKnownColorModel. ColorName
 * matches a colour's CMYK equivalent against a small palette, but only when converting back gives
 * the same value.
 */
#include "automation/draw/ColorValue.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

namespace {

struct Rgb {
    double r, g, b; // 0..255, unclamped while converting
};

// lround rounds halves away from zero before clamping, so 254.5 gives 255 and 100.6 with hi 100
// gives 100.
int clampRound(double v, int lo, int hi) {
    return std::clamp(int(std::lround(v)), lo, hi);
}

// YIQ channels are stored 0..255; I spans ±151.98 and Q ±133.6 around the middle.
constexpr double kIRange = 151.98, kQRange = 133.6;

// sRGB decoding: takes a 0..255 channel and returns linear light 0..1, so 255 gives 1.0 and 0
// gives 0.
double srgbToLinear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Inverse of srgbToLinear: takes linear 0..1 and returns the 0..255 scale without clamping, so
// inputs above 1 exceed 255.
double linearToSrgb(double c) {
    c = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return c * 255.0;
}
// D65 white.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;
// CIE Lab companding with epsilon 216/24389 and kappa 24389/27; labFInv undoes it by testing t
// cubed against the same epsilon.
double labF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
double labFInv(double t) { return t * t * t > 216.0 / 24389 ? t * t * t : (116 * t - 16) / (24389.0 / 27); }

// Takes hue in degrees and saturation and brightness in percent, and returns channels on the
// 0..255 scale.
Rgb hsbToRgb(double h, double s, double v) {
    s /= 100, v /= 100;
    // The double fmod wraps negative hues, so -30 becomes 330 and then sector 5 with f = 0.5.
    h = std::fmod(std::fmod(h, 360) + 360, 360) / 60;
    const int i = int(std::floor(h)) % 6;
    const double f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return {r * 255, g * 255, b * 255};
}

// t is a hue fraction that the caller shifts by plus or minus one third; a single wrap is enough
// to bring it back into 0..1.
double hueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Arguments follow the HLS storage order of hue, lightness, saturation; zero saturation returns
// the grey of the lightness.
Rgb hlsToRgb(double h, double l, double s) {
    l /= 100, s /= 100;
    if (s == 0) return {l * 255, l * 255, l * 255};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    const double hh = std::fmod(std::fmod(h, 360) + 360, 360) / 360;
    return {hueToChannel(p, q, hh + 1.0 / 3) * 255, hueToChannel(p, q, hh) * 255,
            hueToChannel(p, q, hh - 1.0 / 3) * 255};
}

// Reads four percent channels, for example C0 M100 Y100 K0 gives 255, 0, 0.
Rgb cmykToRgb(const int* v) {
    const double k = 1 - v[3] / 100.0;
    return {255 * (1 - v[0] / 100.0) * k, 255 * (1 - v[1] / 100.0) * k, 255 * (1 - v[2] / 100.0) * k};
}

// Spot models are read through their stored CMYK equivalent, so tint and name play no part;
// ColorNone and unknown models give white.
Rgb toRgb(const ColorValue& c) {
    const int* v = c.v;
    switch (c.model) {
    case ColorCMYK:
    case ColorPantone:
    case ColorPantoneHex:
    case ColorRegistration: return cmykToRgb(v);
    case ColorCMY: return {255.0 - v[0], 255.0 - v[1], 255.0 - v[2]};
    case ColorRGB: return {double(v[0]), double(v[1]), double(v[2])};
    case ColorHSB: return hsbToRgb(v[0], v[1], v[2]);
    case ColorHLS: return hlsToRgb(v[0], v[1], v[2]);
    case ColorGray: return {double(v[0]), double(v[0]), double(v[0])};
    case ColorYIQ: {
        const double y = v[0], i = v[1] * 2 * kIRange / 255 - kIRange, q = v[2] * 2 * kQRange / 255 - kQRange;
        return {y + 0.956 * i + 0.621 * q, y - 0.272 * i - 0.647 * q, y - 1.106 * i + 1.703 * q};
    }
    case ColorLab: {
        // Lab goes to XYZ against the D65 white and then to linear sRGB; negative linear values
        // are set to 0 so that pow never gets a negative base.
        const double fy = (v[0] + 16) / 116.0, fx = fy + v[1] / 500.0, fz = fy - v[2] / 200.0;
        const double x = kXn * labFInv(fx), y = kYn * labFInv(fy), z = kZn * labFInv(fz);
        const double rl = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
        const double gl = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
        const double bl = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
        return {linearToSrgb(std::max(0.0, rl)), linearToSrgb(std::max(0.0, gl)), linearToSrgb(std::max(0.0, bl))};
    }
    default: return {255, 255, 255};
    }
}

// Input is clamped to 0..255 first, so out-of-gamut Lab or YIQ results are clipped; unknown models
// leave v untouched.
void fromRgb(Rgb in, int model, int* v) {
    const double r = std::clamp(in.r, 0.0, 255.0), g = std::clamp(in.g, 0.0, 255.0),
                 b = std::clamp(in.b, 0.0, 255.0);
    switch (model) {
    case ColorCMYK:
    case ColorPantone:
    case ColorPantoneHex:
    case ColorRegistration: {
        // Pure black returns early because the formulas below divide by the maximum channel.
        const double mx = std::max({r, g, b}) / 255.0, k = 1 - mx;
        if (mx <= 0) {
            v[0] = v[1] = v[2] = 0, v[3] = 100;
            return;
        }
        // Example: r 255, g 128, b 0 gives mx 1 and k 0, so C 0, M 49.8 rounded to 50, Y 100, K 0.
        v[0] = clampRound((1 - r / 255 - k) / mx * 100, 0, 100);
        v[1] = clampRound((1 - g / 255 - k) / mx * 100, 0, 100);
        v[2] = clampRound((1 - b / 255 - k) / mx * 100, 0, 100);
        v[3] = clampRound(k * 100, 0, 100);
        return;
    }
    case ColorCMY:
        v[0] = clampRound(255 - r, 0, 255), v[1] = clampRound(255 - g, 0, 255), v[2] = clampRound(255 - b, 0, 255);
        return;
    case ColorRGB: v[0] = clampRound(r, 0, 255), v[1] = clampRound(g, 0, 255), v[2] = clampRound(b, 0, 255); return;
    case ColorHSB:
    case ColorHLS: {
        const double mx = std::max({r, g, b}) / 255, mn = std::min({r, g, b}) / 255, d = mx - mn;
        double h = 0;
        if (d > 0) {
            // The hue formula depends on which channel is the largest; the red branch can go
            // negative when b exceeds g, and the next step corrects that.
            if (mx == r / 255) h = 60 * std::fmod((g - b) / 255 / d, 6);
            else if (mx == g / 255) h = 60 * ((b - r) / 255 / d + 2);
            else h = 60 * ((r - g) / 255 / d + 4);
        }
        if (h < 0) h += 360;
        // Rounding can reach 360, for example at 359.6, and % 360 turns it back into 0.
        int hue = int(std::lround(h)) % 360;
        v[0] = hue;
        if (model == ColorHSB) {
            v[1] = clampRound(mx > 0 ? d / mx * 100 : 0, 0, 100);
            v[2] = clampRound(mx * 100, 0, 100);
        } else {
            const double l = (mx + mn) / 2;
            // When d is 0 the denominator can be zero (l at 0 or 1), so that case is tested before
            // dividing.
            const double s = d == 0 ? 0 : d / (1 - std::abs(2 * l - 1));
            v[1] = clampRound(l * 100, 0, 100);
            v[2] = clampRound(s * 100, 0, 100);
        }
        return;
    }
    // Rec. 601 luma weights, the same ones as the Y channel of YIQ.
    case ColorGray: v[0] = clampRound(0.299 * r + 0.587 * g + 0.114 * b, 0, 255); return;
    case ColorYIQ: {
        const double y = 0.299 * r + 0.587 * g + 0.114 * b, i = 0.596 * r - 0.274 * g - 0.322 * b,
                     q = 0.211 * r - 0.523 * g + 0.312 * b;
        v[0] = clampRound(y, 0, 255);
        v[1] = clampRound((i + kIRange) * 255 / (2 * kIRange), 0, 255);
        v[2] = clampRound((q + kQRange) * 255 / (2 * kQRange), 0, 255);
        return;
    }
    case ColorLab: {
        const double rl = srgbToLinear(r), gl = srgbToLinear(g), bl = srgbToLinear(b);
        const double x = 0.4124564 * rl + 0.3575761 * gl + 0.1804375 * bl;
        const double y = 0.2126729 * rl + 0.7151522 * gl + 0.0721750 * bl;
        const double z = 0.0193339 * rl + 0.1191920 * gl + 0.9503041 * bl;
        const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
        // L is kept within 0..100 and a and b within -128..127, matching the stored ranges.
        v[0] = clampRound(116 * fy - 16, 0, 100);
        v[1] = clampRound(500 * (fx - fy), -128, 127);
        v[2] = clampRound(200 * (fy - fz), -128, 127);
        return;
    }
    default: return;
    }
}

bool isSpot(int model) {
    return model == ColorPantone || model == ColorPantoneHex || model == ColorRegistration;
}

// Spot names travel inside the comma-separated text.
QString escapeName(QString s) {
    // % is escaped first so the percent signs added by the later replacements are not escaped a
    // second time.
    s.replace(u'%', u"%25"_s).replace(u',', u"%2C"_s).replace(u'|', u"%7C"_s).replace(u'*', u"%2A"_s);
    return s;
}
QString unescapeName(QString s) {
    // %25 is decoded last, so an escaped "%2C" inside a name (written "%252C") comes back as the
    // text "%2C" and not as a comma.
    s.replace(u"%2C"_s, u","_s).replace(u"%7C"_s, u"|"_s).replace(u"%2A"_s, u"*"_s).replace(u"%25"_s, u"%"_s);
    return s;
}

struct ModelTag {
    int model;
    const char16_t* tag;
    // How many entries of v the text form writes and reads for this model.
    int channels;
};
// ColorNone has no entry, so ColorToString returns an empty string for it.
constexpr ModelTag kTags[] = {
    {ColorCMYK, u"CMYK100", 4}, {ColorCMY, u"CMY255", 3},  {ColorRGB, u"RGB255", 3},
    {ColorHSB, u"HSB", 3},      {ColorHLS, u"HLS", 3},     {ColorGray, u"GRAY255", 1},
    {ColorYIQ, u"YIQ255", 3},   {ColorLab, u"LAB", 3},     {ColorPantone, u"PANTONE", 4},
    {ColorPantoneHex, u"PANTONEHEX", 4}, {ColorRegistration, u"REGISTRATION", 4},
};

} // namespace

// No range checks are made; tint stays 100 and name stays empty.
ColorValue ColorValue::cmyk(int c, int m, int y, int k) {
    ColorValue v;
    v.model = ColorCMYK;
    v.v[0] = c, v.v[1] = m, v.v[2] = y, v.v[3] = k;
    return v;
}
ColorValue ColorValue::rgb(int r, int g, int b) {
    ColorValue v;
    v.model = ColorRGB;
    v.v[0] = r, v.v[1] = g, v.v[2] = b;
    return v;
}
ColorValue ColorValue::gray(int g) {
    ColorValue v;
    v.model = ColorGray;
    v.v[0] = g;
    return v;
}

bool IsKnownColorModel(int model) {
    for (const auto& t : kTags)
        if (t.model == model) return true;
    return model == ColorNone;
}

// The result starts from defaults, so any real conversion gives tint 100 and an empty name; the
// same model returns c whole.
ColorValue ConvertColor(const ColorValue& c, int model) {
    if (c.model == model) return c;
    ColorValue out;
    out.model = model;
    if (model == ColorNone) return out;
    if (isSpot(model)) {
        // A process colour becomes a nameless spot of the same look.
        fromRgb(toRgb(c), ColorCMYK, out.v);
        // A CMYK or spot source keeps its exact channels instead of the rounded result of the RGB
        // round trip.
        if (c.model == ColorCMYK || isSpot(c.model)) std::copy(c.v, c.v + 4, out.v);
        if (model == ColorRegistration) out.v[0] = out.v[1] = out.v[2] = out.v[3] = 100;
        return out;
    }
    // Spot to CMYK copies the process equivalent directly, so nothing is lost to rounding.
    if (model == ColorCMYK && isSpot(c.model)) {
        std::copy(c.v, c.v + 4, out.v);
        return out;
    }
    fromRgb(toRgb(c), model, out.v);
    return out;
}

QColor ToQColor(const ColorValue& c) {
    const Rgb rgb = toRgb(c);
    // Clamped again because toRgb does not clamp, for example YIQ or Lab results can fall outside
    // 0..255.
    return QColor(clampRound(rgb.r, 0, 255), clampRound(rgb.g, 0, 255), clampRound(rgb.b, 0, 255));
}

// Example: CMYK 0,0,0,100 gives "CMYK100,USER,0,0,0,100,0"; the last field is the tint, which is
// always 0 for non-spot models.
QString ColorToString(const ColorValue& c) {
    for (const auto& t : kTags) {
        if (t.model != c.model) continue;
        // Built in one string: queries compare this text once a shape over whole pages.
        QString out;
        out.reserve(48);
        out += QStringView(t.tag);
        out += u',';
        if (isSpot(c.model) && !c.name.isEmpty()) out += escapeName(c.name);
        else out += u"USER"_s;
        // Sixteen chars hold any int, which needs at most eleven.
        char digits[16];
        const auto number = [&](int v) {
            out += u',';
            const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
            out += QLatin1StringView(digits, qsizetype(end - digits));
        };
        for (int i = 0; i < t.channels; ++i) number(c.v[i]);
        number(isSpot(c.model) ? c.tint : 0);
        return out;
    }
    return {};
}

// Blank text gives the no-colour value and true; on false, out is left unchanged.
bool ColorFromString(const QString& text, ColorValue& out) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        out = ColorValue{};
        return true;
    }
    // split always yields at least one element, so parts[0] is valid below.
    const QStringList parts = trimmed.split(u',');
    for (const auto& t : kTags) {
        if (parts[0].compare(QString::fromUtf16(t.tag), Qt::CaseInsensitive) != 0) continue;
        // The text needs the tag, the name field and one field per channel; extra fields are
        // accepted.
        if (parts.size() < 2 + t.channels) return false;
        ColorValue c;
        c.model = t.model;
        for (int i = 0; i < t.channels; ++i) {
            bool ok = false;
            // Channels are not range-checked, so out-of-range numbers are stored as given.
            c.v[i] = parts[2 + i].trimmed().toInt(&ok);
            if (!ok) return false;
        }
        if (isSpot(t.model)) {
            // The "USER" marker is compared case-sensitively, unlike the tag.
            if (parts[1] != u"USER"_s) c.name = unescapeName(parts[1]);
            if (parts.size() > 2 + t.channels) c.tint = parts[2 + t.channels].trimmed().toInt();
        }
        out = c;
        return true;
    }
    return false;
}

namespace {
struct NamedColor {
    int c, m, y, k;
    const char16_t* name;
};
// Palette entries in CMYK percent, compared exactly against the CMYK form of the colour.
constexpr NamedColor kNames[] = {
    {0, 0, 0, 100, u"Black"},  {0, 0, 0, 0, u"White"},      {0, 100, 100, 0, u"Red"},
    {100, 0, 100, 0, u"Green"}, {100, 100, 0, 0, u"Blue"},  {100, 0, 0, 0, u"Cyan"},
    {0, 100, 0, 0, u"Magenta"}, {0, 0, 100, 0, u"Yellow"},  {0, 60, 100, 0, u"Orange"},
};

QString valuesText(const ColorValue& c) {
    const int* v = c.v;
    switch (c.model) {
    case ColorCMYK:
    case ColorPantone:
    case ColorPantoneHex:
    // Spot models show their stored CMYK equivalent.
    case ColorRegistration: return u"C:%1 M:%2 Y:%3 K:%4"_s.arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
    case ColorCMY: return u"C:%1 M:%2 Y:%3"_s.arg(v[0]).arg(v[1]).arg(v[2]);
    case ColorRGB: return u"R:%1 G:%2 B:%3"_s.arg(v[0]).arg(v[1]).arg(v[2]);
    case ColorHSB: return u"H:%1 S:%2 B:%3"_s.arg(v[0]).arg(v[1]).arg(v[2]);
    case ColorHLS: return u"H:%1 L:%2 S:%3"_s.arg(v[0]).arg(v[1]).arg(v[2]);
    case ColorGray: return u"Gray:%1"_s.arg(v[0]);
    case ColorYIQ: return u"Y:%1 I:%2 Q:%3"_s.arg(v[0]).arg(v[1]).arg(v[2]);
    case ColorLab: return u"L:%1 a:%2 b:%3"_s.arg(v[0]).arg(v[1]).arg(v[2]);
    default: return {};
    }
}
} // namespace

QString ColorName(const ColorValue& c, bool withValues) {
    QString name = c.name;
    if (name.isEmpty() && c.model == ColorRegistration) name = u"Registration Color"_s;
    if (name.isEmpty() && c.model != ColorNone) {
        // Round-trip check: RGB 255,0,0 gives CMYK 0,100,100,0 and back RGB 255,0,0, which is
        // equal, so the name is "Red"; a colour that only rounds onto a palette entry gets no
        // name.
        const ColorValue k = c.model == ColorCMYK ? c : ConvertColor(c, ColorCMYK);
        const ColorValue back = ConvertColor(k, c.model);
        if (c.model == ColorCMYK || back == c) {
            for (const auto& n : kNames)
                if (k.v[0] == n.c && k.v[1] == n.m && k.v[2] == n.y && k.v[3] == n.k)
                    name = QString::fromUtf16(n.name);
        }
    }
    if (!withValues) return name;
    const QString values = valuesText(c);
    if (name.isEmpty()) return values;
    // For example "Red (R:255 G:0 B:0)"; a ColorNone value has no values text, so only the name is
    // returned.
    return values.isEmpty() ? name : name + u" ("_s + values + u')';
}

} // namespace qv::draw
