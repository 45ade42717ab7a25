#pragma once
// A colour as the model stores it: a model number and the channels of that model.
// Color (Color.h) is the automation handle over one of these.
#include <QColor>
#include <QString>

namespace qv::draw {

// Colour model numbers of the automation interface, plus 0 for a colour never assigned.
enum ColorModel : int {
    ColorNone = 0,
    ColorPantone = 1,
    ColorCMYK = 2,
    ColorCMY = 4,
    ColorRGB = 5,
    ColorHSB = 6,
    ColorHLS = 7,
    ColorGray = 9,
    ColorYIQ = 11,
    ColorLab = 12,
    ColorPantoneHex = 14,
    ColorRegistration = 20,
};

// Channel ranges: CMYK 0..100; CMY, RGB, Gray, YIQ 0..255; HSB/HLS hue 0..359, the
// others 0..100; Lab L 0..100, a and b -128..127. Spot colours (Pantone, Pantone hex,
// registration) keep their process equivalent as CMYK in v, a tint and a name.
struct ColorValue {
    int model = ColorNone;
    int v[4] = {0, 0, 0, 0};
    int tint = 100;
    QString name;

    bool operator==(const ColorValue& o) const {
        return model == o.model && v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] &&
               v[3] == o.v[3] && tint == o.tint && name == o.name;
    }
    bool operator!=(const ColorValue& o) const { return !(*this == o); }

    static ColorValue cmyk(int c, int m, int y, int k);
    static ColorValue rgb(int r, int g, int b);
    static ColorValue gray(int g);
};

bool IsKnownColorModel(int model);

// The colour in the given model (values rounded to whole channel units). Model 0 gives
// the no-colour value; a spot model keeps the source's process equivalent.
ColorValue ConvertColor(const ColorValue& c, int model);
// sRGB of the colour (no colour: black channels, i.e. CMYK 0,0,0,0 reads white).
QColor ToQColor(const ColorValue& c);

// The host's colour text: one line, fields separated by ",", no "|" or "*"; the RGB
// form and only that form contains "RGB". "" for no colour.
QString ColorToString(const ColorValue& c);
// Reads ColorToString's forms (and "RGB255,USER,r,g,b,0"). False for an unknown text.
bool ColorFromString(const QString& text, ColorValue& out);

// A descriptive name: the spot name, a known palette name, or "" ; with values appended
// in parentheses when withValues, e.g. "Black (C:0 M:0 Y:0 K:100)".
QString ColorName(const ColorValue& c, bool withValues);

} // namespace qv::draw
