/*
 * Turns Word colour values into window colours. DecodeOfficeColor reads the top byte as the kind.
 * Plain values keep their low 24 bits and system colours come from the application palette. Theme
 * colours go through DecodeThemeColor, which reads the tint or shade byte and asks
 * ThemeColorToRgbText for the document's scheme colour with its lightness moved in HSL.
 * GetOfficeColorRgb keeps only the known kinds.
 */
#include "common/B_OfficeColor.h"

#include "automation/office/OfficeError.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Halves go to the even neighbour, as the system rounds.
double roundTwoDecimals(double x) { return std::nearbyint(x * 100.0) / 100.0; }

qint32 windowColour(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A system colour index (the low byte of a kind-128 value) as this desktop paints it.
qint32 systemColour(qint32 index) {
    // An index without a case here gives 0, that is black.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: // window
        return windowColour(palette.color(QPalette::Base));
    case 8: // window text
        return windowColour(palette.color(QPalette::Text));
    case 13: // highlight
        return windowColour(palette.color(QPalette::Highlight));
    case 14: // highlighted text
        return windowColour(palette.color(QPalette::HighlightedText));
    case 15: // button face
        return windowColour(palette.color(QPalette::Button));
    case 17: // grey text
        return windowColour(palette.color(QPalette::Disabled, QPalette::Text));
    case 18: // button text
        return windowColour(palette.color(QPalette::ButtonText));
    default:
        return 0;
    }
}

} // namespace

qint32 ThemeIndexToSchemeIndex(qint32 themeIndex) {
    static const qint32 scheme[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 1, 4, 3};
    // Indexes outside 0…15 give 0 instead of reading past the table.
    return themeIndex >= 0 && themeIndex < 16 ? scheme[themeIndex] : 0;
}

double HueToRgb(double q, double p, double t) {
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6.0 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

HslColor RgbToHsl(qint32 rgb) {
    const double r = (rgb & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = ((rgb >> 16) & 0xFF) / 255.0;
    const double M = std::max({r, g, b});
    const double m = std::min({r, g, b});
    HslColor hsl;
    // Grey keeps H and S at 0. Example: pure red 0x0000FF gives M 1 and m 0, so L 0.5, d 1, H 0
    // and S = 1 / (2 − 1) = 1.
    hsl.L = (M + m) / 2.0;
    if (M == m)
        return hsl;
    const double d = M - m;
    if (r == M)
        hsl.H = (g - b) / (6.0 * d) + (g < b ? 1.0 : 0.0);
    else if (g == M)
        hsl.H = (b - r) / (6.0 * d) + 1.0 / 3.0;
    else
        hsl.H = (r - g) / (6.0 * d) + 2.0 / 3.0;
    hsl.S = hsl.L < 0.5 ? d / (2.0 * hsl.L) : d / (2.0 - 2.0 * hsl.L);
    return hsl;
}

qint32 HslToRgb(const HslColor& hsl) {
    double r = hsl.L, g = hsl.L, b = hsl.L;
    if (hsl.S != 0) {
        const double q = hsl.L < 0.5 ? hsl.L * (1.0 + hsl.S) : hsl.L + hsl.S - hsl.L * hsl.S;
        const double p = 2.0 * hsl.L - q;
        // Red back from H 0, S 1, L 0.5: q is 1 and p is 0. Red's t of 1/3 gives q, while green's
        // t of 0 and blue's t of 2/3 give p, so 255, 0, 0 again.
        r = HueToRgb(q, p, hsl.H > 2.0 / 3.0 ? hsl.H - 2.0 / 3.0 : hsl.H + 1.0 / 3.0);
        g = HueToRgb(q, p, hsl.H);
        b = HueToRgb(q, p, hsl.H < 1.0 / 3.0 ? hsl.H + 2.0 / 3.0 : hsl.H - 1.0 / 3.0);
    }
    // Channels are clamped to [0, 1] before scaling, so a lightness pushed past the ends still
    // gives 0…255.
    auto channel = [](double v) { return qint32(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

QString ThemeColorToRgbText(const office::WordDocumentPtr& document, qint32 themeIndex, double TintAndShade) {
    if (!document)
        throw office::OfficeError(QStringLiteral("没有文档，无法读取主题颜色"));
    const qint32 base = qint32(document->ThemeColorScheme(ThemeIndexToSchemeIndex(themeIndex)));
    HslColor hsl = RgbToHsl(base);
    // Office's own rule: a tint moves lightness toward white, a shade toward black, by
    // that share of the distance.
    if (TintAndShade > 0)
        hsl.L = hsl.L + (1.0 - hsl.L) * TintAndShade;
    else if (TintAndShade < 0)
        hsl.L = hsl.L * (1.0 + TintAndShade);
    return QString::number(HslToRgb(hsl));
}

OfficeColorInfo DecodeThemeColor(const office::WordDocumentPtr& document, qint32 kindByte, const QString& hex) {
    OfficeColorInfo info;
    // The low nibble is the theme index and the high nibble, 0xD0 (208), the kind.
    info.Kind = kindByte & 0xF0;
    info.ThemeIndex = kindByte & 0x0F;
    const int shade = hex.mid(4, 2).toInt(nullptr, 16);
    const int tint = hex.mid(6, 2).toInt(nullptr, 16);
    // Example: shade byte BF gives 191/255 − 1 ≈ −0.2509, rounded to −0.25; tint byte 99 gives 1 −
    // 0.6 = 0.4. When both differ from FF, the tint, written last, wins.
    if (shade != 0xFF)
        info.TintAndShade = roundTwoDecimals(shade / 255.0 - 1.0);
    if (tint != 0xFF)
        info.TintAndShade = roundTwoDecimals(1.0 - tint / 255.0);
    // The colour travels as decimal text and is parsed back here.
    info.Rgb = ThemeColorToRgbText(document, info.ThemeIndex, info.TintAndShade).toInt();
    return info;
}

OfficeColorInfo DecodeOfficeColor(const office::WordDocumentPtr& document, qint32 value) {
    // Zero-padded to eight digits through the unsigned cast, so the first two digits hold the top
    // byte even for negative values.
    const QString hex = QStringLiteral("%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper();
    const qint32 kindByte = hex.left(2).toInt(nullptr, 16);
    OfficeColorInfo info;
    if (kindByte >= 0xD0 && kindByte <= 0xDF)
        return DecodeThemeColor(document, kindByte, hex);
    info.Kind = kindByte;
    // Other kinds keep Rgb at 0.
    if (kindByte == 0x00)
        info.Rgb = value & 0xFFFFFF;
    else if (kindByte == 0x80)
        info.Rgb = systemColour(value & 0xFF);
    return info;
}

qint32 GetOfficeColorRgb(const office::WordDocumentPtr& document, qint32 value) {
    const OfficeColorInfo info = DecodeOfficeColor(document, value);
    switch (info.Kind) {
    case 0:
    case 128:
    case 208:
        return info.Rgb;
    default:
        return 0; // automatic is black; unknown kinds give nothing better
    }
}

} // namespace qv
