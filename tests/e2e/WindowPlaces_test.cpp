// The places the program keeps for its windows (the drawing host's window, the icon bar), on
// a desktop whose window manager puts a frame round each window: started and ended again and
// again, by hot key 3 and by kill -9 once the place was stored, every window comes back
// exactly where it was, to the pixel, as the X server places its client area; a window the
// user moved comes back where it was moved.
//
// The host's window used to creep a pixel to the right and grow a pixel wider at each start:
// its place went through the frame's corner, which the next start took for the client
// area's.
#include "StartedAgain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

class WindowPlaces : public StartedAgain {
protected:
    // Drags the window by its title bar.
    void drag(xcb_window_t w, const QPoint& by) {
        const QRect frame = x.frame(w), client = x.geometry(w);
        const QPoint grip(frame.center().x(), frame.top() + (client.top() - frame.top()) / 2);
        x.drag(grip, grip + by);
        ASSERT_TRUE(WaitUntil([&] { return x.geometry(w).topLeft() == client.topLeft() + by; }, 5000))
            << "the drag did not move " << x.name(w).toStdString() << " by " << by.x() << "," << by.y();
    }
};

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
        EXPECT_EQ(Text(again.host), Text(first.host)) << "the drawing host's window";
        EXPECT_EQ(Text(again.main), Text(first.main)) << "the icon bar";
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
        EXPECT_EQ(Text(again.host), Text(moved.host)) << "the drawing host's window";
        EXPECT_EQ(Text(again.main), Text(moved.main)) << "the icon bar";
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
