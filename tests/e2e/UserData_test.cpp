// The program's own binary on a desktop (Xvfb with a window manager), laid out as the build
// lays it out: started, its icon bar dragged elsewhere by its title bar, left through its
// hot key; then the build makes a later shipped database beside it and the program starts
// again. The user's place and rows are kept in the user's data folder, the later build's
// additions come in, and the shipped database the tests read is never written.
#include "DesktopFixture.h"
#include "support/ShippedDatabase.h"
#include "support/SqliteFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv::e2e;

namespace {

unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
}

std::string valueIn(const QString& path, const QString& sql) {
    const QVariant v = qv::test::QueryValue(path, sql);
    return v.isValid() ? v.toString().toStdString() : "<none>";
}

class UserDataOnDesktop : public DesktopFixture {
protected:
    // Starts the program and waits until its icon bar is up and its hot keys are grabbed.
    void start() {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(waitForHotKeys());
    }

    // Leaves as the user does, with Ctrl+Shift+Alt+W and the farewell window.
    void leave() {
        EXPECT_TRUE(leaveByHotKeyThree()) << "the farewell window did not appear";
        ASSERT_TRUE(program.waitForFinished(20000)) << "Ctrl+Shift+Alt+W did not end the program";
        EXPECT_EQ(program.exitCode(), 0);
    }
};

TEST_F(UserDataOnDesktop, TheMovedIconBarOutlivesALaterBuildWhoseAdditionsComeIn) {
    const std::string firstBuild = qv::test::FileDigest(copy.ShippedDatabase()).toStdString();
    ASSERT_NO_FATAL_FAILURE(start());
    const QRect first = x.geometry(main);
    // By its title bar, just above the client area.
    const QPoint grip(first.center().x(), first.top() - 8);
    x.drag(grip, grip - QPoint(260, 180));
    Pause(500);
    const QRect moved = x.geometry(main);
    ASSERT_NE(moved.topLeft(), first.topLeft()) << "the drag did not move the icon bar";
    ASSERT_NO_FATAL_FAILURE(leave());

    EXPECT_EQ(qv::test::FileDigest(copy.ShippedDatabase()).toStdString(), firstBuild)
        << "the program wrote the shipped database";
    // The data folder and the copy are the user's alone: the copy may hold secrets.
    EXPECT_EQ(modeOf(QFileInfo(copy.UserDatabase()).path()), 0700u);
    EXPECT_EQ(modeOf(copy.UserDatabase()), 0600u);
    const std::string place =
        valueIn(copy.UserDatabase(), QStringLiteral("select ConfigValue from Config where "
                                                    "Description = 'MainFormSizePosition'"));
    EXPECT_EQ(std::count(place.begin(), place.end(), '|'), 3)
        << "the icon bar's place was not kept for the user: " << place;

    ASSERT_EQ(
        qv::test::MakeShippedDatabase(
            copy.ShippedDatabase(),
            {QStringLiteral("create table Later (Name text);"
                            "insert into Later (Name) values ('随新版本');"
                            "insert into Config (Description, ConfigValue) values ('LaterSetting', '1');")})
            .toStdString(),
        "");
    const std::string laterBuild = qv::test::FileDigest(copy.ShippedDatabase()).toStdString();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(x.geometry(main), moved) << "the icon bar did not come back where the user left it";
    ASSERT_NO_FATAL_FAILURE(leave());

    EXPECT_EQ(valueIn(copy.UserDatabase(), QStringLiteral("select Name from Later")), "随新版本");
    EXPECT_EQ(valueIn(copy.UserDatabase(), QStringLiteral("select ConfigValue from Config where "
                                                          "Description = 'LaterSetting'")),
              "1");
    EXPECT_EQ(qv::test::FileDigest(copy.ShippedDatabase()).toStdString(), laterBuild);
}

} // namespace
