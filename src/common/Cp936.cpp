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
    QStringEncoder encoder = makeEncoder();
    return encoder.encode(Text);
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
