#include "automation/imaging/ScriptFuClient.h"

#include "platform/core/AutomationError.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace qv::imaging {

namespace {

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
    if (script.size() > 0xFFFF)
        throw AutomationError(QStringLiteral("Script-Fu: the script is too long"));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_port);
    if (!s.waitForConnected(m_timeout))
        throw AutomationError(QStringLiteral("Script-Fu: no server on port %1").arg(m_port));
    QByteArray request;
    request.append('G');
    request.append(char((script.size() >> 8) & 0xFF));
    request.append(char(script.size() & 0xFF));
    request.append(script);
    s.write(request);
    if (!s.waitForBytesWritten(m_timeout))
        throw AutomationError(QStringLiteral("Script-Fu: the request was not sent"));
    QByteArray header;
    if (!ReadExactly(s, header, 4, m_timeout) || header.at(0) != 'G')
        throw AutomationError(QStringLiteral("Script-Fu: no answer"));
    const int length = (quint8(header.at(2)) << 8) | quint8(header.at(3));
    QByteArray body;
    if (!ReadExactly(s, body, length, m_timeout))
        throw AutomationError(QStringLiteral("Script-Fu: the answer was cut short"));
    const QString text = QString::fromUtf8(body);
    if (header.at(1) != 0)
        throw AutomationError(QStringLiteral("Script-Fu: ") + text);
    return text;
}

bool ScriptFuClient::Answers() const {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_port);
    return s.waitForConnected(std::min(m_timeout, 1000));
}

QString ScriptFuClient::SchemeString(const QString& Text) {
    QString out;
    out.reserve(Text.size() + 2);
    out += u'"';
    for (const QChar c : Text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

} // namespace qv::imaging
