/*
 * Reads the twelve colours of a theme's colour scheme as window colours. themePartName finds the
 * theme part through the document's relationships, and ReadZipEntry loads it. ParseThemeColours
 * walks the XML, mapping each slot element to its index and taking the first usable colour inside
 * it. windowColour swaps the byte order of RRGGBB, and DefaultOfficeTheme uses it on a built-in
 * table.
 */
#include "automation/office/OfficeTheme.h"

#include "automation/office/ZipReader.h"

#include <QXmlStreamReader>

namespace qv::office {

namespace {

// "RRGGBB" as the theme writes it → window colour 0x00BBGGRR.
std::optional<quint32> windowColour(QStringView hex) {
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    // Exactly six hex digits are needed; "112233" becomes 0x332211.
    if (!ok || hex.size() != 6)
        return std::nullopt;
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

int schemeSlot(QStringView element) {
    // The index of each name is its place in ThemeColours.
    static const char16_t* const names[] = {u"dk1",     u"lt1",     u"dk2",     u"lt2",
                                            u"accent1", u"accent2", u"accent3", u"accent4",
                                            u"accent5", u"accent6", u"hlink",   u"folHlink"};
    for (int i = 0; i < 12; ++i)
        if (element == QStringView(names[i]))
            return i;
    return -1;
}

// The theme part that word/document.xml refers to; the usual place when the
// relationships do not say.
QString themePartName(const QString& docxPath) {
    const QString fallback = QStringLiteral("word/theme/theme1.xml");
    const auto rels = ReadZipEntry(docxPath, QStringLiteral("word/_rels/document.xml.rels"));
    // No relationships entry: the usual theme part is tried.
    if (!rels)
        return fallback;
    QXmlStreamReader xml(*rels);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship" &&
            xml.attributes().value(QLatin1String("Type")).endsWith(u"/theme")) {
            const QString target = xml.attributes().value(QLatin1String("Target")).toString();
            // A Target starting with '/' is taken from the package root; any other is taken
            // relative to word/, so "theme/theme1.xml" becomes "word/theme/theme1.xml".
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("word/") + target;
        }
    }
    return fallback;
}

} // namespace

ThemeColours DefaultOfficeTheme() {
    static const char16_t* const rgb[] = {u"000000", u"FFFFFF", u"44546A", u"E7E6E6", u"4472C4", u"ED7D31",
                                          u"A5A5A5", u"FFC000", u"5B9BD5", u"70AD47", u"0563C1", u"954F72"};
    ThemeColours colours{};
    for (int i = 0; i < 12; ++i)
        colours[i] = *windowColour(QStringView(rgb[i]));
    return colours;
}

std::optional<ThemeColours> ParseThemeColours(const QByteArray& themeXml) {
    QXmlStreamReader xml(themeXml);
    ThemeColours colours{};
    // Marks the filled slots; the first colour found in a slot stays.
    std::array<bool, 12> found{};
    bool inScheme = false;
    int slot = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"clrScheme") {
                inScheme = true;
            } else if (inScheme && slot < 0) {
                // The element right after clrScheme, or after a closed slot, names the slot; an
                // unknown name leaves -1, so the next element is read as a slot name.
                slot = schemeSlot(xml.name());
            } else if (inScheme && slot >= 0 && !found[slot]) {
                // srgbClr carries the colour in val; sysClr in lastClr (val is a name).
                const auto attrs = xml.attributes();
                // Only srgbClr and sysClr give a colour; a colour that fails windowColour leaves
                // the slot open for a later one.
                const QStringView hex = xml.name() == u"sysClr" ? attrs.value(QLatin1String("lastClr")) : attrs.value(QLatin1String("val"));
                if (xml.name() == u"srgbClr" || xml.name() == u"sysClr") {
                    if (const auto colour = windowColour(hex)) {
                        colours[slot] = *colour;
                        found[slot] = true;
                    }
                }
            }
        } else if (xml.isEndElement()) {
            // Only the first clrScheme is read.
            if (xml.name() == u"clrScheme")
                break;
            // A slot closes only at the end element carrying its own name.
            if (slot >= 0 && schemeSlot(xml.name()) == slot)
                slot = -1;
        }
    }
    // One missing slot gives nullopt, never a partial scheme.
    for (bool f : found)
        if (!f)
            return std::nullopt;
    return colours;
}

std::optional<ThemeColours> ReadDocxThemeColours(const QString& path) {
    // nullopt when ReadZipEntry answers nothing for the theme part.
    const auto part = ReadZipEntry(path, themePartName(path));
    if (!part)
        return std::nullopt;
    return ParseThemeColours(*part);
}

} // namespace qv::office
