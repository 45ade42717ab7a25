#pragma once
// The program ended and started again on the desktop of LeavingProgram, as a user does: by hot
// key 3 or killed (kill -9) once the place was stored, and started anew; where its windows
// (the drawing host's, the icon bar) are, as the X server places their client areas.
#include "LeavingProgram.h"

#include <QRect>
#include <gtest/gtest.h>

#include <string>

namespace qv::e2e {

enum class End { HotKeyThree, KillNine };

class StartedAgain : public LeavingProgram {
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
};

inline std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "×" +
           std::to_string(r.height());
}

} // namespace qv::e2e
