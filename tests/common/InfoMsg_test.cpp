/*
 * Tests the timed notices that ShowInfoMessage opens, one top-level InfoMsg window per call with
 * its own one-second Timer1. The tests mostly call Timer1_Timer by hand to count ticks, then
 * dispatch deferred deletions so a notice that closed itself is really gone. TearDown closes
 * whatever a test left open, so each test starts with no notices.
 */
#include "host/A_PublicFunction.h"
#include "host/InfoMsg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Hidden notices are skipped, so one that has closed but is not yet deleted no longer counts.
QList<InfoMsg*> openNotices() {
    QList<InfoMsg*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<InfoMsg*>(w); notice && notice->isVisible())
            found.append(notice);
    return found;
}

// Deletions that deleteLater posts run only when DeferredDelete events are dispatched; sending
// them here lets a QPointer see the deletion without running an event loop.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TimedNotice : public ::testing::Test {
protected:
    void TearDown() override {
        for (InfoMsg* n : openNotices())
            n->close();
        flushDeletes();
    }
};

// Ticks a notice until it goes; answers how many ticks it lived.
int ticksUntilClosed(InfoMsg* notice, int limit = 10) {
    // The QPointer turns null when a tick deletes the notice, which ends the loop as safely as
    // hiding does; `limit` stops a notice that never closes.
    QPointer<InfoMsg> alive(notice);
    int ticks = 0;
    while (alive && alive->isVisible() && ticks < limit) {
        alive->Timer1_Timer();
        ++ticks;
        flushDeletes();
    }
    return ticks;
}

} // namespace

TEST_F(TimedNotice, ClosesAfterItsSecondsAtLeastOne) {
    const struct {
        int seconds;
        int ticks;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {-2, 1}};
    for (const auto& c : cases) {
        ShowInfoMessage(QStringLiteral("转曲完成！"), c.seconds);
        const QList<InfoMsg*> notices = openNotices();
        ASSERT_EQ(notices.size(), 1) << c.seconds;
        QPointer<InfoMsg> notice(notices.first());
        EXPECT_TRUE(notice->Timer1->isActive());
        EXPECT_EQ(notice->Timer1->interval(), 1000);
        EXPECT_EQ(ticksUntilClosed(notice), c.ticks) << c.seconds;
        EXPECT_TRUE(notice.isNull()) << "the notice deletes itself when it closes";
    }
}

TEST_F(TimedNotice, LooksAsTheNoticeAlwaysDid) {
    ShowInfoMessage(QStringLiteral("没有检测到"), 2);
    InfoMsg* notice = openNotices().value(0);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Label1->text(), QStringLiteral("没有检测到"));
    EXPECT_TRUE(notice->Label1->font().bold());
    EXPECT_DOUBLE_EQ(notice->Label1->font().pointSizeF(), 20.25);
    EXPECT_EQ(notice->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(notice->Label1->wordWrap());
    // 5385 / 15 = 359 and 3600 / 15 = 240 in integer division, so the expected size is 359 by 240.
    EXPECT_EQ(notice->size(), QSize(5385 / 15, 3600 / 15));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::Tool)) << "not in the task bar";
}

TEST_F(TimedNotice, EachCallIsItsOwnWindowOnItsOwnTimer) {
    ShowInfoMessage(QStringLiteral("一"), 1);
    ShowInfoMessage(QStringLiteral("二"), 2);
    QList<InfoMsg*> notices = openNotices();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0]->pos(), notices[1]->pos()) << "both lie at the screen centre";
    // The order of top-level widgets is not fixed, so each notice is found by its label text.
    InfoMsg* first = notices[0]->Label1->text() == QStringLiteral("一") ? notices[0] : notices[1];
    InfoMsg* second = first == notices[0] ? notices[1] : notices[0];
    QPointer<InfoMsg> keep(second);
    // One tick each: the one-second notice closes, while the two-second one has a tick left and
    // stays open.
    first->Timer1_Timer();
    second->Timer1_Timer();
    flushDeletes();
    ASSERT_TRUE(keep);
    EXPECT_TRUE(keep->isVisible());
    EXPECT_EQ(openNotices().size(), 1);
    keep->Timer1_Timer();
    flushDeletes();
    EXPECT_TRUE(openNotices().isEmpty());
}

TEST_F(TimedNotice, RealTimerClosesIt) {
    ShowInfoMessage(QStringLiteral("计时"), 1);
    QPointer<InfoMsg> notice(openNotices().value(0));
    ASSERT_TRUE(notice);
    // Only the interval changes; the timer, its connection and its tick count stay the same, so
    // the real event loop closes the notice within a few ticks.
    notice->Timer1->setInterval(5); // the same timer, faster than a second
    // Wait by the clock, not by loop turns: an idle event loop returns at once.
    QDeadlineTimer deadline(5000);
    // processEvents runs for at most 5 ms per turn, and the sleep keeps the loop from spinning
    // until the 5-second deadline.
    while (notice && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        flushDeletes();
        QThread::msleep(1);
    }
    EXPECT_TRUE(notice.isNull());
}
