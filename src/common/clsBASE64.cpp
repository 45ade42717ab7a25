#include "common/clsBASE64.h"

#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {
int sextet(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}
} // namespace

bool clsBASE64::Load(const QString& strPathName, std::optional<QByteArray>& pbArrayOutput) const {
    const QString path = platform::NativePath(strPathName);
    if (!QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || file.error() != QFileDevice::NoError)
        return false;
    pbArrayOutput = std::move(bytes);
    return true;
}

bool clsBASE64::Encoding(const std::optional<QByteArray>& InBuff, QString& OutText) const {
    if (!InBuff)
        return false;
    OutText = QString::fromLatin1(InBuff->toBase64());
    return true;
}

bool clsBASE64::Decoding(QByteArray& OutBuff, const QString& InText) const {
    QByteArray out;
    out.reserve(InText.size() * 3 / 4 + 3);
    quint32 acc = 0;
    int held = 0;
    for (const QChar ch : InText) {
        const char16_t c = ch.unicode();
        if (c == u'\r' || c == u'\n')
            continue;
        if (c == u'=')
            break;
        const int v = sextet(c);
        if (v < 0)
            return false;
        acc = (acc << 6) | quint32(v);
        if (++held == 4) {
            out.append(char(acc >> 16));
            out.append(char(acc >> 8));
            out.append(char(acc));
            acc = 0;
            held = 0;
        }
    }
    if (held == 2) {
        out.append(char(acc >> 4));
    } else if (held == 3) {
        out.append(char(acc >> 10));
        out.append(char(acc >> 2));
    }
    OutBuff = out;
    return true;
}

} // namespace qv
