// The calendar window: the month arithmetic as tables, the drawn month, the keys and
// toolbar, the docked plan list, and the calendar strip drawn into a document.
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "output/CalendarMonth.h"
#include "output/CalendarPlan.h"
#include "output/CalendarPlanInfo.h"
#include "output/Registration.h"
#include "output/clsDate.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QImage>
#include <QScreen>
#include <QScrollBar>

using namespace qv;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

TEST(CalendarMonth, DaysOfMonthsAndShapes) {
    const struct {
        int year, month, days;
    } months[] = {{2000, 2, 29}, {2001, 2, 28}, {2024, 4, 30}, {2024, 12, 31}, {2024, 13, 0}};
    for (const auto& m : months)
        EXPECT_EQ(GetMonthDayCount(m.year, m.month), m.days) << m.year << "-" << m.month;
    const struct {
        int weeks, rows, cols;
    } shapes[] = {{1, 8, 8}, {2, 5, 15}, {3, 4, 22}, {4, 4, 29}, {5, 4, 36}, {6, 3, 43}, {7, 8, 8}, {0, 8, 8}};
    for (const auto& sh : shapes) {
        const CalendarShape got = CalendarShapeFor(sh.weeks);
        EXPECT_EQ(got.Rows, sh.rows) << sh.weeks;
        EXPECT_EQ(got.Cols, sh.cols) << sh.weeks;
    }
}

// Where day 1 and the last day land, and the cell selection back to the day, for every
// number of weeks per row and both week starts.
TEST(CalendarMonth, FirstDayOffsetCellsAndBack) {
    const struct {
        int year, month;
        bool sundayFirst;
        int weeks, day, row, col;
    } cases[] = {
        // September 2024 begins on a Sunday.
        {2024, 9, false, 1, 1, 2, 7},
        {2024, 9, false, 1, 2, 3, 1},
        {2024, 9, true, 1, 1, 2, 1},
        // June 2024 begins on a Saturday: six weeks, Monday first, day 1 and 30 (31-day
        // months beginning on Saturday: March 2025).
        {2025, 3, false, 6, 1, 2, 6},
        {2025, 3, false, 6, 31, 2, 36},
        {2025, 3, true, 6, 1, 2, 7},
        {2024, 5, false, 2, 12, 2, 14},
        {2024, 5, false, 3, 31, 3, 12},
        {2024, 5, true, 4, 31, 3, 6},
        {2024, 5, false, 5, 31, 2, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << " weeks " << c.weeks << " day " << c.day
                                        << (c.sundayFirst ? " Sunday first" : " Monday first"));
        const int offset = FirstDayOffset(c.year, c.month, c.sundayFirst);
        const CalendarCell cell = DayCell(c.day, offset, 7 * c.weeks);
        EXPECT_EQ(cell.Row, c.row);
        EXPECT_EQ(cell.Col, c.col);
        EXPECT_EQ(CellDay(cell.Row, cell.Col, offset, c.weeks), c.day);
    }
}

TEST(CalendarMonth, StepsKeepTheYearInRange) {
    const struct {
        CalendarDay from;
        CalendarStep step;
        CalendarDay to;
    } cases[] = {
        {{2049, 12, 15}, CalendarStep::NextMonth, {2049, 1, 1}},
        {{1901, 1, 15}, CalendarStep::PreviousMonth, {1901, 12, 1}},
        {{2024, 5, 31}, CalendarStep::Right, {2024, 6, 1}},
        {{2024, 4, 28}, CalendarStep::Down, {2024, 5, 1}},
        {{2024, 5, 1}, CalendarStep::Left, {2024, 4, 30}},
        {{2024, 3, 3}, CalendarStep::Up, {2024, 2, 29}},
        {{2024, 5, 12}, CalendarStep::Up, {2024, 5, 5}},
        {{2024, 5, 12}, CalendarStep::PreviousYear, {2023, 5, 1}},
        {{2049, 5, 12}, CalendarStep::NextYear, {2049, 5, 1}},
        {{2024, 1, 12}, CalendarStep::PreviousMonth, {2023, 12, 1}},
    };
    for (const auto& c : cases) {
        const CalendarDay got = StepCalendar(c.from, c.step);
        EXPECT_EQ(got.Year, c.to.Year) << c.from.Year << "-" << c.from.Month << "-" << c.from.Day;
        EXPECT_EQ(got.Month, c.to.Month) << c.from.Year << "-" << c.from.Month << "-" << c.from.Day;
        EXPECT_EQ(got.Day, c.to.Day) << c.from.Year << "-" << c.from.Month << "-" << c.from.Day;
    }
}

TEST(CalendarMonth, Header) {
    clsDate d;
    ASSERT_TRUE(d.sInitDate(2024, 5, 12));
    EXPECT_EQ(CalendarHeader({2024, 5, 12}, d), s(u"2024年5月12日 星期日  甲辰(龙) 四月初五"));
}

class CalendarWindowTest : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        SetClock([] { return QDateTime(QDate(2024, 10, 2), QTime(9, 0)); });
        ClearFormRegistry();
        RegisterOutputTools();
        OpenFormList.clear();
        list = LoadForm(s(CalendarPlanInfo::FormName));
        calendar = qobject_cast<CalendarPlan*>(OpenForm(s(CalendarPlan::FormName)));
        ASSERT_NE(calendar, nullptr);
    }
    void TearDown() override {
        UnloadForm(s(CalendarPlan::FormName));
        UnloadForm(s(CalendarPlanInfo::FormName));
        ClearFormRegistry();
        SetClock(nullptr);
        DrawDocumentFixture::TearDown();
    }
    QString cell(int row, int col) const { return calendar->Grid1->CellText(row, col); }

    QWidget* list = nullptr;
    CalendarPlan* calendar = nullptr;
};

TEST_F(CalendarWindowTest, LoadsOnTodayAndDrawsTheMonth) {
    EXPECT_EQ(calendar->windowTitle(), s(u"日历与日程"));
    EXPECT_EQ(calendar->CurYear, 2024);
    EXPECT_EQ(calendar->CurMonth, 10);
    EXPECT_EQ(calendar->CurDay, 2);
    EXPECT_EQ(calendar->Grid1->Rows(), 8);
    EXPECT_EQ(calendar->Grid1->Cols(), 8);
    EXPECT_EQ(cell(1, 1), s(u"星期一"));
    EXPECT_EQ(cell(1, 7), s(u"星期日"));
    EXPECT_EQ(calendar->Grid1->CellForeColor(1, 7), QColor(255, 0, 0));
    EXPECT_EQ(calendar->Grid1->CellForeColor(1, 6), QColor(0, 128, 0));
    // October 2024 begins on a Tuesday: day 2 (today, a day off) is red, not blue.
    EXPECT_TRUE(cell(2, 3).startsWith(QStringLiteral("2\r\n")));
    EXPECT_EQ(calendar->Grid1->CellForeColor(2, 3), QColor(255, 0, 0));
    EXPECT_EQ(calendar->Grid1->ActiveRow(), 2);
    EXPECT_EQ(calendar->Grid1->ActiveCol(), 3);
    EXPECT_TRUE(calendar->Grid1->CellFont(2, 3).bold());
    EXPECT_FALSE(calendar->Grid1->CellFont(2, 4).bold());
    EXPECT_EQ(calendar->Label1->text(), s(u"2024年10月2日 星期三  甲辰(龙) 八月三十"));
    EXPECT_TRUE(OpenFormList.split(QChar(0)).contains(s(CalendarPlan::FormName)));
}

// The grid as drawn: its design colours on the fixed cells, the chosen day's row and
// column, the grid lines, the selection frame, the border and the scroll bars.
TEST_F(CalendarWindowTest, TheGridIsDrawnInItsDesignColours) {
    const QColor blue(0, 0, 255), fixed(192, 192, 255), lines(128, 128, 255);
    calendar->RowWeeks->setCurrentIndex(5); // wide: a horizontal scroll bar
    calendar->ReDrawCalendar();
    calendar->show();
    QCoreApplication::processEvents();
    FlexGrid* g = calendar->Grid1;
    const QPoint today(g->ActiveRow(), g->ActiveCol()); // row, column
    EXPECT_EQ(g->CellBackColor(0, 1 == today.y() ? 2 : 1), fixed);
    EXPECT_EQ(g->CellBackColor(0, today.y()), blue);
    EXPECT_EQ(g->CellBackColor(today.x(), 0), blue);
    EXPECT_EQ(g->CellBackColor(1, 0), fixed);

    const QImage view = g->viewport()->grab().toImage();
    const QRect cell = g->CellRect(today.x(), today.y());
    EXPECT_EQ(view.pixelColor(cell.center().x(), cell.top() + 1), blue) << "the selection frame";
    const QRect weekday = g->CellRect(1, 1);
    EXPECT_EQ(view.pixelColor(weekday.center().x(), weekday.bottom() + 1), lines) << "a grid line";
    const QImage whole = g->grab().toImage();
    EXPECT_EQ(whole.pixelColor(0, g->height() / 2), blue) << "the border";
    QScrollBar* bar = g->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QColor groove = bar->grab().toImage().pixelColor(bar->width() - 30, bar->height() / 2);
    // The style shades the bar from its colour.
    EXPECT_GT(groove.blue(), 200);
    EXPECT_GT(groove.blue() - groove.red(), 100);
    EXPECT_EQ(groove.red(), groove.green());
}

// The header is sized to its text by the window's layout, before it is painted: a longer
// and a shorter text after one another each take exactly their own size.
TEST_F(CalendarWindowTest, TheHeaderIsSizedToItsText) {
    calendar->show();
    QLabel* header = calendar->Label1;
    const struct {
        qint16 year, month, day;
    } days[] = {{2024, 12, 21}, {2024, 5, 1}, {2024, 5, 1}, {2033, 11, 22}};
    std::vector<int> widths;
    for (const auto& d : days) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
        calendar->CurYear = d.year;
        calendar->CurMonth = d.month;
        calendar->CurDay = d.day;
        calendar->ReDrawCalendar();
        QCoreApplication::processEvents();
        const int advance = QFontMetrics(header->font()).horizontalAdvance(header->text());
        EXPECT_EQ(header->size(), header->sizeHint());
        EXPECT_NEAR(header->width(), advance, 1);
        widths.push_back(header->width());
    }
    EXPECT_GT(widths[0], widths[1]);
    // A chosen cell's day changes the text and the size with it.
    calendar->Grid1_CellSelected(2, 7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(header->text().startsWith(s(u"2033年11月")));
    EXPECT_EQ(header->size(), header->sizeHint());
}

TEST_F(CalendarWindowTest, TheTickedBoxesChooseTheDayNames) {
    calendar->CurYear = 2024;
    calendar->CurMonth = 2;
    calendar->CurDay = 9;
    calendar->ReDrawCalendar();
    // February 2024 begins on a Thursday: day 9 at row 3, column 5; day 4 (立春) at row 2, column 7.
    EXPECT_EQ(cell(3, 5), QStringLiteral("9\r\n") + s(u"三十\r\n除夕"));
    EXPECT_EQ(cell(2, 7), QStringLiteral("4\r\n") + s(u"廿五\r\n立春"));
    EXPECT_EQ(cell(3, 3), QStringLiteral("7\r\n") + s(u"廿八"));
    calendar->CheckHoliday[1]->setChecked(false);
    calendar->CheckHoliday[2]->setChecked(false);
    calendar->ReDrawCalendar();
    EXPECT_EQ(cell(3, 5), QStringLiteral("9\r\n") + s(u"三十"));
    EXPECT_EQ(cell(2, 7), QStringLiteral("4\r\n") + s(u"廿五"));
    calendar->CheckSundayEnd->setChecked(true);
    calendar->RowWeeks->setCurrentIndex(5);
    calendar->ReDrawCalendar();
    EXPECT_EQ(calendar->Grid1->Rows(), 3);
    EXPECT_EQ(calendar->Grid1->Cols(), 43);
    EXPECT_EQ(cell(1, 1), s(u"星期日"));
    EXPECT_TRUE(cell(2, 5).startsWith(QStringLiteral("1\r\n")));
}

// The next month in the same grid: the grid keeps its rows and columns, and nothing of
// the month before stays in the cells it no longer uses.
TEST_F(CalendarWindowTest, TheNextMonthLeavesNothingOfTheLastOne) {
    calendar->Grid1->SetCellTag(2, 3, "left over");
    calendar->Grid1_KeyDown(Qt::Key_PageDown);
    ASSERT_EQ(calendar->CurMonth, 11);
    EXPECT_EQ(calendar->Grid1->Rows(), 8);
    // October 2024 began on a Tuesday, November on a Friday (day 1 at row 2, column 5).
    const QColor plain = calendar->Grid1->palette().color(QPalette::Text);
    for (int col = 1; col <= 4; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(cell(2, col), QString());
        EXPECT_EQ(calendar->Grid1->CellForeColor(2, col), plain);
        EXPECT_FALSE(calendar->Grid1->CellFont(2, col).bold());
        EXPECT_EQ(calendar->Grid1->CellTag(2, col), QString());
    }
    EXPECT_TRUE(cell(2, 5).startsWith(QStringLiteral("1\r\n")));
    EXPECT_TRUE(calendar->Grid1->CellFont(2, 5).bold());
    EXPECT_EQ(cell(6, 6), QStringLiteral("30\r\n") + s(u"三十"));
    EXPECT_EQ(cell(6, 7), QString());
    // Today is not in November: the active cell is the corner.
    EXPECT_EQ(calendar->Grid1->ActiveRow(), 0);
    EXPECT_EQ(calendar->Grid1->ActiveCol(), 0);
    // The day cells keep one size, at least the design's 60 × 50.
    EXPECT_GE(calendar->Grid1->RowHeight(3), 50);
    EXPECT_GE(calendar->Grid1->ColWidth(7), 60);
    EXPECT_EQ(calendar->Grid1->RowHeight(3), calendar->Grid1->RowHeight(7));
    EXPECT_EQ(calendar->Grid1->ColWidth(7), calendar->Grid1->ColWidth(1));
}

// Months drawn one after another, back and forth, each as a fresh window draws it; a day's
// text read before keeps its own value while later months are drawn (the month texts are
// written in place into storage nothing else shares).
TEST_F(CalendarWindowTest, MonthAfterMonthDrawsAsAFreshWindowAndLeavesReadTextsAlone) {
    const QString october2 = cell(2, 3);
    ASSERT_TRUE(october2.startsWith(QStringLiteral("2\r\n")));
    const int keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown};
    for (int key : keys) {
        calendar->Grid1_KeyDown(key);
        SCOPED_TRACE(testing::Message() << calendar->CurYear << "-" << calendar->CurMonth);
        CalendarPlan fresh;
        fresh.CurYear = calendar->CurYear;
        fresh.CurMonth = calendar->CurMonth;
        fresh.CurDay = calendar->CurDay;
        fresh.ReDrawCalendar();
        for (int r = 0; r < calendar->Grid1->Rows(); ++r)
            for (int c = 0; c < calendar->Grid1->Cols(); ++c)
                ASSERT_EQ(cell(r, c), fresh.Grid1->CellText(r, c)) << r << "," << c;
        EXPECT_EQ(calendar->Label1->text(), fresh.Label1->text());
        EXPECT_EQ(october2, QStringLiteral("2\r\n") + s(u"三十\r\n国庆节假日"));
    }
}

// A redraw of the month it shows draws it as a first drawing does: today read again from
// the clock, the chosen day, the week start and the boxes as they are now.
TEST_F(CalendarWindowTest, ARedrawOfTheSameMonthFollowsTodayAndTheSettings) {
    FlexGrid* g = calendar->Grid1;
    const QColor blue(0, 0, 255), black(0, 0, 0), red(255, 0, 0);
    SetClock([] { return QDateTime(QDate(2024, 10, 8), QTime(9, 0)); });
    calendar->ReDrawCalendar();
    // Monday first, October 2024 begins on a Tuesday: day 8 at row 3, column 2.
    EXPECT_EQ(g->CellForeColor(3, 2), blue);
    EXPECT_EQ(g->ActiveRow(), 3);
    EXPECT_EQ(g->ActiveCol(), 2);
    SetClock([] { return QDateTime(QDate(2024, 10, 9), QTime(0, 0, 1)); });
    calendar->CurDay = 9;
    calendar->ReDrawCalendar();
    EXPECT_EQ(g->CellForeColor(3, 2), black);
    EXPECT_EQ(g->CellForeColor(3, 3), blue);
    EXPECT_TRUE(g->CellFont(3, 3).bold());
    EXPECT_FALSE(g->CellFont(3, 2).bold());
    EXPECT_EQ(g->ActiveRow(), 3);
    EXPECT_EQ(g->ActiveCol(), 3);
    EXPECT_EQ(g->selectedRanges().size(), 1);
    // The same month with another week start and one box unticked.
    calendar->CheckSundayEnd->setChecked(true);
    calendar->CheckHoliday[0]->setChecked(false);
    calendar->ReDrawCalendar();
    EXPECT_EQ(cell(2, 3), QStringLiteral("1\r\n") + s(u"廿九"));
    EXPECT_EQ(g->CellForeColor(2, 4), red) << "a day off";
    EXPECT_EQ(g->CellForeColor(3, 4), blue);
    EXPECT_EQ(g->ActiveCol(), 4);
    calendar->CheckHoliday[0]->setChecked(true);
    calendar->ReDrawCalendar();
    EXPECT_EQ(cell(2, 3), QStringLiteral("1\r\n") + s(u"廿九\r\n国庆节 国际音乐日"));
}

TEST_F(CalendarWindowTest, CellSelectionKeysAndToolbar) {
    // Choosing a cell changes the day and the header only.
    calendar->Grid1_CellSelected(3, 1); // Monday 7 October
    EXPECT_EQ(calendar->CurDay, 7);
    EXPECT_TRUE(calendar->Label1->text().startsWith(s(u"2024年10月7日 星期一")));
    EXPECT_TRUE(calendar->Grid1->CellFont(2, 3).bold());
    calendar->Grid1_CellSelected(2, 1); // before the first day: the day stays
    EXPECT_EQ(calendar->CurDay, 7);

    calendar->Grid1_KeyDown(Qt::Key_PageDown);
    EXPECT_EQ(calendar->CurMonth, 11);
    EXPECT_EQ(calendar->CurDay, 1);
    calendar->Grid1_KeyDown(Qt::Key_Left);
    EXPECT_EQ(calendar->CurMonth, 10);
    EXPECT_EQ(calendar->CurDay, 31);
    calendar->Image2_Click(0);
    EXPECT_EQ(calendar->CurYear, 2023);
    calendar->Image2_Click(4);
    EXPECT_EQ(calendar->CurYear, 2024);
    EXPECT_EQ(calendar->CurMonth, 10);
    EXPECT_EQ(calendar->CurDay, 2);
    calendar->CurYear = 2049;
    calendar->CurMonth = 12;
    calendar->Grid1_KeyDown(Qt::Key_PageDown);
    EXPECT_EQ(calendar->CurYear, 2049);
    EXPECT_EQ(calendar->CurMonth, 1);
}

TEST_F(CalendarWindowTest, ThePlanListIsDockedFoldedAndCentred) {
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    const QRect frame = calendar->frameGeometry();
    EXPECT_EQ(list->geometry().left(), frame.x() + frame.width());
    EXPECT_EQ(list->geometry().top(), frame.y());
    EXPECT_EQ(list->height(), frame.height());

    calendar->Command2_Click();
    EXPECT_TRUE(calendar->PlanListFolded);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(calendar->Command2->text(), s(u"→"));
    EXPECT_TRUE(OpenFormList.contains(s(CalendarPlanInfo::FormName) + QChar(0) +
                                      QString::number(FormHandle(list)) + QChar(0) + QStringLiteral("0")));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize framed = FramedSize(calendar);
    EXPECT_EQ(calendar->x(), area.x() + (area.width() - framed.width()) / 2);
    calendar->Command2_Click();
    EXPECT_FALSE(calendar->PlanListFolded);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(calendar->x(), area.x() + (area.width() - framed.width() - list->width()) / 2);

    const QSize before = calendar->size();
    calendar->Command1_Click();
    // Never below the size it had: the month's texts may need more.
    EXPECT_EQ(calendar->height(), std::max(before.height(), area.height() * 17 / 20));
    EXPECT_EQ(calendar->width(), std::max(before.width(), area.width() * 17 / 20 - list->width()));
    EXPECT_EQ(calendar->Command1->text(), s(u"↙"));
    calendar->Command1_Click();
    EXPECT_EQ(calendar->size(), before);

    calendar->showMinimized();
    EXPECT_TRUE(calendar->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(list->isVisible());
    calendar->showNormal();
    EXPECT_TRUE(list->isVisible());

    // Closing the calendar hides the list, which stays loaded.
    UnloadForm(s(CalendarPlan::FormName));
    EXPECT_EQ(LoadedForm(s(CalendarPlanInfo::FormName)), list);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(OpenFormList.split(QChar(0)).contains(s(CalendarPlan::FormName)));
}

TEST_F(CalendarWindowTest, TheStripIsOneUndoStepWithItsTitleAboveTheTable) {
    calendar->CurYear = 2024;
    calendar->CurMonth = 5;
    calendar->ReDrawCalendar();
    const int before = doc.UndoList().size();
    calendar->CommandCreateCalendar_Click();
    EXPECT_EQ(doc.UndoList().size(), before + 1);
    EXPECT_EQ(doc.UndoList().last(), s(u"创建日历条"));
    const draw::ShapeRange shapes = pageShapes();
    ASSERT_GE(shapes.Count(), 2);
    // The title paragraph: 20 mm high, as wide as the table, directly above it.
    bool found = false;
    for (int i = 1; i <= shapes.Count(); ++i) {
        const draw::Shape shape = shapes.Item(i);
        if (shape.TypeName().startsWith(QStringLiteral("text")) && shape.Text().Story().Text() == s(u"2024年5月")) {
            found = true;
            EXPECT_NEAR(shape.SizeHeight(), 20, 1e-6);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(CalendarWindowTest, TheStripWithoutADocumentDoesNothing) {
    doc.Close();
    calendar->CommandCreateCalendar_Click();
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(calendar->Grid1->Rows(), 8);
}

} // namespace
