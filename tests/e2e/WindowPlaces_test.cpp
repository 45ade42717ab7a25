// The places the program keeps for its windows (the drawing host's window, the icon bar), on
// a desktop whose window manager puts a frame round each window: started and ended again and
// again, by hot key 3 and by kill -9 once the place was stored, every window comes back
// exactly where it was, to the pixel, as the X server places its client area; a window the
// user moved comes back where it was moved.
//
// The host's window used to creep a pixel to the right and grow a pixel wider at each start:
// its place went through the frame's corner, which the next start took for the client
// area's.
#include "LeavingProgram.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

enum class End { HotKeyThree, KillNine };

class WindowPlaces : public LeavingProgram {
protected:
    struct Places {
        QRect host, main;
    };
    Places places() { return {x.geometry(host), x.geometry(main)}; }

    // A window comes to rest before its place is stored (half a second).
    void letThePlaceBeStored() { Pause(1500); }

    void end(End how) {
        if (how == End::KillNine) {
            program.kill();
            ASSERT_TRUE(program.waitForFinished(10000));
        } else {
            leaveByHotKeyThree();
            ASSERT_TRUE(ended()) << "hot key 3 did not end the program: " << order().toStdString();
            EXPECT_EQ(program.exitCode(), 0);
        }
        ASSERT_TRUE(WaitUntil([&] { return x.find(kMain) == 0 && hostWindow() == 0; }, 10000))
            << "the ended program's windows stay: " << order().toStdString();
    }

    void startAgain() {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        host = waitForHost();
        ASSERT_NE(host, 0u) << "the drawing host's window did not appear";
        ASSERT_NO_FATAL_FAILURE(waitForHotKeys());
        letThePlaceBeStored();
    }

    // Drags the window by its title bar.
    void drag(xcb_window_t w, const QPoint& by) {
        const QRect frame = x.frame(w), client = x.geometry(w);
        const QPoint grip(frame.center().x(), frame.top() + (client.top() - frame.top()) / 2);
        x.drag(grip, grip + by);
        ASSERT_TRUE(WaitUntil([&] { return x.geometry(w).topLeft() == client.topLeft() + by; }, 5000))
            << "the drag did not move " << x.name(w).toStdString() << " by " << by.x() << "," << by.y();
    }
};

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "×" +
           std::to_string(r.height());
}

TEST_F(WindowPlaces, EveryWindowComesBackExactlyWhereItWasLeft) {
    letThePlaceBeStored();
    const Places first = places();
    const End ends[] = {End::HotKeyThree, End::KillNine, End::HotKeyThree, End::KillNine};
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        SCOPED_TRACE(testing::Message() << "start " << i + 2 << ", after "
                                        << (ends[i] == End::KillNine ? "kill -9" : "hot key 3"));
        ASSERT_NO_FATAL_FAILURE(end(ends[i]));
        ASSERT_NO_FATAL_FAILURE(startAgain());
        const Places again = places();
        EXPECT_EQ(text(again.host), text(first.host)) << "the drawing host's window";
        EXPECT_EQ(text(again.main), text(first.main)) << "the icon bar";
        if (HasFailure())
            return;
    }

    // Moved by the user: each window comes back where it was moved.
    ASSERT_NO_FATAL_FAILURE(drag(host, QPoint(120, 0)));
    ASSERT_NO_FATAL_FAILURE(drag(main, QPoint(-200, -150)));
    letThePlaceBeStored();
    const Places moved = places();
    for (End how : {End::KillNine, End::HotKeyThree}) {
        SCOPED_TRACE(how == End::KillNine ? "moved, then kill -9" : "moved, then hot key 3");
        ASSERT_NO_FATAL_FAILURE(end(how));
        ASSERT_NO_FATAL_FAILURE(startAgain());
        const Places again = places();
        EXPECT_EQ(text(again.host), text(moved.host)) << "the drawing host's window";
        EXPECT_EQ(text(again.main), text(moved.main)) << "the icon bar";
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
