// BuildColorQuery and BuildColorToleranceQuery. The texts are the system's own, blanks
// and all: other tools compare them, so every piece is kept exactly as it always was.
#include "colour/C_ColorReplacer.h"

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Pieces around the channel values: pieces[0] v[order[0]] pieces[1] ... v[order[n-1]]
// pieces[n]. The values are the model's channels in the order the model row reads them.
struct Pieces {
    std::vector<QString> text;
    std::vector<int> order;

    QString build(const std::array<int, 4>& v) const {
        QString out = text[0];
        for (size_t i = 0; i < order.size(); ++i) out += QString::number(v[size_t(order[i])]) + text[i + 1];
        return out;
    }
};

struct ModelRow {
    int type;
    Pieces bracket;   // after "@outline.color", "@fill.color", inside the fountain filter
    Pieces pattern;   // after "@com.fill.pattern.frontcolor" and "...backcolor"
    Pieces tolerance; // the whole fill template
};

// The four CMYK-like models differ only in their type name and number.
ModelRow cmykRow(int type, const QString& name) {
    const QString n = QString::number(type);
    return {type,
            {{u"[.type ='"_s + name + u"' and .cmyk.c="_s, u" and .cmyk.m ="_s, u" and .cmyk.y ="_s,
              u" and .cmyk.k= "_s, u"]"_s},
             {0, 1, 2, 3}},
            {{u"[.type="_s + n + u" and .cmykcyan="_s, u" and .cmykmagenta ="_s, u" and .cmykyellow ="_s,
              u" and .cmykblack ="_s, u"]"_s},
             {0, 1, 2, 3}},
            {{u"@fill.color[.type ='"_s + name + u"' and (.cmyk.c-"_s, u").abs<= QuorvillaX and (.cmyk.m-"_s,
              u").abs<= QuorvillaX and (.cmyk.y-"_s, u").abs<= QuorvillaX and (.cmyk.k-"_s,
              u").abs<=  QuorvillaX ]"_s},
             {0, 1, 2, 3}}};
}

// Channel reading order per model: CMY C M Y; CMYK-like C M Y K; HLS H L S; HSB H B S;
// Lab L A B; RGB R G B; YIQ Y I Q; grayscale GR.
const std::vector<ModelRow>& modelRows() {
    static const std::vector<ModelRow> rows = {
        {4,
         {{u"[.type ='unknown' and .cmy.c="_s, u" and .cmy.m ="_s, u" and .cmy.y ="_s, u"]"_s}, {0, 1, 2}},
         {{u"[.type=4 and .cmycyan="_s, u" and .cmymagenta ="_s, u" and .cmyyellow ="_s, u"]"_s}, {0, 1, 2}},
         {{u"@fill.color[.type ='unknown' and (.cmy.c- "_s, u").abs<= QuorvillaX and (.cmy.m-"_s,
           u").abs <= QuorvillaX and (.cmy.y-"_s, u").abs <= QuorvillaX ]"_s},
          {0, 1, 2}}},
        cmykRow(2, u"cmyk"_s),
        {7,
         {{u"[.type ='hsl' and .hsl.h="_s, u" and .hsl.s ="_s, u" and .hsl.l ="_s, u"]"_s}, {0, 2, 1}},
         {{u"[.type=7 and .HLSHue="_s, u" and .HLSLightness ="_s, u" and .HLSSaturation ="_s, u"]"_s}, {0, 1, 2}},
         {{u"@fill.color[.type ='hsl' and (.hsl.h-"_s, u").abs<= QuorvillaX and (.hsl.s- "_s,
           u").abs<= QuorvillaX and (.hsl.l-"_s, u" ).abs<= QuorvillaX ]"_s},
          {0, 2, 1}}},
        {6,
         {{u"[.type ='hsb' and .hsb.h="_s, u" and .hsb.s ="_s, u" and .hsb.b ="_s, u"]"_s}, {0, 2, 1}},
         {{u"[.type=6 and .HSBHue="_s, u" and .HSBBrightness ="_s, u" and .HSBSaturation ="_s, u"]"_s}, {0, 1, 2}},
         {{u"@fill.color[.type ='hsb' and (.hsb.h-"_s, u").abs<= QuorvillaX and (.hsb.s -"_s,
           u").abs<= QuorvillaX and (.hsb.b-"_s, u").abs<= QuorvillaX ]"_s},
          {0, 2, 1}}},
        {12,
         {{u"[.type ='lab' and .lab.l="_s, u" and .lab.a ="_s, u" and .lab.b ="_s, u"]"_s}, {0, 1, 2}},
         {{u"[.type=12 and .LabLuminance="_s, u" and .LabComponentA ="_s, u" and .LabComponentB ="_s, u"]"_s},
          {0, 1, 2}},
         {{u"@fill.color[.type ='lab' and (.lab.l-"_s, u").abs<= QuorvillaX and (.lab.a-"_s,
           u").abs<= QuorvillaX and (.lab.b-"_s, u" ).abs<= QuorvillaX ]"_s},
          {0, 1, 2}}},
        cmykRow(1, u"pantone"_s),
        cmykRow(14, u"pantone hex"_s),
        cmykRow(20, u"registration"_s),
        {5,
         {{u"[.type ='rgb' and .rgb.r="_s, u" and .rgb.g ="_s, u" and .rgb.b ="_s, u"]"_s}, {0, 1, 2}},
         {{u"[.type=5 and .rgbRed="_s, u" and .rgbGreen ="_s, u" and .rgbBlue ="_s, u"]"_s}, {0, 1, 2}},
         {{u"@fill.color[.type ='rgb' and (.rgb.r-"_s, u").abs<= QuorvillaX and (.rgb.g -"_s,
           u").abs<= QuorvillaX and (.rgb.b-"_s, u").abs<= QuorvillaX ]"_s},
          {0, 1, 2}}},
        {11,
         {{u"[.type ='yiq255' and .yiq.y="_s, u" and .yiq.i ="_s, u" and .yiq.q="_s, u"]"_s}, {0, 1, 2}},
         {{u"[.type=11 and .YIQLuminanceY="_s, u" and .YIQChromaI ="_s, u" and .YIQChromaQ ="_s, u"]"_s},
          {0, 1, 2}},
         {{u"@fill.color[.type ='yiq255' and (.yiq.y-"_s, u" ).abs<= QuorvillaX and (.yiq.i-"_s,
           u").abs<= QuorvillaX and (.yiq.q-"_s, u").abs<= QuorvillaX ]"_s},
          {0, 1, 2}}},
    };
    return rows;
}

// Grayscale has whole texts of its own per kind (no bracket condition); its one value
// may appear twice.
struct GrayTexts {
    Pieces outline, uniform, fountain, pattern, tolerance;
};
const GrayTexts& grayTexts() {
    static const GrayTexts g = {
        {{u"@outline.color[.type='grayscale' and .gray="_s, u"]"_s}, {0}},
        {{u"@fill.color[.type='grayscale' and .gray="_s, u"]"_s}, {0}},
        {{u"@Fill.fountain.Colors.filter($item.gray="_s, u" and $item.type='grayscale').count>0"_s}, {0}},
        // No blank before "or": the text has always been sent so.
        {{u"@com.fill.pattern.frontcolor[.type=9 and .gray="_s,
          u"]or @com.fill.pattern.backcolor[.type='grayscale' and .gray="_s, u"]"_s},
         {0, 0}},
        {{u"@fill.color[.type='grayscale' and (.gray-"_s, u").abs<= QuorvillaX ]"_s}, {0}},
    };
    return g;
}

constexpr int kGray = 9;

bool isSpot(int type) { return type == 1 || type == 14 || type == 20; }

// The channels in the model's reading order. Spot colours are read as CMYK from a copy,
// so the caller's (perhaps live) colour keeps its model.
std::array<int, 4> channelsOf(const draw::Color& colour, int type) {
    switch (type) {
    case 4: return {colour.CMYCyan(), colour.CMYMagenta(), colour.CMYYellow(), 0};
    case 7: return {colour.HLSHue(), colour.HLSLightness(), colour.HLSSaturation(), 0};
    case 6: return {colour.HSBHue(), colour.HSBBrightness(), colour.HSBSaturation(), 0};
    case 12: return {colour.LabLuminance(), colour.LabComponentA(), colour.LabComponentB(), 0};
    case 5: return {colour.RGBRed(), colour.RGBGreen(), colour.RGBBlue(), 0};
    case 11: return {colour.YIQLuminanceY(), colour.YIQChromaI(), colour.YIQChromaQ(), 0};
    case kGray: return {colour.Gray(), 0, 0, 0};
    default: {
        draw::Color c = colour;
        if (isSpot(type)) {
            c = colour.GetCopy();
            c.ConvertToCMYK();
        }
        return {c.CMYKCyan(), c.CMYKMagenta(), c.CMYKYellow(), c.CMYKBlack()};
    }
    }
}

const ModelRow* rowOf(int type) {
    for (const ModelRow& r : modelRows())
        if (r.type == type) return &r;
    return nullptr;
}

} // namespace

QString BuildColorQuery(const draw::Color& colour, const QString& kind) {
    const int type = colour.Type();
    const bool gray = type == kGray;
    const ModelRow* row = rowOf(type);
    if (!gray && !row) return {};
    const bool outline = kind == u"Outline"_s, uniform = kind == u"Uniform"_s, fountain = kind == u"Fountain"_s,
               pattern = kind == u"Pattern"_s;
    if (!outline && !uniform && !fountain && !pattern) return {};

    const std::array<int, 4> v = channelsOf(colour, type);
    if (gray) {
        const GrayTexts& g = grayTexts();
        return (outline ? g.outline : uniform ? g.uniform : fountain ? g.fountain : g.pattern).build(v);
    }
    if (pattern) {
        const QString c = row->pattern.build(v);
        return u"@com.fill.pattern.frontcolor"_s + c + u" or @com.fill.pattern.backcolor"_s + c;
    }
    const QString bracket = row->bracket.build(v);
    if (outline) return u"@outline.color"_s + bracket;
    if (uniform) return u"@fill.color"_s + bracket;
    return u"@Fill.fountain.Colors.filter($item"_s + bracket + u").count>0"_s;
}

QString BuildColorToleranceQuery(const draw::Color& colour, bool isFill) {
    const int type = colour.Type();
    const ModelRow* row = rowOf(type);
    if (type != kGray && !row) return {};
    QString text = (type == kGray ? grayTexts().tolerance : row->tolerance).build(channelsOf(colour, type));
    if (!isFill) text.replace(u"@fill"_s, u"@outline"_s, Qt::CaseSensitive);
    return text;
}

} // namespace qv
