#include "common/B_StrFunctions_URL.h"
#include "common/HexDigits.h"

#include "common/Cp936.h"

#include <QList>
#include <QStringDecoder>

namespace qv::B_StrFunctions {

namespace {
const char kHex[] = "0123456789ABCDEF";

void appendByte(QString& out, quint8 b) {
    // Writes '%' and two upper-case hex digits, so 0xE4 gives "%E4".
    out += u'%';
    out += QLatin1Char(kHex[b >> 4]);
    out += QLatin1Char(kHex[b & 0xF]);
}

// The byte written as two hexadecimal digits at Text[at], or -1.
int hexByte(const QString& Text, qsizetype at) {
    // Both digits must lie inside Text; a pair running past the end gives -1.
    if (at < 0 || at + 1 >= Text.size())
        return -1;
    const int hi = HexDigitValue(Text[at]);
    const int lo = HexDigitValue(Text[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

bool isAsciiLetter(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }
} // namespace

QString URLEncodeUTF8(const QString& Text) {
    QString out;
    out.reserve(Text.size() * 3 / 2 + 8);
    for (const QChar ch : Text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            out += ch;
        } else if (c < 0x800) {
            // A unit from U+0080 to U+07FF takes two bytes: é (U+00E9) gives %C3%A9.
            appendByte(out, quint8(0xC0 | (c >> 6)));
            appendByte(out, quint8(0x80 | (c & 0x3F)));
        } else {
            // A unit at or above U+0800 takes three bytes: 中 (U+4E2D) gives %E4%B8%AD.
            appendByte(out, quint8(0xE0 | (c >> 12)));
            appendByte(out, quint8(0x80 | ((c >> 6) & 0x3F)));
            appendByte(out, quint8(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

QString URLEncodeANSI(const QString& Text) {
    QString out;
    out.reserve(Text.size() * 2 + 8);
    for (const QChar ch : Text) {
        const char16_t c = ch.unicode();
        // Only ASCII letters pass unchanged; digits and punctuation are encoded too, so a space
        // gives %20.
        if (isAsciiLetter(c)) {
            out += ch;
        } else if (c < 0x80) {
            appendByte(out, quint8(c));
        } else if (ch.isSurrogate()) {
            appendByte(out, quint8('?')); // half a character is nothing the code page holds
        } else {
            // Each byte of the character's code page 936 form is percent-encoded.
            for (const char b : ToCp936(QString(ch)))
                appendByte(out, quint8(b));
        }
    }
    return out;
}

QString URLDecodeANSI(const QString& Text) {
    if (!Text.contains(u'%'))
        return Text;
    QStringDecoder gbk("GBK");
    QString out;
    out.reserve(Text.size());
    qsizetype i = 0;
    while (i < Text.size()) {
        if (Text[i] != u'%') {
            out += Text[i++];
            continue;
        }
        const int lead = hexByte(Text, i + 1);
        // A '%' without two hex digits after it stays literal, and scanning moves on by one.
        if (lead < 0) {
            out += Text[i++];
            continue;
        }
        // A lead byte up to 127 is one ASCII character, and the three places of "%XX" are
        // consumed.
        if (lead <= 127) {
            out += QChar(char16_t(lead));
            i += 3;
            continue;
        }
        // The trail byte's digits stand at the fourth and fifth places after the "%";
        // the character between (its "%") is not looked at.
        const int trail = hexByte(Text, i + 4);
        if (trail < 0) {
            out += Text[i++];
            continue;
        }
        const char pair[2] = {char(lead), char(trail)};
        // The decoder is reset so each pair decodes alone, with no state carried over from the
        // pair before.
        gbk.resetState();
        out += gbk.decode(QByteArrayView(pair, 2));
        i += 6;
    }
    return out;
}

QString EncodeUnicodeEscapes(const QString& Text) {
    QString out;
    out.reserve(Text.size() * 2);
    for (const QChar ch : Text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 && !ch.isSurrogate() && Cp936ByteCount(c) == 2)
            out += QStringLiteral("\\u") + QString::number(c, 16).toUpper().rightJustified(4, u'0');
        else
            out += ch;
    }
    return out;
}

QString DecodeUnicodeEscapes(const QString& Text) {
    QString text = Text;
    // Every upper-case U in the text becomes lower case, so \U4E2D is read as an escape too.
    text.replace(u'U', u'u');
    QString out;
    out.reserve(text.size());
    for (const QStringView piece : QStringView(text).split(u"\\u")) {
        if (piece.size() < 4)
            continue;
        int code = 0;
        bool hex = true;
        // A piece whose first four characters are hex digits gives one UTF-16 unit followed by the
        // rest of the piece: "4E2Dab" gives "中ab".
        for (int k = 0; k < 4 && hex; ++k) {
            const int d = HexDigitValue(piece[k]);
            hex = d >= 0;
            code = code * 16 + d;
        }
        if (!hex) {
            out += piece; // plain text, as it stands
            continue;
        }
        out += QChar(char16_t(code));
        out += piece.mid(4);
    }
    return out;
}

} // namespace qv::B_StrFunctions
