/*
 * Decides whether an element's conditional attributes let it be drawn. PassesConditions refuses
 * any element with requiredExtensions, accepts requiredFeatures only when every listed URI is one
 * of a fixed set of feature names, and accepts systemLanguage only when a listed tag shares a
 * language family with one of the system's UI languages. Those languages are read once and kept
 * for the process.
 */
#include "automation/draw/formats/svg/SvgConditions.h"

#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgUnits.h"

#include <QLocale>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace qv::draw::svg {

using namespace Qt::StringLiterals;

namespace {

bool knownFeature(const QString& feature) {
    static const QString prefix = u"http://www.w3.org/TR/SVG11/feature#"_s;
    static const QSet<QString> known{
        u"CoreAttribute"_s,    u"Structure"_s,          u"BasicStructure"_s,         u"ContainerAttribute"_s,
        u"ConditionalProcessing"_s, u"Image"_s,         u"Style"_s,                  u"ViewportAttribute"_s,
        u"Shape"_s,            u"Text"_s,               u"BasicText"_s,              u"PaintAttribute"_s,
        u"BasicPaintAttribute"_s, u"OpacityAttribute"_s, u"GraphicsAttribute"_s,     u"BasicGraphicsAttribute"_s,
        u"Gradient"_s,         u"Pattern"_s,            u"Clip"_s,                   u"BasicClip"_s,
        u"XlinkAttribute"_s,   u"Hyperlinking"_s,       u"Font"_s,                   u"BasicFont"_s,
    };
    // Only the full URI counts, the prefix followed by a known name; a bare name such as "Shape"
    // fails.
    return feature.startsWith(prefix) && known.contains(feature.mid(prefix.size()));
}

// "en" and "en-GB" are one language family: either side may be the other's prefix.
bool sameLanguage(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    if (a.left(n).compare(b.left(n), Qt::CaseInsensitive) != 0) return false;
    // Example: "en" against "en-GB" gives n = 2, the prefixes agree, and the longer side's next
    // character is '-', so true; "en" against "eng" fails on 'g'.
    return a.size() == b.size() || (a.size() > n ? a[n] : b[n]) == u'-';
}

bool speaksOneOf(QStringView list) {
    static const QStringList user = [] {
        QStringList out;
        // Underscores become hyphens so the '-' test in sameLanguage works on both sides.
        for (QString l : QLocale::system().uiLanguages()) out << l.replace(u'_', u'-');
        if (out.isEmpty() || out == QStringList{u"C"_s}) out = {u"en"_s}; // the C locale's messages are English
        return out;
    }();
    for (const QStringView entry : list.split(u',', Qt::SkipEmptyParts)) {
        const QStringView lang = entry.trimmed();
        if (lang.isEmpty()) continue;
        for (const QString& u : user)
            if (sameLanguage(lang, u)) return true;
    }
    return false;
}

} // namespace

bool PassesConditions(const Node& e) {
    if (e.has(u"requiredExtensions"_s)) return false;
    if (e.has(u"requiredFeatures"_s)) {
        const QStringList features = SplitList(e.attr(u"requiredFeatures"_s));
        // Present but listing nothing fails, as does one unknown feature among several.
        if (features.isEmpty()) return false;
        for (const QString& f : features)
            if (!knownFeature(f)) return false;
    }
    if (e.has(u"systemLanguage"_s) && !speaksOneOf(e.attr(u"systemLanguage"_s))) return false;
    return true;
}

} // namespace qv::draw::svg
