/*
 * Rewrites a ToUnicode CMap by tokenising it, collecting every bfchar and bfrange entry into one
 * map from code to text, and mending single-character entries. When any entry changes, the span
 * from the first block's count to the last block's end keyword is replaced with fresh bfchar
 * blocks. Any token or entry that cannot be parsed returns the input unchanged.
 */
#include "automation/draw/formats/PdfToUnicode.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace qv::draw {

namespace {

// start and end are byte offsets into the CMap, end exclusive, so the block span can be cut out
// later.
struct Token {
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text; // the hexadecimal digits of a Hex token, else the token itself
    qsizetype start, end;
};

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// Comments are dropped, and "<<" is taken as a word before the hex case so dictionaries are not
// read as hex strings. The result is nullopt only when a '<' has no closing '>'.
std::optional<std::vector<Token>> tokens(const QByteArray& s) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '<') {
            out.push_back({Token::Word, "<<", i, i + 2});
            i += 2;
        } else if (c == '<') {
            const qsizetype close = s.indexOf('>', i);
            if (close < 0) return std::nullopt;
            QByteArray digits;
            for (qsizetype k = i + 1; k < close; ++k)
                if (!isSpace(s[k])) digits += s[k];
            out.push_back({Token::Hex, digits, i, close + 1});
            i = close + 1;
        } else if (c == '[' || c == ']') {
            out.push_back({c == '[' ? Token::Open : Token::Close, QByteArray(1, c), i, i + 1});
            ++i;
        } else {
            const qsizetype from = i;
            while (i < s.size() && !isSpace(s[i]) && s[i] != '<' && s[i] != '[' && s[i] != ']' && s[i] != '%') ++i;
            if (i == from) ++i; // a lone '>' or the like: kept as a word
            out.push_back({Token::Word, s.mid(from, i - from), from, i});
        }
    }
    return out;
}

// Empty strings and strings over 8 digits are refused so the code fits 32 bits; "0041" gives 65.
std::optional<quint32> codeOf(const QByteArray& hex) {
    bool ok = false;
    const quint32 v = hex.toUInt(&ok, 16);
    if (!ok || hex.isEmpty() || hex.size() > 8) return std::nullopt;
    return v;
}

// Each 4 hex digits become one UTF-16 unit, so "00410042" gives "AB". A length that is not a
// multiple of 4 fails.
std::optional<QString> textOf(const QByteArray& hex) {
    if (hex.size() % 4) return std::nullopt;
    QString out;
    for (qsizetype k = 0; k < hex.size(); k += 4) {
        bool ok = false;
        const ushort unit = hex.mid(k, 4).toUShort(&ok, 16);
        if (!ok) return std::nullopt;
        out += QChar(unit);
    }
    return out;
}

QByteArray hexOf(const QString& text) {
    QByteArray out;
    for (QChar c : text) out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// Only one-unit texts are touched. A control character becomes a space unless the code is 0. A
// radical is replaced only when NFKC changes it, so U+2F42 becomes U+6587.
QString repaired(quint32 code, const QString& text) {
    if (text.size() != 1) return text;
    const char16_t u = text[0].unicode();
    if (u < 0x20 && code != 0) return QStringLiteral(" ");
    if (u >= 0x2E80 && u <= 0x2FDF) {
        const QString ideograph = text.normalized(QString::NormalizationForm_KC);
        if (!ideograph.isEmpty() && ideograph != text) return ideograph;
    }
    return text;
}

} // namespace

QByteArray RepairedToUnicode(const QByteArray& cmap) {
    const std::optional<std::vector<Token>> parsed = tokens(cmap);
    if (!parsed) return cmap;
    const std::vector<Token>& t = *parsed;
    std::map<quint32, QString> codes;
    // Holds the widest source code seen, so rewritten codes are padded to that width.
    qsizetype codeDigits = 0;
    qsizetype first = -1, last = -1; // the blocks, from their count to their end keyword
    for (size_t i = 0; i < t.size(); ++i) {
        const bool chars = t[i].text == "beginbfchar", ranges = t[i].text == "beginbfrange";
        if (t[i].kind != Token::Word || (!chars && !ranges)) continue;
        // The block's count must be a word just before it; the rewritten span begins there.
        if (i == 0 || t[i - 1].kind != Token::Word) return cmap;
        if (first < 0) first = t[i - 1].start;
        const QByteArray end = chars ? "endbfchar" : "endbfrange";
        size_t k = i + 1;
        while (k < t.size() && t[k].text != end) {
            if (t[k].kind != Token::Hex || k + 1 >= t.size() || t[k + 1].kind != Token::Hex) return cmap;
            const std::optional<quint32> from = codeOf(t[k].text);
            if (!from) return cmap;
            codeDigits = std::max(codeDigits, t[k].text.size());
            if (chars) {
                const std::optional<QString> to = textOf(t[k + 1].text);
                if (!to) return cmap;
                codes[*from] = *to;
                k += 2;
                continue;
            }
            const std::optional<quint32> to = codeOf(t[k + 1].text);
            // The range must be ordered and cover at most 65536 codes, which bounds the loops
            // below, and a destination token must follow.
            if (!to || *to < *from || *to - *from > 0xFFFF || k + 2 >= t.size()) return cmap;
            if (t[k + 2].kind == Token::Open) {
                size_t m = k + 3;
                for (quint32 c = *from; c <= *to; ++c, ++m) {
                    if (m >= t.size() || t[m].kind != Token::Hex) return cmap;
                    const std::optional<QString> text = textOf(t[m].text);
                    if (!text) return cmap;
                    codes[c] = *text;
                }
                if (m >= t.size() || t[m].kind != Token::Close) return cmap;
                k = m + 1;
            } else if (t[k + 2].kind == Token::Hex) {
                // The last code unit counts up across the range.
                const std::optional<QString> base = textOf(t[k + 2].text);
                if (!base || base->isEmpty()) return cmap;
                for (quint32 c = *from; c <= *to; ++c) {
                    QString text = *base;
                    // For example, <0010> <0012> <0041> maps 0x10 to "A", 0x11 to "B" and 0x12 to
                    // "C".
                    text.back() = QChar(char16_t(text.back().unicode() + (c - *from)));
                    codes[c] = text;
                }
                k += 3;
            } else {
                return cmap;
            }
        }
        // A block without its end keyword leaves the CMap unchanged.
        if (k >= t.size()) return cmap;
        last = t[k].end;
        // Resumes at the end keyword; the loop's ++i then steps past it.
        i = k;
    }
    if (first < 0) return cmap;

    bool changed = false;
    // Codes listed twice keep only their last text, since later assignments overwrite the map
    // entry.
    for (auto& [code, text] : codes) {
        QString mended = repaired(code, text);
        if (mended != text) {
            text = std::move(mended);
            changed = true;
        }
    }
    // When nothing needed mending, the input comes back byte for byte, unreformatted.
    if (!changed) return cmap;

    // Written again as character blocks of at most 100 entries, as a CMap allows.
    QByteArray blocks;
    auto it = codes.cbegin();
    while (it != codes.cend()) {
        QByteArray block;
        int n = 0;
        // Entries go out in code order; 250 entries make blocks of 100, 100 and 50.
        for (; it != codes.cend() && n < 100; ++it, ++n)
            block += '<' + QByteArray::number(it->first, 16).toUpper().rightJustified(codeDigits, '0') + "> <" +
                     hexOf(it->second) + ">\n";
        if (!blocks.isEmpty()) blocks += '\n';
        blocks += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar";
    }
    // Anything between the first and last original blocks is replaced along with them.
    return cmap.left(first) + blocks + cmap.mid(last);
}

} // namespace qv::draw
