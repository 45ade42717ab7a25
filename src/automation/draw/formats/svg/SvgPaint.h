#pragma once
// Colours in every CSS form and the paints of fill and stroke.
#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

namespace qv::draw::svg {

// #rgb, #rgba, #rrggbb, #rrggbbaa, rgb()/rgba() in numbers or percentages (comma or
// space syntax, "/ alpha"), hsl()/hsla(), named colours and "transparent"; nullopt for
// anything else.
std::optional<QColor> ParseColor(QStringView text);

struct Paint {
    enum Kind { None, Solid, Current, Reference };
    Kind kind = None;
    QColor color;        // Solid; for Reference the fallback when `hasFallback`
    QStringView reference; // Reference: the id of a gradient or pattern (a view into the Dom)
    bool hasFallback = false;
    bool fallbackCurrent = false; // the fallback is currentColor
};

// "none", "currentColor", a colour, "url(#id)" with an optional fallback; nullopt when
// the value is none of these (the declaration is then ignored).
std::optional<Paint> ParsePaint(QStringView text);

} // namespace qv::draw::svg
