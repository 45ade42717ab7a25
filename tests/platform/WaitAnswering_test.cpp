// The program's wait for work done elsewhere (the office coming up): the program's events
// go on meanwhile, and the wait ends when the work has, when the window whose code waits is
// closed, or when the program is left.
#include "platform/ProgramLeave.h"
#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv::platform;

namespace {

struct Ending {
    const char* name;
    // Started inside the wait, from the event loop; `done` is what the wait asks.
    std::function<void(QWidget& window, bool& done)> end;
    bool answer;
};

class WaitAnsweringTest : public ::testing::TestWithParam<Ending> {};

TEST_P(WaitAnsweringTest, EndsAsItsEndComesWhileTheEventsGoOn) {
    QWidget window;
    window.show();
    bool done = false, answer = !GetParam().answer;
    int ticks = 0;
    QElapsedTimer clock;
    // The wait runs as a window's command does: from an event, inside the application's loop.
    QTimer::singleShot(0, &window, [&] {
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        QTimer::singleShot(300, &window, [&] { GetParam().end(window, done); });
        clock.start();
        answer = WaitAnswering([&] { return done; }, 50, &window);
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_GT(ticks, 10) << "the program's events stood still during the wait";
    EXPECT_LT(clock.elapsed(), 2000) << "the wait outlived its end";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WaitAnsweringTest,
    ::testing::Values(Ending{"TheWorkEnded", [](QWidget&, bool& done) { done = true; }, true},
                      Ending{"TheWindowClosed", [](QWidget& window, bool&) { window.close(); }, false},
                      // QCoreApplication::exit, as hot key 3's leave ends the program.
                      Ending{"TheProgramLeft", [](QWidget&, bool&) { QCoreApplication::exit(0); }, false}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// The program left from inside the wait: hot key 3's farewell counts down for seconds in a loop
// of its own, which holds the wait from returning. The work waited for is told at once that the
// wait is given up (what it would show the user must not come meanwhile), and the wait answers
// false once the farewell has gone.
TEST(WaitAnswering, IsToldOfTheLeaveWhileAWindowOpenedInsideHoldsIt) {
    QWidget window;
    window.show();
    bool answer = true, left = false, farewellUp = false, toldWhileUp = false, toldBefore = false;
    QTimer::singleShot(0, &window, [&] {
        // The hot key, answered inside the wait.
        QTimer::singleShot(200, &window, [&] {
            QDialog farewell;
            QTimer::singleShot(0, &farewell, [&] {
                farewellUp = true;
                left = true;
                BeginLeaving();
            });
            QTimer::singleShot(1000, &farewell, [&] { farewell.accept(); });
            farewell.exec();
            farewellUp = false;
        });
        answer = WaitAnswering(
            [&] {
                if (AskingWaitGivenUp()) {
                    toldWhileUp = toldWhileUp || farewellUp;
                    toldBefore = toldBefore || !left;
                }
                return false;
            },
            50, &window);
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    EXPECT_TRUE(toldWhileUp) << "the work waited for was not told of the leave while the farewell was up";
    EXPECT_FALSE(toldBefore) << "told of a give-up before the leave";
    EXPECT_FALSE(answer) << "the wait answered as if its work had ended";
    EXPECT_FALSE(AskingWaitGivenUp()) << "outside any wait";
}

} // namespace
