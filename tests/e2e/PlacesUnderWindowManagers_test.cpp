// The places the program keeps for its windows (the drawing host's window, the icon bar) under
// the window managers users have, and under none, each case on an X server of its own: the
// program started, left by hot key 3 and started again comes back where it was; with a window
// manager, the user maximises both windows from a task bar's menu and leaves, and at the next
// start the host's window comes back maximised, and un-maximised it takes the place the user
// had; the icon bar, whose stored place cannot say maximised, comes back at that place. An
// un-maximised window then stays so at the start after.
//
// xfwm4 and fluxbox resize a window they maximise before they say it is maximised, and Qt
// took the maximised area for the window's normal place: the host's window came back at the
// screen's size when un-maximised, and under xfwm4 maximised at every later start (it
// maximises a window as large as the screen). The icon bar stored the maximised area under
// every window manager. Without a window manager the host's window moved by a frame nothing
// put round it (from 0,0 to 8,32) at the second start.
#include "OwnXServer.h"
#include "StartedAgain.h"
#include "WindowManagers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

class PlacesUnder : public StartedAgain, public testing::WithParamInterface<WindowManagerKind> {
protected:
    void SetUp() override {
        // A window manager that ended leaves its properties on the root window, where the next
        // case would find them: the case without one above all.
        server = StartOwnXServer();
        ASSERT_NE(server, nullptr) << "Xvfb did not start";
        x.reconnect();
        StartedAgain::SetUp();
    }
    void TearDown() override {
        StartedAgain::TearDown();
        manager.Stop();
        if (server) {
            EndOwnXServer(server);
            delete server;
        }
    }
    void startWindowManager() override { ASSERT_EQ(manager.Start(GetParam(), x).toStdString(), ""); }

    void expectPlaces(const Places& expected) {
        EXPECT_EQ(Text(x.geometry(host)), Text(expected.host)) << "the drawing host's window";
        EXPECT_EQ(Text(x.geometry(main)), Text(expected.main)) << "the icon bar";
    }

    QProcess* server = nullptr;
    WindowManager manager;
};

TEST_P(PlacesUnder, EachWindowComesBackToThePlaceTheUserLastHadUnmaximised) {
    letThePlaceBeStored();
    const Places first = places();
    {
        SCOPED_TRACE("left and started again");
        ASSERT_NO_FATAL_FAILURE(end(End::HotKeyThree));
        ASSERT_NO_FATAL_FAILURE(startAgain());
        expectPlaces(first);
    }
    if (GetParam() == WindowManagerKind::None)
        return; // nothing maximises a window without a window manager

    x.maximize(host, true);
    x.maximize(main, true);
    ASSERT_TRUE(WaitUntil([&] { return x.maximized(host) && x.maximized(main); }, 10000))
        << "the window manager did not maximise the windows";
    letThePlaceBeStored();
    {
        SCOPED_TRACE("maximised, left and started again");
        ASSERT_NO_FATAL_FAILURE(end(End::HotKeyThree));
        ASSERT_NO_FATAL_FAILURE(startAgain());
        EXPECT_TRUE(x.maximized(host)) << "the host's window came back un-maximised";
        EXPECT_EQ(Text(x.geometry(main)), Text(first.main)) << "the icon bar";
        x.maximize(host, false);
        WaitUntil([&] { return !x.maximized(host) && x.geometry(host) == first.host; }, 10000);
        EXPECT_FALSE(x.maximized(host)) << "the host's window stayed maximised";
        EXPECT_EQ(Text(x.geometry(host)), Text(first.host)) << "the host's window un-maximised";
    }
    letThePlaceBeStored();
    {
        SCOPED_TRACE("un-maximised, left and started again");
        ASSERT_NO_FATAL_FAILURE(end(End::HotKeyThree));
        ASSERT_NO_FATAL_FAILURE(startAgain());
        EXPECT_FALSE(x.maximized(host)) << "the host's window came back maximised";
        expectPlaces(first);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, PlacesUnder,
                         testing::Values(WindowManagerKind::Openbox, WindowManagerKind::Fluxbox,
                                         WindowManagerKind::Xfwm4, WindowManagerKind::None),
                         [](const testing::TestParamInfo<WindowManagerKind>& info) {
                             return std::string(NameOf(info.param));
                         });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
