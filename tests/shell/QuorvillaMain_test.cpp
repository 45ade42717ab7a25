/*
 * Tests the shell's main window: its strip of icons laid out in twips, hover and press feedback,
 * the info text, saving and restoring its place in the Config table, staying on top, and the ways
 * out of the program. The fixture installs a fake hot key backend, empties the form registry and
 * the open-form list, counts calls to ShellLeaveHook and backs the version name with a static
 * string. Other windows come from RegisterFormFactory, so icon clicks and hot keys can be watched
 * without the real tools. Sizes are compared through TwipsToPixels and PixelsToTwips at 15 twips a
 * pixel, as the assertions assume.
 */
#include "host/OpenForms.h"
#include "host/TrayBalloon.h"
#include "shell/A_QuorvelleUI.h"
#include "host/WindowRegistry.h"
#include "platform/ShellOpen.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "shell/C_HotKey.h"
#include "shell/QVIconTable.h"
#include "shell/QuorvillaMain.h"
#include "shell/ShellSession.h"
#include "support/FakeHotKeys.h"
#include "support/ProgramFolderFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>

using namespace qv;
using platform::PixelsToTwips;
using platform::TwipsToPixels;

namespace {

class MainWindow : public test::ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        platform::SetHotKeyBackend(std::make_unique<test::FakeHotKeys>());
        ClearFormRegistry();
        OpenFormList.clear();
        MainFormShowState = 1;
        ShellLeaveHook = [this] { ++leaves; };
        // A function-local static lets the lambdas work without captures, and its value outlives
        // each fixture.
        static QString version;
        ShellVersionName = [] { return version; };
        ShellSetVersionName = [](const QString& v) { version = v; };
        form = std::make_unique<QuorvillaMain>();
    }
    void TearDown() override {
        form.reset();
        SetTrayBalloonHook(nullptr);
        UnRegisterHotKeys(nullptr);
        platform::SetHotKeyBackend(nullptr);
        ShellLeaveHook = nullptr;
        ClearFormRegistry();
        ProgramFolderFixture::TearDown();
    }
    void setStripWidthTwips(int twips) {
        form->resize(TwipsToPixels(twips) + 1, form->height());
    }
    std::unique_ptr<QuorvillaMain> form;
    int leaves = 0;
};

TEST_F(MainWindow, IconTableHasEveryTitle) {
    // Every icon index up to QVIconCount must have a title. Index 27 is one past the last icon,
    // number 26, and gives an empty title.
    for (int i = 0; i < QVIconCount; ++i)
        EXPECT_FALSE(QVIconTitle(i).isEmpty()) << i;
    EXPECT_EQ(QVIconTitle(16), QStringLiteral("转曲"));
    EXPECT_EQ(QVIconWindow(6), "CDRLuckyWheel");
    EXPECT_EQ(QVIconTitle(27), QString());
    EXPECT_TRUE(QVIconHoverText(26).endsWith("https://example.org/quorvilla"));
}

TEST_F(MainWindow, LayoutIconsArithmetic) {
    // Strip widths from the design width down to narrower than one icon, for 27 icons.
    struct { int stripTwips; int columns; int rows; } cases[] = {
        {9990, 19, 2}, {500, 1, 27}, {300, 1, 27}, {1100, 2, 14}, {13520, 27, 1},
    };
    for (const auto& c : cases) {
        form->resize(TwipsToPixels(c.stripTwips), form->height());
        form->LayoutIcons();
        // Each column takes 500 twips after a 20-twip margin, with at least one column. For 9990
        // twips, (9990 - 20) / 500 = 19 columns.
        const int expectedCols = std::max(1, (PixelsToTwips(form->MenuHolder()->width()) - 20) / 500);
        EXPECT_EQ(form->IconColumns, expectedCols) << c.stripTwips;
        // Rows round up, so 27 icons in 19 columns need 2 rows, with 8 in the second.
        EXPECT_EQ(form->IconRows, 27 / expectedCols + (27 % expectedCols ? 1 : 0));
        // Each row is 520 twips high, plus 200 overall: 2 rows give 1240.
        EXPECT_EQ(form->MenuHolderHeightTwips(), form->IconRows * 520 + 200);
        const int last = 26;
        // Icon i sits in column i % columns and row i / columns, on a 520-twip pitch from a
        // 20-twip margin. With 19 columns, icon 26 is in column 7 and row 1, so its left is 3660
        // and its top 540.
        EXPECT_EQ(form->IconRectTwips(last).left(), (last % form->IconColumns) * 520 + 20);
        EXPECT_EQ(form->IconRectTwips(last).top(), (last / form->IconColumns) * 520 + 20);
    }
    form->show(); // from here on the window's own resize events lay the icons out
    form->resize(TwipsToPixels(9990), form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->IconColumns, 19) << "rows of 19 and 8 at the design width";
    EXPECT_EQ(form->IconRows, 2);
    // 510 twips leaves 490 after the margin, less than one 500-twip column, so the floor of one
    // column applies.
    form->resize(TwipsToPixels(510), form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->IconColumns, 1);
    EXPECT_EQ(form->IconRows, 27);
}

TEST_F(MainWindow, HoverGrowsOneIconAtATime) {
    form->IconMouseMove(3);
    EXPECT_EQ(form->HoverIndex, 3);
    // The hovered icon grows from 300 to 500 twips, while its left edge stays on the grid.
    EXPECT_EQ(form->IconRectTwips(3).width(), 500);
    EXPECT_EQ(form->IconRectTwips(3).left(), 3 * 520 + 20) << "grows right and down";
    EXPECT_EQ(form->IconInfo()->text(), QStringLiteral("智能群组"));
    EXPECT_TRUE(form->IconInfo()->isVisibleTo(form.get()));
    EXPECT_EQ(form->InfoText, QVIconHoverText(3));
    const QString before = form->InfoText;
    // Hovering the same icon again leaves the info text unchanged.
    form->IconMouseMove(3);
    EXPECT_EQ(form->InfoText, before);
    // Moving to another icon shrinks the previous one back to 300.
    form->IconMouseMove(4);
    EXPECT_EQ(form->IconRectTwips(3).width(), 300);
    EXPECT_EQ(form->IconRectTwips(4).width(), 500);
    // Leaving the icons clears the hover, hides the title label and brings back the system text.
    form->StripMouseMove();
    EXPECT_EQ(form->HoverIndex, -1);
    EXPECT_EQ(form->IconRectTwips(4).width(), 300);
    EXPECT_FALSE(form->IconInfo()->isVisibleTo(form.get()));
    EXPECT_EQ(form->InfoText, form->SystemText());
    form->IconMouseMove(5);
    // Moving over the info area also ends the hover.
    form->InfoMouseMove();
    EXPECT_EQ(form->HoverIndex, -1);
}

// Every icon's title shows whole inside the window when hovered, the second row's too.
TEST_F(MainWindow, HoveredTitlesShowWhole) {
    form->show();
    for (int i = 0; i < QVIconCount; ++i) {
        // Hovering each icon in turn, its title label must lie inside the window and be at least
        // as wide as its size hint.
        form->IconMouseMove(i);
        const QRect label = form->IconInfo()->geometry();
        EXPECT_TRUE(form->rect().contains(label)) << i << ": " << label.x() << "," << label.y() << " "
                                                  << label.width() << "x" << label.height();
        EXPECT_GE(label.width(), form->IconInfo()->sizeHint().width()) << i;
    }
}

TEST_F(MainWindow, SystemTextNamesTheVersion) {
    form->Load();
    // The text is split on CR LF into four lines.
    const QStringList lines = form->InfoText.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("●当前关联CDR版本：CorelDRAW 2021   ●支持X4-2021各版本"));
    EXPECT_EQ(lines[3], QStringLiteral("●支持自定义快捷键启动各项功能"));
    // No notification area here (offscreen): the strip does not point at a tray icon.
    EXPECT_EQ(lines[2], QStringLiteral("●没有托盘区：关闭按钮只最小化，热键0（默认Ctrl+Alt+Q）显示主窗口"));
}

TEST_F(MainWindow, IntroductionPictureWhileButtonHeld) {
    // Pressing on the strip shows the introduction picture at the info picture's size. Releasing,
    // or moving while pressed, hides it.
    form->StripMouseDown();
    EXPECT_TRUE(form->ImageIntro()->isVisibleTo(form.get()));
    EXPECT_EQ(form->ImageIntro()->size(), form->PicInfo()->size());
    form->StripMouseUp();
    EXPECT_FALSE(form->ImageIntro()->isVisibleTo(form.get()));
    form->StripMouseDown();
    form->StripMouseMove();
    EXPECT_FALSE(form->ImageIntro()->isVisibleTo(form.get()));
}

TEST_F(MainWindow, RestorePositionRules) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect area = s->availableGeometry();
    const int sw = PixelsToTwips(area.width());
    // The stored place is left|top|width|height in twips. Each case gives the expected size and
    // whether the window is centred instead of placed. Widths under 4000 and heights under 1300
    // are raised to those values. A left edge off the screen, text that does not parse, or too few
    // fields all lead to centring.
    struct { QString stored; bool centred; int w; int h; } cases[] = {
        {"1500|1200|6000|2000", false, 6000, 2000},
        {"1500|1200|3999|2000", true, 4000, 2000},
        {"1500|1200|6000|1299", true, 6000, 1300},
        {"-15|1200|6000|2000", true, 6000, 2000},
        {QString::number(sw + 15) + "|1200|6000|2000", true, 6000, 2000},
        {"abc|def", true, 4000, 1300},
        {"1500|1200", true, 4000, 1300},
    };
    for (const auto& c : cases) {
        execSql("update Config set ConfigValue=? where Description='MainFormSizePosition'", {c.stored});
        form->resize(400, 200);
        form->move(7, 9);
        form->RestoreMainFormPosition();
        // Both sides go through the same rounding: 6000 twips is 400 pixels at 15 a pixel, which
        // is 6000 twips again.
        EXPECT_EQ(PixelsToTwips(form->width()), TwipsToPixels(c.w) * 15) << c.stored.toStdString();
        EXPECT_EQ(PixelsToTwips(form->height()), TwipsToPixels(c.h) * 15) << c.stored.toStdString();
        if (!c.centred)
            EXPECT_EQ(form->pos(), QPoint(100, 80)) << c.stored.toStdString();
        else
            EXPECT_NE(form->pos(), QPoint(7, 9)) << c.stored.toStdString();
    }
    // Empty or missing value, or no database: the first place, the bottom right corner,
    // frame and title bar on the screen.
    const QPoint first(area.right() + 1 - form->width() - platform::FrameAllowance.left() -
                           platform::FrameAllowance.right(),
                       area.bottom() + 1 - form->height() - platform::FrameAllowance.top() -
                           platform::FrameAllowance.bottom());
    execSql("update Config set ConfigValue='' where Description='MainFormSizePosition'");
    form->move(7, 9);
    form->RestoreMainFormPosition();
    EXPECT_EQ(form->pos(), first);
    form->move(7, 9);
    removeDatabase();
    form->RestoreMainFormPosition();
    EXPECT_EQ(form->pos(), first);
}

TEST_F(MainWindow, SaveThenRestoreRoundTrips) {
    form->move(150, 120);
    form->resize(600, 180);
    form->SaveMainFormPosition();
    // 150, 120, 600 and 180 pixels at 15 twips each give 2250|1800|9000|2700.
    EXPECT_EQ(queryValue("select ConfigValue from Config where Description='MainFormSizePosition'").toString(),
              "2250|1800|9000|2700");
}

// The place is kept as it changes, once the window has come to rest: an end without a leave
// (the display gone) keeps it too.
TEST_F(MainWindow, ThePlaceIsStoredOnceTheMovedWindowComesToRest) {
    form->show();
    form->Load();
    execSql("update Config set ConfigValue='' where Description='MainFormSizePosition'");
    // Several quick moves in a row; only the resting place should be stored once the wait is over.
    for (int step = 0; step < 5; ++step)
        form->setGeometry(100 + step * 10, 80, 600, 180);
    QTest::qWait(800);
    EXPECT_EQ(queryValue("select ConfigValue from Config where Description='MainFormSizePosition'").toString(),
              "2100|1200|9000|2700");
}

// A second road out while the first runs (the desktop's logout while the farewell counts
// down) finds the program leaving already.
TEST_F(MainWindow, ASecondLeaveWhileTheFirstRunsDoesNothing) {
    form->Load();
    // Lets the exit go ahead. The second call, made while leaving, must not reach the leave hook
    // again.
    form->AllowUnload = true;
    form->ExitQuorvillaManagementSystem();
    form->ExitQuorvillaManagementSystem();
    EXPECT_EQ(leaves, 1);
}

// Shown first, as the program does, then loaded: the window is on top and stays so
// through hot key 0 and the tray click.
TEST_F(MainWindow, StaysOnTopOnceShown) {
    form->show();
    form->Load();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
    form->move(40, 50);
    // Hot key 0 toggles. It hides the shown window, then shows it again at the same place and
    // still on top.
    DoHotKeyCommand(0);
    EXPECT_FALSE(form->isVisible());
    DoHotKeyCommand(0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->pos(), QPoint(40, 50));
    // Two tray clicks leave the window shown and on top.
    TrayLeftClick();
    TrayLeftClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A window that was shown without the flag gets it at its place.
    QWidget other;
    other.setGeometry(60, 70, 200, 100);
    other.show();
    // The flag is added without moving the window or leaving it hidden.
    SetFormTopMost(&other, false);
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(other.geometry(), QRect(60, 70, 200, 100));
}

// The loaded shell keeps itself on top and lets the other windows come in front of it: a
// click anywhere in a registered window that is not topmost makes it so, without hiding
// it (the click's release would be lost); every modal dialog is topmost as it shows; an
// unregistered window is left alone.
TEST_F(MainWindow, ClickedToolWindowsAndModalDialogsComeInFrontOnceLoaded) {
    form->show();
    form->Load();
    QWidget tool;
    auto* button = new QPushButton(QStringLiteral("下一个"), &tool);
    tool.setGeometry(60, 70, 200, 100);
    tool.show();
    // Entering the tool window in the open-form list is what lets a click in it bring it to the
    // top.
    UpdateOpenFormList(QStringLiteral("Knockout"), FormHandle(&tool), QStringLiteral("1"));
    QWidget loose;
    loose.show();
    ASSERT_FALSE(tool.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    int hides = 0;
    // Counts Hide events to prove the window is never hidden while it gains the flag. Returning
    // false lets every event through.
    struct HideCounter : QObject {
        int& n;
        explicit HideCounter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::Hide;
            return false;
        }
    } counter(hides);
    tool.installEventFilter(&counter);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // The click must both set the flag and reach the button exactly once.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(tool.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tool.geometry(), QRect(60, 70, 200, 100));

    // loose is not in the open-form list, so clicking it leaves its flags alone.
    QTest::mouseClick(&loose, Qt::LeftButton);
    EXPECT_FALSE(loose.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QDialog modal;
    modal.setModal(true);
    modal.show();
    // A modal dialog gains the flag as it shows, and a modeless one does not.
    EXPECT_TRUE(modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(modal.isVisible());
    QDialog modeless;
    modeless.show();
    EXPECT_FALSE(modeless.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Removes the tool window's entry before the window is destroyed.
    UpdateOpenFormList(QStringLiteral("Knockout"), FormHandle(&tool), QStringLiteral("-1"));
}

// The stored place is the client area's corner both ways: no drift over runs.
TEST_F(MainWindow, ThePlaceSurvivesRunsWithoutDrift) {
    form->show();
    form->setGeometry(150, 120, 600, 180);
    form->SaveMainFormPosition();
    const QString first =
        queryValue("select ConfigValue from Config where Description='MainFormSizePosition'").toString();
    // Each run restores into a new window and then saves, and the stored string must stay the
    // same.
    for (int run = 0; run < 3; ++run) {
        QuorvillaMain next;
        next.show();
        next.RestoreMainFormPosition();
        EXPECT_EQ(next.geometry(), QRect(150, 120, 600, 180));
        next.SaveMainFormPosition();
        EXPECT_EQ(queryValue("select ConfigValue from Config where Description='MainFormSizePosition'").toString(),
                  first);
    }
}

namespace {
// A farewell window that remembers where it was when it was to be shown.
class FarewellProbe : public QDialog {
public:
    // Fixed to the farewell window's size, so the placement is measured for that size.
    explicit FarewellProbe(QRect* shownAt) : m_shownAt(shownAt) { setFixedSize(166, 253); }
    // Records the frame where the window would show and returns at once, so no modal loop runs.
    int exec() override {
        *m_shownAt = frameGeometry();
        return 0;
    }

private:
    QRect* m_shownAt;
};
} // namespace

TEST_F(MainWindow, TheFarewellIsPlacedWhollyOnTheScreen) {
    QRect shownAt;
    RegisterFormFactory("EndWord", [&] { return new FarewellProbe(&shownAt); });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form->Load();
    // Near the bottom edge, so a farewell placed below the main window would run off the screen.
    form->move(area.left(), area.bottom() - 20); // the main window at the bottom-left
    form->IconClick(0);
    ASSERT_TRUE(shownAt.isValid());
    EXPECT_TRUE(area.contains(shownAt)) << shownAt.y() << " " << shownAt.height();
    EXPECT_EQ(shownAt.left(), area.left()) << "still at the main window's left";
}

TEST_F(MainWindow, CloseIsRefusedUntilLeaving) {
    form->show();
    // close returns false. The close box minimises the window and sets MainFormShowState to 0.
    EXPECT_FALSE(form->close()) << "the close box only minimises";
    EXPECT_TRUE(form->isMinimized() || form->windowState().testFlag(Qt::WindowMinimized));
    EXPECT_EQ(MainFormShowState, 0);
    form->showNormal();
    EXPECT_EQ(MainFormShowState, 1);
    // Without a notification area the window is never hidden: it would be unreachable.
    form->showMinimized();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindow, LeavingByTrayMenuSkipsFarewellAndClosesToolWindows) {
    int farewells = 0;
    RegisterFormFactory("EndWord", [&] {
        ++farewells;
        // A plain widget is enough, because the counter only shows whether a farewell was made.
        return new QWidget;
    });
    QPointer<QWidget> tool;
    RegisterFormFactory("TextWork", [&] {
        auto* w = new QWidget;
        // Registered as a tool window, so the way out closes it.
        RegisterToolWindow(w, "TextWork");
        tool = w;
        return w;
    });
    form->Load();
    form->show();
    // The tool windows' balloons reach the tray icon while it exists (offscreen there is
    // no notification area, and the balloon shows nothing).
    EXPECT_TRUE(HasTrayBalloonHook());
    EXPECT_TRUE(ShowTrayBalloon(QString::fromUtf16(u"提醒"), QStringLiteral("plan"), 1));
    OpenForm("TextWork");
    // The system menu's first action leaves the program.
    form->SysMenu()->actions().front()->trigger();
    // Flushes deferred deletes so that the closed tool window's QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(HasTrayBalloonHook()) << "the icon is gone";
    EXPECT_EQ(farewells, 0);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(SystemRunning);
    EXPECT_TRUE(tool.isNull()) << "tool windows are closed at exit";
    EXPECT_FALSE(form->isVisible());
    // Leaving stores the window's place.
    EXPECT_NE(queryValue("select ConfigValue from Config where Description='MainFormSizePosition'").toString(), "");
}

TEST_F(MainWindow, IconZeroShowsFarewellBeforeLeaving) {
    int farewells = 0;
    RegisterFormFactory("EndWord", [&] {
        ++farewells;
        return new QWidget;
    });
    form->Load();
    form->IconClick(0);
    EXPECT_EQ(farewells, 1);
    EXPECT_EQ(leaves, 1);
}

TEST_F(MainWindow, IconDoorsOpenByNameAndReportFailures) {
    form->Load();
    // A form name with no factory opens nothing and shows no message.
    form->IconClick(7); // no TableDeal yet: nothing happens
    EXPECT_TRUE(ui->messages().isEmpty());
    // The factory throws, so the click must report the exception's text in a message.
    RegisterFormFactory("TableDeal", []() -> QWidget* { throw std::runtime_error("无法加载"); });
    form->IconClick(7);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().front().contains(QStringLiteral("无法加载")));
    QUrl opened;
    platform::SetShellOpenHook([&](const QUrl& u) {
        opened = u;
        return true;
    });
    form->IconClick(26);
    EXPECT_EQ(opened, QUrl("https://example.org/quorvilla"));
    EXPECT_EQ(ui->messages().size(), 1);
    // No browser could be started: the user is told, with the address.
    platform::SetShellOpenHook([](const QUrl&) { return false; });
    ui->answer(platform::vbOK);
    form->IconClick(26);
    platform::SetShellOpenHook({});
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(ui->messages().back().contains("无法启动网页浏览器"));
    EXPECT_TRUE(ui->messages().back().contains("https://example.org/quorvilla"));
    bool ran = false;
    // Icon 16 runs a named command instead of opening a window.
    RegisterDoorCommand("ConvertTextToCurves", [&] { ran = true; });
    form->IconClick(16);
    EXPECT_TRUE(ran);
}

TEST_F(MainWindow, FontIconMarksTheResidentWindowShown) {
    RegisterFormFactory("FontManagement", [] { return new QWidget; });
    form->Load();
    // Load creates the font window hidden and lists it with state 0.
    QWidget* fonts = LoadedForm("FontManagement");
    ASSERT_NE(fonts, nullptr);
    EXPECT_FALSE(fonts->isVisible());
    EXPECT_EQ(OpenFormList, QStringList({"FontManagement", QString::number(FormHandle(fonts)), "0"}).join(QChar(0)));
    form->IconClick(2);
    EXPECT_TRUE(fonts->isVisible());
    // Showing it sets its state in the list to 1.
    EXPECT_TRUE(OpenFormList.endsWith(QString(QChar(0)) + "1"));
    form->AllowUnload = true;
    form->ExitQuorvillaManagementSystem();
    // Leaving unloads the resident window.
    EXPECT_EQ(LoadedForm("FontManagement"), nullptr);
}

} // namespace
