#include "vardata/ActionLineFields.h"

#include "common/B_StrFunctions.h"

namespace qv::vardata {

QString ActionLineType(const QString& line) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return comma < 0 ? line : line.left(comma);
}

QStringList ActionLineFields(const QString& line) {
    return line.split(QLatin1Char(','));
}

QStringList ActionTextLines(const QString& actionText) {
    if (actionText.isEmpty())
        return {};
    return actionText.split(kCrLf);
}

QString ColourFieldText(const QString& field) {
    QString s = field;
    return s.replace(QLatin1Char('|'), QLatin1Char(','));
}

QString ColourTextField(const QString& colour) {
    QString s = colour;
    return s.replace(QLatin1Char(','), QLatin1Char('|'));
}

QString QuotedInMessage(const QString& text) {
    constexpr qsizetype kLongest = 50;
    if (text.size() <= kLongest)
        return text;
    // A character of two UTF-16 units stays whole.
    const qsizetype cut = text[kLongest - 1].isHighSurrogate() ? kLongest - 1 : kLongest;
    return text.left(cut) + QStringLiteral("……");
}

bool ReadVariableText(const QString& t, VariableTextFields& fields) {
    if (t.isEmpty())
        return false;
    const QStringList parts = t.split(kRangeSeparator);
    VariableTextFields out;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const qsizetype comma = parts[i].lastIndexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        out.Ranges.append({parts[i].left(comma), parts[i].mid(comma + 1)});
    }
    // The limits: width, then height and the deform flag, each cut at the first ",".
    const QString& last = parts.last();
    const qsizetype c1 = last.indexOf(QLatin1Char(','));
    if (c1 < 0)
        return false;
    const QString rest = last.mid(c1 + 1);
    const qsizetype c2 = rest.indexOf(QLatin1Char(','));
    if (c2 < 0)
        return false;
    out.WidthLimit = last.left(c1);
    out.HeightLimit = rest.left(c2);
    out.DeformFlag = rest.mid(c2 + 1);
    fields = out;
    return true;
}

} // namespace qv::vardata
