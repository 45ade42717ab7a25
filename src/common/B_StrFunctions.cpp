/*
 * Text utilities over QString: a replaceable clock behind the time functions, splitting at a
 * separator, random strings, a GBK double-byte test, a Levenshtein similarity, Chinese script
 * conversion through a character map, and Chinese numerals. The clock is one function object
 * shared by now(), ClockToday and the time strings; while it is empty, the system clock is read.
 * SpellNumberInChinese first writes the value's decimal digits through numberText, then walks the
 * integer digits from the lowest, adding units, group characters and single zeros.
 */
#include "common/B_StrFunctions.h"

#include "common/ChineseCharacterMap.h"
#include "common/Cp936.h"
#include "common/Rnd.h"
#include "platform/Ui.h"

#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

std::function<QDateTime()>& clock() {
    // An empty function means the system clock is used.
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now() {
    return clock() ? clock()() : QDateTime::currentDateTime();
}

QString convertChinese(const QString& text, ChineseScript target) {
    const QHash<char32_t, char32_t>& map = ChineseCharacterMap(target);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A high surrogate followed by a low one is looked up as one code point; any other unit is
        // looked up as its own value.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        const auto hit = map.constFind(c);
        const char32_t result = hit == map.constEnd() ? c : *hit;
        out.append(QString::fromUcs4(&result, 1));
        if (pair)
            ++i;
    }
    return out;
}

// The "0.################" format: at most 16 decimals, none written when there are none.
// Fifteen significant digits, as the older conversion gave, so 1.1 stays "1.1".
QString numberText(double x) {
    // Rounding through 15 significant digits drops binary noise, so 0.1 + 0.2 is written "0.3"
    // rather than "0.30000000000000004".
    const double rounded = QString::number(x, 'g', 15).toDouble();
    QString s = QLocale::c().toString(rounded, 'f', QLocale::FloatingPointShortest);
    s.remove(QLocale::c().groupSeparator());
    const qsizetype dot = s.indexOf(u'.');
    // The shortest form can need more than 16 decimals: 1e-20 is rewritten with 16 fixed decimals,
    // trailing zeros and the dot are cut, and "0" remains.
    if (dot >= 0 && s.size() - dot - 1 > 16) {
        s = QString::number(rounded, 'f', 16);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

} // namespace

void SetClock(std::function<QDateTime()> c) {
    clock() = std::move(c);
}

QDateTime ClockNow() {
    return now();
}

QDate ClockToday() {
    // An installed clock is read every time, bypassing the per-thread cache.
    if (clock())
        return clock()().date();
    thread_local struct {
        qint64 From = 0, Until = 0; // milliseconds since the epoch, UTC
        QDate Day;
    } kept;
    const qint64 at = QDateTime::currentMSecsSinceEpoch();
    // A time before From (the clock set back) or at or after Until falls through and reads the
    // date again.
    if (at >= kept.From && at < kept.Until)
        return kept.Day;
    kept.Day = QDateTime::fromMSecsSinceEpoch(at).date();
    kept.From = at;
    // The date is kept for at most a minute and never past local midnight: read at 23:59:30, it
    // expires 30 seconds later.
    kept.Until = std::min(at + 60'000, kept.Day.addDays(1).startOfDay().toMSecsSinceEpoch());
    return kept.Day;
}

QString GetTimeString() {
    return now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

qint32 GetUnixTime() {
    return static_cast<qint32>(now().toSecsSinceEpoch());
}

bool SplitStrByFirst(const QString& Text, const QString& Sep, QString& Before, QString& After) {
    if (Text.isEmpty() || Sep.isEmpty())
        return false;
    const qsizetype at = Text.indexOf(Sep);
    // Without a separator, Before keeps the caller's value and After gets all of Text.
    if (at < 0) {
        After = Text;
        return true;
    }
    if (at > 0)
        Before = Text.left(at);
    const qsizetype tail = at + Sep.size();
    if (tail < Text.size())
        After = Text.mid(tail);
    return true;
}

QString GetRandomString(qint32 Count, bool Letters) {
    if (Count == 0)
        return {};
    // A negative Count gives one character.
    const qint32 n = std::max<qint32>(Count, 1);
    QString out;
    out.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        if (Letters)
            out.append(QChar(u'A' + static_cast<int>(Rnd() * 26)));
        else
            out.append(QChar(u'0' + static_cast<int>(Rnd() * 10)));
    }
    return out;
}

bool HasDoubleByteChar(const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        // ASCII characters are one byte in code page 936 and are passed over.
        if (c.unicode() < 0x80)
            continue;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, Text.at(i + 1));
            ++i;
        }
        if (Cp936ByteCount(cp) == 2)
            return true;
    }
    return false;
}

float GetSimilarity(const QString& A, const QString& B, qint16 Digits) {
    if (A.isEmpty() || B.isEmpty())
        return 0;
    QStringView a(A), b(B);
    const qsizetype longer = std::max(a.size(), b.size());

    // A shared prefix and suffix cannot change the edit distance, so they are cut before the
    // quadratic part. "abcX" and "abcYZ" become "X" and "YZ": distance 2 over the uncut length 5
    // gives 0.6.
    qsizetype prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    a = a.mid(prefix);
    b = b.mid(prefix);
    qsizetype suffix = 0;
    while (suffix < a.size() && suffix < b.size() && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    a = a.first(a.size() - suffix);
    b = b.first(b.size() - suffix);

    qsizetype distance;
    if (a.isEmpty() || b.isEmpty()) {
        // When one side is empty, the distance is the other side's length.
        distance = std::abs(a.size() - b.size());
    } else {
        // The longer text drives the outer loop, so the row is sized by the shorter one.
        if (a.size() < b.size())
            std::swap(a, b);
        // One row of counters over the shorter text.
        std::vector<qsizetype> row(b.size() + 1);
        for (qsizetype j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (qsizetype i = 1; i <= a.size(); ++i) {
            qsizetype diagonal = row[0];
            row[0] = i;
            for (qsizetype j = 1; j <= b.size(); ++j) {
                const qsizetype above = row[j];
                const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
                // The cheapest of a deletion (above), an insertion (row[j-1]) and a substitution
                // or match (the saved diagonal).
                row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
                diagonal = above;
            }
        }
        distance = row[b.size()];
    }

    const double score = 1.0 - double(distance) / double(longer);
    const double scale = std::pow(10.0, Digits);
    // With Digits 2, a score of 0.6667 gives 67 / 100, that is 0.67.
    return static_cast<float>(std::nearbyint(score * scale) / scale); // ties to even
}

QString ToSimplifiedChinese(const QString& Text) {
    return convertChinese(Text, ChineseScript::Simplified);
}

QString ToTraditionalChinese(const QString& Text) {
    return convertChinese(Text, ChineseScript::Traditional);
}

QString SpellNumberInChinese(double Number, qint16 Style, bool DigitByDigit) {
    // Only Style 1 or -1 picks the financial characters; every other Style uses the plain set.
    const bool financial = std::abs(Style) == 1;
    const QString units = financial ? QStringLiteral("拾佰仟萬億兆") : QStringLiteral("十百千万亿兆");
    const QString digits = financial ? QStringLiteral("零壹贰叁肆伍陆柒捌玖") : QStringLiteral("○一二三四五六七八九");

    if (std::abs(Number) > 9999999999999990.0)
        platform::ui().MsgBox(QStringLiteral("超出这个范围的数字,将会有四舍五入进位情况。") + QStringLiteral("     \n")
                                  + QStringLiteral("难道你...要计算星星的数量?偶帮不了你啦 :("),
                              platform::vbInformation, QStringLiteral("老兄:天文数字啊"));

    const QString text = numberText(std::abs(Number));
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    const bool negative = Number < 0;
    // Maps '0'..'9' to the chosen digit set; the plain zero is ○.
    auto digit = [&](QChar c) { return digits.at(c.unicode() - u'0'); };

    QString out;
    if (DigitByDigit || whole.size() == 1) {
        for (QChar c : whole)
            out.append(digit(c));
    } else {
        const qsizetype n = whole.size();
        bool zeroBelow = false;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = whole.at(n - 1 - i);
            const bool group = i == 4 || i == 8 || i == 12;
            // units.at(2 + i / 4) gives the group unit for positions 4, 8 and 12: 万, 亿 and 兆, or
            // 萬, 億 and 兆.
            const QChar groupUnit = group ? units.at(2 + i / 4) : QChar();
            QString piece;
            if (c != u'0') {
                piece = digit(c);
                if (i % 4 != 0)
                    piece.append(units.at(i % 4 - 1));
                if (group)
                    piece.append(groupUnit);
                zeroBelow = false;
            } else {
                if (group) {
                    // A zero at a group position still writes the group unit, unless its
                    // four-digit group is all zero with a higher digit above. For 100000000, 万 is
                    // left out and "一亿" results; 120000 gives "一十二万".
                    const bool emptyGroup = n - i > 4 && whole.mid(n - 1 - (i + 3), 4) == u"0000";
                    if (!emptyGroup)
                        piece = groupUnit;
                } else if (i != 0 && !zeroBelow) {
                    piece = digits.at(0);
                }
                zeroBelow = true;
            }
            out.prepend(piece);
        }
    }
    if (!fraction.isEmpty()) {
        // The fraction follows 点, digit by digit.
        out.append(u'点');
        for (QChar c : fraction)
            out.append(digit(c));
    }
    if (negative)
        out.prepend(DigitByDigit ? QStringLiteral("[负]") : QStringLiteral("[负数]"));
    return out;
}

} // namespace qv
