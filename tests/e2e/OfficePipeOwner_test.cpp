// The office's pipe lies in the system's temporary folder under a name that follows from the
// user's id and home: another account may listen there before the user's office does. The
// program never calls such a listener (it would take the bridge's handshake and every call,
// and could relay them to an office of its own that the user then works in) and launches no
// office onto its name (one launched there cannot take it, and calls that listener again and
// again). 关联Excel数据 tells the user whose the name is, and the program goes on answering.
// The same holds for the pipe of the profile's single instance, which every office start calls
// first and hands its arguments to.
#include "ProgramWithOffice.h"

#include "automation/office/libreoffice/OfficePipeOwner.h"
#include "automation/office/libreoffice/SingleInstancePipe.h"
#include "support/OtherAccountListener.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace qv::e2e;

namespace {

class OfficePipeOwner : public ProgramWithOffice {};

TEST_F(OfficePipeOwner, LinkingTheDataNeverCallsAListenerOfAnotherAccountOnThePipe) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    const QString path = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe);
    qv::test::OtherAccountListener other(QFile::encodeName(path), true);
    ASSERT_TRUE(other.Ready()) << other.Errors().toStdString();

    const xcb_window_t dialog = openDataSource();
    ASSERT_NE(dialog, 0u) << "the data-source dialog did not come: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !messageBoxes().empty(); }, 30000))
        << "no message came: " << order().toStdString();
    EXPECT_EQ(other.Connections(), 0) << "the program called another account's listener";
    EXPECT_EQ(other.Bytes(), 0) << "the program sent its handshake to another account's listener";
    EXPECT_TRUE(OfficesOnPipe(pipe).isEmpty()) << "an office was launched onto a name another account holds";
    const std::vector<xcb_window_t> shown = messageBoxes();
    if (shown.empty())
        return;
    EXPECT_TRUE(x.answersPing(shown.back(), 1000)) << "the program did not answer the desktop's ping";
    x.activate(shown.back());
    Pause(500);
    x.keys({kEnter});
    EXPECT_TRUE(WaitUntil([&] { return messageBoxes().empty(); }, 5000)) << "the message did not go";
    EXPECT_NE(x.find(kDataSource), 0u) << "the data-source dialog went with the message";
}

// Another account's listener on the single instance of the user's profile, put there before
// the user's office came: a mute one, on which every office start would hang (the user got
// only "没有在 60 秒内启动完成"), or one that answers as the office does, which would be handed
// the start's arguments (the profile's path, the pipe's name) while the user's office went
// away. 关联Excel数据 starts no office onto it and tells the user whose the name is; nothing
// is sent there.
struct ListenerCase {
    const char* name;
    bool answers;
};

class SingleInstanceOfAnotherAccount : public OfficePipeOwner, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(SingleInstanceOfAnotherAccount, LinkingTheDataStartsNoOfficeOntoIt) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a listener of another account is started as root";
    const QByteArray path = qv::office::SingleInstancePaths(qv::office::OfficeProfileUrl(users->Profile()))[0];
    qv::test::OtherAccountListener other(path, true,
                                         GetParam().answers ? qv::test::kSingleInstanceGreeting : QByteArray());
    ASSERT_TRUE(other.Ready()) << other.Errors().toStdString();

    ASSERT_NE(openDataSource(), 0u) << "the data-source dialog did not come: " << order().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !messageBoxes().empty(); }, 30000))
        << "no message came: " << order().toStdString();
    EXPECT_EQ(other.Connections(), 0) << "another account's single instance was called";
    EXPECT_EQ(other.Bytes(), 0) << "the start's arguments went to another account's listener";
    EXPECT_TRUE(OfficesOnPipe(pipe).isEmpty()) << "an office was started onto another account's single instance";
}

INSTANTIATE_TEST_SUITE_P(Listeners, SingleInstanceOfAnotherAccount,
                         ::testing::Values(ListenerCase{"Mute", false}, ListenerCase{"AnsweringAsTheOffice", true}),
                         [](const ::testing::TestParamInfo<ListenerCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
