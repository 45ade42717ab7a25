// The text window's regular-expression frame as the user meets it: opened through the
// program's own registration on the 1366 × 768 screen, shown, driven by the mouse.
// Choosing an action opens its settings below the action options and moves nothing
// above them, so the user's next click lands on the control aimed at; the group grid's
// headings read whole.
#include "ProgramFixture.h"
#include "common/FlexGrid.h"
#include "host/WindowRegistry.h"
#include "support/FakeHotKeys.h"
#include "text/TextWindowUser.h"
#include "text/TextWork.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

QString describe(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return u'"' + b->text() + u'"';
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The places the user sees: each shown control of the frame, on the screen.
using Places = std::map<QWidget*, QRect>;

class TextWindowRegExpFrame : public test::ProgramFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        if (QGuiApplication::primaryScreen()->availableGeometry().size() != QSize(1366, 768))
            GTEST_SKIP() << "needs the 1366 × 768 offscreen screen ctest sets up";
        platform::SetHotKeyBackend(std::make_unique<test::FakeHotKeys>());
        startProgram();
        w = qobject_cast<TextWork*>(OpenForm(u"TextWork"_s));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QCoreApplication::processEvents();
        test::userClick(w->OptionRegExp);
        ASSERT_TRUE(w->FrameRegExp->isVisible());
    }
    void TearDown() override {
        UnloadForm(u"TextWork"_s);
        stopProgram();
        DrawDocumentFixture::TearDown();
    }

    // The shown controls of the frame from its top down to the action options, these
    // included (a grid's or a box's own parts belong to it).
    Places placesAboveTheActionSettings() {
        QCoreApplication::processEvents();
        int actionsBottom = 0;
        for (QRadioButton* option : w->OptionMethod)
            actionsBottom = std::max(actionsBottom, option->mapToGlobal(option->rect().bottomLeft()).y());
        Places places;
        for (QWidget* c : w->FrameRegExp->findChildren<QWidget*>()) {
            if (!c->isVisible() || qobject_cast<QAbstractScrollArea*>(c->parentWidget()) ||
                qobject_cast<QLineEdit*>(c->parentWidget()))
                continue;
            const QRect global(c->mapToGlobal(QPoint(0, 0)), c->size());
            if (global.bottom() <= actionsBottom)
                places[c] = global;
        }
        return places;
    }

    // A left click at a place on the screen, on whatever control of the window lies there.
    void clickAt(const QPoint& global) {
        QWidget* target = w->childAt(w->mapFromGlobal(global));
        ASSERT_NE(target, nullptr) << "nothing at " << global.x() << "," << global.y();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
        QCoreApplication::processEvents();
    }

    // Where a click on a button takes, on the screen.
    static QPoint aimAt(QAbstractButton* button) { return button->mapToGlobal(test::userClickPoint(button)); }

    QToolButton* snippet(int i) {
        return w->Frame1->findChild<QToolButton*>(u"CommandInputRegexp_%1"_s.arg(i));
    }

    TextWork* w = nullptr;
};

// The pattern, its error line, the match modes, the snippet buttons or the group grid,
// and the action options themselves stay where they are whichever action is chosen,
// with either match mode: only the settings below the options change.
TEST_F(TextWindowRegExpFrame, ChoosingAnActionMovesNothingAboveItsSettings) {
    for (QRadioButton* mode : {w->OptionRegExpAll, w->OptionRegExpSubMatch}) {
        SCOPED_TRACE(mode->text().toStdString());
        test::userClick(mode);
        const Places before = placesAboveTheActionSettings();
        ASSERT_TRUE(before.count(w->OptionRegExpSubMatch) && before.count(w->TextRegExp) &&
                    before.count(w->RegInfo));
        QWidget* const list =
            mode == w->OptionRegExpAll ? static_cast<QWidget*>(snippet(7)) : w->GridSubMatch;
        ASSERT_TRUE(before.count(list));
        // 替换, 顺序编号, 字体设置 and 提取文本, then the two insertions.
        for (int action : {1, 5, 4, 0, 2, 3}) {
            test::userClick(w->OptionMethod[action]);
            ASSERT_TRUE(w->OptionMethod[action]->isChecked());
            const Places after = placesAboveTheActionSettings();
            for (const auto& [control, place] : before) {
                const QRect now = after.count(control) ? after.at(control) : QRect();
                EXPECT_TRUE(now == place)
                    << w->OptionMethod[action]->text().toStdString() << ": "
                    << describe(control).toStdString()
                    << " moved from " << place.x() << "," << place.y() << " " << place.width() << "×"
                    << place.height() << " to " << now.x() << "," << now.y() << " " << now.width() << "×"
                    << now.height();
            }
        }
    }
}

// Aimed at 匹配()中子项 (or at a snippet) where the user saw it before choosing an
// action, the click takes that control: the groups show, and no snippet lands in the
// pattern unasked ("回车" used to lie there and put \r into it).
TEST_F(TextWindowRegExpFrame, AClickWhereAControlWasBeforeTheActionWasChosenTakesIt) {
    QTest::keyClicks(w->TextRegExp, u"(\\d+)"_s);
    ASSERT_EQ(w->TextRegExp->text(), u"(\\d+)"_s);
    const QPoint subMatch = aimAt(w->OptionRegExpSubMatch);
    const QPoint wholeMatch = aimAt(w->OptionRegExpAll);
    const QPoint digit = aimAt(snippet(0));
    for (int action : {1, 5, 4, 0}) {
        const std::string name = w->OptionMethod[action]->text().toStdString();
        clickAt(wholeMatch);
        ASSERT_TRUE(w->OptionRegExpAll->isChecked()) << name;
        test::userClick(w->OptionMethod[action]);
        clickAt(subMatch);
        EXPECT_TRUE(w->OptionRegExpSubMatch->isChecked()) << name;
        EXPECT_TRUE(w->GridSubMatch->isVisible()) << name;
        EXPECT_EQ(w->TextRegExp->text(), u"(\\d+)"_s) << name;
        EXPECT_TRUE(w->OptionMethod[action]->isChecked()) << name;
    }
    // And a snippet aimed at after an action takes its own text.
    clickAt(wholeMatch);
    test::userClick(w->OptionMethod[5]);
    w->TextRegExp->setCursorPosition(int(w->TextRegExp->text().size()));
    clickAt(digit);
    EXPECT_EQ(w->TextRegExp->text(), u"(\\d+)\\d"_s);
}

// "分组编号", "表达式范围" and "选择" each read whole in their columns, in the program's
// font, in the window as shown, and the columns span the grid: with the narrow window and
// the wide one, and with more groups than the grid shows at once (its scroll bar takes
// room beside the columns).
TEST_F(TextWindowRegExpFrame, TheGroupGridsHeadingsReadWhole) {
    test::userClick(w->OptionRegExpSubMatch);
    FlexGrid* g = w->GridSubMatch;
    ASSERT_TRUE(g->isVisible());
    // The item view's text margins each side and the grid line.
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1;
    const auto expectWhole = [&](const char* view) {
        QCoreApplication::processEvents();
        int columns = 0;
        for (int c = 1; c <= 3; ++c) {
            const QString heading = g->CellText(0, c);
            const int need = QFontMetrics(g->CellFont(0, c)).horizontalAdvance(heading) + margins;
            EXPECT_LE(need, g->ColWidth(c)) << view << ": \"" << heading.toStdString() << "\" needs " << need
                                            << " px, its column is " << g->ColWidth(c);
            columns += g->ColWidth(c);
        }
        EXPECT_LE(columns + g->ColWidth(0), g->viewport()->width())
            << view << ": the columns reach past the grid's edge";
        // Nor do they leave a blank band beside them wider than a scroll bar.
        EXPECT_LE(g->viewport()->width() - columns,
                  g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g) + 4)
            << view << ": the columns take " << columns << " px of the grid's " << g->viewport()->width();
    };
    const QStringList headings = {u"分组编号"_s, u"表达式范围"_s, u"选择"_s};
    ASSERT_EQ((QStringList{g->CellText(0, 1), g->CellText(0, 2), g->CellText(0, 3)}), headings);
    expectWhole("CorelDraw");
    QTest::keyClicks(w->TextRegExp, u"(a)(b)(c)(d)(e)(f)(g)(h)(i)"_s);
    ASSERT_EQ(g->Rows(), 10);
    expectWhole("9 groups");
    test::userClick(w->OptionTextSource[TextWork::SrcTextBox]);
    expectWhole("文本框");
}

} // namespace
