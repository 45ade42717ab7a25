#include "automation/draw/formats/svg/SvgPaint.h"

#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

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
        QColor c(d[0] * 17, d[1] * 17, d[2] * 17, d.size() == 4 ? d[3] * 17 : 255);
        return c;
    }
    if (d.size() == 6 || d.size() == 8)
        return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d.size() == 8 ? d[6] * 16 + d[7] : 255);
    return std::nullopt;
}

// One channel: a number 0..255 or a percentage.
double channel(const QString& v) {
    const QString t = v.trimmed();
    return std::clamp(t.endsWith(u'%') ? ParseFraction(t, 0) * 255 : ParseNumber(t, 0), 0.0, 255.0);
}

double alphaOf(const QString& v) { return std::clamp(ParseFraction(v, 0), 0.0, 1.0); }

std::optional<QColor> functionColor(const QString& name, const QString& args) {
    // "r, g, b, a" and "r g b / a" alike.
    QString a = args;
    a.replace(u'/', u' ').replace(u',', u' ');
    const QStringList parts = a.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 3) return std::nullopt;
    QColor c;
    if (name == u"rgb"_s || name == u"rgba"_s) {
        // The three channels are all numbers or all percentages.
        const bool percent = parts[0].endsWith(u'%');
        if (parts[1].endsWith(u'%') != percent || parts[2].endsWith(u'%') != percent) return std::nullopt;
        c = QColor::fromRgbF(float(channel(parts[0]) / 255), float(channel(parts[1]) / 255),
                             float(channel(parts[2]) / 255));
    } else if (name == u"hsl"_s || name == u"hsla"_s) {
        QString hue = parts[0].trimmed();
        hue.remove(u"deg"_s);
        const double h = std::fmod(std::fmod(ParseNumber(hue, 0), 360) + 360, 360);
        c = QColor::fromHslF(float(h / 360), float(alphaOf(parts[1])), float(alphaOf(parts[2])));
    } else {
        return std::nullopt;
    }
    if (parts.size() > 3) c.setAlphaF(float(alphaOf(parts[3])));
    return c;
}

} // namespace

std::optional<QColor> ParseColor(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (t.startsWith(u'#')) return hexColor(QStringView(t).mid(1));
    const qsizetype open = t.indexOf(u'(');
    if (open > 0 && t.endsWith(u')'))
        return functionColor(t.left(open).trimmed().toLower(), t.mid(open + 1, t.size() - open - 2));
    if (t.compare(u"transparent"_s, Qt::CaseInsensitive) == 0) return QColor(0, 0, 0, 0);
    // Qt knows the SVG colour keywords; it also reads forms CSS has not, so names only.
    static const QRegularExpression word(u"^[A-Za-z]+$"_s);
    if (!word.match(t).hasMatch()) return std::nullopt;
    const QColor c = QColor::fromString(t.toLower());
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

std::optional<Paint> ParsePaint(const QString& text) {
    const QString t = text.trimmed();
    Paint p;
    if (t == u"none"_s) return p;
    if (t.compare(u"currentColor"_s, Qt::CaseInsensitive) == 0) {
        p.kind = Paint::Current;
        return p;
    }
    if (t.startsWith(u"url("_s)) {
        const qsizetype close = t.indexOf(u')');
        p.kind = Paint::Reference;
        p.reference = LocalReference(t.left(close + 1));
        const QString rest = close < 0 ? QString() : t.mid(close + 1).trimmed();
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
    return std::nullopt;
}

} // namespace qv::draw::svg
