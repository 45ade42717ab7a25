#pragma once
// Failures of the automation servers (drawing host, office, image editor).
// A member that a server refuses throws one of these; the door that started the
// command catches it and tells the user.
#include <QString>
#include <stdexcept>

namespace qv {

class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace qv
