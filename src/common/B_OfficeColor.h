#pragma once
// Office colour values as Word gives them for a font or a shading, turned into window
// colours (red in the low byte); theme colours are resolved through the document's theme
// with a lightness change in HSL. No command calls these yet; they stand ready.
#include "automation/office/WordProcessor.h"

#include <QString>

namespace qv {

// A decoded Office colour value. Kind: 0 plain RGB, 128 system colour, 208 theme colour,
// 255 automatic, else the value's top byte itself.
struct OfficeColorInfo {
    qint32 Kind = 0;
    qint32 ThemeIndex = 0;     // 0…15, theme colours only
    double TintAndShade = 0;   // -1…1: negative darker, positive lighter
    qint32 Rgb = 0;            // window colour
};

struct HslColor {
    double H = 0;
    double S = 0;
    double L = 0;
};

// The window colour of an Office colour value: the decoded Rgb for plain, system and theme
// colours, black for automatic, 0 for anything else. Theme colours need `document`; its
// refusals (OfficeError) reach the caller.
qint32 GetOfficeColorRgb(const office::WordDocumentPtr& document, qint32 value);
OfficeColorInfo DecodeOfficeColor(const office::WordDocumentPtr& document, qint32 value);
// `hex` is the value's eight upper-case hexadecimal digits; `kindByte` its top byte.
OfficeColorInfo DecodeThemeColor(const office::WordDocumentPtr& document, qint32 kindByte, const QString& hex);
// The decimal text of the theme colour with its lightness changed by TintAndShade.
QString ThemeColorToRgbText(const office::WordDocumentPtr& document, qint32 themeIndex, double TintAndShade);
// Word's theme colour index (0…15) → the theme's scheme index (1…12); 0 for others.
qint32 ThemeIndexToSchemeIndex(qint32 themeIndex);

HslColor RgbToHsl(qint32 rgb);
qint32 HslToRgb(const HslColor& hsl);
double HueToRgb(double q, double p, double t);

} // namespace qv
