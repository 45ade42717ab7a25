/*
 * Colour handles keep their value in a shared slot: each Color points at a slot, either a new free
 * one of its own or one handed in by the host, and every read and write goes through it. Copying a
 * Color copies the shared pointer, so both handles see the same colour. The Assign methods check
 * every channel's range first and then write a whole value in one step. Channel getters read a
 * converted copy, while channel setters convert the stored value to the asked model before writing
 * one channel. UserAssignEx uses a dialog function installed earlier through SetColorDialog and
 * stored once for all colours.
 */
#include "automation/draw/Color.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Slots.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using internal::ColorSlot;
using internal::FreeColorSlot;

// A default colour gets a new free slot of its own, so it is tied to no shape until a value is
// assigned.
Color::Color() : m_slot(std::make_shared<FreeColorSlot>()) {}

// Delegating first gives the colour its own free slot, and only then is the value stored in it.
Color::Color(const ColorValue& value) : Color() { m_slot->set(value); }

Color::Color(std::shared_ptr<ColorSlot> slot) : m_slot(std::move(slot)) {}

// For a live colour the slot is the shape's colour, so setValue recolours the shape and value()
// reads what the shape holds now.
ColorValue Color::value() const { return m_slot->get(); }
void Color::setValue(const ColorValue& v) { m_slot->set(v); }

int Color::Type() const { return value().model; }

namespace {
// Channels not given stay 0, so a grey value has only v[0] set and the other three are zero.
ColorValue make(int model, int a, int b = 0, int c = 0, int d = 0) {
    ColorValue v;
    v.model = model;
    v.v[0] = a, v.v[1] = b, v.v[2] = c, v.v[3] = d;
    return v;
}
void checkRange(int v, int lo, int hi) {
    if (v < lo || v > hi) throw HostError(u"颜色值%1超出%2到%3的范围"_s.arg(v).arg(lo).arg(hi));
}
} // namespace

// Every channel is checked before anything is written, so a call with one bad channel leaves the
// colour unchanged.
void Color::RGBAssign(int r, int g, int b) {
    checkRange(r, 0, 255), checkRange(g, 0, 255), checkRange(b, 0, 255);
    setValue(make(ColorRGB, r, g, b));
}
void Color::CMYKAssign(int c, int m, int y, int k) {
    checkRange(c, 0, 100), checkRange(m, 0, 100), checkRange(y, 0, 100), checkRange(k, 0, 100);
    setValue(make(ColorCMYK, c, m, y, k));
}
void Color::CMYAssign(int c, int m, int y) {
    checkRange(c, 0, 255), checkRange(m, 0, 255), checkRange(y, 0, 255);
    setValue(make(ColorCMY, c, m, y));
}
void Color::GrayAssign(int g) {
    checkRange(g, 0, 255);
    setValue(make(ColorGray, g));
}
void Color::HSBAssign(int h, int s, int b) {
    checkRange(h, 0, 360), checkRange(s, 0, 100), checkRange(b, 0, 100);
    // Hue 360 passes the range check and is stored as 0, the same hue.
    setValue(make(ColorHSB, h % 360, s, b));
}
void Color::HLSAssign(int h, int l, int s) {
    checkRange(h, 0, 360), checkRange(l, 0, 100), checkRange(s, 0, 100);
    setValue(make(ColorHLS, h % 360, l, s));
}
void Color::LabAssign(int l, int a, int b) {
    // Luminance runs 0..100, while a and b are signed, -128..127.
    checkRange(l, 0, 100), checkRange(a, -128, 127), checkRange(b, -128, 127);
    setValue(make(ColorLab, l, a, b));
}
void Color::YIQAssign(int y, int i, int q) {
    checkRange(y, 0, 255), checkRange(i, 0, 255), checkRange(q, 0, 255);
    setValue(make(ColorYIQ, y, i, q));
}

void Color::StringAssign(const QString& text) {
    ColorValue v;
    if (!ColorFromString(text, v)) throw HostError(u"不是颜色文本：“%1”"_s.arg(text));
    setValue(v);
}

// Only the value is copied, not the slot, so later changes to other do not follow into this
// colour.
void Color::CopyAssign(const Color& other) { setValue(other.value()); }

namespace {
// One function-local static dialog serves every colour; while it is empty UserAssignEx answers
// false and changes nothing.
ColorDialogFunction& colorDialog() {
    static ColorDialogFunction dialog;
    return dialog;
}
} // namespace

void SetColorDialog(ColorDialogFunction dialog) { colorDialog() = std::move(dialog); }

bool Color::UserAssignEx() {
    const ColorDialogFunction& dialog = colorDialog();
    if (!dialog) return false;
    const std::optional<QColor> chosen = dialog(ToQColor(value()));
    // A cancelled dialog or an invalid colour returns false and leaves the colour as it was.
    if (!chosen || !chosen->isValid()) return false;
    const QColor rgb = chosen->toRgb();
    // The choice is stored as RGB whatever model the colour had before, and RGBAssign's range
    // check always passes for QColor's 0..255 channels.
    RGBAssign(rgb.red(), rgb.green(), rgb.blue());
    return true;
}

QString Color::ToString() const { return ColorToString(value()); }
bool Color::IsSame(const Color& other) const { return value() == other.value(); }
bool Color::IsCMYK() const { return Type() == ColorCMYK; }
bool Color::IsRGB() const { return Type() == ColorRGB; }
bool Color::IsGray() const { return Type() == ColorGray; }
bool Color::IsSpot() const {
    const int t = Type();
    // Pantone, hex Pantone and registration colours count as spot; every other model answers
    // false.
    return t == ColorPantone || t == ColorPantoneHex || t == ColorRegistration;
}
QString Color::Name(bool withComponents) const { return ColorName(value(), withComponents); }
// The copy gets a new free slot, so writing into it never touches the shape this colour was read
// from.
Color Color::GetCopy() const { return Color(value()); }

namespace {
// A colour that holds none (the uniform colour of a fill that is not uniform, a new
// colour never assigned) has nothing to convert: writing a converted one into a fill's
// uniform colour would replace a fountain or pattern by a plain fill.
void convertInPlace(Color& c, int model) {
    const ColorValue v = c.value();
    if (v.model == ColorNone) return;
    c.setValue(ConvertColor(v, model));
}
} // namespace

void Color::ConvertToRGB() { convertInPlace(*this, ColorRGB); }
void Color::ConvertToCMYK() { convertInPlace(*this, ColorCMYK); }
void Color::ConvertToCMY() { convertInPlace(*this, ColorCMY); }
void Color::ConvertToHSB() { convertInPlace(*this, ColorHSB); }
void Color::ConvertToHLS() { convertInPlace(*this, ColorHLS); }
void Color::ConvertToGray() { convertInPlace(*this, ColorGray); }
void Color::ConvertToLab() { convertInPlace(*this, ColorLab); }
void Color::ConvertToYIQ() { convertInPlace(*this, ColorYIQ); }

int Color::channel(int model, int index) const {
    // Reading never changes the stored colour: a Lab colour asked for RGBRed answers the red
    // channel of a converted copy.
    const ColorValue v = value();
    // Spot colours answer CMYK channels from their process equivalent.
    return ConvertColor(v, model == ColorCMYK && v.model != ColorCMYK ? ColorCMYK : model).v[index];
}

void Color::setChannel(int model, int index, int x) {
    ColorValue v = value();
    // The whole colour is converted before one channel is written, so an RGB red given
    // SetCMYKCyan(20) becomes a CMYK colour with cyan 20 and the other channels taken from the
    // conversion.
    if (v.model != model) v = ConvertColor(v, model);
    v.v[index] = x;
    setValue(v);
}

int Color::RGBRed() const { return channel(ColorRGB, 0); }
int Color::RGBGreen() const { return channel(ColorRGB, 1); }
int Color::RGBBlue() const { return channel(ColorRGB, 2); }
int Color::CMYKCyan() const { return channel(ColorCMYK, 0); }
int Color::CMYKMagenta() const { return channel(ColorCMYK, 1); }
int Color::CMYKYellow() const { return channel(ColorCMYK, 2); }
int Color::CMYKBlack() const { return channel(ColorCMYK, 3); }
int Color::CMYCyan() const { return channel(ColorCMY, 0); }
int Color::CMYMagenta() const { return channel(ColorCMY, 1); }
int Color::CMYYellow() const { return channel(ColorCMY, 2); }
int Color::Gray() const { return channel(ColorGray, 0); }
int Color::HSBHue() const { return channel(ColorHSB, 0); }
int Color::HSBSaturation() const { return channel(ColorHSB, 1); }
int Color::HSBBrightness() const { return channel(ColorHSB, 2); }
int Color::HLSHue() const { return channel(ColorHLS, 0); }
int Color::HLSLightness() const { return channel(ColorHLS, 1); }
int Color::HLSSaturation() const { return channel(ColorHLS, 2); }
int Color::LabLuminance() const { return channel(ColorLab, 0); }
int Color::LabComponentA() const { return channel(ColorLab, 1); }
int Color::LabComponentB() const { return channel(ColorLab, 2); }
int Color::YIQLuminanceY() const { return channel(ColorYIQ, 0); }
int Color::YIQChromaI() const { return channel(ColorYIQ, 1); }
int Color::YIQChromaQ() const { return channel(ColorYIQ, 2); }

void Color::SetRGBRed(int v) { checkRange(v, 0, 255), setChannel(ColorRGB, 0, v); }
void Color::SetRGBGreen(int v) { checkRange(v, 0, 255), setChannel(ColorRGB, 1, v); }
void Color::SetRGBBlue(int v) { checkRange(v, 0, 255), setChannel(ColorRGB, 2, v); }
void Color::SetCMYKCyan(int v) { checkRange(v, 0, 100), setChannel(ColorCMYK, 0, v); }
void Color::SetCMYKMagenta(int v) { checkRange(v, 0, 100), setChannel(ColorCMYK, 1, v); }
void Color::SetCMYKYellow(int v) { checkRange(v, 0, 100), setChannel(ColorCMYK, 2, v); }
void Color::SetCMYKBlack(int v) { checkRange(v, 0, 100), setChannel(ColorCMYK, 3, v); }
void Color::SetGray(int v) { checkRange(v, 0, 255), setChannel(ColorGray, 0, v); }
// Hue is checked on 0..360 and then stored modulo 360, so 360 becomes 0.
void Color::SetHSBHue(int v) { checkRange(v, 0, 360), setChannel(ColorHSB, 0, v % 360); }
void Color::SetHSBSaturation(int v) { checkRange(v, 0, 100), setChannel(ColorHSB, 1, v); }
void Color::SetHSBBrightness(int v) { checkRange(v, 0, 100), setChannel(ColorHSB, 2, v); }

} // namespace qv::draw
