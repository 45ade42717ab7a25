#pragma once
// Base64 of bytes by RFC 4648 (A-Z a-z 0-9 + /, "=" as the pad), written without
// line breaks.
#include <QByteArray>
#include <QString>
#include <optional>

namespace qv {

class clsBASE64 {
public:
    // Reads the whole file at strPathName into pbArrayOutput. No file there leaves the
    // array as it was and answers true. False when the file cannot be read or is empty
    // (the caller's error).
    bool Load(const QString& strPathName, std::optional<QByteArray>& pbArrayOutput) const;

    // An absent buffer answers false and leaves OutText; an empty one gives "".
    bool Encoding(const std::optional<QByteArray>& InBuff, QString& OutText) const;

    // CR and LF are dropped; any other character outside the alphabet and "=" answers
    // false and leaves OutBuff; "=" ends the reading. A last group of two or three
    // characters gives one or two bytes.
    bool Decoding(QByteArray& OutBuff, const QString& InText) const;
};

} // namespace qv
