#pragma once
// A client of GIMP's Script-Fu server: one request per connection. Request: "G", the
// script's length in two bytes (high byte first), the script in UTF-8. Answer: "G", an
// error byte (0 = success), the text's length in two bytes, the text. Only the loopback
// interface is spoken to, and only a server of the user's own (another account may listen
// on the port) is sent a script.
#include <QString>

namespace qv::imaging {

class ScriptFuClient {
public:
    explicit ScriptFuClient(quint16 Port, int TimeoutMs = 10000) : m_port(Port), m_timeout(TimeoutMs) {}
    // Runs Script; answers the server's text. AutomationError when nobody answers, the
    // server is another account's (nothing is sent), the answer is malformed or the server
    // reports an error (its text in the message).
    QString Run(const QString& Script) const;
    // A server answers on the port.
    bool Answers() const;

    // Text as a Scheme string expression: escaped literals (quotes and backslashes), so
    // no text becomes code; a long text is a string-append of pieces, as GIMP's reader
    // takes no literal of 1,024 bytes or more.
    static QString SchemeString(const QString& Text);

private:
    quint16 m_port;
    int m_timeout;
};

} // namespace qv::imaging
