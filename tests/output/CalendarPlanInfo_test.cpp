// Plans: adding, the list, the reminder check and its dialog, on a real settings database.
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/TrayBalloon.h"
#include "host/WindowRegistry.h"
#include "output/CalendarPlanInfo.h"
#include "output/CalendarPlanRemind.h"
#include "output/PlanTable.h"
#include "output/Registration.h"
#include "support/ProgramFolderFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace qv;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

class PlanTest : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        setNow(QDateTime(QDate(2024, 5, 12), QTime(10, 0, 30)));
        ClearFormRegistry();
        RegisterOutputTools();
    }
    void TearDown() override {
        UnloadForm(s(CalendarPlanInfo::FormName));
        ClearFormRegistry();
        CalendarPlanInfo::RunRemindDialog = nullptr;
        SetTrayBalloonHook(nullptr);
        SetClock(nullptr);
        ProgramFolderFixture::TearDown();
    }
    void setNow(const QDateTime& t) {
        now = t;
        SetClock([this] { return now; });
    }
    void insertPlan(const QString& text, const QString& time, const QString& status) {
        execSql(QStringLiteral("insert into Plan (PlanInfo, RemindTime, Status) values (?, ?, ?)"),
                {text, time, status});
    }
    CalendarPlanInfo* list() {
        return qobject_cast<CalendarPlanInfo*>(LoadForm(s(CalendarPlanInfo::FormName)));
    }
    // Answers every reminder: records the plan text, sets the status and the gap, presses OK.
    void answerWith(const QString& status, const QString& gap, const QString& unit) {
        CalendarPlanInfo::RunRemindDialog = [this, status, gap, unit](CalendarPlanRemind& d) {
            reminded << d.PlanInfo->text();
            d.Status->setCurrentText(status);
            d.RemindGap->setText(gap);
            d.ComboUnit->setCurrentText(unit);
            d.CommandOK_Click();
        };
    }
    QString storedTime(qint64 rowid) {
        return queryValue(QStringLiteral("select RemindTime from Plan where rowid = ?"), {rowid}).toString();
    }

    QDateTime now;
    QStringList reminded;
};

TEST_F(PlanTest, TheListIsRegisteredAndStartsWithItsHeaderAndTimer) {
    CalendarPlanInfo* l = list();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), s(u"日程信息"));
    EXPECT_EQ(l->Grid1->Rows(), 1);
    EXPECT_EQ(l->Grid1->Cols(), 4);
    EXPECT_EQ(l->Grid1->ColWidth(0), 0);
    EXPECT_EQ(l->Grid1->CellText(0, 1), s(u"日程"));
    EXPECT_EQ(l->Grid1->CellText(0, 2), s(u"进度"));
    EXPECT_EQ(l->Grid1->CellText(0, 3), s(u"提醒"));
    EXPECT_EQ(l->Grid1->ColumnKind(2), FlexGrid::CellKind::ComboBox);
    EXPECT_EQ(l->Grid1->ColumnKind(3), FlexGrid::CellKind::DateTime);
    EXPECT_TRUE(l->Timer1->isActive());
    EXPECT_EQ(l->Timer1->interval(), 1000);
    // No plans: a tick does nothing and makes no dialog.
    l->Timer1_Timer();
    EXPECT_EQ(l->RemindDialog(), nullptr);
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from Plan")).toInt(), 0);
}

TEST_F(PlanTest, AddingAPlanStoresItsTimeShowsItAndRemindsAtOnce) {
    CalendarPlanInfo* l = list();
    AddCalendarPlan(s(u"交付名片"), QStringLiteral("1"), s(u"分"));
    EXPECT_EQ(ui->messages(), QStringList{s(u"计划添加成功！")});
    EXPECT_EQ(storedTime(1), QStringLiteral("2024-05-12 10:01:30"));
    EXPECT_EQ(queryValue(QStringLiteral("select Status from Plan")).toString(), s(u"已下单"));
    ASSERT_EQ(l->Grid1->Rows(), 2);
    EXPECT_EQ(l->Grid1->CellText(1, 1), s(u"交付名片"));
    EXPECT_EQ(l->Grid1->CellText(1, 2), s(u"已下单"));
    EXPECT_EQ(l->Grid1->CellText(1, 3), QStringLiteral("2024/5/12 10:01:30"));

    answerWith(s(u"下单生产中"), QStringLiteral("2"), s(u"时"));
    l->Timer1_Timer();
    EXPECT_EQ(reminded, QStringList{s(u"交付名片")});
    EXPECT_EQ(storedTime(1), QStringLiteral("2024-05-12 12:00:30"));
    EXPECT_EQ(queryValue(QStringLiteral("select Status from Plan")).toString(), s(u"下单生产中"));
    EXPECT_EQ(l->Grid1->CellText(1, 2), s(u"下单生产中"));
    EXPECT_EQ(l->Grid1->CellText(1, 3), QStringLiteral("2024/5/12 12:00:30"));
    // Not due again until the minute before.
    reminded.clear();
    setNow(QDateTime(QDate(2024, 5, 12), QTime(11, 58, 59)));
    l->Timer1_Timer();
    EXPECT_TRUE(reminded.isEmpty());
    setNow(QDateTime(QDate(2024, 5, 12), QTime(11, 59, 0)));
    l->Timer1_Timer();
    EXPECT_EQ(reminded.size(), 1);
}

TEST_F(PlanTest, AFailedAddSaysNothingAndStillReloads) {
    CalendarPlanInfo* l = list();
    AddCalendarPlan(s(u"某计划"), QStringLiteral("1"), s(u"周"));
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from Plan")).toInt(), 0);
    removeDatabase();
    AddCalendarPlan(s(u"某计划"), QStringLiteral("1"), s(u"分"));
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(l->Grid1->Rows(), 1);
}

TEST_F(PlanTest, FinishedPlansAreLeftOutAndRowsComeByTime) {
    insertPlan(s(u"后"), QStringLiteral("2024-05-14 08:00:00"), s(u"已下单"));
    insertPlan(s(u"完"), QStringLiteral("2024-05-01 08:00:00"), s(u"已完成"));
    insertPlan(s(u"先"), QStringLiteral("2024-05-13 08:00:00"), s(u"下单生产中"));
    CalendarPlanInfo* l = list();
    ASSERT_EQ(l->Grid1->Rows(), 3);
    EXPECT_EQ(l->Grid1->CellText(1, 1), s(u"先"));
    EXPECT_EQ(l->Grid1->CellText(2, 1), s(u"后"));
    EXPECT_EQ(l->Grid1->CellText(1, 0), QStringLiteral("3"));
    // Nothing read (the database gone): the list keeps its rows.
    removeDatabase();
    l->LoadAllPlanNotFinished();
    EXPECT_EQ(l->Grid1->Rows(), 3);
}

TEST_F(PlanTest, FinishingARowEndsTheTickAndTheNextRowComesNext) {
    insertPlan(s(u"甲"), QStringLiteral("2024-05-01 08:00:00"), s(u"已下单"));
    insertPlan(s(u"乙"), QStringLiteral("2024-05-02 08:00:00"), s(u"已下单"));
    CalendarPlanInfo* l = list();
    answerWith(s(u"已完成"), QStringLiteral("1"), s(u"时"));
    l->Timer1_Timer();
    EXPECT_EQ(reminded, QStringList{s(u"甲")});
    ASSERT_EQ(l->Grid1->Rows(), 2);
    EXPECT_EQ(l->Grid1->CellText(1, 1), s(u"乙"));
    EXPECT_EQ(queryValue(QStringLiteral("select Status from Plan where rowid = 1")).toString(), s(u"已完成"));
    EXPECT_EQ(storedTime(1), QStringLiteral("2024-05-01 08:00:00"));
    l->Timer1_Timer();
    EXPECT_EQ(reminded, (QStringList{s(u"甲"), s(u"乙")}));
    EXPECT_EQ(l->Grid1->Rows(), 1);
}

// The row reminded is the row written, by its key: two plans of one text, a text edited
// in the list, and a text with a quote each update their own row.
TEST_F(PlanTest, TheConfirmationWritesTheRemindedRow) {
    insertPlan(s(u"同名"), QStringLiteral("2024-05-20 08:00:00"), s(u"已下单"));
    insertPlan(s(u"同名"), QStringLiteral("2024-05-01 08:00:00"), s(u"已下单"));
    insertPlan(QStringLiteral("O'Neil 的单"), QStringLiteral("2024-05-02 08:00:00"), s(u"已下单"));
    insertPlan(s(u"原文"), QStringLiteral("2024-05-03 08:00:00"), s(u"已下单"));
    CalendarPlanInfo* l = list();
    ASSERT_EQ(l->Grid1->Rows(), 5);
    l->Grid1->SetCellText(3, 1, s(u"改过的文字"));
    answerWith(s(u"已到货未交付"), QStringLiteral("3"), s(u"天"));
    l->Timer1_Timer();
    EXPECT_EQ(reminded, (QStringList{s(u"同名"), QStringLiteral("O'Neil 的单"), s(u"改过的文字")}));
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(storedTime(2), QStringLiteral("2024-05-15 10:00:30"));
    EXPECT_EQ(storedTime(1), QStringLiteral("2024-05-20 08:00:00"));
    EXPECT_EQ(storedTime(3), QStringLiteral("2024-05-15 10:00:30"));
    EXPECT_EQ(storedTime(4), QStringLiteral("2024-05-15 10:00:30"));
    EXPECT_EQ(queryValue(QStringLiteral("select PlanInfo from Plan where rowid = 4")).toString(), s(u"原文"));
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from Plan where Status = ?"), {s(u"已到货未交付")}).toInt(), 3);
    // None is due at the next tick.
    reminded.clear();
    l->Timer1_Timer();
    EXPECT_TRUE(reminded.isEmpty());
}

TEST_F(PlanTest, AGapOfNothingIsDueAgainAtTheNextTick) {
    insertPlan(s(u"零"), QStringLiteral("2024-05-01 08:00:00"), s(u"已下单"));
    CalendarPlanInfo* l = list();
    answerWith(s(u"下单生产中"), QString(), s(u"分"));
    l->Timer1_Timer();
    EXPECT_EQ(storedTime(1), QStringLiteral("2024-05-12 10:00:30"));
    l->Timer1_Timer();
    EXPECT_EQ(reminded.size(), 2);
}

TEST_F(PlanTest, ATickDuringAnOpenDialogDoesNothingAndTheDialogKeepsItsChoices) {
    insertPlan(s(u"一"), QStringLiteral("2024-05-01 08:00:00"), s(u"已下单"));
    CalendarPlanInfo* l = list();
    int inner = 0;
    CalendarPlanInfo::RunRemindDialog = [&](CalendarPlanRemind& d) {
        ++inner;
        l->Timer1_Timer(); // a tick while the dialog is open
        d.RemindGap->setText(QStringLiteral("5"));
        d.ComboUnit->setCurrentText(s(u"天"));
        d.CommandOK_Click();
    };
    l->Timer1_Timer();
    EXPECT_EQ(inner, 1);
    CalendarPlanRemind* dialog = l->RemindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RemindGap->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->ComboUnit->currentText(), s(u"天"));
    EXPECT_EQ(dialog->RefreshTime, QDateTime(QDate(2024, 5, 17), QTime(10, 0, 30)));
}

// With the shell's tray icon each reminder also shows a balloon, before its dialog;
// without it (offscreen, no tray) only the dialog shows.
TEST_F(PlanTest, ARemindersBalloonGoesThroughTheTrayHookWhenOneIsInstalled) {
    insertPlan(s(u"交付名片"), QStringLiteral("2024-05-01 08:00:00"), s(u"已下单"));
    insertPlan(QStringLiteral("O'Neil 的单"), QStringLiteral("2024-05-02 08:00:00"), s(u"已下单"));
    CalendarPlanInfo* l = list();
    QStringList events;
    SetTrayBalloonHook([&](const QString& title, const QString& text, qint16 kind) {
        events << QStringLiteral("balloon %1|%2|%3").arg(title, text).arg(kind);
    });
    CalendarPlanInfo::RunRemindDialog = [&](CalendarPlanRemind& d) {
        events << QStringLiteral("dialog ") + d.PlanInfo->text();
        d.Status->setCurrentText(s(u"下单生产中"));
        d.RemindGap->setText(QStringLiteral("1"));
        d.ComboUnit->setCurrentText(s(u"天"));
        d.CommandOK_Click();
    };
    l->Timer1_Timer();
    EXPECT_EQ(events, (QStringList{s(u"balloon 提醒|交付名片|1"), s(u"dialog 交付名片"),
                                   s(u"balloon 提醒|O'Neil 的单|1"), s(u"dialog O'Neil 的单")}));

    // No hook: the reminder comes as the dialog alone.
    SetTrayBalloonHook(nullptr);
    EXPECT_FALSE(ShowTrayBalloon(s(u"提醒"), s(u"交付名片"), 1));
    events.clear();
    setNow(QDateTime(QDate(2024, 5, 13), QTime(10, 0, 30)));
    l->Timer1_Timer();
    EXPECT_EQ(events, (QStringList{s(u"dialog 交付名片"), s(u"dialog O'Neil 的单")}));
}

TEST_F(PlanTest, TheDialogStartsWithItsDefaultsAndFiltersTheNumber) {
    CalendarPlanRemind d;
    EXPECT_EQ(d.windowTitle(), s(u"提醒"));
    EXPECT_EQ(d.RemindGap->text(), QStringLiteral("1"));
    EXPECT_EQ(d.ComboUnit->currentText(), s(u"时"));
    EXPECT_EQ(d.Status->currentText(), s(u"下单生产中"));
    EXPECT_EQ(d.CommandOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.RefreshTime, PlanZeroTime());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.isModal());
    emit d.RemindGap->textEdited(QStringLiteral("-1.5"));
    d.RemindGap->setText(QStringLiteral("-1.5"));
    emit d.RemindGap->textEdited(d.RemindGap->text());
    EXPECT_EQ(d.RemindGap->text(), QStringLiteral("15"));
}

} // namespace
