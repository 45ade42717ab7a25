// A start without a display is told in one line.
#include "platform/DisplayCheck.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// Sets (or, with nullptr, removes) an environment variable for the object's lifetime.
class EnvPatch {
public:
    EnvPatch(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvPatch() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

TEST(DisplayCheck, NoDisplayIsToldInOneLine) {
    {
        EnvPatch platformName("QT_QPA_PLATFORM", nullptr);
        {
            EnvPatch display("DISPLAY", nullptr);
            const QString line = platform::DisplayProblem();
            EXPECT_TRUE(line.contains(QStringLiteral("需要图形显示"))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("DISPLAY")));
            EXPECT_FALSE(line.contains(u'\n'));
        }
        {
            EnvPatch display("DISPLAY", ":987");
            const QString line = platform::DisplayProblem();
            EXPECT_TRUE(line.contains(QStringLiteral("“:987”"))) << line.toStdString();
        }
    }
    EnvPatch offscreen("QT_QPA_PLATFORM", "offscreen");
    EnvPatch display("DISPLAY", nullptr);
    EXPECT_EQ(platform::DisplayProblem(), QString());
}
