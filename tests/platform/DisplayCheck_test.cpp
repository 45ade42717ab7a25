// A start without a display is told in one line.
#include "platform/DisplayCheck.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace qv;

// Without QT_QPA_PLATFORM, an unset DISPLAY gives a one-line message naming DISPLAY, and a DISPLAY
// that is set but gives a problem is quoted in the message.
TEST(DisplayCheck, NoDisplayIsToldInOneLine) {
    {
        const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", std::nullopt);
        {
            const test::ScopedEnvironment display("DISPLAY", std::nullopt);
            const QString line = platform::DisplayProblem();
            EXPECT_TRUE(line.contains(QStringLiteral("需要图形显示"))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("DISPLAY")));
            EXPECT_FALSE(line.contains(u'\n'));
        }
        {
            const test::ScopedEnvironment display("DISPLAY", QByteArray(":987"));
            const QString line = platform::DisplayProblem();
            EXPECT_TRUE(line.contains(QStringLiteral("“:987”"))) << line.toStdString();
        }
    }
    // With the offscreen platform no display is needed, so DisplayProblem answers an empty string
    // even without DISPLAY.
    const test::ScopedEnvironment offscreen("QT_QPA_PLATFORM", QByteArray("offscreen"));
    const test::ScopedEnvironment display("DISPLAY", std::nullopt);
    EXPECT_EQ(platform::DisplayProblem(), QString());
}
