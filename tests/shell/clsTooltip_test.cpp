// The tooltip class: its properties, what reaches the tip window and when, and the delays
// of a tip shown by resting the pointer.
#include "shell/clsTooltip.h"
#include "shell/SkinTestSupport.h"
#include "shell/TooltipWindow.h"

#include <QElapsedTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {

using namespace skintest;

// Each test starts with a shown 200×80 parent placed at (100, 100) and a tip that has no window
// until the test calls CreateToolTip.
class Tooltip : public ::testing::Test {
protected:
    void SetUp() override {
        parent->setGeometry(100, 100, 200, 80);
        parent->show();
        // Lets the show take effect in the event loop before any pointer event is sent to the
        // parent.
        Pump(10);
    }
    // The pointer comes to rest on the parent.
    void Rest(QPoint at = QPoint(20, 20)) {
        // Enter comes before Move, as the platform would send them; the default point (20, 20)
        // lies well inside the 80-pixel-high parent.
        Enter(parent.get(), at);
        Move(parent.get(), at);
    }
    // Held by unique_ptr so that one test can delete the parent partway through; declared before
    // tip, so tip is destroyed first.
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    clsTooltip tip;
};

TEST_F(Tooltip, NewInstanceHasItsInitialValues) {
    // The defaults: a 500 ms delay and 5000 ms on screen, with no window before creation.
    EXPECT_EQ(tip.DelayTime(), 500);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_FALSE(tip.PopupOnDemand());
    EXPECT_EQ(tip.Title(), QString());
    EXPECT_EQ(tip.TipText(), QString());
    EXPECT_EQ(tip.Window(), nullptr);
}

TEST_F(Tooltip, PropertiesReadBackWhatWasWritten) {
    // A non-Latin title and a text with a line break are used to check that both strings read back
    // exactly as given.
    tip.SetTitle(QStringLiteral("标题"));
    tip.SetTipText(QStringLiteral("Line one\nLine two"));
    tip.SetIcon(2);
    tip.SetForeColor(0x0000FF);
    tip.SetBackColor(0x00FF00);
    tip.SetStyle(1);
    tip.SetCentered(true);
    tip.SetPopupOnDemand(true);
    tip.SetDelayTime(20);
    tip.SetVisibleTime(30);
    EXPECT_EQ(tip.Title(), QStringLiteral("标题"));
    EXPECT_EQ(tip.TipText(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(tip.Icon(), 2);
    EXPECT_EQ(tip.ForeColor(), 0x0000FF);
    EXPECT_EQ(tip.BackColor(), 0x00FF00);
    EXPECT_EQ(tip.Style(), 1);
    EXPECT_TRUE(tip.Centered());
    EXPECT_TRUE(tip.PopupOnDemand());
    EXPECT_EQ(tip.DelayTime(), 20);
    EXPECT_EQ(tip.VisibleTime(), 30);
}

TEST_F(Tooltip, StyleOneMakesABalloonAnyOtherAPlainTip) {
    // One object is created three times, so each CreateToolTip must also replace the window; only
    // style 1 gives a balloon, and only a balloon has a non-empty mask.
    for (int style : {1, 0, 2}) {
        tip.SetStyle(style);
        tip.SetTipText(QStringLiteral("text"));
        EXPECT_EQ(tip.CreateToolTip(parent.get()), 0);
        ASSERT_NE(tip.Window(), nullptr);
        EXPECT_EQ(tip.Window()->IsBalloon(), style == 1) << style;
        EXPECT_EQ(tip.Window()->mask().isEmpty(), style != 1) << style;
    }
}

TEST_F(Tooltip, TitleGoesOutAtCreationButLaterOnlyWithAnIcon) {
    tip.SetTitle(QStringLiteral("First"));
    tip.CreateToolTip(parent.get());
    EXPECT_EQ(tip.Window()->ShownTitle(), QStringLiteral("First")); // sent: not empty
    tip.SetTitle(QStringLiteral("Second"));
    EXPECT_EQ(tip.Title(), QStringLiteral("Second"));
    // After creation, a new title is held back from the window until an icon is set; once there is
    // an icon, every later title change goes straight through.
    EXPECT_EQ(tip.Window()->ShownTitle(), QStringLiteral("First")); // no icon: kept back
    tip.SetIcon(3);
    EXPECT_EQ(tip.Window()->ShownTitle(), QStringLiteral("Second"));
    EXPECT_EQ(tip.Window()->ShownIcon(), 3);
    tip.SetTitle(QStringLiteral("Third"));
    EXPECT_EQ(tip.Window()->ShownTitle(), QStringLiteral("Third"));
    // An icon without a title shows nothing.
    clsTooltip iconOnly;
    iconOnly.SetIcon(1);
    iconOnly.CreateToolTip(parent.get());
    // Icon 1 with an empty title: the window shows icon 0.
    EXPECT_EQ(iconOnly.Window()->ShownIcon(), 0);
}

// Colours are 0x00BBGGRR integers. A zero set before creation leaves the platform's tooltip
// palette, while a zero set after creation is sent as real black.
TEST_F(Tooltip, BlackBeforeCreationKeepsThePlatformColoursAfterItIsSent) {
    tip.SetForeColor(0);
    tip.SetBackColor(0);
    tip.CreateToolTip(parent.get());
    EXPECT_EQ(tip.Window()->ForeColor(), QToolTip::palette().color(QPalette::ToolTipText));
    EXPECT_EQ(tip.Window()->BackColor(), QToolTip::palette().color(QPalette::ToolTipBase));
    tip.SetForeColor(0);
    tip.SetBackColor(0x3020FF); // red in the low byte
    EXPECT_EQ(tip.Window()->ForeColor(), QColor(0, 0, 0));
    // Traced: 0x3020FF splits into FF red, 20 green and 30 blue, so it becomes QColor(0xFF, 0x20,
    // 0x30).
    EXPECT_EQ(tip.Window()->BackColor(), QColor(0xFF, 0x20, 0x30));
    clsTooltip coloured;
    coloured.SetForeColor(0x0000FF);
    coloured.CreateToolTip(parent.get());
    EXPECT_EQ(coloured.Window()->ForeColor(), QColor(255, 0, 0));
}

TEST_F(Tooltip, RestingPointerShowsTheTipAfterTheDelayForTheVisibleTime) {
    tip.SetTipText(QStringLiteral("Hello"));
    tip.SetDelayTime(80);
    tip.SetVisibleTime(250);
    tip.CreateToolTip(parent.get());
    TooltipWindow* window = tip.Window();
    QElapsedTimer clock;
    // The clock starts before Rest, so shownAfter covers the whole delay and must be at least 80
    // ms.
    clock.start();
    Rest();
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 2000));
    const qint64 shownAfter = clock.elapsed();
    EXPECT_GE(shownAfter, 80);
    EXPECT_EQ(window->ShownText(), QStringLiteral("Hello"));
    ASSERT_TRUE(WaitUntil([&] { return !window->isVisible(); }, 3000));
    // The measured time on screen may come in up to 20 ms under the 250 ms set before the check
    // fails.
    EXPECT_GE(clock.elapsed() - shownAfter, 250 - 20);
    // Popped down, it stays down while the pointer stays; leaving and coming back shows it.
    Move(parent.get(), QPoint(30, 30));
    Pump(200);
    EXPECT_FALSE(window->isVisible());
    Leave(parent.get());
    Rest();
    EXPECT_TRUE(WaitUntil([&] { return window->isVisible(); }, 2000));
}

TEST_F(Tooltip, MovingRestartsTheDelayAndLeavingOrClickingHidesTheTip) {
    tip.SetTipText(QStringLiteral("Hello"));
    tip.SetDelayTime(150);
    tip.CreateToolTip(parent.get());
    TooltipWindow* window = tip.Window();
    Rest();
    Pump(100);
    // This move comes 100 ms into a 150 ms delay and restarts it, so 100 ms later the tip must
    // still be hidden.
    Move(parent.get(), QPoint(25, 25)); // not yet rested long enough
    Pump(100);
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 2000));
    Leave(parent.get());
    // A Leave or a button press hides the tip at once: both checks run without pumping any events.
    EXPECT_FALSE(window->isVisible());
    Rest();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 2000));
    Press(parent.get(), QPoint(25, 25));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Tooltip, OnDemandTipShowsAtThePointAndStays) {
    tip.SetTipText(QStringLiteral("Here"));
    tip.SetPopupOnDemand(true);
    tip.SetVisibleTime(50);
    tip.SetDelayTime(10);
    tip.CreateToolTip(parent.get());
    TooltipWindow* window = tip.Window();
    // With PopupOnDemand set, resting does not bring the tip up, even with a delay of only 10 ms.
    Rest(); // the pointer does not bring it up
    Pump(100);
    EXPECT_FALSE(window->isVisible());
    tip.Show(10, 20);
    EXPECT_TRUE(window->isVisible());
    const QPoint point = parent->mapToGlobal(QPoint(10, 20));
    // Show takes coordinates local to the parent; the anchor and the window's top-left corner are
    // the same point mapped to global.
    EXPECT_EQ(window->Anchor(), point);
    EXPECT_EQ(window->pos(), point);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    Pump(200);
    // On demand, the 50 ms visible time is not applied, so the tip is still shown after 200 ms.
    EXPECT_TRUE(window->isVisible()); // no pop-down on demand
    // Centred, the point is the middle of its top edge.
    tip.SetCentered(true);
    tip.CreateToolTip(parent.get());
    tip.Show(10, 20);
    // QRect::center() rounds down for an even width; the stem's apex is at width / 2.
    const QRect placed = tip.Window()->geometry();
    // For example, a width of 101 puts the apex at x + 50, which must equal point.x().
    EXPECT_EQ(placed.x() + placed.width() / 2, point.x());
    // Centring also turns off the mouse transparency that the uncentred tip had.
    EXPECT_FALSE(tip.Window()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(Tooltip, ShowWorksForATipOfTheRestingKindToo) {
    tip.SetTipText(QStringLiteral("Here"));
    tip.SetStyle(1);
    tip.CreateToolTip(parent.get());
    // Show works without PopupOnDemand too, on a balloon-style tip.
    tip.Show(30, 40);
    EXPECT_TRUE(tip.Window()->isVisible());
    EXPECT_EQ(tip.Window()->Anchor(), parent->mapToGlobal(QPoint(30, 40)));
}

TEST_F(Tooltip, TextChangesReachAShownTipAndAnEmptyTextShowsNone) {
    tip.SetPopupOnDemand(true);
    tip.CreateToolTip(parent.get());
    tip.Show(0, 0);
    // With an empty text, Show leaves the window hidden.
    EXPECT_FALSE(tip.Window()->isVisible()); // no text yet
    tip.SetTipText(QStringLiteral("Short"));
    tip.Show(0, 0);
    const int narrow = tip.Window()->width();
    tip.SetTipText(QStringLiteral("A rather longer text than before"));
    EXPECT_EQ(tip.Window()->ShownText(), tip.TipText());
    // Changing the text of a tip already shown updates it in place and widens it; clearing the
    // text hides it.
    EXPECT_GT(tip.Window()->width(), narrow);
    tip.SetTipText(QString());
    EXPECT_FALSE(tip.Window()->isVisible());
}

TEST_F(Tooltip, TimesAndShapeWaitForTheNextCreation) {
    tip.CreateToolTip(parent.get());
    tip.SetDelayTime(42);
    tip.SetVisibleTime(4242);
    tip.SetStyle(1);
    // Times and style set after creation stay out of the window (500, 5000, plain) until the next
    // CreateToolTip.
    EXPECT_EQ(tip.Window()->DelayTime(), 500);
    EXPECT_EQ(tip.Window()->VisibleTime(), 5000);
    EXPECT_FALSE(tip.Window()->IsBalloon());
    QPointer<TooltipWindow> old = tip.Window();
    tip.CreateToolTip(parent.get());
    // The QPointer turns null, which shows the old window was deleted when it was replaced.
    EXPECT_TRUE(old.isNull()); // replaced
    EXPECT_EQ(tip.Window()->DelayTime(), 42);
    EXPECT_EQ(tip.Window()->VisibleTime(), 4242);
    EXPECT_TRUE(tip.Window()->IsBalloon());
}

TEST_F(Tooltip, DestroyAndALostParentLeaveNoWindow) {
    ASSERT_FALSE(parent->hasMouseTracking());
    tip.CreateToolTip(parent.get());
    // CreateToolTip turns on the parent's mouse tracking so that moves with no button pressed
    // arrive; Destroy turns it off again.
    EXPECT_TRUE(parent->hasMouseTracking()); // to see the pointer rest
    tip.Destroy();
    EXPECT_EQ(tip.Window(), nullptr);
    EXPECT_FALSE(parent->hasMouseTracking());
    // Show and a second Destroy are called with no window present, to check that both run without
    // one.
    tip.Show(1, 1); // sent to nothing
    tip.Destroy();
    tip.CreateToolTip(parent.get());
    parent.reset(); // the window went with its owner
    // Deleting the parent deletes the window as well, and Window() then returns null.
    EXPECT_EQ(tip.Window(), nullptr);
    tip.SetTipText(QStringLiteral("still fine"));
    tip.Show(1, 1);
}

} // namespace
} // namespace qv
