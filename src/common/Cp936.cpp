#include "common/Cp936.h"

#include <QStringConverter>

namespace qv {

namespace {
// ICU's "GBK" is Windows' code page 936 (the euro sign is the single byte 0x80).
QStringEncoder makeEncoder() {
    return QStringEncoder("GBK");
}
} // namespace

QByteArray ToCp936(const QString& Text) {
    // The converter silently drops the characters Unicode calls default-ignorable (U+200B,
    // U+FEFF, U+FE0F, ...) instead of substituting them, so each character is converted
    // on its own and one that yields nothing becomes "?" like any other unrepresentable one.
    thread_local QStringEncoder encoder = makeEncoder();
    QByteArray out;
    out.reserve(Text.size() * 2);
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = Text[i];
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            ++i;
            continue;
        }
        qsizetype len = 1;
        if (c.isHighSurrogate() && i + 1 < n && Text[i + 1].isLowSurrogate())
            len = 2;
        if (c.isSurrogate() && len == 1) {
            out += '?';
            ++i;
            continue;
        }
        encoder.resetState();
        const QByteArray bytes = encoder.encode(QStringView(Text).mid(i, len));
        out += bytes.isEmpty() ? QByteArray("?") : bytes;
        i += len;
    }
    return out;
}

int Cp936ByteCount(char32_t c) {
    if (c < 0x80)
        return 1;
    thread_local QStringEncoder encoder = makeEncoder();
    encoder.resetState();
    const char32_t one[1] = {c};
    const QByteArray bytes = encoder.encode(QString::fromUcs4(one, 1));
    return bytes.size() == 2 ? 2 : 1;
}

} // namespace qv
