#include "output/CalendarPlan.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "output/CalendarMonth.h"
#include "output/CalendarPlanInfo.h"
#include "output/CalendarPlanRemind.h"
#include "platform/Twips.h"
#include "tables/GridTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace qv {

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kFixedBack(192, 192, 255);
const QColor kGridLine(128, 128, 255);

QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The formats of the cells below the margins: centred, the weekday names in their colour,
// the days in their tone and the chosen one bold. Held, so that a redraw gives them to
// the cells without looking each up again.
const FlexGrid::HeldFormat& weekdayFormat(bool sunday) {
    static const FlexGrid::HeldFormat formats[] = {
        FlexGrid::HeldFormat({.ForeColor = kGreen, .Alignment = Qt::AlignCenter}),
        FlexGrid::HeldFormat({.ForeColor = kRed, .Alignment = Qt::AlignCenter}),
    };
    return formats[sunday ? 1 : 0];
}

const FlexGrid::HeldFormat& dayFormat(DayTone tone, bool bold) {
    static const std::array<FlexGrid::HeldFormat, 8> formats = [] {
        auto held = [](DayTone tone, bool bold) {
            return FlexGrid::HeldFormat({.ForeColor = DayToneColour(tone), .Bold = bold, .Alignment = Qt::AlignCenter});
        };
        return std::array<FlexGrid::HeldFormat, 8>{
            held(DayTone::Black, false), held(DayTone::Black, true), held(DayTone::Red, false),
            held(DayTone::Red, true),    held(DayTone::Green, false), held(DayTone::Green, true),
            held(DayTone::Blue, false),  held(DayTone::Blue, true)};
    }();
    return formats[size_t(tone) * 2 + (bold ? 1 : 0)];
}

QPushButton* smallBoldButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setFixedSize(22, 22);
    // The grid keeps the keyboard: these two take no focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The header: one line of plain text, sized to it. QLabel's own size hints lay the text
// out three times (at no width, at the widest, and as wide as it likes), each time shaping
// its Chinese through the fallback fonts, and for one line of plain text they agree: the
// text is laid out once here, for each new text, the same way QLabel measures it.
class OneLineLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return measured(); }
    QSize minimumSizeHint() const override { return measured(); }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ContentsRectChange)
            m_measured.reset();
        QLabel::changeEvent(event);
    }

private:
    QSize measured() const {
        ensurePolished();
        const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
        if (m_measured && m_measuredText == text() && m_measuredFlags == flags)
            return *m_measured;
        const QMargins margins = contentsMargins();
        const QRect bounds = fontMetrics().boundingRect(0, 0, 2000 - margins.left() - margins.right(), 2000, flags, text());
        m_measured = (bounds.size() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
                         .expandedTo(minimumSize());
        m_measuredText = text();
        m_measuredFlags = flags;
        return *m_measured;
    }

    mutable std::optional<QSize> m_measured;
    mutable QString m_measuredText;
    mutable int m_measuredFlags = 0;
};

QRect screenArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

} // namespace

CalendarPlan::CalendarPlan(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u(FormName));
    setWindowTitle(u(u"日历与日程"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(platform::TwipsToPixels(8025), platform::TwipsToPixels(6555));

    Image1 = new QToolButton(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoRaise(true);
    Image1->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    Image1->setFocusPolicy(Qt::NoFocus);
    Label1 = new OneLineLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont headerFont(u(u"宋体"), 12);
    headerFont.setBold(true);
    Label1->setFont(headerFont);
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    // Sized to its text: the layout gives it its text's width and height, no more. Plain
    // text: nothing to look for markup in at each new day.
    Label1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Label1->setTextFormat(Qt::PlainText);

    PlanInfo = new QLineEdit(this);
    PlanInfo->setObjectName(QStringLiteral("PlanInfo"));
    CommandAddPlan = new QPushButton(u(u"添加计划"), this);
    CommandAddPlan->setObjectName(QStringLiteral("CommandAddPlan"));
    RemindGap = new QLineEdit(QStringLiteral("1"), this);
    RemindGap->setObjectName(QStringLiteral("RemindGap"));
    RemindGap->setMaximumWidth(60);
    ComboUnit = new QComboBox(this);
    ComboUnit->setObjectName(QStringLiteral("ComboUnit"));
    ComboUnit->addItems({u(u"时"), u(u"天"), u(u"分")});
    auto* unitLabel = new QLabel(u(u"后提醒"), this);

    picToolbar = new QWidget(this);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    auto* toolbarLayout = new QHBoxLayout(picToolbar);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward,
                                            QStyle::SP_BrowserReload};
    const char16_t* tips[] = {u"上一年", u"上一月", u"下一月", u"下一年", u"转到今天"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(picToolbar);
        b->setObjectName(QStringLiteral("Image2_%1").arg(i));
        b->setIcon(style()->standardIcon(icons[i]));
        b->setToolTip(u(tips[i]));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        toolbarLayout->addWidget(b);
        Image2[size_t(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { Image2_Click(i); });
    }

    RowWeeks = new QComboBox(this);
    RowWeeks->setObjectName(QStringLiteral("RowWeeks"));
    for (int i = 1; i <= 6; ++i)
        RowWeeks->addItem(QString::number(i));
    auto* weeksLabel = new QLabel(u(u"每行星期数"), this);
    const char16_t* checks[] = {u"公历节日", u"农历节日", u"24节气"};
    for (int i = 0; i < 3; ++i) {
        CheckHoliday[size_t(i)] = new QCheckBox(u(checks[i]), this);
        CheckHoliday[size_t(i)]->setObjectName(QStringLiteral("CheckHoliday_%1").arg(i));
        CheckHoliday[size_t(i)]->setChecked(true);
        connect(CheckHoliday[size_t(i)], &QCheckBox::clicked, this, [this] { ReDrawCalendar(); });
    }
    CheckSundayEnd = new QCheckBox(u(u"周日起"), this);
    CheckSundayEnd->setObjectName(QStringLiteral("CheckSundayEnd"));
    CommandCreateCalendar = new QPushButton(u(u"生成日历条"), this);
    CommandCreateCalendar->setObjectName(QStringLiteral("CommandCreateCalendar"));
    Command1 = smallBoldButton(u(u"↗"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = smallBoldButton(u(u"←"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setWordWrap(true);
    // The grid's design colours: light blue fixed cells and grid lines; blue for the fixed
    // cells of the chosen day's row and column, the selection's frame, the border and the
    // scroll bars. Through palettes, not a style sheet: a style sheet makes every change of
    // the grid's shape measure the scroll bars again, the dear part of a redraw.
    Grid1->SetGridLineColor(kGridLine);
    QPalette colours = Grid1->palette();
    colours.setColor(QPalette::WindowText, kBlue); // a plain box draws the border in it
    Grid1->setPalette(colours);
    Grid1->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (QScrollBar* bar : {Grid1->horizontalScrollBar(), Grid1->verticalScrollBar()}) {
        QPalette barColours = bar->palette();
        barColours.setColor(QPalette::Button, kBlue);
        barColours.setColor(QPalette::Window, kBlue);
        bar->setPalette(barColours);
    }
    Grid1->SetFixedBackColor(kFixedBack);
    Grid1->SetFixedSelectedBackColor(kBlue);
    Grid1->SetSelectionBorderColor(kBlue);
    Grid1->SetCols(1);
    Grid1->SetRows(1);
    Grid1->SetColWidth(0, 20);
    Grid1->SetRowHeight(0, 20);
    Grid1->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(Label1);
    top->addStretch();
    top->addSpacing(50); // room for the two small buttons at the top right
    auto* plan = new QHBoxLayout;
    plan->addWidget(PlanInfo, 1);
    plan->addWidget(RemindGap);
    plan->addWidget(ComboUnit);
    plan->addWidget(unitLabel);
    plan->addWidget(CommandAddPlan);
    auto* options = new QHBoxLayout;
    options->addWidget(picToolbar);
    options->addWidget(RowWeeks);
    options->addWidget(weeksLabel);
    options->addStretch();
    options->addWidget(CommandCreateCalendar);
    auto* names = new QHBoxLayout;
    for (QCheckBox* c : CheckHoliday)
        names->addWidget(c);
    names->addWidget(CheckSundayEnd);
    names->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(plan);
    layout->addLayout(options);
    layout->addLayout(names);
    layout->addWidget(Grid1, 1);

    connect(Image1, &QToolButton::clicked, this, [this] { Image2_Click(4); });
    connect(CheckSundayEnd, &QCheckBox::clicked, this, [this] { ReDrawCalendar(); });
    connect(RowWeeks, &QComboBox::activated, this, [this] { ReDrawCalendar(); });
    connect(Command1, &QPushButton::clicked, this, &CalendarPlan::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CalendarPlan::Command2_Click);
    connect(CommandAddPlan, &QPushButton::clicked, this, &CalendarPlan::CommandAddPlan_Click);
    connect(CommandCreateCalendar, &QPushButton::clicked, this, &CalendarPlan::CommandCreateCalendar_Click);
    KeepWholeNumber(RemindGap);
    connect(Grid1, &FlexGrid::CellSelected, this, &CalendarPlan::Grid1_CellSelected);
    connect(Grid1->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int width) { uniformColumns(col, width); });
    connect(Grid1->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { uniformRows(row, height); });

    MinFormWidth = width();
    MinFormHeight = height();
    setMinimumSize(MinFormWidth, MinFormHeight);
    const QDate today = ClockNow().date();
    CurYear = static_cast<qint16>(std::clamp(today.year(), 1901, 2049));
    CurMonth = static_cast<qint16>(today.month());
    CurDay = static_cast<qint16>(today.day());
    ReDrawCalendar();

    UpdateOpenFormList(u(FormName), FormHandle(this), QStringLiteral("1"));
    if (QWidget* list = planList())
        UpdateOpenFormList(u(CalendarPlanInfo::FormName), FormHandle(list), QStringLiteral("1"));
}

CalendarPlan::~CalendarPlan() {
    // The list stays loaded and keeps reminding; it is only hidden.
    if (QWidget* list = planList()) {
        list->hide();
        UpdateOpenFormList(u(CalendarPlanInfo::FormName), FormHandle(list), QStringLiteral("0"));
    }
    UpdateOpenFormList(u(FormName), FormHandle(this), QStringLiteral("-1"));
}

QWidget* CalendarPlan::planList() const {
    return LoadedForm(u(CalendarPlanInfo::FormName));
}

int CalendarPlan::weeksPerRow() const {
    // The items are "1" to "6" in order.
    return std::clamp(RowWeeks->currentIndex() + 1, 1, 6);
}

void CalendarPlan::ReDrawCalendar() {
    m_drawing = true;
    const int weeks = weeksPerRow();
    const CalendarShape shape = CalendarShapeFor(weeks);
    const int K = shape.Cols - 1;
    const bool sundayFirst = CheckSundayEnd->isChecked();
    const int offset = FirstDayOffset(CurYear, CurMonth, sundayFirst);
    const int days = GetMonthDayCount(CurYear, CurMonth);
    m_faces.Prepare(m_date, CurYear, CurMonth,
                    {CheckHoliday[0]->isChecked(), CheckHoliday[1]->isChecked(), CheckHoliday[2]->isChecked()});
    // Today's cell is focused (the corner when today is not in the month).
    const QDate today = ClockToday();
    const int todayDay = today.year() == CurYear && today.month() == CurMonth ? today.day() : 0;
    const CalendarCell todayCell =
        todayDay > 0 && m_faces.Day(todayDay).Shown ? DayCell(todayDay, offset, K) : CalendarCell{0, 0};

    Grid1->SetAutoRedraw(false);
    Grid1->BeginLoad();
    if (Grid1->Rows() > 2 && Grid1->Cols() > 1) {
        DayRowHeight = Grid1->RowHeight(2);
        DayColumnWidth = Grid1->ColWidth(1);
    } else {
        DayRowHeight = 50;
        DayColumnWidth = 60;
    }
    fitCellsToTexts(days);
    // The day sizes first: the rows and columns the grid makes or keeps come at them.
    // Unchanged sizes are not given again, which would visit every row and column.
    if (Grid1->verticalHeader()->defaultSectionSize() != static_cast<int>(DayRowHeight))
        Grid1->SetDefaultRowHeight(static_cast<int>(DayRowHeight));
    if (Grid1->horizontalHeader()->defaultSectionSize() != static_cast<int>(DayColumnWidth))
        Grid1->SetDefaultColWidth(static_cast<int>(DayColumnWidth));
    Grid1->ResetShape(shape.Rows, shape.Cols, todayCell.Row, todayCell.Col);
    Grid1->SetColWidth(0, 20);
    Grid1->SetRowHeight(0, 20);
    Grid1->SetRowHeight(1, m_weekdayHeight);
    // The reset left these cells without settings: centring them is the held format whole.
    static const FlexGrid::HeldFormat centred({.Alignment = Qt::AlignCenter});
    Grid1->SetRangeFormat(1, 1, shape.Rows - 1, K, centred);

    // Weekday names from the Chinese locale whatever the system's, as the other texts; the
    // row of them is made again only for another week start or number of weeks.
    static const std::array<QString, 8> dayNames = [] {
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        std::array<QString, 8> names;
        for (int iso = 1; iso <= 7; ++iso)
            names[size_t(iso)] = chinese.dayName(iso, QLocale::LongFormat);
        return names;
    }();
    const auto isoWeekday = [sundayFirst](int col) {
        const int w = (col - 1) % 7;                          // from the week's first day
        return sundayFirst ? (w == 0 ? 7 : w) : w + 1;        // Monday 1 .. Sunday 7
    };
    if (m_weekdayRow.size() != K || m_weekdayRowSundayFirst != sundayFirst) {
        m_weekdayRow.clear();
        for (int j = 1; j <= K; ++j)
            m_weekdayRow << dayNames[size_t(isoWeekday(j))];
        m_weekdayRowSundayFirst = sundayFirst;
    }
    Grid1->SetRowTexts(1, 1, m_weekdayRow);
    for (int j = 1; j <= K; ++j)
        if (const int iso = isoWeekday(j); iso >= 6)
            Grid1->SetRangeFormat(1, j, 1, j, weekdayFormat(iso == 7));

    // Neighbouring days of one row, colour and weight take their format together.
    struct Run {
        int Row = -1, Col1 = 0, Col2 = -1;
        DayTone Tone = DayTone::Black;
        bool Bold = false;
    } run;
    const auto formatRun = [&] {
        if (run.Row >= 0)
            Grid1->SetRangeFormat(run.Row, run.Col1, run.Row, run.Col2, dayFormat(run.Tone, run.Bold));
    };
    for (int d = 1; d <= days; ++d) {
        const CalendarDayFace& face = m_faces.Day(d);
        if (!face.Shown)
            continue;
        const CalendarCell cell = DayCell(d, offset, K);
        const DayTone tone = d == todayDay && !face.DayOff ? DayTone::Blue : face.Tone;
        const bool bold = d == CurDay;
        if (cell.Row == run.Row && cell.Col == run.Col2 + 1 && tone == run.Tone && bold == run.Bold) {
            run.Col2 = cell.Col;
        } else {
            formatRun();
            run = {cell.Row, cell.Col, cell.Col, tone, bold};
        }
        Grid1->SetCellText(cell.Row, cell.Col, face.Text);
    }
    formatRun();
    Grid1->SetActiveCell(todayCell.Row, todayCell.Col);
    Grid1->EndLoad();
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
    m_drawing = false;
    setHeader();
    // The window grows to the month's cells once the layout has placed the grid.
    const int frame = 2 * Grid1->frameWidth();
    if (isVisible() && !m_fitQueued &&
        (Grid1->horizontalHeader()->length() + frame > Grid1->width() ||
         Grid1->verticalHeader()->length() + frame > Grid1->height())) {
        m_fitQueued = true;
        QMetaObject::invokeMethod(this, [this] { fitWindowToGrid(); }, Qt::QueuedConnection);
    }
}

void CalendarPlan::fitCellsToTexts(int days) {
    const int ticks = (CheckHoliday[0]->isChecked() ? 1 : 0) | (CheckHoliday[1]->isChecked() ? 2 : 0) |
                      (CheckHoliday[2]->isChecked() ? 4 : 0);
    if (m_widestDay == 0) {
        // Seven day columns lie beside the margin column and the docked list on the
        // screen; a name wider than that wraps (at its blank, where it has one).
        constexpr int kBesideDays = 80;
        const QWidget* list = planList();
        const int listWidth = PlanListFolded || !list ? 0 : FramedSize(list).width();
        m_widestDay = std::max(60, (screenArea().width() - listWidth - kBesideDays) / 7);
        m_monthRooms.clear();
    }
    const int given = static_cast<int>(DayColumnWidth);
    const quint64 key = (quint64(quint16(CurYear)) << 40) | (quint64(quint8(CurMonth)) << 32) |
                        (quint64(ticks) << 24) | quint64(given & 0xFFFFFF);
    auto found = m_monthRooms.constFind(key);
    if (found == m_monthRooms.cend()) {
        m_room.SetFont(Grid1->font());
        int width = 0;
        for (int d = 1; d <= days; ++d)
            if (const CalendarDayFace& face = m_faces.Day(d); face.Shown)
                width = std::max(width, m_room.Width(face.Text) + CalendarTextRoom::kAcross);
        width = std::max(given, std::min(width, m_widestDay));
        MonthRoom room;
        room.Width = width;
        for (int d = 1; d <= days; ++d)
            if (const CalendarDayFace& face = m_faces.Day(d); face.Shown)
                room.Height = std::max(room.Height, m_room.Height(face.Text, width - CalendarTextRoom::kAcross) +
                                                        CalendarTextRoom::kDown);
        room.WeekdayHeight =
            std::max(20, m_room.Height(u(u"星期三"), width - CalendarTextRoom::kAcross) + CalendarTextRoom::kDown);
        found = m_monthRooms.insert(key, room);
    }
    DayColumnWidth = std::max(DayColumnWidth, static_cast<double>(found->Width));
    DayRowHeight = std::max(DayRowHeight, static_cast<double>(found->Height));
    m_weekdayHeight = found->WeekdayHeight;
}

void CalendarPlan::fitWindowToGrid() {
    m_fitQueued = false;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const int frame = 2 * Grid1->frameWidth();
    const QSize extent(Grid1->horizontalHeader()->length() + frame, Grid1->verticalHeader()->length() + frame);
    const QSize missing = (extent - Grid1->size()).expandedTo(QSize(0, 0));
    const QRect area = screenArea();
    const QWidget* list = planList();
    const int listWidth = PlanListFolded || !list ? 0 : FramedSize(list).width();
    const QSize chrome = FramedSize(this) - size();
    const QSize most(area.width() - listWidth - chrome.width(), area.height() - chrome.height());
    QSize target = size() + missing;
    if (target.width() > most.width()) // the grid scrolls across: room for its scroll bar
        target.rheight() += Grid1->horizontalScrollBar()->sizeHint().height();
    target = target.boundedTo(most).expandedTo(size());
    if (target != size())
        resize(target);
    // The window and its list stay on the screen.
    const QRect framed(frameGeometry().topLeft(), FramedSize(this));
    QPoint to = pos();
    if (framed.x() + framed.width() + listWidth > area.x() + area.width())
        to.rx() -= framed.x() + framed.width() + listWidth - (area.x() + area.width());
    if (framed.y() + framed.height() > area.y() + area.height())
        to.ry() -= framed.y() + framed.height() - (area.y() + area.height());
    to.rx() = std::max(to.x(), area.x());
    to.ry() = std::max(to.y(), area.y());
    if (to != pos())
        move(to);
}

void CalendarPlan::setHeader() {
    // The text of the day it shows already is not made again. The label is sized to its
    // text by the window's layout when the events are next processed, before it is
    // painted: measuring it here would lay its Chinese text out through the fallback fonts
    // at every redraw, many times the cost of the rest of a month's redraw.
    const std::array<qint16, 3> day{CurYear, CurMonth, CurDay};
    if (day == m_headerDay)
        return;
    m_date.sInitDate(CurYear, CurMonth, CurDay);
    Label1->setText(CalendarHeader({CurYear, CurMonth, CurDay}, m_date));
    m_headerDay = day;
}

void CalendarPlan::goTo(qint16 year, qint16 month, qint16 day) {
    CurYear = year;
    CurMonth = month;
    CurDay = day;
    ReDrawCalendar();
}

void CalendarPlan::Image2_Click(int index) {
    static const CalendarStep steps[] = {CalendarStep::PreviousYear, CalendarStep::PreviousMonth,
                                         CalendarStep::NextMonth, CalendarStep::NextYear};
    if (index >= 0 && index < 4) {
        const CalendarDay d = StepCalendar({CurYear, CurMonth, CurDay}, steps[index]);
        goTo(d.Year, d.Month, d.Day);
        return;
    }
    const QDate today = ClockNow().date();
    goTo(static_cast<qint16>(std::clamp(today.year(), 1901, 2049)), static_cast<qint16>(today.month()),
         static_cast<qint16>(today.day()));
}

void CalendarPlan::Grid1_KeyDown(int key) {
    CalendarDay d{CurYear, CurMonth, CurDay};
    switch (key) {
    case Qt::Key_PageUp: d = StepCalendar(d, CalendarStep::PreviousMonth); break;
    case Qt::Key_PageDown: d = StepCalendar(d, CalendarStep::NextMonth); break;
    case Qt::Key_Left: d = StepCalendar(d, CalendarStep::Left); break;
    case Qt::Key_Right: d = StepCalendar(d, CalendarStep::Right); break;
    case Qt::Key_Up: d = StepCalendar(d, CalendarStep::Up); break;
    case Qt::Key_Down: d = StepCalendar(d, CalendarStep::Down); break;
    default: break;
    }
    goTo(d.Year, d.Month, d.Day);
}

void CalendarPlan::Grid1_CellSelected(int row, int col) {
    if (m_drawing)
        return;
    const int d = CellDay(row, col, FirstDayOffset(CurYear, CurMonth, CheckSundayEnd->isChecked()), weeksPerRow());
    if (d >= 1 && d <= GetMonthDayCount(CurYear, CurMonth))
        CurDay = static_cast<qint16>(d);
    setHeader();
}

bool CalendarPlan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1 && event->type() == QEvent::KeyPress) {
        Grid1_KeyDown(static_cast<QKeyEvent*>(event)->key());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarPlan::uniformColumns(int col, int width) {
    if (m_drawing || col < 1)
        return;
    m_drawing = true;
    Grid1->SetAutoRedraw(false);
    for (int c = 1; c < Grid1->Cols(); ++c)
        if (c != col)
            Grid1->SetColWidth(c, width);
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
    m_drawing = false;
}

void CalendarPlan::uniformRows(int row, int height) {
    if (m_drawing || row < 1)
        return;
    m_drawing = true;
    Grid1->SetAutoRedraw(false);
    for (int r = 1; r < Grid1->Rows(); ++r)
        if (r != row)
            Grid1->SetRowHeight(r, height);
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
    m_drawing = false;
}

void CalendarPlan::DockPlanList() {
    QWidget* list = planList();
    if (!list)
        return;
    const QRect frame = frameGeometry();
    list->setGeometry(frame.x() + frame.width(), frame.y(), list->width(), frame.height());
    const bool wanted = !PlanListFolded && isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (wanted && list->isHidden())
        list->show();
    else if (!wanted && !list->isHidden())
        list->hide();
}

void CalendarPlan::CenterWithPlanList() {
    const QRect area = screenArea();
    QWidget* list = planList();
    const int listWidth = PlanListFolded || !list ? 0 : list->width();
    const QSize framed = FramedSize(this);
    move(area.x() + (area.width() - framed.width() - listWidth) / 2, area.y() + (area.height() - framed.height()) / 2);
    DockPlanList();
}

void CalendarPlan::Command1_Click() {
    if (!EnlargedSize.Enlarged) {
        EnlargedSize = {true, width(), height()};
        const QRect area = screenArea();
        QWidget* list = planList();
        const int listWidth = PlanListFolded || !list ? 0 : list->width();
        // Never smaller than the size the month's texts gave it.
        resize(std::max(area.width() * 17 / 20 - listWidth, width()), std::max(area.height() * 17 / 20, height()));
        Command1->setText(u(u"↙"));
    } else {
        resize(EnlargedSize.Width, EnlargedSize.Height);
        EnlargedSize = {};
        Command1->setText(u(u"↗"));
    }
    CenterWithPlanList();
}

void CalendarPlan::Command2_Click() {
    QWidget* list = planList();
    const bool wasShown = list && list->isVisible();
    PlanListFolded = wasShown;
    Command2->setText(PlanListFolded ? u(u"→") : u(u"←"));
    m_widestDay = 0;
    if (list)
        UpdateOpenFormList(u(CalendarPlanInfo::FormName), FormHandle(list),
                           PlanListFolded ? QStringLiteral("0") : QStringLiteral("1"));
    CenterWithPlanList();
    Grid1->setFocus();
}

void CalendarPlan::CommandAddPlan_Click() {
    ApplyBoxRules({RemindGap});
    AddCalendarPlan(PlanInfo->text(), RemindGap->text(), ComboUnit->currentText());
}

void CalendarPlan::CommandCreateCalendar_Click() {
    if (!CheckAppRun(true))
        return;
    BeginCDRCommandGroup(u(u"创建日历条"));
    Grid1->SetAutoRedraw(false);
    GridToLineTable(Grid1, CDRApp, true, false, true);
    const draw::ShapeRange drawn = CDRApp.ActiveSelectionRange();
    const double left = drawn.LeftX();
    const double top = drawn.TopY();
    double width = drawn.SizeWidth();
    if (width == 0)
        width = 20;
    // The title's frame lies directly above the table: its bottom is the table's top.
    CDRApp.ActiveLayer().CreateParagraphText(left, top, left + width, top + 20,
                                             QString::number(CurYear) + u(u"年") + QString::number(CurMonth) + u(u"月"),
                                             4100, 136, u(u"宋体"), 10, -2, -2, 0, 3);
    Grid1->SetAutoRedraw(true);
    Grid1->Refresh();
    EndCDRCommandGroup();
}

void CalendarPlan::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Command2->move(width() - Command2->width() - 2, 2);
    Command1->move(Command2->x() - Command1->width() - 2, 2);
    Command1->raise();
    Command2->raise();
    DockPlanList();
}

void CalendarPlan::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    DockPlanList();
}

void CalendarPlan::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        m_widestDay = 0;
        ReDrawCalendar();
        // The first size is the one the month's texts take, and the least it goes to.
        fitWindowToGrid();
        MinFormWidth = width();
        MinFormHeight = height();
        setMinimumSize(MinFormWidth, MinFormHeight);
        CenterWithPlanList();
    }
    DockPlanList();
    Grid1->setFocus();
}

void CalendarPlan::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        DockPlanList();
}

} // namespace qv
