// A process on the user's Wayland display shows its windows on the user's screen though it is
// no client of the program's X server (the office native on a Wayland desktop, the program
// through Xwayland): the office shown for the user is never ended for that.
#include "platform/DisplayClients.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct WaylandCase {
    const char* name;
    const char* ours;        // WAYLAND_DISPLAY of the program, nullptr: none
    const char* theirs;      // WAYLAND_DISPLAY the process was started with, nullptr: none
    const char* theirRuntime;
    bool onTheUsers;
};

class WaylandDisplay : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandDisplay, IsTheUsersWhenItNamesTheSameSocket) {
    const WaylandCase& c = GetParam();
    const QByteArray savedDisplay = qgetenv("WAYLAND_DISPLAY"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadDisplay = qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
               hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (c.theirs)
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.theirs));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLatin1(c.theirRuntime));
    QProcess process;
    process.setProcessEnvironment(env);
    // Asked once it says so: until its program runs, its environment is still this one's.
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo ready; sleep 30")});
    ASSERT_TRUE(process.waitForStarted(10000) && process.waitForReadyRead(10000));

    c.ours ? qputenv("WAYLAND_DISPLAY", c.ours) : qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(platform::OnTheUsersWaylandDisplay(process.processId()), c.onTheUsers);
    hadDisplay ? qputenv("WAYLAND_DISPLAY", savedDisplay) : qunsetenv("WAYLAND_DISPLAY");
    hadRuntime ? qputenv("XDG_RUNTIME_DIR", savedRuntime) : qunsetenv("XDG_RUNTIME_DIR");
    process.kill();
    process.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaylandDisplay,
    ::testing::Values(WaylandCase{"SameSocket", "wayland-0", "wayland-0", "/run/user/1000", true},
                      WaylandCase{"AnotherSocket", "wayland-0", "wayland-1", "/run/user/1000", false},
                      WaylandCase{"SameNameInAnotherRuntimeFolder", "wayland-0", "wayland-0", "/run/user/2000", false},
                      WaylandCase{"SameAbsolutePath", "/run/w/sock", "/run/w/sock", "/run/user/2000", true},
                      WaylandCase{"NotStartedOnWayland", "wayland-0", nullptr, "/run/user/1000", false},
                      WaylandCase{"NoWaylandHere", nullptr, "wayland-0", "/run/user/1000", false}),
    [](const ::testing::TestParamInfo<WaylandCase>& info) { return std::string(info.param.name); });

} // namespace
