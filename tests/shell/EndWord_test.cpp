/*
 * Tests the farewell dialog: its fixed look, a countdown that Timer1 drives, and how picture
 * clicks, option buttons and the link change it. Ticks are made by calling Timer1_Timer directly
 * rather than waited for, so each call stands for one interval of the timer. The fixture builds a
 * fresh EndWord in a program folder for each test and clears the shell-open hook afterwards. The
 * last test instead drives the window through hot key 3, using a registered factory and main-form
 * hooks, and checks the order of showing and leaving.
 */
#include "shell/EndWord.h"

#include "host/WindowRegistry.h"
#include "platform/ShellOpen.h"
#include "shell/C_HotKey.h"
#include "support/FakeHotKeys.h"
#include "support/ProgramFolderFixture.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace qv;

namespace {

// Suffix added to the countdown number in Label2. It starts with CR LF, so the number stands on
// its own line.
const QString kHint = QStringLiteral("\r\n点击二维码取消关闭");

class Farewell : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        window = new EndWord;
    }
    void TearDown() override {
        // QPointer turns null once the window is destroyed, so this delete does nothing for a
        // window the test has already deleted itself.
        delete window.data();
        platform::SetShellOpenHook({});
        ProgramFolderFixture::TearDown();
    }
    QPointer<EndWord> window;
};

TEST_F(Farewell, LooksAsDesigned) {
    EXPECT_EQ(window->windowTitle(), "感谢您对Trelvan软件的支持！");
    EXPECT_EQ(window->size(), QSize(166, 253));
    // Equal minimum and maximum sizes make the dialog impossible to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "kept out of the taskbar";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(window->Option1[0]->isChecked());
    EXPECT_FALSE(window->Option1[1]->isChecked());
    EXPECT_FALSE(window->Image1[1]->isHidden());
    EXPECT_TRUE(window->Image1[0]->isHidden());
    // The two pictures share one place, and only one of them is visible at a time.
    EXPECT_EQ(window->Image1[0]->geometry(), window->Image1[1]->geometry());
    EXPECT_EQ(window->Image1[0]->size(), QSize(110, 110));
    EXPECT_EQ(window->Image2->size(), QSize(44, 44));
    EXPECT_EQ(window->Label1->text(), "https://example.org/quorvilla");
    EXPECT_TRUE(window->Label1->font().underline());
    EXPECT_EQ(window->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), 1000);
}

TEST_F(Farewell, CountsThreeTwoOneAndClosesAtTheFourthTick) {
    QSignalSpy finished(window.data(), &QDialog::finished);
    window->show();
    // Each of the first three ticks shows the next count, 3 then 2 then 1, while the window stays
    // up and the timer keeps running.
    for (int shown : {3, 2, 1}) {
        window->Timer1_Timer();
        EXPECT_EQ(window->Label2->text(), QString::number(shown) + kHint);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Timer1->isActive());
    }
    // The fourth tick stops the timer and closes the dialog, which emits finished exactly once.
    window->Timer1_Timer();
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(Farewell, APictureClickStopsTheCountdownForGood) {
    window->show();
    window->Timer1_Timer();
    // After one tick, a click on the visible picture stops the timer and replaces the countdown
    // with a fixed message, while the window stays open.
    QTest::mouseClick(window->Image1[1], Qt::LeftButton);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->Label2->text(), "感谢您对Trel的关注与支持！");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Farewell, OptionsSwapThePicturesAndStopTheCountdown) {
    window->show();
    QTest::mouseClick(window->Option1[1], Qt::LeftButton);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->Option1[1]->isChecked());
    EXPECT_FALSE(window->Image1[0]->isHidden());
    EXPECT_TRUE(window->Image1[1]->isHidden());
    // Calling the handler directly with index 0 swaps the pictures back, so picture 1 shows again.
    window->Option1_Click(0);
    EXPECT_TRUE(window->Image1[0]->isHidden());
    EXPECT_FALSE(window->Image1[1]->isHidden());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Farewell, TheLinkOpensTheMakersAddress) {
    QList<QUrl> opened;
    // The hook receives each URL in place of the desktop, and returning true reports that the open
    // succeeded.
    platform::SetShellOpenHook([&](const QUrl& u) {
        opened << u;
        return true;
    });
    window->show();
    QTest::mouseClick(window->Label1, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.org/quorvilla"));
    EXPECT_TRUE(window->Timer1->isActive()) << "the link does not stop the countdown";
}

// Hot key 3 runs the farewell window modally and leaves only once it has closed itself.
TEST_F(Farewell, HotKeyThreeLeavesAfterTheWindowClosesItself) {
    // This test makes its window through the factory, so the fixture's window is dropped first.
    delete window.data();
    auto fake = std::make_unique<test::FakeHotKeys>();
    platform::SetHotKeyBackend(std::move(fake));
    ClearFormRegistry();
    QPointer<EndWord> shown;
    bool loadedAtExit = true;
    RegisterFormFactory("EndWord", [&] {
        auto* w = new EndWord;
        w->Timer1->setInterval(5); // the same four ticks, quicker
        shown = w;
        return w;
    });
    QStringList seen;
    // The first hook records the exit and notes whether the factory's window still exists at that
    // moment.
    SetMainFormHooks({[&] {
                          seen << "exit";
                          loadedAtExit = !shown.isNull();
                      },
                      {}});
    // Queued before the modal run starts, this fires inside the dialog's own event loop, so it
    // sees the window while the countdown runs.
    QTimer::singleShot(0, [&] {
        if (shown && shown->isVisible())
            seen << "shown";
    });
    // Returns only once the window has closed itself and the exit hook has run, so seen must read
    // shown, then exit.
    DoHotKeyCommand(3);
    EXPECT_EQ(seen, QStringList({"shown", "exit"}));
    EXPECT_FALSE(loadedAtExit) << "the window is unloaded before the program leaves";
    SetMainFormHooks({});
    ClearFormRegistry();
    platform::SetHotKeyBackend(nullptr);
}

} // namespace
