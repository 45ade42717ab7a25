/*
 * Reads SVG presentation attributes, style sheets and style attributes into Style values.
 * CascadeAll must run first: it walks every element once and stores that element's declarations in
 * cascade order (attributes, then sheet and style-attribute rules, then important ones) as a span
 * in the DOM's arena. ComputeStyle then copies the parent's Style, resets the properties that are
 * not inherited, and applies that span. It applies font size and colour before everything else.
 * Declared reads the last entry for a name from the same span. Font-family resolution is cached in
 * statics guarded by mutexes.
 */
#include "automation/draw/formats/svg/SvgStyle.h"

#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>
#include <algorithm>
#include <cmath>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// The properties the import reads; Other for every other name.
enum Property : int {
    // Other must stay first: it is the 0 that propertyOf returns for unknown names, and CascadeAll
    // drops those names.
    Other,
    Fill,
    FillOpacity,
    FillRule,
    Stroke,
    StrokeWidth,
    StrokeOpacity,
    StrokeLinecap,
    StrokeLinejoin,
    StrokeDasharray,
    Color,
    Visibility,
    Display,
    ClipRule,
    ClipPath,
    FontFamily,
    FontSize,
    FontWeight,
    FontStyle,
    TextAnchor,
    Opacity,
    StopColor,
    StopOpacity,
    Mask,
    StrokeMiterlimit,
    StrokeDashoffset,
    Transform,
    Overflow,
    BaselineShift,
};

// A property by its name. The presentation attributes are exactly the properties.
int propertyOf(QStringView name) {
    static const QHash<QStringView, int> properties{
        {u"fill", Fill},
        {u"fill-opacity", FillOpacity},
        {u"fill-rule", FillRule},
        {u"stroke", Stroke},
        {u"stroke-width", StrokeWidth},
        {u"stroke-opacity", StrokeOpacity},
        {u"stroke-linecap", StrokeLinecap},
        {u"stroke-linejoin", StrokeLinejoin},
        {u"stroke-dasharray", StrokeDasharray},
        {u"color", Color},
        {u"visibility", Visibility},
        {u"display", Display},
        {u"clip-rule", ClipRule},
        {u"clip-path", ClipPath},
        {u"font-family", FontFamily},
        {u"font-size", FontSize},
        {u"font-weight", FontWeight},
        {u"font-style", FontStyle},
        {u"text-anchor", TextAnchor},
        {u"opacity", Opacity},
        {u"stop-color", StopColor},
        {u"stop-opacity", StopOpacity},
        {u"mask", Mask},
        {u"stroke-miterlimit", StrokeMiterlimit},
        {u"stroke-dashoffset", StrokeDashoffset},
        // Not styles in SVG 1.1, but style sheets may set them; the last declared wins.
        {u"transform", Transform},
        {u"overflow", Overflow},
        {u"baseline-shift", BaselineShift},
    };
    // The lookup is case-sensitive, so any name not written in lower case maps to Other.
    return properties.value(name, Other);
}

double opacityOf(QStringView v, double fallback) { return std::clamp(ParseFraction(v, fallback), 0.0, 1.0); }

double fontSizeOf(QStringView v, double parent, const QSizeF& vp) {
    // Absolute keywords are pixel sizes; negative entries encode factors on the parent. With a
    // parent of 20, larger gives 24 and smaller gives about 16.67.
    static const QHash<QStringView, double> keywords{
        {u"xx-small", 9},  {u"x-small", 10}, {u"small", 13},    {u"medium", 16},
        {u"large", 18},    {u"x-large", 24}, {u"xx-large", 32}, {u"larger", -1.2},
        {u"smaller", -1 / 1.2}};
    const QStringView t = v.trimmed();
    if (const auto it = keywords.constFind(t); it != keywords.constEnd()) return *it < 0 ? parent * -*it : *it;
    if (t.endsWith(u'%')) return parent * ParseFraction(t, 0);
    // -1 marks a failed parse; any negative result keeps the parent's size.
    const double s = ParseLength(t, Axis::Y, vp, parent, -1);
    return s >= 0 ? s : parent;
}

// The family fontconfig gives a generic name (Qt asks it on Linux); empty for other names.
QString genericFamily(const QString& name) {
    static const QHash<QString, QFont::StyleHint> hints{
        {u"serif"_s, QFont::Serif},         {u"sans-serif"_s, QFont::SansSerif}, {u"monospace"_s, QFont::Monospace},
        {u"cursive"_s, QFont::Cursive},     {u"fantasy"_s, QFont::Fantasy},      {u"system-ui"_s, QFont::System}};
    // Generic names match in any case, so "Serif" resolves like "serif".
    const auto it = hints.constFind(name.toLower());
    if (it == hints.constEnd()) return {};
    // The resolution cache is shared by all threads. The lock is held while QFontInfo resolves, so
    // each generic name is resolved at most once.
    static QHash<QString, QString> resolved;
    static QMutex lock;
    QMutexLocker guard(&lock);
    auto r = resolved.constFind(name.toLower());
    if (r == resolved.constEnd()) {
        QFont f(name.toLower());
        f.setStyleHint(*it);
        // QFontInfo reports the family the platform actually matched for the hinted font, not the
        // generic name itself.
        r = resolved.insert(name.toLower(), QFontInfo(f).family());
    }
    return *r;
}

// The first family of a list that this machine has, generic names through fontconfig;
// the first named when it has none (the name is kept for the machine that prints it;
// fontconfig substitutes here).
QString familyOf(QStringView view) {
    const QString v = view.toString();
    // Drawings name a few lists over and over.
    static QHash<QString, QString> known;
    static QMutex lock;
    {
        QMutexLocker guard(&lock);
        if (const auto it = known.constFind(v); it != known.constEnd()) return *it;
    }
    QString chosen, first;
    for (const QString& part : v.split(u',')) {
        QString f = part.trimmed();
        // Matching quotes are stripped, so "Times New Roman" in quotes becomes Times New Roman.
        if (f.size() >= 2 && (f.front() == u'"' || f.front() == u'\'') && f.back() == f.front())
            f = f.mid(1, f.size() - 2).trimmed();
        if (f.isEmpty()) continue;
        if (first.isEmpty()) first = f;
        // A generic name ends the search, so in "serif, Arial" the resolved serif family wins even
        // if Arial is installed.
        if (const QString g = genericFamily(f); !g.isEmpty()) {
            chosen = g;
            break;
        }
        if (QFontDatabase::hasFamily(f)) {
            chosen = f;
            break;
        }
    }
    // If the list held only blank or quoted-empty parts, first is empty too, and apply then keeps
    // the parent's family.
    if (chosen.isEmpty()) chosen = first;
    QMutexLocker guard(&lock);
    // The cap of 1000 entries bounds memory for drawings with many distinct lists; lists beyond it
    // are resolved each time.
    if (known.size() < 1000) known.insert(v, chosen);
    return chosen;
}

// A font-weight as a number 1..1000; bolder and lighter step from the parent's weight as
// CSS's table says; nullopt for anything else (the declaration is then ignored).
std::optional<int> weightOf(QStringView v, int parent) {
    if (v == u"normal"_s) return 400;
    if (v == u"bold"_s) return 700;
    // Parent 400 gives bolder 700 and lighter 100; parent 600 gives bolder 900 and lighter 400.
    if (v == u"bolder"_s) return parent < 350 ? 400 : parent < 550 ? 700 : 900;
    if (v == u"lighter"_s) return parent < 550 ? 100 : parent < 750 ? 400 : 700;
    bool numeric = false;
    const int w = v.toInt(&numeric);
    if (numeric && w >= 1 && w <= 1000) return w;
    return std::nullopt;
}

QList<double> dashesOf(QStringView v, const QSizeF& vp, double fontSize) {
    QList<double> out;
    // An empty list means no dashing, so the stroke draws solid.
    if (v.trimmed() == u"none"_s) return out;
    for (const QString& part : SplitList(v)) {
        const double d = ParseLength(part, Axis::Diagonal, vp, fontSize, -1);
        if (d < 0) return {}; // an invalid list draws solid
        out << d;
    }
    double sum = 0;
    for (double d : out) sum += d;
    // A list of only zeros, such as "0 0", also draws solid.
    if (sum <= 0) return {};
    // An odd count is repeated so dashes and gaps alternate: "5 3 2" becomes "5 3 2 5 3 2".
    if (out.size() % 2) out += out;
    return out;
}

void apply(Style& s, const Style& parent, int property, QStringView value, const QSizeF& vp) {
    const bool inherit = value == u"inherit"_s;
    if (property == Fill) {
        if (inherit) s.fill = parent.fill;
        else if (const auto p = ParsePaint(value)) s.fill = *p;
    } else if (property == Stroke) {
        if (inherit) s.stroke = parent.stroke;
        else if (const auto p = ParsePaint(value)) s.stroke = *p;
    } else if (property == FillOpacity) {
        s.fillOpacity = inherit ? parent.fillOpacity : opacityOf(value, s.fillOpacity);
    } else if (property == StrokeOpacity) {
        s.strokeOpacity = inherit ? parent.strokeOpacity : opacityOf(value, s.strokeOpacity);
    } else if (property == Opacity) {
        // Opacity falls back to 1, not to the current value, because it is not inherited and
        // ComputeStyle has already reset it.
        s.opacity = inherit ? parent.opacity : opacityOf(value, 1);
    } else if (property == FillRule) {
        // Any value other than evenodd, including unknown ones, selects non-zero.
        s.fillEvenOdd = inherit ? parent.fillEvenOdd : value == u"evenodd"_s;
    } else if (property == ClipRule) {
        s.clipEvenOdd = inherit ? parent.clipEvenOdd : value == u"evenodd"_s;
    } else if (property == StrokeWidth) {
        const double w = inherit ? parent.strokeWidth : ParseLength(value, Axis::Diagonal, vp, s.fontSize, -1);
        // Negative or failed widths are ignored. Zero is kept, and StrokedArea then draws nothing.
        if (w >= 0) s.strokeWidth = w;
    } else if (property == StrokeLinecap) {
        // The codes 0 butt, 1 round and 2 square are the ones StrokedArea maps to Qt's flat, round
        // and square caps; unknown values give butt.
        s.lineCap = inherit ? parent.lineCap : value == u"round"_s ? 1 : value == u"square"_s ? 2 : 0;
    } else if (property == StrokeLinejoin) {
        s.lineJoin = inherit ? parent.lineJoin : value == u"round"_s ? 1 : value == u"bevel"_s ? 2 : 0;
    } else if (property == StrokeDashoffset) {
        // The NaN fallback lets any finite offset through, negative ones included, unlike the -1
        // used for widths.
        const double d = inherit ? parent.dashOffset : ParseLength(value, Axis::Diagonal, vp, s.fontSize, std::nan(""));
        if (std::isfinite(d)) s.dashOffset = d;
    } else if (property == StrokeMiterlimit) {
        const double m = inherit ? parent.miterLimit : ParseNumber(value, -1);
        // Limits below 1, and failed parses, keep the current limit.
        if (m >= 1) s.miterLimit = m;
    } else if (property == StrokeDasharray) {
        // An invalid list replaces inherited dashes with an empty one, so the stroke draws solid
        // rather than inheriting the parent's dashes.
        s.dashArray = inherit ? parent.dashArray : dashesOf(value, vp, s.fontSize);
    } else if (property == Color) {
        if (inherit) s.color = parent.color;
        else if (const auto c = ParseColor(value)) s.color = *c;
    } else if (property == Visibility) {
        s.visible = inherit ? parent.visible : value == u"visible"_s;
    } else if (property == Display) {
        // Display is not inherited: "inherit" compares unequal to none and gives false, and
        // ComputeStyle resets the flag for each element.
        s.displayNone = value == u"none"_s;
    } else if (property == ClipPath) {
        s.clipPath = inherit ? parent.clipPath : LocalReference(value);
    } else if (property == Mask) {
        s.mask = inherit ? parent.mask : LocalReference(value);
    } else if (property == FontFamily) {
        const QString family = inherit ? QString() : familyOf(value);
        s.fontFamily = family.isEmpty() ? parent.fontFamily : family;
    } else if (property == FontWeight) {
        if (const auto w = inherit ? std::optional<int>(parent.fontWeight) : weightOf(value, parent.fontWeight)) {
            s.fontWeight = *w;
            // Bold is derived from the weight: 600 and above count as bold, 500 does not.
            s.bold = *w >= 600;
        }
    } else if (property == FontStyle) {
        s.italic = inherit ? parent.italic : value == u"italic"_s || value == u"oblique"_s;
    } else if (property == TextAnchor) {
        s.textAnchor = inherit ? parent.textAnchor : value == u"middle"_s ? 1 : value == u"end"_s ? 2 : 0;
    } else if (property == StopColor) {
        if (inherit) s.stopColor = parent.stopColor;
        else if (value.compare(u"currentColor"_s, Qt::CaseInsensitive) == 0) s.stopColor = s.color;
        else if (const auto c = ParseColor(value)) s.stopColor = *c;
    } else if (property == StopOpacity) {
        s.stopOpacity = inherit ? parent.stopOpacity : opacityOf(value, 1);
    }
}

} // namespace

std::optional<QColor> Style::solid(const Paint& p, double extraOpacity) const {
    QColor c;
    if (p.kind == Paint::Solid) c = p.color;
    else if (p.kind == Paint::Current) c = color;
    else if (p.kind == Paint::Reference && p.hasFallback) c = p.fallbackCurrent ? color : p.color;
    else return std::nullopt;
    // The colour's own alpha is multiplied: alpha 0.8 with extraOpacity 0.5 gives 0.4.
    c.setAlphaF(float(std::clamp(c.alphaF() * extraOpacity, 0.0, 1.0)));
    return c;
}

QStringView Declared(const Node& e, QStringView name) {
    const int property = propertyOf(name);
    // Searching backwards returns the declaration that wins the cascade. Unknown names map to
    // Other, which is never stored, so they give an empty view.
    for (auto it = e.declared.rbegin(); it != e.declared.rend(); ++it)
        if (it->property == property) return it->value;
    return {};
}

bool Style::dashesHideStroke() const {
    // Only butt caps can hide a stroke: round or square caps still draw dots on dashes of no
    // length.
    if (dashArray.isEmpty() || lineCap != 0) return false;
    for (qsizetype i = 0; i < dashArray.size(); i += 2)
        if (dashArray[i] > 0) return false;
    return true;
}

bool Style::dashesSolid() const {
    // Odd indices are gaps; the stroke is solid when every gap is zero, which holds for an empty
    // list too.
    for (qsizetype i = 1; i < dashArray.size(); i += 2)
        if (dashArray[i] > 0) return false;
    return true;
}

void CascadeAll(Dom& dom) {
    // The sheet is rebuilt from styleSheets when there are any; otherwise an existing dom.sheet is
    // kept.
    if (!dom.styleSheets.isEmpty()) dom.sheet = std::make_shared<const StyleSheet>(dom.styleSheets);
    const StyleSheet* sheet = dom.sheet && !dom.sheet->isEmpty() ? dom.sheet.get() : nullptr;
    std::vector<Declaration> declared, important;
    // CSS reads property names in any case; the usual lower-case ones are taken as written.
    auto lowered = [&](QStringView name) {
        for (const QChar c : name)
            if (c.isUpper()) return dom.name(name.toString().toLower());
        return name;
    };
    auto take = [&](QStringView name, QStringView value, bool isImportant) {
        if (const int property = propertyOf(lowered(name)); property != Other)
            (isImportant ? important : declared).push_back({value, property});
    };
    // Attribute names are kept once per file: the property of each is looked up once.
    struct Known {
        QStringView name;
        int property;
    };
    std::vector<Known> known;
    auto attributeProperty = [&](QStringView name) {
        for (const Known& k : known)
            if (k.name.data() == name.data() && k.name.size() == name.size()) return k.property;
        const int property = propertyOf(name);
        // The cache is a linear scan, so it is capped at 64 names; any others are looked up each
        // time.
        if (known.size() < 64) known.push_back({name, property});
        return property;
    };
    // The explicit stack avoids deep recursion; each element is handled on its own, so visiting
    // order does not matter.
    std::vector<Node*> stack{dom.root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        declared.clear();
        important.clear();
        // Attributes go in first, so sheet and style declarations appended later override them.
        for (const auto& [name, value] : n->attrs)
            if (const int property = attributeProperty(name); property != Other)
                declared.push_back({value.trimmed(), property});
        // Important declarations come last, the style attribute's above the sheets'.
        if (sheet) sheet->matching(*n, take);
        if (const Attribute* style = n->find(u"style")) ReadDeclarations(style->second, take);
        // Important declarations are appended after all others and so win, both here and in
        // Declared's backwards search.
        declared.insert(declared.end(), important.begin(), important.end());
        if (!declared.empty()) {
            // The copy lives in the DOM's arena, so the span stays valid as long as the DOM does.
            // Elements with no declarations get an empty span, so nothing stale from an earlier
            // run remains.
            Declaration* kept = dom.arena.make<Declaration>(declared.size());
            std::copy(declared.begin(), declared.end(), kept);
            n->declared = std::span<const Declaration>(kept, declared.size());
        } else {
            n->declared = {};
        }
        for (Node* c : n->children)
            if (!c->isText()) stack.push_back(c);
    }
}

Style ComputeStyle(const Style& parent, const Node& e, const QSizeF& vp) {
    // Starting from the parent carries over inherited properties; the properties reset below are
    // not inherited.
    Style s = parent;
    s.opacity = 1;
    s.displayNone = false;
    s.clipPath = {};
    s.mask = {};
    s.stopColor = Qt::black;
    s.stopOpacity = 1;
    // Lengths in em and currentColor need this element's font size and colour first.
    for (const Declaration& d : e.declared) {
        // Font size is relative to the parent's size, and the last font-size declaration wins.
        if (d.property == FontSize) s.fontSize = d.value == u"inherit" ? parent.fontSize : fontSizeOf(d.value, parent.fontSize, vp);
        else if (d.property == Color) apply(s, parent, d.property, d.value, vp);
    }
    // The second pass can resolve em lengths against this element's font size.
    for (const Declaration& d : e.declared)
        if (d.property != FontSize && d.property != Color) apply(s, parent, d.property, d.value, vp);
    return s;
}

} // namespace qv::draw::svg
