// Every window the user can open, offscreen on a 1366 × 768 screen with the project's
// fonts (Noto, Noto CJK, WenQuanYi): no label, button, radio button or check box shows
// its caption cut, no such control reaches past the part of its window that shows, and
// every window fits the screen, frame and title bar included, with its title bar clear
// of the main window at its first place.
#include "app/ProgramParts.h"
#include "colour/ColorManagement.h"
#include "host/CorelDrawVersionList.h"
#include "output/OutputProduct.h"
#include "output/SQLLoad.h"
#include "text/SmartTextAlign.h"
#include "text/TextShapeWork.h"
#include "vardata/EasyCopyActionList.h"
#include "vardata/EasyCopyDocModl.h"
#include "vardata/EasyCopyModlDataBase.h"
#include "vardata/EasycopyModlSaveDialog.h"
#include "vardata/ExcelConfig.h"
#include "output/OutputWork.h"
#include "output/CalendarPlan.h"
#include "output/CalendarPlanInfo.h"
#include "vardata/EasyCopy.h"
#include "vardata/ModalDialogs.h"
#include "automation/draw/window/SampleDocument.h"
#include "support/OfficeBackends.h"
#include "output/PrintManagement.h"
#include "shapes/SelectSame.h"
#include "common/FlexGrid.h"
#include "automation/draw/Color.h"
#include "automation/draw/Shape.h"
#include "support/CupsTestServer.h"
#include "tables/TableDeal.h"
#include "text/RegExpDialog.h"
#include "text/TextWork.h"
#include "automation/draw/window/HostMainWindow.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/WindowFrame.h"
#include "shell/QuorvillaMain.h"
#include "ProgramFixture.h"
#include "support/DrawDocumentFixture.h"
#include "support/FakeHotKeys.h"
#include "shell/C_HotKey.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// The text a control shows: '&' marks a mnemonic, "&&" a plain '&'.
QString shownText(QString text) {
    text.replace(u"&&"_s, QString(QChar(0xFFFF)));
    text.remove(u'&');
    text.replace(QChar(0xFFFF), u'&');
    return text;
}

// The size the text takes in the widget's font, every line laid out on its own; the
// height is what the lines take with the fonts that really draw them (a Chinese text
// falls back to Noto CJK, taller than the Latin font the metrics name).
QSize textSize(const QString& text, const QFont& font) {
    int width = 0, height = 0;
    for (const QString& line : text.split(u'\n')) {
        QTextLayout layout(line.isEmpty() ? u" "_s : line, font);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        l.setLineWidth(1e6);
        layout.endLayout();
        width = std::max(width, int(std::ceil(l.naturalTextWidth())));
        height += int(std::ceil(l.height()));
    }
    return {width, height};
}

QString describe(const QWidget* w, const QString& text) {
    return u"%1 %2 \"%3\" (%4×%5)"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(w->width())
        .arg(w->height());
}

// The room a button's style gives its caption.
QRect captionRoom(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox*>(b))
        return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    if (qobject_cast<const QRadioButton*>(b))
        return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    if (qobject_cast<const QPushButton*>(b))
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    // A tool button draws its caption inside its frame, a few pixels in.
    return b->rect().adjusted(2, 2, -2, -2);
}

// What of `w`'s caption does not show; "" when all of it does.
QString captionCut(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const QString text = label->text();
        if (label->wordWrap()) {
            // Wrapped text may take the label's whole width; it must not need more lines
            // than the label is high.
            const int needed = label->heightForWidth(label->width());
            return needed > label->height() + 1 ? describe(label, text) + u" needs height %1"_s.arg(needed) : QString();
        }
        const QSize need = textSize(shownText(text), label->font());
        if (need.width() > room.width() || need.height() > room.height() + 2)
            return describe(label, text) + u" needs %1×%2"_s.arg(need.width()).arg(need.height());
        return {};
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return {};
        if (auto* tool = qobject_cast<const QToolButton*>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return {};
        QRect room = captionRoom(button);
        const bool iconBeside = !button->icon().isNull() && !qobject_cast<const QToolButton*>(button);
        if (iconBeside)
            room.setWidth(room.width() - button->iconSize().width() - 4);
        const QSize need = textSize(text, button->font());
        if (need.width() > room.width() || need.height() > room.height() + 2)
            return describe(button, text) + u" needs %1×%2 in %3×%4"_s.arg(need.width())
                                                .arg(need.height())
                                                .arg(room.width())
                                                .arg(room.height());
    }
    return {};
}

bool isCaptioned(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// The part of the window in which `w` shows: its ancestors clip it.
QRect shownArea(const QWidget* w, const QWidget* window) {
    QRect area = window->rect();
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        area &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return area;
}

bool insideScrollArea(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Every cut caption and every captioned control reaching past what shows of its window.
QStringList cutsIn(QWidget* window) {
    QStringList cuts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isCaptioned(w) || !w->isVisibleTo(window) || w->window() != window)
            continue;
        const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
        // A control laid wholly outside what shows is kept out of sight on purpose.
        if (!shownArea(w, window).intersects(place))
            continue;
        if (const QString cut = captionCut(w); !cut.isEmpty())
            cuts << cut;
        if (insideScrollArea(w, window))
            continue;
        if (!shownArea(w, window).contains(place))
            cuts << describe(w, qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                         : qobject_cast<QAbstractButton*>(w)->text()) +
                        u" reaches past what shows of its window"_s;
    }
    return cuts;
}

// The height `text` takes wrapped at `width`, where a grid's cell wraps it.
int wrappedHeight(const QString& text, const QFont& font, int width) {
    int height = 0;
    for (const QString& line : text.split(u'\n')) {
        QTextLayout layout(line.isEmpty() ? u" "_s : line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            height += int(std::ceil(l.height()));
        }
        layout.endLayout();
    }
    return height;
}

// Every shown cell of the grid (of its heading row only, with `headingOnly`) whose
// text does not show whole.
QStringList gridCuts(const FlexGrid* g, const QString& gridName, bool headingOnly = false) {
    QStringList cuts;
    // The item view's text margins: 3 pixels each side and one for the grid line.
    constexpr int kMargins = 7;
    for (int r = 0; r < (headingOnly ? std::min(g->Rows(), 1) : g->Rows()); ++r) {
        if (g->isRowHidden(r) || g->rowHeight(r) == 0)
            continue;
        for (int c = 0; c < g->Cols(); ++c) {
            const QString text = g->CellText(r, c);
            if (g->columnWidth(c) == 0 || text.isEmpty() || g->ColumnKind(c) == FlexGrid::CellKind::CheckBox)
                continue;
            const int room = g->columnWidth(c) - kMargins;
            const QSize need = textSize(text, g->font());
            const bool fits = need.width() <= room ? need.height() <= g->rowHeight(r) + 2
                                                   : g->wordWrap() && wrappedHeight(text, g->font(), room) <= g->rowHeight(r) + 2;
            if (!fits)
                cuts << u"%1 cell %2,%3 \"%4\" (%5×%6)"_s.arg(gridName).arg(r).arg(c).arg(text).arg(g->columnWidth(c)).arg(
                            g->rowHeight(r));
        }
    }
    return cuts;
}

// The window with its frame: the offscreen platform draws none, so room for a window
// manager's is added below and right of where the window was placed, as the windows
// place their frames.
QRect framed(const QWidget* window) {
    return QRect(window->frameGeometry().topLeft(), FramedSize(window));
}

class EveryWindow : public test::ProgramFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (screen.size() != QSize(1366, 768))
            GTEST_SKIP() << "needs the 1366 × 768 offscreen screen ctest sets up";
        platform::SetHotKeyBackend(std::make_unique<test::FakeHotKeys>());
        // The main window at its first place, as a newcomer sees it.
        startProgram();
    }
    void TearDown() override {
        stopProgram();
        DrawDocumentFixture::TearDown();
    }

    // Everything about one window that must hold, as failures named by the window; `placed`
    // is the window with its frame where that is not framed(window).
    void expectReadsWhole(QWidget* window, const QString& name, const std::optional<QRect>& placed = {}) {
        QCoreApplication::processEvents();
        for (const QString& cut : cutsIn(window))
            ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
        const QRect frame = placed.value_or(framed(window));
        EXPECT_TRUE(screen.contains(frame)) << name.toStdString() << " framed at " << frame.x() << "," << frame.y()
                                            << " " << frame.width() << "×" << frame.height();
        // The title bar (and a menu bar under it) must be grabbable beside the main window.
        QRect top(frame.topLeft(), QSize(frame.width(), platform::FrameAllowance.top()));
        if (auto* bar = window->findChild<QMenuBar*>(); bar && bar->isVisibleTo(window))
            top.setBottom(window->mapToGlobal(QPoint(0, bar->geometry().bottom())).y());
        if (window != main.get()) {
            EXPECT_FALSE(top.intersects(framed(main.get()))) << name.toStdString() << "'s title is under the main window";
        }
    }

    QRect screen;
};

// The views a window switches between, each to be read whole: the name of the view and
// what the user does to see it.
using View = std::pair<const char*, std::function<void(QWidget*)>>;
std::vector<View> viewsOf(const QString& name) {
    if (name == u"TextWork"_s)
        return {{"表格", [](QWidget* w) { static_cast<TextWork*>(w)->OptionTextSource[TextWork::SrcTable]->click(); }},
                {"文本框", [](QWidget* w) { static_cast<TextWork*>(w)->OptionTextSource[TextWork::SrcTextBox]->click(); }},
                {"正则操作", [](QWidget* w) { static_cast<TextWork*>(w)->OptionRegExp->click(); }},
                {"正则 字体", [](QWidget* w) { static_cast<TextWork*>(w)->OptionMethod[4]->click(); }},
                {"正则 编号", [](QWidget* w) { static_cast<TextWork*>(w)->OptionMethod[5]->click(); }},
                {"正则 子项", [](QWidget* w) { static_cast<TextWork*>(w)->OptionRegExpSubMatch->click(); }}};
    if (name == u"TableDeal"_s)
        return {{"美化表格", [](QWidget* w) { static_cast<TableDeal*>(w)->ShowBeautifyTable_Click(); }},
                {"创建表格", [](QWidget* w) { static_cast<TableDeal*>(w)->ShowCreateTable_Click(); }},
                {"生成", [](QWidget* w) { static_cast<TableDeal*>(w)->CommandCreateFlexcell_Click(); }}};
    if (name == u"PrintManagement"_s)
        return {{"状态", [](QWidget* w) { static_cast<PrintManagement*>(w)->StatusRefresh(); }},
                {"后台作业管理", [](QWidget* w) { static_cast<PrintManagement*>(w)->OptionFiles_Click(1); }},
                {"汇总作业", [](QWidget* w) { static_cast<PrintManagement*>(w)->OptionFiles_Click(2); }}};
    if (name == u"SelectSame"_s)
        return {{"批量操作", [](QWidget* w) { static_cast<SelectSame*>(w)->DoRepeat_Click(); }},
                {"增强选择", [](QWidget* w) { static_cast<SelectSame*>(w)->EnhancedSelection_Click(); }},
                {"取所选对象属性", [](QWidget* w) { static_cast<SelectSame*>(w)->CommandGet_Click(); }}};
    if (name == u"ColorManagement"_s)
        return {{"配色", [](QWidget* w) { static_cast<ColorManagement*>(w)->ShowColorManage_Click(); }},
                {"渐变", [](QWidget* w) { static_cast<ColorManagement*>(w)->ShowFountain_Click(); }}};
    if (name == u"OutputWork"_s)
        return {{"模式 0", [](QWidget* w) { static_cast<OutputWork*>(w)->SelectOutputMethod(0); }},
                {"模式 1", [](QWidget* w) { static_cast<OutputWork*>(w)->SelectOutputMethod(1); }}};
    return {};
}

// The grids whose texts the window itself writes (attributes, states, headings) show
// them whole too; what users and documents put in grids may scroll.
QStringList fixedGridCuts(QWidget* w) {
    if (auto* select = qobject_cast<SelectSame*>(w))
        return gridCuts(select->Grid1, u"Grid1"_s) + gridCuts(select->Grid2, u"Grid2"_s);
    if (auto* print = qobject_cast<PrintManagement*>(w))
        return gridCuts(print->GridPrinter, u"GridPrinter"_s) + gridCuts(print->GridFile, u"GridFile"_s, true) +
               gridCuts(print->GridJob, u"GridJob"_s, true);
    return {};
}

TEST_F(EveryWindow, EveryRegisteredWindowReadsWholeAndFitsTheScreen) {
    // A filled rectangle selected: select-same lists its attributes.
    draw::Shape sample = rect(u"sample"_s, 0, 0, 40, 30);
    draw::Color red;
    red.CMYKAssign(0, 100, 100, 0);
    sample.ApplyUniformFill(red);
    sample.CreateSelection();
    expectReadsWhole(main.get(), u"QuorvillaMain"_s);
    const QStringList names = RegisteredFormNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = OpenForm(name);
        ASSERT_NE(w, nullptr);
        expectReadsWhole(w, name);
        for (const QString& cut : fixedGridCuts(w))
            ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
        for (const auto& [view, show] : viewsOf(name)) {
            show(w);
            const QString shown = name + u" ("_s + QString::fromUtf8(view) + u')';
            expectReadsWhole(w, shown);
            for (const QString& cut : fixedGridCuts(w))
                ADD_FAILURE() << shown.toStdString() << ": " << cut.toStdString();
        }
        UnloadForm(name);
        takeNotices();
    }
}

TEST_F(EveryWindow, TheRegularExpressionBuilder) {
    RegExpDialog builder;
    builder.show();
    builder.TextRegExp->setPlainText(u"(a+)|[0-9]{2,}\\d*"_s);
    builder.CreateRegexpTree();
    expectReadsWhole(&builder, u"RegExpDialog"_s);
    // The frequencies, the references and the analysis read whole.
    for (const QString& kind : {u"B"_s, u"S"_s, u"C"_s}) {
        builder.ShowReferenceList(kind);
        for (const QString& cut : gridCuts(builder.List1, u"List1 "_s + kind))
            ADD_FAILURE() << cut.toStdString();
    }
    for (const auto& [grid, gridName] : {std::pair{builder.List2, "List2"}, std::pair{builder.GridRef, "GridRef"},
                                         std::pair{builder.Grid1, "Grid1"}})
        for (const QString& cut : gridCuts(grid, QString::fromLatin1(gridName)))
            ADD_FAILURE() << cut.toStdString();
}

// The windows one tool opens for another, and the panels they embed.
TEST_F(EveryWindow, TheDialogsAndPanelsToolsOpenForEachOther) {
    const std::pair<const char*, std::function<QWidget*()>> makers[] = {
        {"CorelDrawVersionList", [] { return new CorelDrawVersionList; }},
        {"SQLLoad", [] { return new SQLLoad; }},
        {"OutputProduct", [] { return new OutputProduct; }},
        {"ExcelConfig", [] { return new vardata::ExcelConfig; }},
        {"EasyCopyDocModl", [] { return new vardata::EasyCopyDocModl; }},
        {"EasyCopyModlDataBase", [] { return new vardata::EasyCopyModlDataBase; }},
        {"EasyCopyActionList", [] { return new vardata::EasyCopyActionList; }},
        {"EasycopyModlSaveDialog", [] { return new vardata::EasycopyModlSaveDialog; }},
        {"TextShapeWork", [] { return new TextShapeWork; }},
        {"SmartTextAlign", [] { return new SmartTextAlign; }},
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> w(make());
        w->show();
        expectReadsWhole(w.get(), QString::fromLatin1(name));
        takeNotices();
    }
}

TEST_F(EveryWindow, TheDrawingHostsWindowAtItsFirstStart) {
    auto* host = new draw::HostMainWindow(app);
    host->restoreFromSettings();
    host->show();
    expectReadsWhole(host, u"HostMainWindow"_s);
    host->close();
}

// The first start as the program makes it: the sample document open in the host's
// window, its page tabs and status bar on the screen; and so with more documents open.
TEST_F(EveryWindow, TheDrawingHostsWindowWithItsDocumentsFitsTheScreen) {
    auto* host = new draw::HostMainWindow(app);
    host->restoreFromSettings();
    draw::MakeSampleDocument(app);
    host->syncDocuments();
    host->show();
    expectReadsWhole(host, u"HostMainWindow (示例文档)"_s);
    host->newDocument();
    host->newDocument();
    expectReadsWhole(host, u"HostMainWindow (三个文档)"_s);
    host->close();
}

// A place kept from a larger window (or measured before the frame was known) is brought
// inside the screen when the host starts again: as the host keeps it, and as an earlier
// version kept it (Qt's saveGeometry).
TEST_F(EveryWindow, TheDrawingHostsWindowAtAPlaceKeptFromALargerWindow) {
    auto* before = new draw::HostMainWindow(app);
    before->setGeometry(0, 0, 1300, 900);
    QString stored;
    before->writeSetting = [&stored](const QString& key, const QString& value) {
        if (key == u"DrawHostWindowGeometry"_s)
            stored = value;
    };
    before->storeSettings();
    const QString earlier = QString::fromLatin1(before->saveGeometry().toBase64());
    delete before;
    ASSERT_FALSE(stored.isEmpty());
    for (const QString& kept : {stored, earlier}) {
        SCOPED_TRACE(kept.toStdString());
        auto* host = new draw::HostMainWindow(app);
        host->readSetting = [kept](const QString& key) {
            return key == u"DrawHostWindowGeometry"_s ? kept : QString();
        };
        host->restoreFromSettings();
        host->show();
        // Put back by its client area: the frame goes round it.
        expectReadsWhole(host, u"HostMainWindow (1300×900 kept)"_s,
                         host->geometry().marginsAdded(platform::FrameAllowance));
        delete host; // a close would end the application instance
    }
}

// Every mode a window switches into by its option buttons (the user's clicks, one after
// another) keeps the window on the screen.
TEST_F(EveryWindow, EveryWindowFitsTheScreenInEachModeOfItsOptions) {
    draw::Shape sample = rect(u"sample"_s, 0, 0, 40, 30);
    sample.CreateSelection();
    ui->autoOk = true;
    for (const QString& name : RegisteredFormNames()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = OpenForm(name);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        for (QRadioButton* option : w->findChildren<QRadioButton*>()) {
            if (!option->isVisibleTo(w) || !option->isEnabled() || option->window() != w)
                continue;
            option->click();
            QCoreApplication::processEvents();
            const QRect frame = framed(w);
            EXPECT_TRUE(screen.contains(frame))
                << name.toStdString() << " with \"" << option->text().toStdString() << "\" ("
                << option->objectName().toStdString() << ") framed at " << frame.x() << "," << frame.y() << " "
                << frame.width() << "×" << frame.height();
        }
        UnloadForm(name);
        takeNotices();
    }
}

// The data source of the variable-data window, opened as the user opens it (数据源 →
// 关联Excel数据), in each of its pages, in the order the user chooses them.
TEST_F(EveryWindow, TheDataSourceDialogInEachOfItsPages) {
    test::InstalledOfficeBackend office;
    ASSERT_NE(office.Install(test::OfficeBackend::Memory), nullptr);
    auto* easyCopy = qobject_cast<vardata::EasyCopy*>(OpenForm(u"EasyCopy"_s));
    ASSERT_NE(easyCopy, nullptr);
    int shown = 0;
    vardata::ModalHook = [&](QDialog& d) {
        ++shown;
        auto* source = qobject_cast<vardata::ExcelConfig*>(&d);
        ASSERT_NE(source, nullptr);
        expectReadsWhole(source, u"ExcelConfig (Excel\\WPS)"_s);
        source->TableDataDeal->trigger();
        expectReadsWhole(source, u"ExcelConfig (表格数据处理)"_s);
        source->DataSource->trigger();
        expectReadsWhole(source, u"ExcelConfig (表格数据处理 → Excel\\WPS)"_s);
        source->hide();
    };
    easyCopy->CommandLoadExcelData->trigger();
    vardata::ModalHook = nullptr;
    EXPECT_EQ(shown, 1);
    UnloadForm(u"EasyCopy"_s);
    office.Remove();
    takeNotices();
}

// Every day cell of a month shows its text whole: the day, the lunar day and the names of
// its holidays and solar term; with one week a row the whole month shows without
// scrolling. The plan list beside it shows its columns whole.
QStringList calendarCuts(CalendarPlan* calendar) {
    QStringList cuts = gridCuts(calendar->Grid1, u"Grid1"_s);
    const FlexGrid* g = calendar->Grid1;
    if (calendar->RowWeeks->currentIndex() == 0 &&
        (g->horizontalHeader()->length() > g->viewport()->width() ||
         g->verticalHeader()->length() > g->viewport()->height()))
        cuts << u"the month takes %1×%2, the grid shows %3×%4"_s.arg(g->horizontalHeader()->length())
                    .arg(g->verticalHeader()->length())
                    .arg(g->viewport()->width())
                    .arg(g->viewport()->height());
    return cuts;
}

TEST_F(EveryWindow, TheCalendarShowsItsDayTextsWholeMonthByMonth) {
    auto* calendar = qobject_cast<CalendarPlan*>(OpenForm(u"CalendarPlan"_s));
    ASSERT_NE(calendar, nullptr);
    auto* list = LoadedForm(u"CalendarPlanInfo"_s);
    ASSERT_NE(list, nullptr);
    const auto expectWhole = [&](const QString& view) {
        QCoreApplication::processEvents();
        for (const QString& cut : calendarCuts(calendar))
            ADD_FAILURE() << view.toStdString() << ": " << cut.toStdString();
        expectReadsWhole(calendar, u"CalendarPlan ("_s + view + u')');
        if (list->isVisible()) {
            const QRect listFrame = framed(list);
            EXPECT_TRUE(screen.contains(listFrame)) << view.toStdString() << ": the plan list framed at "
                                                    << listFrame.x() << "," << listFrame.y() << " "
                                                    << listFrame.width() << "×" << listFrame.height();
        }
    };
    // From September 2023 (中秋节, 教师节, 孔子诞辰, 白露, 秋分) to February 2025 (除夕, 春节,
    // 元宵节, 立春), month by month with the toolbar's "下一月".
    calendar->CurYear = 2023;
    calendar->CurMonth = 9;
    calendar->CurDay = 1;
    calendar->ReDrawCalendar();
    for (int month = 0; month < 18; ++month) {
        expectWhole(u"%1年%2月"_s.arg(calendar->CurYear).arg(calendar->CurMonth));
        calendar->Image2[2]->click();
    }
    // March 2024 holds the longest names (植树节 孙中山逝世纪念日, 学雷锋纪念日): in every
    // number of weeks a row, enlarged, and with the list folded away.
    calendar->CurYear = 2024;
    calendar->CurMonth = 3;
    calendar->ReDrawCalendar();
    for (int weeks = 2; weeks <= 6; ++weeks) {
        calendar->RowWeeks->setCurrentIndex(weeks - 1);
        emit calendar->RowWeeks->activated(weeks - 1);
        expectWhole(u"每行%1星期"_s.arg(weeks));
    }
    calendar->RowWeeks->setCurrentIndex(0);
    emit calendar->RowWeeks->activated(0);
    calendar->Command1->click();
    expectWhole(u"放大"_s);
    calendar->Command1->click();
    expectWhole(u"还原"_s);
    calendar->Command2->click();
    expectWhole(u"日程收起"_s);
    calendar->Command2->click();
    expectWhole(u"日程展开"_s);

    // A plan added: the list's heading and its row read whole, and its columns lie inside it.
    calendar->PlanInfo->setText(u"样品交付"_s);
    calendar->CommandAddPlan->click();
    EXPECT_EQ(ui->messages().value(0), u"计划添加成功！"_s);
    auto* plans = static_cast<CalendarPlanInfo*>(list);
    ASSERT_EQ(plans->Grid1->Rows(), 2);
    for (const QString& cut : gridCuts(plans->Grid1, u"日程信息"_s))
        ADD_FAILURE() << cut.toStdString();
    int columns = 0;
    for (int c = 0; c < plans->Grid1->Cols(); ++c)
        columns += plans->Grid1->columnWidth(c);
    EXPECT_LE(columns, plans->Grid1->viewport()->width()) << "the plan list's columns reach past its edge";
    UnloadForm(u"CalendarPlan"_s);
    takeNotices();
}

} // namespace
