#include "text/FontNames.h"

#include "common/PinYin.h"

namespace qv {

namespace {
const QChar kNul(0);

// The index's Latin set; the search's adds "@".
constexpr QStringView kIndexLatin = u"abcdefghijklmnopqrstuvwxyz0123456789";
constexpr QStringView kSearchLatin = u"abcdefghijklmnopqrstuvwxyz0123456789@";
} // namespace

bool IsListedFontFace(const QString& FaceName) {
    if (FaceName.startsWith(u'@') || FaceName == u"System")
        return false;
    return !FaceName.contains(u"Bold") && !FaceName.contains(u"Italic");
}

QString FontNameInitial(const QString& FaceName) {
    if (FaceName.isEmpty())
        return {};
    const bool pair = FaceName.size() > 1 && FaceName[0].isHighSurrogate() && FaceName[1].isLowSurrogate();
    return FaceName.left(pair ? 2 : 1);
}

void AddFontInitial(const QString& FaceName) {
    const QString initial = FontNameInitial(FaceName);
    if (initial.isEmpty())
        return;
    // Every entry follows a NUL, so searching NUL + character cannot hit half of a pair.
    const QString entry = kNul + initial;
    if (!FontInitialList.contains(entry))
        FontInitialList += entry;
}

QStringList FontIndexRows(const QString& InitialList, FontNameScope Scope) {
    if (InitialList.isEmpty())
        return {};
    QStringList taken;
    for (const QString& piece : InitialList.split(kNul)) {
        const bool found = piece.isEmpty() || kIndexLatin.contains(piece.toLower());
        if (Scope == FontNameScope::All || (Scope == FontNameScope::Latin) == found)
            taken << piece;
    }
    QStringList rows;
    for (qsizetype i = 0; i < taken.size(); i += 10)
        rows << taken.mid(i, 10).join(u'\t');
    return rows;
}

bool IsLatinFontName(QStringView FaceName) {
    return !FaceName.isEmpty() && kSearchLatin.contains(FaceName[0].toLower());
}

QString FoldFontSearchText(const QString& Text) {
    return Text.toCaseFolded();
}

FontSearchEntry MakeFontSearchEntry(const QString& FaceName) {
    FontSearchEntry e;
    const QString name = FoldFontSearchText(FaceName);
    e.NameLength = name.size();
    e.Key = name + FoldFontSearchText(GetPinYinByTable(FaceName, true, QString())) +
            FoldFontSearchText(GetPinYinByTable(FaceName, false, QString()));
    e.Latin = IsLatinFontName(FaceName);
    return e;
}

bool FontEntryMatches(const FontSearchEntry& Entry, QStringView FoldedText, FontNameScope Scope) {
    switch (Scope) {
    case FontNameScope::Chinese:
        return !Entry.Latin && Entry.Key.contains(FoldedText);
    case FontNameScope::Latin:
        return Entry.Latin && QStringView(Entry.Key).left(Entry.NameLength).contains(FoldedText);
    case FontNameScope::All:
        break;
    }
    return Entry.Key.contains(FoldedText);
}

} // namespace qv
