// The super sort's keys and reading order.
#include "shapes/C_EasySort.h"

#include "automation/draw/Text.h"
#include "common/B_CurveFunctions.h"
#include "common/B_SortArray.h"
#include "common/B_SortShapeRange.h"
#include "common/PinYin.h"
#include "text/B_RegExp.h"

#include <algorithm>
#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QString kZero = u"0"_s;

} // namespace

// The order of these captions must match the Kind enum, because the reader's constructor turns a
// caption's index into a Kind by a cast.
QStringList SortKeyMethods() {
    return {u"数字大小"_s, u"文本长度"_s, u"对象个数"_s, u"长宽尺寸"_s, u"文本序列"_s, u"拼音顺序"_s};
}

QString SortKeyItem(const QString& Key, qint32 StaticID) {
    QString item;
    // 12 characters hold the NUL plus the longest qint32 in decimal, "-2147483648" (11
    // characters), so the appends below do not reallocate.
    item.reserve(Key.size() + 12);
    AppendSortKeyItem(item, Key, StaticID);
    return item;
}

void AppendSortKeyItem(QString& Out, QStringView Key, qint32 StaticID) {
    // Without a temporary text for the number: a sort makes one item for every object.
    char id[16];
    // 16 bytes are enough for any qint32; to_chars writes no terminator, so the length is passed
    // explicitly as end - id.
    const char* end = std::to_chars(id, id + sizeof id, StaticID).ptr;
    Out.append(Key).append(QChar(u'\0')).append(QLatin1StringView(id, end - id));
}

qint32 SortKeyItemID(QStringView Item) {
    // toInt answers 0 when the text after the NUL is not a number, which gives the 0 the header
    // promises.
    return SortKeyValueView(Item, false).toInt();
}

namespace {

// The texts among the parts, groups entered, in the host's order.
draw::ShapeRange textsAmong(const draw::ShapeRange& Parts) {
    return Parts.FindShapes({.Recursive = true, .Query = QString::fromUtf16(TextShapesQuery)});
}

QString storyOf(const draw::Shape& text) { return text.Text().Story().Text(); }

} // namespace

QString JoinedStories(const draw::ShapeRange& Parts) {
    QString joined;
    for (const draw::Shape& t : textsAmong(Parts).items())
        joined += storyOf(t);
    return joined;
}

QStringView FirstSignedDecimal(QStringView Text) {
    // A scan in place of the pattern's engine: a sort reads one key from each of thousands
    // of objects, and a match object and its text were made for each.
    const auto digit = [&](qsizetype i) { return i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; };
    // Every start position is tried in turn. A sign counts only when a digit follows it, and a dot
    // may end the match with no digits after it. For example, "x+12.5y" gives "+12.5", "-.5" gives
    // "5" (the '-' and '.' are skipped), and "7." gives "7.".
    for (qsizetype start = 0; start < Text.size(); ++start) {
        qsizetype i = start;
        if ((Text[i] == u'-' || Text[i] == u'+') && digit(i + 1))
            ++i;
        if (!digit(i))
            continue;
        while (digit(i))
            ++i;
        if (i < Text.size() && Text[i] == u'.') {
            ++i;
            while (digit(i))
                ++i;
        }
        return Text.sliced(start, i - start);
    }
    return {};
}

SortKeyReader::SortKeyReader(const QString& Method, bool Column, const QString& Sequence)
    : m_column(Column), m_sequence(Sequence) {
    const qsizetype kind = SortKeyMethods().indexOf(Method);
    // A method that is not in the list falls back to the number key.
    m_kind = kind < 0 ? ByNumber : Kind(kind);
    // The pattern is built only for the sequence kind with a non-empty sequence; textKey checks
    // for an empty sequence before it uses m_words.
    if (m_kind == BySequence && !m_sequence.isEmpty())
        m_words.setPattern(B_RegExp::EscapeRegExpText(m_sequence));
}

QString SortKeyReader::Key(const draw::ShapeRange& Parts) const {
    switch (m_kind) {
    // The count and size keys read the range itself, and every other kind reads the texts found
    // inside groups. An empty range gives "0" for size before the host is asked for any width or
    // height.
    case ByCount: return QString::number(Parts.Count());
    case BySize:
        if (Parts.Count() == 0)
            return kZero;
        return PlainDecimalText(m_column ? Parts.SizeWidth() : Parts.SizeHeight());
    default: break;
    }
    return keyOfTexts(textsAmong(Parts).items(), false);
}

QString SortKeyReader::Key(const SortKeyParts& Parts) const {
    // Parts that are not flat, and the size key, go through a ShapeRange so the host searches and
    // measures. For flat parts the count is the list size, and texts are picked by type with no
    // search.
    if (!Parts.Flat || m_kind == BySize)
        return Key(draw::ShapeRange(Parts.Shapes));
    if (m_kind == ByCount)
        return QString::number(Parts.Shapes.size());
    return keyOfTexts(Parts.Shapes, true);
}

QString SortKeyReader::keyOfTexts(const QList<draw::Shape>& Texts, bool OnlyTexts) const {
    constexpr int kText = 6; // artistic and paragraph texts alike
    QString joined, first;
    bool any = false;
    for (const draw::Shape& t : Texts) {
        // Only the first text's story is kept apart for the pinyin key; all the texts' stories are
        // joined for the other keys.
        if (OnlyTexts && t.Type() != kText)
            continue;
        const QString story = storyOf(t);
        if (!any)
            first = story;
        joined += story;
        any = true;
    }
    return any ? textKey(joined, first) : kZero;
}

QString SortKeyReader::textKey(const QString& Joined, const QString& FirstText) const {
    switch (m_kind) {
    case ByNumber: {
        // The pattern cannot match an empty text, so the first match is the key.
        const QStringView number = FirstSignedDecimal(Joined);
        if (number.isEmpty())
            return kZero;
        // When the whole joined text is the number, it is returned as is rather than copied. For
        // example, "42" returns Joined itself.
        return number.size() == Joined.size() ? Joined : number.toString();
    }
    case ByLength: return QString::number(Joined.size());
    case BySequence: {
        if (m_sequence.isEmpty())
            return kZero;
        // No-break spaces read as spaces, as in every other match of the text tools.
        QString subject = Joined;
        subject.replace(QChar(0xA0), u' ');
        // The first non-empty match decides. Its key is the number of '|' in the sequence before
        // the word's first occurrence. For example, with "red|green|blue" and the word "blue" at
        // 10, the prefix "red|green|" holds two, so the key is "2". An index of -1 is clamped to
        // 0, which gives "0".
        for (auto it = m_words.globalMatch(subject); it.hasNext();) {
            const QString word = it.next().captured();
            if (word.isEmpty())
                continue;
            const qsizetype p = m_sequence.indexOf(word);
            return QString::number(QStringView(m_sequence).first(std::max<qsizetype>(p, 0)).count(u'|'));
        }
        return kZero;
    }
    case ByPinyin: {
        QString text = FirstText;
        // Line breaks are removed before trimming, so a text that starts with a blank line keys on
        // its first visible character.
        text.remove(u'\r');
        text.remove(u'\n');
        text = text.trimmed();
        if (text.isEmpty())
            return kZero;
        const QString syllable = GetPinYinByTable(text.left(1), false, QString());
        // The key is the UTF-16 code of the first letter of the pinyin, or of the character itself
        // when the table answers empty.
        return QString::number(syllable.isEmpty() ? text.at(0).unicode() : syllable.at(0).unicode());
    }
    default: return kZero;
    }
}

qint32 SortReadingOrder(double KLeft, double KTop, double KRight, double KBottom, double CenterX, double CenterY) {
    // y is up, so KTop - KBottom is the height. A centre exactly on the selection's centre counts
    // as left of it and not above it.
    const double cx = (KLeft + KRight) / 2, cy = (KTop + KBottom) / 2;
    const bool tall = KTop - KBottom >= KRight - KLeft;
    const bool above = cy > CenterY;
    // For example, k spans 0 to 10 across and 0 to 30 up, against a centre of (20, 10). Then cx is
    // 5, which is not right of 20; k is tall, since 30 ≥ 10; and cy is 15, which is above 10. The
    // order is 0.
    if (cx > CenterX)
        return tall ? (above ? 2 : 6) : (above ? 3 : 7);
    return tall ? (above ? 0 : 4) : (above ? 1 : 5);
}

} // namespace qv
