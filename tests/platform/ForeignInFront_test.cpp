// Whether the office launched for the user shows a window yet decides whether a wait given up
// ends it: one that shows its start centre came for the user, who may work in it. Without
// X11 (offscreen here, as on a Wayland desktop) that cannot be asked: the launched program is
// taken to show one, and nothing of it is ended on a guess.
#include "platform/ForeignInFront.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace qv;

TEST(ForeignInFrontWithoutX11, ALaunchedProgramMayShowAWindow) {
    QProcess launched;
    launched.setChildProcessModifier([] { ::setpgid(0, 0); });
    launched.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(launched.waitForStarted(10000));
    EXPECT_TRUE(platform::ShowsAWindow(launched.processId()));
    // Nothing launched: nothing shows.
    EXPECT_FALSE(platform::ShowsAWindow(0));
    launched.kill();
    launched.waitForFinished(5000);
}
