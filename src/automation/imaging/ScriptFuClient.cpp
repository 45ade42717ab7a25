/*
 * Runs Script-Fu scripts on a local server, one fresh loopback connection per call, and builds
 * Scheme string expressions for them. Run connects, checks through the socket tables that the
 * server end belongs to this process's account, and only then sends the framed script. It then
 * reads the four-byte answer header and the body it announces through ReadExactly. Answers only
 * tries to connect and sends nothing. SchemeString quotes text with Literal, cutting long texts
 * into pieces joined by string-append.
 */
#include "automation/imaging/ScriptFuClient.h"

#include "automation/imaging/PortOwners.h"
#include "platform/core/AutomationError.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>

namespace qv::imaging {

namespace {

// Waits until n bytes are buffered, then takes exactly n. On a timeout the call succeeds only if
// the bytes arrived meanwhile; otherwise whatever did arrive is left in out. For example, n = 4
// with two bytes buffered gives those two and false.
bool ReadExactly(QTcpSocket& s, QByteArray& out, qsizetype n, int timeout) {
    while (s.bytesAvailable() < n)
        if (!s.waitForReadyRead(timeout))
            return s.bytesAvailable() >= n ? true : (out = s.readAll(), false);
    out = s.read(n);
    return true;
}

} // namespace

QString ScriptFuClient::Run(const QString& Script) const {
    const QByteArray script = Script.toUtf8();
    // The length field has two bytes, so 65,535 UTF-8 bytes (not characters) is the most a script
    // can be.
    if (script.size() > 0xFFFF)
        throw AutomationError(QStringLiteral("图像编辑程序：脚本太长"));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_port);
    if (!s.waitForConnected(m_timeout))
        throw AutomationError(QStringLiteral("图像编辑程序没有在端口%1上响应").arg(m_port));
    // Any local account may listen on the port: the script (the user's texts and file names)
    // goes only to a server of the user's own.
    if (!ServerEndIsTheUsers(s.localPort(), m_port))
        throw AutomationError(QStringLiteral("端口%1上的 Script-Fu 服务不属于当前用户，没有向它发送操作").arg(m_port));
    QByteArray request;
    request.append('G');
    // High byte first: a 300-byte script gives the bytes 0x01 and 0x2C.
    request.append(char((script.size() >> 8) & 0xFF));
    request.append(char(script.size() & 0xFF));
    request.append(script);
    s.write(request);
    if (!s.waitForBytesWritten(m_timeout))
        throw AutomationError(QStringLiteral("图像编辑程序：请求没有发出"));
    QByteArray header;
    // Header: byte 0 'G', byte 1 the error flag, bytes 2 and 3 the body length.
    if (!ReadExactly(s, header, 4, m_timeout) || header.at(0) != 'G')
        throw AutomationError(QStringLiteral("图像编辑程序没有应答"));
    // The quint8 casts keep bytes above 0x7F from turning negative; 0x01, 0x2C gives 300.
    const int length = (quint8(header.at(2)) << 8) | quint8(header.at(3));
    QByteArray body;
    // A length of 0 returns at once with an empty body.
    if (!ReadExactly(s, body, length, m_timeout))
        throw AutomationError(QStringLiteral("图像编辑程序的应答不完整"));
    const QString text = QString::fromUtf8(body);
    // A non-zero error byte logs the server's text as a warning; the thrown message is a fixed
    // text.
    if (header.at(1) != 0) {
        qWarning("Script-Fu: %s", qUtf8Printable(text));
        throw AutomationError(QStringLiteral("图像编辑程序拒绝了操作"));
    }
    return text;
}

bool ScriptFuClient::Answers() const {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_port);
    // The wait is capped at one second, so a probe never waits the full timeout.
    return s.waitForConnected(std::min(m_timeout, 1000));
}

namespace {
// Wraps text in double quotes with a backslash before each quote and backslash: a"b becomes
// "a\"b".
QString Literal(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}
} // namespace

QString ScriptFuClient::SchemeString(const QString& Text) {
    // GIMP's reader refuses a string literal of 1,024 bytes or more; 200 characters stay
    // below that in UTF-8 whatever they are.
    constexpr qsizetype kPiece = 200;
    if (Text.size() <= kPiece)
        return Literal(Text);
    QString out = QStringLiteral("(string-append");
    // 450 characters give pieces of 200, 200 and 50: (string-append "…" "…" "…").
    for (qsizetype from = 0; from < Text.size();) {
        qsizetype n = std::min(kPiece, Text.size() - from);
        // Only when more text follows: the low surrogate then opens the next piece, and that piece
        // is one longer.
        if (from + n < Text.size() && Text.at(from + n - 1).isHighSurrogate())
            --n; // a pair stays in one piece
        out += u' ';
        out += Literal(QStringView(Text).mid(from, n));
        from += n;
    }
    out += u')';
    return out;
}

} // namespace qv::imaging
