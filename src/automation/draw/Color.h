#pragma once
// A colour handle. Colours made by the application (CreateColor) are free values;
// colours read from a shape (Fill.UniformColor, Outline.Color, fountain and pattern
// colours) are live: assigning into them recolours the shape.
#include "automation/draw/ColorValue.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace qv::draw {

namespace internal {
struct ColorSlot;
}

class Color {
public:
    // A free colour of type 0 (no colour) until assigned.
    Color();
    explicit Color(const ColorValue& value);
    // Host side: a handle over a slot.
    explicit Color(std::shared_ptr<internal::ColorSlot> slot);

    int Type() const;

    void RGBAssign(int red, int green, int blue);
    void CMYKAssign(int cyan, int magenta, int yellow, int black);
    void CMYAssign(int cyan, int magenta, int yellow);
    void GrayAssign(int gray);
    void HSBAssign(int hue, int saturation, int brightness);
    void HLSAssign(int hue, int lightness, int saturation);
    void LabAssign(int luminance, int a, int b);
    void YIQAssign(int y, int i, int q);
    // Reads the host's colour text (ToString's forms). HostError for a text it cannot read.
    void StringAssign(const QString& text);
    void CopyAssign(const Color& other);
    // Colour `index` (from 1) of the host's fixed palette `paletteId`: a named spot colour
    // with its process equivalent. The host knows one fixed palette (Palette.h,
    // KnownFixedPalette); HostError for any other id or an index it does not hold.
    void FixedAssign(int paletteId, int index);
    // The host's colour dialog on this colour (SetColorDialog): it opens on the colour's
    // RGB equivalent; OK assigns the colour chosen as RGB and answers true, cancelling
    // changes nothing and answers false.
    bool UserAssignEx();

    // The host's colour text; StringAssign reads it back to the same colour.
    QString ToString() const;
    // Same model and same values (an RGB red is not a CMYK red).
    bool IsSame(const Color& other) const;
    bool IsCMYK() const;
    bool IsRGB() const;
    bool IsGray() const;
    bool IsSpot() const;
    QString Name(bool withComponents = false) const;
    // A free copy.
    Color GetCopy() const;

    // In-place conversions.
    void ConvertToRGB();
    void ConvertToCMYK();
    void ConvertToCMY();
    void ConvertToHSB();
    void ConvertToHLS();
    void ConvertToGray();
    void ConvertToLab();
    void ConvertToYIQ();

    // Channels of the colour's own model; another model's channel reads a converted copy.
    // Writing a channel of another model converts the colour to that model first.
    int RGBRed() const;
    int RGBGreen() const;
    int RGBBlue() const;
    int CMYKCyan() const;
    int CMYKMagenta() const;
    int CMYKYellow() const;
    int CMYKBlack() const;
    int CMYCyan() const;
    int CMYMagenta() const;
    int CMYYellow() const;
    int Gray() const;
    int HSBHue() const;
    int HSBSaturation() const;
    int HSBBrightness() const;
    int HLSHue() const;
    int HLSLightness() const;
    int HLSSaturation() const;
    int LabLuminance() const;
    int LabComponentA() const;
    int LabComponentB() const;
    int YIQLuminanceY() const;
    int YIQChromaI() const;
    int YIQChromaQ() const;
    void SetRGBRed(int v);
    void SetRGBGreen(int v);
    void SetRGBBlue(int v);
    void SetCMYKCyan(int v);
    void SetCMYKMagenta(int v);
    void SetCMYKYellow(int v);
    void SetCMYKBlack(int v);
    void SetGray(int v);
    void SetHSBHue(int v);
    void SetHSBSaturation(int v);
    void SetHSBBrightness(int v);

    ColorValue value() const;
    void setValue(const ColorValue& v);

private:
    int channel(int model, int index) const;
    void setChannel(int model, int index, int v);
    std::shared_ptr<internal::ColorSlot> m_slot;
};

// The dialog behind Color::UserAssignEx: shown on `initial`, it answers the colour chosen,
// or nothing when the user cancels. The program installs the platform's colour dialog;
// while none is installed every dialog answers as cancelled.
using ColorDialogFunction = std::function<std::optional<QColor>(const QColor& initial)>;
void SetColorDialog(ColorDialogFunction dialog);

} // namespace qv::draw
