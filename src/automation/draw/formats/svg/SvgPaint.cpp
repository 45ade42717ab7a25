/*
 * Turns CSS colour and paint text into Qt values. ParsePaint sorts a fill or stroke value into
 * none, currentColor, a url() reference with an optional fallback, or a solid colour, and hands
 * any colour text to ParseColor. ParseColor picks the form by its first characters: it reads hex
 * digits and rgb()/hsl() arguments itself and leaves only ASCII keywords to QColor. Every failure
 * comes back as nullopt, never as an invalid QColor.
 */
#include "automation/draw/formats/svg/SvgPaint.h"

#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <algorithm>
#include <cmath>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

// The value of one hex digit in either case, or -1 so that the caller rejects the whole colour.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// CSS orders hex digits red, green, blue, alpha; Qt's own parser reads eight digits as
// alpha first, so hex is read here.
std::optional<QColor> hexColor(QStringView hex) {
    std::vector<int> d;
    for (QChar c : hex) {
        const int v = hexDigit(c);
        if (v < 0) return std::nullopt;
        d.push_back(v);
    }
    if (d.size() == 3 || d.size() == 4) {
        // A short digit is doubled by multiplying by 17: "f" (15) gives 255 and "a" (10) gives
        // 170.
        QColor c(d[0] * 17, d[1] * 17, d[2] * 17, d.size() == 4 ? d[3] * 17 : 255);
        return c;
    }
    // Pairs are read high digit first, so "#80ff0000" gives red 128, green 255, blue 0 and alpha
    // 0. Any other digit count fails.
    if (d.size() == 6 || d.size() == 8)
        return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d.size() == 8 ? d[6] * 16 + d[7] : 255);
    return std::nullopt;
}

// One channel: a number 0..255 or a percentage.
double channel(QStringView v) {
    const QStringView t = v.trimmed();
    // Both forms are clamped to 0..255. A percentage is ParseFraction's result scaled by 255.
    return std::clamp(t.endsWith(u'%') ? ParseFraction(t, 0) * 255 : ParseNumber(t, 0), 0.0, 255.0);
}

double alphaOf(QStringView v) { return std::clamp(ParseFraction(v, 0), 0.0, 1.0); }

std::optional<QColor> functionColor(QStringView name, QStringView args) {
    // "r, g, b, a" and "r g b / a" alike.
    QStringView parts[4];
    qsizetype count = 0; // of all parts; the first four kept
    for (qsizetype i = 0; i < args.size();) {
        auto separator = [&](qsizetype k) {
            const QChar c = args[k];
            return c == u'/' || c == u',' || c.isSpace();
        };
        while (i < args.size() && separator(i)) ++i;
        const qsizetype from = i;
        while (i < args.size() && !separator(i)) ++i;
        if (i > from && count++ < 4) parts[count - 1] = args.mid(from, i - from);
    }
    // Fewer than three parts means there are no channels to read.
    if (count < 3) return std::nullopt;
    QColor c;
    auto is = [&](QStringView n) { return name.compare(n, Qt::CaseInsensitive) == 0; };
    if (is(u"rgb") || is(u"rgba")) {
        // The three channels are all numbers or all percentages.
        const bool percent = parts[0].endsWith(u'%');
        if (parts[1].endsWith(u'%') != percent || parts[2].endsWith(u'%') != percent) return std::nullopt;
        // The channels are brought back to 0..1 for fromRgbF.
        c = QColor::fromRgbF(float(channel(parts[0]) / 255), float(channel(parts[1]) / 255),
                             float(channel(parts[2]) / 255));
    } else if (is(u"hsl") || is(u"hsla")) {
        QString hue = parts[0].toString();
        hue.remove(u"deg"_s);
        // The hue is wrapped into 0..360 whatever its sign. For -30, fmod gives -30, adding 360
        // gives 330, and the second fmod keeps 330.
        const double h = std::fmod(std::fmod(ParseNumber(hue, 0), 360) + 360, 360);
        // Saturation and lightness are read as fractions clamped to 0..1, the same way alpha is
        // read.
        c = QColor::fromHslF(float(h / 360), float(alphaOf(parts[1])), float(alphaOf(parts[2])));
    } else {
        return std::nullopt;
    }
    if (count > 3) c.setAlphaF(float(alphaOf(parts[3])));
    return c;
}

} // namespace

// Blank text is rejected first. After that the first character or an opening parenthesis decides
// the form.
std::optional<QColor> ParseColor(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (t.startsWith(u'#')) return hexColor(t.mid(1));
    const qsizetype open = t.indexOf(u'(');
    // Requiring open > 0 demands a function name. For "rgb(1,2,3)", open is 3 and the size is 10,
    // so mid(4, 5) gives "1,2,3" without the parentheses.
    if (open > 0 && t.endsWith(u')'))
        return functionColor(t.left(open).trimmed(), t.mid(open + 1, t.size() - open - 2));
    if (t.compare(u"transparent"_s, Qt::CaseInsensitive) == 0) return QColor(0, 0, 0, 0);
    // Qt knows the SVG colour keywords; it also reads forms CSS has not, so names only.
    bool lower = true;
    // Only ASCII letters may reach QColor. A digit, space or other sign fails here, and any
    // upper-case letter causes the text to be lower-cased before lookup.
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u >= u'A' && u <= u'Z') lower = false;
        else if (u < u'a' || u > u'z') return std::nullopt;
    }
    const QColor c = lower ? QColor::fromString(t) : QColor::fromString(t.toString().toLower());
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

std::optional<Paint> ParsePaint(QStringView text) {
    const QStringView t = text.trimmed();
    Paint p;
    // "none" is matched case-sensitively, and the default Paint already has kind None.
    if (t == u"none"_s) return p;
    if (t.compare(u"currentColor"_s, Qt::CaseInsensitive) == 0) {
        p.kind = Paint::Current;
        return p;
    }
    if (t.startsWith(u"url(")) {
        const qsizetype close = t.indexOf(u')');
        p.kind = Paint::Reference;
        // When there is no ")" at all, close is -1, so left(0) hands LocalReference an empty view.
        p.reference = LocalReference(t.left(close + 1));
        // Without a closing parenthesis there is no fallback text left to read.
        const QStringView rest = close < 0 ? QStringView() : t.mid(close + 1).trimmed();
        if (rest.compare(u"currentColor"_s, Qt::CaseInsensitive) == 0) {
            p.hasFallback = p.fallbackCurrent = true;
        } else if (rest == u"none"_s) {
            p.hasFallback = true; // a transparent fallback: nothing is painted
            p.color = QColor(0, 0, 0, 0);
        } else if (const auto c = ParseColor(rest)) {
            p.hasFallback = true;
            p.color = *c;
        }
        return p;
    }
    if (const auto c = ParseColor(t)) {
        p.kind = Paint::Solid;
        p.color = *c;
        return p;
    }
    // Anything else, "inherit" for example, is not a paint, and the declaration is left unapplied.
    return std::nullopt;
}

} // namespace qv::draw::svg
