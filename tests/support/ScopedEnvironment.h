#pragma once
// An environment variable set (or removed) for a scope, and put back as it was after it:
// unset again where it was unset.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace qv::test {

class ScopedEnvironment {
public:
    // Sets `name` to `value`, or removes it for nullopt.
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment() { m_was ? qputenv(m_name, m_saved) : qunsetenv(m_name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    bool m_was;
    QByteArray m_saved;
};

} // namespace qv::test
